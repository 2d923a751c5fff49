// The preview window on a recorded job: paging, zoom by click, printing a range into a PDF,
// the page files deleted on closing, a job without pages, and a PDF of another account that
// this one may not replace or one at the name of another account's job.
#include "app/core/file_lavoro.h"
#include "app/core/file_lavoro_altrui.h"
#include "app/core/mostra_errore.h"
#include "app/ui/processo_figlio.h"
#include "platform/file/proprietario_file.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/stampante/stampante_qt.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/primitive_stampa.h"
#include "print/ui/frm_preview.h"
#include "print/ui/immagine_pagina.h"
#include "print/ui/scorri_pagine.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"
#include "support/finestra_modale.h"
#include "support/lettore_pdf.h"
#include "support/stampa_qt.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::CartellaProva;

class AnteprimaTest : public ::testing::Test {
protected:
    AnteprimaTest() {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(cartella.file("stampa.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    ~AnteprimaTest() override { EXPECT_EQ(interazione.errori(), QStringList()); }

    // A recorded job of the given pages, each saying its number, ended as a producer ends it.
    void Registra(int pagine) {
        lavoro.FileSpool = 1;
        IniziaStampa(lavoro);
        ImpostaCarattere(lavoro, "Arial");
        ImpostaDimensione(lavoro, 14);
        lavoro.AltezzaRiga = 240;
        lavoro.LarghezzaColonna = 144;
        IntestazionePagina(lavoro);
        for (int p = 1; p <= pagine; ++p) {
            StampaTestoSinistra(lavoro, 4, 10, 0, QStringLiteral("Foglio stampato %1").arg(p));
            StampaRiquadro(lavoro, 2, 5, 60, 75, 3, 0);
            NuovaPagina(lavoro);
        }
        FineStampa(lavoro);
        lavoro.FileSpool = 0;
    }

    QStringList PagineRimaste() {
        return QDir(lavoro.CartellaTemp()).entryList({"~GRV*.Tmp"}, QDir::Files);
    }

    // Shown without waiting, as the producer's modal opening would show it.
    std::unique_ptr<frmPreview> Apri() {
        auto finestra = std::make_unique<frmPreview>(lavoro, stampante, interazione);
        finestra->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(finestra.get()));
        return finestra;
    }

    static QString Didascalia(frmPreview& f) {
        return f.findChild<ScorriPagine*>("ScorriPagine")->didascalia();
    }

    CartellaProva cartella;
    QPrinter printer{QPrinter::HighResolution};
    StampanteQt stampante{printer};
    LavoroStampa lavoro{stampante, SeparatoriDecimali{u',', u'.'}};
    InterazioneScritta interazione;
};

TEST_F(AnteprimaTest, PaginaGiuEPaginaSuScorronoLePagine) {
    Registra(3);
    auto finestra = Apri();
    EXPECT_EQ(finestra->windowTitle(), "Anteprima di Stampa");
    EXPECT_EQ(Didascalia(*finestra), "Pagina 1/3");
    const QImage prima = finestra->findChild<ImmaginePagina*>("Pic")->immagine();

    QTest::keyClick(finestra.get(), Qt::Key_PageDown);
    QTest::keyClick(finestra.get(), Qt::Key_PageDown);
    EXPECT_EQ(Didascalia(*finestra), "Pagina 3/3");
    EXPECT_EQ(lavoro.PaginaCorrente, 2);
    EXPECT_NE(finestra->findChild<ImmaginePagina*>("Pic")->immagine(), prima);
    QTest::keyClick(finestra.get(), Qt::Key_PageDown);
    EXPECT_EQ(Didascalia(*finestra), "Pagina 3/3");
    QTest::keyClick(finestra.get(), Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(finestra.get(), Qt::Key_PageUp);
    EXPECT_EQ(Didascalia(*finestra), "Pagina 2/3");
    QTest::mouseClick(finestra->findChild<QToolButton*>("Primo"), Qt::LeftButton);
    EXPECT_EQ(Didascalia(*finestra), "Pagina 1/3");
    EXPECT_EQ(finestra->findChild<ImmaginePagina*>("Pic")->immagine(), prima);
}

TEST_F(AnteprimaTest, UnClicIngrandisceSulPuntoIlSecondoTornaAllaPagina) {
    Registra(1);
    auto finestra = Apri();
    EXPECT_EQ(Didascalia(*finestra), "Pagina 1");
    auto* pic = finestra->findChild<ImmaginePagina*>("Pic");
    auto* orizzontale = finestra->findChild<QScrollBar*>("HScroll1");
    auto* verticale = finestra->findChild<QScrollBar*>("VScroll1");
    const QSize intera = pic->size();
    const QPoint posizioneIntera = pic->pos();
    const double fattore = lavoro.FattoreZoom;
    ASSERT_GT(fattore, 0);

    QTest::mouseClick(pic, Qt::LeftButton, {}, QPoint(intera.width() / 4, intera.height() / 4));
    EXPECT_EQ(finestra->livelloZoom(), 2);
    EXPECT_NEAR(pic->width(), 2 * intera.width(), 1);
    EXPECT_NEAR(pic->height(), 2 * intera.height(), 1);
    EXPECT_DOUBLE_EQ(lavoro.FattoreZoom, 2 * fattore);
    EXPECT_NEAR(orizzontale->value(), 250, 2);
    EXPECT_NEAR(verticale->value(), 250, 2);
    // The clicked point is now in the middle of the area left of the vertical scroll bar.
    const int centro = (finestra->width() - verticale->width()) / 2;
    EXPECT_NEAR(pic->x() + pic->width() / 4, centro, 2);

    QTest::mouseClick(pic, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(finestra->livelloZoom(), 1);
    EXPECT_EQ(pic->size(), intera);
    EXPECT_EQ(pic->pos(), posizioneIntera);
    EXPECT_EQ(orizzontale->value(), 500);
    EXPECT_EQ(verticale->value(), 500);
}

TEST_F(AnteprimaTest, StampaDellaSolaPaginaDueInPdfPoiChiude) {
    if (!prova::LettorePdfPresente())
        return;
    Registra(3);
    auto finestra = Apri();
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    finestra->StampaPagineScelte();

    EXPECT_EQ(finestra->result(), QDialog::Accepted);
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_TRUE(PagineRimaste().isEmpty());
    const QString pdf = cartella.file("stampa.pdf");
    EXPECT_EQ(prova::PaginePdf(pdf), 1);
    const QString testo = prova::TestoPdf(pdf);
    EXPECT_TRUE(testo.contains("Foglio stampato 2")) << testo.toStdString();
    EXPECT_FALSE(testo.contains("Foglio stampato 1"));
    EXPECT_FALSE(testo.contains("Foglio stampato 3"));
}

// The print dialog proposes to print into a PDF beside the job under the job's base name,
// not a "print.pdf" in the home folder; with no job it keeps its own proposal.
TEST_F(AnteprimaTest, LaStampaSuFileEPropostaNellaCartellaDelLavoro) {
    Registra(1);
    printer.setOutputFileName(QString()); // the system's printer, no file chosen yet
    auto finestra = Apri();
    const auto proposta = [&finestra](const QString& lavoroDb) {
        finestra->ProponiFile(FilePdfLavoro(lavoroDb));
        QString proposto = QStringLiteral("<nessun campo>");
        auto dialogo = prova::QuandoModale<QPrintDialog>([&](QPrintDialog* d) {
            QCoreApplication::processEvents();
            if (auto* nome = d->findChild<QLineEdit*>(QStringLiteral("filename")))
                proposto = nome->text();
            d->reject();
        });
        finestra->findChild<QPushButton*>(QStringLiteral("Stampa"))->click();
        return proposto;
    };
    const QString pdf = QDir::toNativeSeparators(cartella.file("Rilievo 2024.pdf"));
    EXPECT_EQ(proposta(cartella.file("Rilievo 2024.mdb")), pdf);
    EXPECT_NE(proposta(QString()), pdf);
    EXPECT_TRUE(finestra->isVisible()) << "a cancelled dialog prints nothing";
}

TEST_F(AnteprimaTest, StampaFallitaMostraLErroreELasciaLaFinestraAperta) {
    Registra(3);
    auto finestra = Apri();
    QTest::keyClick(finestra.get(), Qt::Key_PageDown);
    const QString manca = lavoro.FilePagina(2);
    QFile::remove(manca);
    interazione.attendiMessaggio(
        TestoErrore(53, "File non trovato: " + QDir::toNativeSeparators(manca)));
    finestra->StampaPagineScelte();

    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(Didascalia(*finestra), "Pagina 2/3");
    EXPECT_EQ(lavoro.PaginaCorrente, 1);
    EXPECT_GT(lavoro.FattoreZoom, 0);
    EXPECT_EQ(interazione.contaBeep(), 1);
}

TEST_F(AnteprimaTest, ChiudereEliminaLePagine) {
    Registra(2);
    auto finestra = Apri();
    EXPECT_EQ(PagineRimaste().size(), 2);
    QTest::keyClick(finestra.get(), Qt::Key_Escape);
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_TRUE(PagineRimaste().isEmpty());
    EXPECT_EQ(lavoro.FattoreZoom, 0);
    EXPECT_FALSE(lavoro.anteprimaRegistrata());
}

TEST_F(AnteprimaTest, LavoroSenzaPagineSoloUnMessaggio) {
    Registra(0);
    ASSERT_EQ(lavoro.PaginaCorrente, -1);
    interazione.attendiMessaggio("Nessuna pagina da stampare.");
    MostraAnteprima(lavoro, stampante, interazione);
    for (QWidget* finestra : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmPreview*>(finestra), nullptr);
}

const char* const VariabilePdfAltrui = "GRAVO_ANTEPRIMA_PDF_ALTRUI";
const char* const VariabileLavoroAltrui = "GRAVO_ANTEPRIMA_LAVORO_ALTRUI";

// In the child of AnteprimaAltroAccount, the process becomes nobody before the preview's test
// makes its folder and pages.
struct ComeNobody {
    ComeNobody() {
        if (qEnvironmentVariableIsSet(VariabilePdfAltrui))
            prova::DiventaUtente(prova::UtenteNobody);
    }
};

// Presses the print dialog's Print button.
void PremiStampa(QPrintDialog* dialogo) {
    auto* tasti = dialogo->findChild<QDialogButtonBox*>();
    if (!tasti) {
        ADD_FAILURE() << "il dialogo non ha tasti";
        return;
    }
    for (QAbstractButton* tasto : tasti->buttons())
        if (tasti->buttonRole(tasto) == QDialogButtonBox::AcceptRole)
            tasto->click();
}

class AnteprimaNobody : ComeNobody, public AnteprimaTest {};

// The same for the child that prints beside another account's job.
struct ComeNobodyAccantoAlLavoro {
    ComeNobodyAccantoAlLavoro() {
        if (qEnvironmentVariableIsSet(VariabileLavoroAltrui))
            prova::DiventaUtente(prova::UtenteNobody);
    }
};

class AnteprimaLavoroAltrui : ComeNobodyAccantoAlLavoro, public AnteprimaTest {};

// The child's part, as nobody: the print dialog proposes the PDF GRAVO_ANTEPRIMA_PDF_ALTRUI,
// daemon's file, and its Print button is pressed. The user is told whose file it is, with no
// question, and the dialog stays open for another name.
TEST_F(AnteprimaNobody, PdfAltrui) {
    const QString pdf = qEnvironmentVariable(VariabilePdfAltrui);
    if (pdf.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di AnteprimaAltroAccount";
    Registra(1);
    auto finestra = Apri();
    finestra->ProponiFile(pdf);
    bool restaAperto = false;
    auto dialogo = prova::QuandoModale<QPrintDialog>([&](QPrintDialog* d) {
        QCoreApplication::processEvents();
        auto* tasti = d->findChild<QDialogButtonBox*>();
        if (!tasti) {
            ADD_FAILURE() << "il dialogo non ha tasti";
            return d->reject();
        }
        for (QAbstractButton* tasto : tasti->buttons())
            if (tasti->buttonRole(tasto) == QDialogButtonBox::AcceptRole)
                tasto->click();
        QCoreApplication::processEvents();
        restaAperto = d->isVisible();
        d->reject();
    });
    interazione.attendiMessaggio(TestoTrattenuto(pdf, QStringLiteral("daemon")));
    finestra->findChild<QPushButton*>(QStringLiteral("Stampa"))->click();
    EXPECT_TRUE(restaAperto);
    EXPECT_TRUE(finestra->isVisible()) << "nothing printed";
}

// The child's part, as nobody, on daemon's job GRAVO_ANTEPRIMA_LAVORO_ALTRUI: the print dialog
// proposes the job's PDF; its Print button says, before any page is printed, that only daemon
// makes the files named after the job, and that another name may be chosen; the dialog stays
// open, and with another name the report is printed into it.
TEST_F(AnteprimaLavoroAltrui, PdfDelLavoro) {
    const QString lavoroDb = qEnvironmentVariable(VariabileLavoroAltrui);
    if (lavoroDb.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di AnteprimaAltroAccount";
    Registra(1);
    auto finestra = Apri();
    finestra->ProponiFileDelLavoro(lavoroDb);
    const QString altro = QFileInfo(lavoroDb).dir().filePath(QStringLiteral("altro.pdf"));
    QString proposto;
    bool restaAperto = false;
    auto dialogo = prova::QuandoModale<QPrintDialog>([&](QPrintDialog* d) {
        QCoreApplication::processEvents();
        auto* nome = d->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!nome) {
            ADD_FAILURE() << "il dialogo non ha il nome del file";
            return d->reject();
        }
        proposto = nome->text();
        PremiStampa(d);
        QCoreApplication::processEvents();
        restaAperto = d->isVisible();
        nome->setText(QDir::toNativeSeparators(altro));
        PremiStampa(d);
    });
    interazione.attendiMessaggio(TestoFileDelLavoroAltrui(lavoroDb, "daemon", true));
    finestra->findChild<QPushButton*>(QStringLiteral("Stampa"))->click();
    EXPECT_EQ(proposto, QDir::toNativeSeparators(FilePdfLavoro(lavoroDb)));
    EXPECT_TRUE(restaAperto);
    EXPECT_FALSE(finestra->isVisible()) << "printed into the other name";
    EXPECT_TRUE(QFileInfo(altro).isFile());
}

// daemon's job in a folder where only a file's owner may replace or remove it: nobody's print
// makes no PDF at the job's name there, which daemon could then never replace, but one at
// another name.
TEST(AnteprimaAltroAccount, IlPdfDelLavoroDiUnAltroSoloAUnAltroNome) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    CartellaProva cartella;
    const QString comune = prova::CartellaComune(cartella.percorso(), "comune");
    const QString lavoroDb = comune + QStringLiteral("/LAVORO.mdb");
    cartella.scrivi(lavoroDb, "lavoro di daemon");
    prova::Cedi(lavoroDb, prova::UtenteDaemon, 0666);
    const QString temporanei = prova::CartellaComune(cartella.percorso(), "temporanei");
    QProcess figlio;
    figlio.setWorkingDirectory(temporanei);
    prova::AvviaFiglio(figlio, "AnteprimaLavoroAltrui.*",
                       {{VariabileLavoroAltrui, lavoroDb}, {"TMPDIR", temporanei}});
    prova::AttendiFine(figlio);
    QStringList file = QDir(comune).entryList(QDir::Files | QDir::Hidden);
    file.sort();
    EXPECT_EQ(file, (QStringList{"LAVORO.mdb", "altro.pdf"}));
    EXPECT_EQ(prova::Proprietario(comune + QStringLiteral("/altro.pdf")), prova::UtenteNobody);
}

// A PDF that daemon printed beside the job in a folder where only a file's owner may replace
// it: nobody's print into it is told so before any question, and the file stays daemon's.
TEST(AnteprimaAltroAccount, UnPdfAltruiEDettoPrimaDellaDomanda) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    CartellaProva cartella;
    const QString comune = prova::CartellaComune(cartella.percorso(), "comune");
    const QString pdf = comune + QStringLiteral("/Rilievo.pdf");
    cartella.scrivi(pdf, "di daemon");
    prova::Cedi(pdf, prova::UtenteDaemon, 0644);
    // The child's own temporary files (its pages, its test folder) go where nobody may write,
    // and it starts there: the folder an earlier test left this process in may be gone.
    const QString temporanei = prova::CartellaComune(cartella.percorso(), "temporanei");
    QProcess figlio;
    figlio.setWorkingDirectory(temporanei);
    prova::AvviaFiglio(figlio, "AnteprimaNobody.*",
                       {{VariabilePdfAltrui, pdf}, {"TMPDIR", temporanei}});
    prova::AttendiFine(figlio);
    EXPECT_EQ(QDir(comune).entryList(QDir::Files | QDir::Hidden), QStringList{"Rilievo.pdf"});
    EXPECT_EQ(cartella.leggi(pdf), QByteArray("di daemon"));
}

} // namespace
} // namespace gravo
