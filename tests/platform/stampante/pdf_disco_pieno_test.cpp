// Documents printed into a PDF on a disk that fills at a chosen byte: the print stops with the
// disk-full error naming the file, and a PDF printed earlier under that name stays as it was,
// with nothing half-written beside it.
#include "platform/errore.h"
#include "platform/file/scrittura_file.h"
#include "platform/mappa/mappa.h"
#include "platform/stampante/stampante_qt.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/primitive_stampa.h"
#include "support/cartella_prova.h"
#include "support/disco_simulato.h"
#include "support/lettore_pdf.h"

#include <QDir>
#include <QPrinter>
#include <functional>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

// A report of three pages printed straight to the printer, as the direct print and the
// preview's print command do.
void StampaRelazione(const QString& pdf) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    StampanteQt stampante(printer);
    LavoroStampa lavoro(stampante, SeparatoriDecimali{u',', u'.'});
    ImpostaCarattere(lavoro, "Arial");
    ImpostaDimensione(lavoro, 12);
    lavoro.AltezzaRiga = 240;
    lavoro.LarghezzaColonna = 144;
    for (int p = 1; p <= 3; ++p) {
        StampaTestoSinistra(lavoro, 6, 10, 0, QStringLiteral("Stazione S%1").arg(p));
        StampaRiquadro(lavoro, 2, 5, 8, 75, 3, 1);
        NuovaPagina(lavoro);
    }
    FineStampa(lavoro);
}

void StampaCartina(const QString& pdf) {
    Mappa mappa;
    mappa.resize(300, 200);
    mappa.Stampa(QStringLiteral("Cartina"), pdf);
}

struct Documento {
    const char* nome;
    std::function<void(const QString&)> stampa;
    int pagine;
};

TEST(PdfDiscoPieno, UnPdfTagliatoNonPrendeIlPostoDelPrecedente) {
    if (!LettorePdfPresente())
        return;
    const Documento documenti[] = {{"relazione", StampaRelazione, 3},
                                   {"cartina", StampaCartina, 1}};
    for (const Documento& d : documenti) {
        SCOPED_TRACE(d.nome);
        CartellaProva cartella;
        const QString pdf = cartella.file(QStringLiteral("stampa.pdf"));
        // A first print, whole, counts the bytes a print writes.
        constexpr qint64 Molti = qint64{1} << 40;
        qint64 scritti = 0;
        {
            const DiscoSimulato disco(Molti);
            d.stampa(pdf);
            scritti = Molti - ByteLiberiSimulati();
        }
        ASSERT_GT(scritti, 0) << "the PDF went round the checked writer";
        EXPECT_EQ(PaginePdf(pdf), d.pagine);

        const QByteArray precedente = "%PDF precedente";
        for (const qint64 pieno : {qint64{0}, scritti / 2, scritti - 1}) {
            SCOPED_TRACE(pieno);
            cartella.scrivi(QStringLiteral("stampa.pdf"), precedente);
            try {
                const DiscoSimulato disco(pieno);
                d.stampa(pdf);
                ADD_FAILURE() << "nessun errore";
            } catch (const Errore& e) {
                EXPECT_EQ(e.numero(), ErroreDiscoPieno);
                EXPECT_EQ(e.descrizione(),
                          QString::fromUtf8(TestoDiscoPieno) + QDir::toNativeSeparators(pdf));
            }
            EXPECT_EQ(cartella.leggi(QStringLiteral("stampa.pdf")), precedente);
            EXPECT_EQ(QDir(cartella.percorso()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("stampa.pdf")});
        }
    }
}

} // namespace
} // namespace gravo
