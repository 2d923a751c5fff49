// The printer and preview surfaces: a report printed into a PDF as a reader sees it, the
// stand-ins for the report fonts, and pictures that cannot be loaded.
#include "platform/errore.h"
#include "platform/stampante/anteprima_qt.h"
#include "platform/stampante/caratteri.h"
#include "platform/stampante/stampante_qt.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/primitive_stampa.h"
#include "support/cartella_prova.h"
#include "support/lettore_pdf.h"
#include "support/stampa_qt.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QPrinter>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::CartellaProva;

// A print on paper with no such printer in the system fails with the printer's error, and the
// printer then still prints into a PDF when one is chosen.
TEST(StampanteQt, SenzaStampanteLErroreNonBloccaIlPdfSeguente) {
    CartellaProva cartella;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QStringLiteral("stampante-che-non-esiste"));
    // Each call builds a new surface and a new job, but the QPrinter is captured by reference, so
    // the second print starts from whatever state the failed one left in it.
    const auto stampa = [&printer] {
        StampanteQt stampante(printer);
        LavoroStampa lavoro(stampante, SeparatoriDecimali{u',', u'.'});
        ImpostaCarattere(lavoro, "Arial");
        ImpostaDimensione(lavoro, 12);
        StampaTestoSinistra(lavoro, 6, 10, 0, QStringLiteral("PAGINA DOPO L'ERRORE"));
        FineStampa(lavoro);
    };
    try {
        stampa();
        ADD_FAILURE() << "printed on a printer that does not exist";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.numero(), ErroreStampante);
    }
    const QString pdf = cartella.file("dopo.pdf");
    // A name ending in .pdf makes QPrinter switch to PDF output by itself, which is why no output
    // format is set here.
    printer.setOutputFileName(pdf);
    ASSERT_EQ(printer.outputFileName(), pdf);
    stampa();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // The file must exist on every machine; its text is compared only where a PDF reader is
    // installed.
    if (prova::LettorePdfPresente()) {
        EXPECT_TRUE(prova::TestoPdf(pdf).contains(QStringLiteral("PAGINA DOPO L'ERRORE")));
    }
}

TEST(StampanteQt, RelazioneDiTrePagineInPdf) {
    if (!prova::LettorePdfPresente())
        return;
    CartellaProva cartella;
    const QString pdf = cartella.file("relazione.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    StampanteQt stampante(printer);
    // The page is measured in twips, 1440 to the inch: A4 is 210 mm wide, 210 / 25.4 * 1440 =
    // 11905.5, and 297 mm high, which gives 16837.8.
    const QSizeF pagina = stampante.dimensionePagina();
    EXPECT_NEAR(pagina.width(), 11906, 1);
    EXPECT_NEAR(pagina.height(), 16838, 1);

    // Printed directly, with a page break after the last page as the producers leave it.
    LavoroStampa lavoro(stampante, SeparatoriDecimali{u',', u'.'});
    ImpostaCarattere(lavoro, "Arial");
    ImpostaDimensione(lavoro, 12);
    lavoro.AltezzaRiga = 240;
    lavoro.LarghezzaColonna = 144;
    for (int p = 1; p <= 3; ++p) {
        ImpostaGrassetto(lavoro, -1);
        StampaTestoCentro(lavoro, 3, 40, 0, QStringLiteral("RELAZIONE TECNICA %1").arg(p));
        ImpostaGrassetto(lavoro, 0);
        StampaTestoSinistra(lavoro, 6, 10, 0, QStringLiteral("Stazione S%1").arg(p));
        // The number goes in with a decimal comma, "1234,56" on page 1, and must come out as "1
        // 234.56", with a space between the thousands and a decimal point.
        StampaNumero(lavoro, 6, 60, QString::number(p) + "234,56");
        StampaRiquadro(lavoro, 2, 5, 8, 75, 3, 1);
        NuovaPagina(lavoro);
    }
    FineStampa(lavoro);

    // NuovaPagina also runs after the third page, so a count of 3 proves that the trailing break
    // adds no blank sheet.
    EXPECT_EQ(prova::PaginePdf(pdf), 3);
    const QString testo = prova::TestoPdf(pdf);
    // Each text is searched from where the last one was found, so order counts as well as
    // presence. A missing text gives -1 and fails, while the maximum below keeps the position for
    // the texts that follow.
    qsizetype dopo = 0;
    for (const char* atteso :
         {"RELAZIONE TECNICA 1", "Stazione S1", "1 234.56", "RELAZIONE TECNICA 2", "Stazione S2",
          "2 234.56", "RELAZIONE TECNICA 3", "Stazione S3", "3 234.56"}) {
        const qsizetype dove = testo.indexOf(QString::fromLatin1(atteso), dopo);
        EXPECT_GE(dove, dopo) << atteso << " in:\n" << testo.toStdString();
        dopo = std::max(dove, dopo);
    }
}

TEST(Caratteri, IFontDeiReportHannoUnSostitutoConLeStesseMisure) {
    EXPECT_EQ(FamigliaCarattere(" arial "), "Liberation Sans");
    EXPECT_EQ(FamigliaCarattere("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(FamigliaCarattere("COURIER NEW"), "Liberation Mono");
    EXPECT_EQ(FamigliaCarattere("Liberation Sans"), "Liberation Sans");

    struct Caso {
        const char* nome;
        const char* famiglia;
        double larghezzaM; // advance of "M" at 10 points in the font it stands for, twips
    } casi[] = {
        {"Arial", "Liberation Sans", 200.0 * 1706 / 2048},
        {"Times New Roman", "Liberation Serif", 200.0 * 1821 / 2048},
        {"Courier New", "Liberation Mono", 200.0 * 1229 / 2048},
    };
    AnteprimaQt superficie;
    for (const Caso& c : casi) {
        const Carattere carattere{c.nome, 10, false, false, false};
        EXPECT_EQ(QFontInfo(FontDaCarattere(carattere)).family(), c.famiglia);
        // Ten letters together keep rounding visible: for Arial one M is 200 * 1706 / 2048 = 166.6
        // twips, so ten must measure 1666 within 2.
        EXPECT_NEAR(superficie.larghezzaTesto(carattere, QString(10, 'M')), 10 * c.larghezzaM, 2)
            << c.nome;
    }
}

TEST(AnteprimaQt, ImmagineCheNonSiCaricaNonDisegnaNulla) {
    CartellaProva cartella;
    QImage rossa(4, 4, QImage::Format_RGB32);
    rossa.fill(Qt::red);
    ASSERT_TRUE(rossa.save(cartella.file("rossa.png")));
    cartella.scrivi("rotta.png", "non è un'immagine");

    AnteprimaQt anteprima;
    // 1000 units over 100 pixels make 10 units a pixel, so each 500-unit picture covers 50 pixels
    // and the points sampled below, at 25 and 75, are the middles of the quarters.
    anteprima.prepara(QSize(100, 100), QSizeF(1000, 1000));
    anteprima.disegnaImmagine(QRectF(0, 0, 500, 500), cartella.file("rossa.png"));
    anteprima.disegnaImmagine(QRectF(500, 500, 500, 500), cartella.file("rotta.png"));
    anteprima.disegnaImmagine(QRectF(0, 500, 500, 500), cartella.file("manca.png"));
    const QImage& immagine = anteprima.immagine();
    EXPECT_EQ(immagine.pixelColor(25, 25), QColor(Qt::red));
    // Both the file that is no picture and the absent one must leave the white page untouched,
    // without raising an error that would end the test.
    EXPECT_EQ(immagine.pixelColor(75, 75), QColor(Qt::white));
    EXPECT_EQ(immagine.pixelColor(25, 75), QColor(Qt::white));
}

} // namespace
} // namespace gravo
