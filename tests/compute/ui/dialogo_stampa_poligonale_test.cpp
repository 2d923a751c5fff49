// The traverse print dialogs: their boxes and option string, "Anteprima" opening the preview
// on the recorded report, "Stampa" printing the fixture job straight into a PDF, and
// "Chiudi" doing nothing.
#include "app/core/stato_programma.h"
#include "compute/core/lavoro_poligonale_prova.h"
#include "compute/ui/dialogo_stampa_poligonale.h"
#include "compute/ui/stampe_dal_menu.h"
#include "platform/interazione/interazione_scritta.h"
#include "print/ui/frm_preview.h"
#include "support/cartella_prova.h"
#include "support/disco_simulato.h"
#include "support/finestra_modale.h"
#include "support/lettore_pdf.h"
#include "support/stampa_qt.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace gravo {
namespace {

using namespace prova;

class DialogoStampaPoligonaleTest : public ::testing::Test {
protected:
    DialogoStampaPoligonaleTest() {
        QDir().mkpath(cartella.cartellaProgramma());
        stato.CartellaProgramma = cartella.cartellaProgramma();
        stato.CartellaLavoro = cartella.percorso();
        stato.NomeLavoro = QStringLiteral("123456");
        stato.PercorsoLavoro = cartella.file("123456.mdb");
        stato.DbLavoro = CreaLavoroProva(stato.PercorsoLavoro);
        stato.ModoCalcolo = QStringLiteral("I");
        stato.Tolleranza = 0.03f;
        stato.Separatori = {u',', u'.'};
        stato.NomeUtente[0] = QStringLiteral("Geom. Mario Rossi");
        ScriviLavoroPoligonale(*stato.DbLavoro);
        db::Recordset rs = stato.DbLavoro->OpenRecordset(QStringLiteral("Dati_generali"));
        rs.Edit();
        rs.Fields(QStringLiteral("Descrizione")).SetValue(QStringLiteral("Frazionamento"));
        rs.Fields(QStringLiteral("Relazione")).SetValue(QStringLiteral("Relazione del rilievo."));
        rs.Update();
        rs.Close();
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(cartella.file("stampa.pdf"));
        stampante.setPageSize(QPageSize(QPageSize::A4));
    }

    CartellaProva cartella;
    StatoProgramma stato;
    InterazioneScritta ui;
    QPrinter stampante{QPrinter::HighResolution};
};

TEST_F(DialogoStampaPoligonaleTest, CaselleEOpzioni) {
    StampaPoligonale dialogo(TipoStampaPoligonale::TraFuoriCentro, stato, ui, stampante, nullptr);
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Stampa POLIGONALE"));
    EXPECT_EQ(dialogo.Testo(0), QStringLiteral("1"));
    EXPECT_EQ(dialogo.Opzioni(), QStringLiteral("XXXXXX"));
    dialogo.OpzSta(0)->setChecked(false);
    dialogo.OpzSta(2)->setChecked(false);
    dialogo.OpzSta(5)->setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(dialogo.Opzioni(), QStringLiteral(" X XX "));
    StampaPoligonale nonOrientata(TipoStampaPoligonale::NonOrientata, stato, ui, stampante,
                                  nullptr);
    EXPECT_EQ(nonOrientata.windowTitle(), QStringLiteral("Stampa POLIGONALE NON ORIENTATA"));
    EXPECT_EQ(nonOrientata.OpzSta(2)->text(), QStringLiteral("Vertici"));
    EXPECT_EQ(nonOrientata.Opzioni(), QStringLiteral("XXX"));
}

// "Anteprima" records the report and shows it in the preview; the dialog then closes.
TEST_F(DialogoStampaPoligonaleTest, AnteprimaMostraLeSezioni) {
    StampaPoligonale dialogo(TipoStampaPoligonale::TraFuoriCentro, stato, ui, stampante, nullptr);
    dialogo.show();
    int pagine = 0;
    const auto chiudi = QuandoModale<frmPreview>([&](frmPreview* anteprima) {
        pagine = anteprima->contaPagine();
        anteprima->reject();
    });
    dialogo.Anteprima()->click();
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(pagine, 10); // cover, report, tie-ins, register, vertices, five radiated pages
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(ui.ultimoStato(), QStringLiteral("Pronto"));
}

// "Stampa" prints straight into the PDF: the report's texts in order on their pages.
TEST_F(DialogoStampaPoligonaleTest, StampaDirettaNelPdf) {
    ASSERT_TRUE(LettorePdfPresente()) << LettorePdfAssente;
    StampaPoligonale dialogo(TipoStampaPoligonale::TraFuoriCentro, stato, ui, stampante, nullptr);
    dialogo.ImpostaTesto(0, QStringLiteral("7"));
    dialogo.show();
    dialogo.Stampa()->click();
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    const QString pdf = cartella.file("stampa.pdf");
    EXPECT_EQ(PaginePdf(pdf), 10);
    const QStringList pagine = TestoPdf(pdf).split(u'\f');
    ASSERT_GE(pagine.size(), 10);
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("RILIEVO")));
    EXPECT_TRUE(pagine[1].contains(QStringLiteral("RELAZIONE")));
    EXPECT_TRUE(pagine[1].contains(QStringLiteral("Pag. n. 7")));
    EXPECT_LT(pagine[2].indexOf(QStringLiteral("APERTURA A TERRA")),
              pagine[2].indexOf(QStringLiteral("CHIUSURA A TERRA")));
    EXPECT_TRUE(pagine[3].contains(QStringLiteral("POLIGONALE")));
    EXPECT_TRUE(pagine[3].contains(QStringLiteral("Pag. n. 9")));
    EXPECT_TRUE(pagine[4].contains(QStringLiteral("VERTICE ISOLATO")));
    EXPECT_TRUE(pagine[5].contains(QStringLiteral("VERTICE - S1 -")));
    EXPECT_TRUE(pagine[9].contains(QStringLiteral("VERTICE - V2 -")));
    EXPECT_FALSE(dialogo.isVisible());
}

// Prints the report that `comando` previews through the preview's print dialog, on which
// `nelDialogo` acts once the dialog shows; the preview is closed if it stays open. Any question
// of the dialog's own is answered No and listed in `domandeDelDialogo`.
void StampaDallAnteprima(const std::function<void()>& comando,
                         const std::function<void(QPrintDialog*)>& nelDialogo,
                         QStringList& domandeDelDialogo) {
    std::unique_ptr<QTimer> dialogo;
    std::unique_ptr<QTimer> domande;
    const auto anteprima = QuandoModale<frmPreview>([&](frmPreview* finestra) {
        dialogo = QuandoModale<QPrintDialog>([&](QPrintDialog* d) {
            domande = QuandoModale<QMessageBox>([&](QMessageBox* m) {
                domandeDelDialogo << m->text();
                m->button(QMessageBox::No)->click();
            });
            QCoreApplication::processEvents(); // the dialog's fields are filled
            nelDialogo(d);
        });
        finestra->findChild<QPushButton*>(QStringLiteral("Stampa"))->click();
        if (finestra->isVisible())
            finestra->reject();
    });
    comando();
}

QLineEdit* NomeFile(QPrintDialog* dialogo) {
    return dialogo->findChild<QLineEdit*>(QStringLiteral("filename"));
}

void ConfermaDialogo(QPrintDialog* dialogo) {
    dialogo->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// Every print's dialog proposes the job's own PDF, whatever the last print's file was; a PDF
// that exists is replaced only after a question, and "No" leaves it as it was with the dialog
// open. The printer goes back to its own output after each print, so a report printed
// straight to it does not land in the last PDF.
TEST_F(DialogoStampaPoligonaleTest, OgniStampaProponeIlPdfDelLavoroEChiedePrimaDiSostituire) {
    ASSERT_TRUE(LettorePdfPresente()) << LettorePdfAssente;
    const QString lavoroPdf = QDir::toNativeSeparators(cartella.file("123456.pdf"));
    const QString poligonale = QDir::toNativeSeparators(cartella.file("poligonale.pdf"));
    QStringList domandeDelDialogo;
    QStringList proposti;
    // The traverse report into a PDF named by the user.
    const auto stampaPoligonale = [&] {
        StampaPoligonale dialogo(TipoStampaPoligonale::TraFuoriCentro, stato, ui, stampante,
                                 nullptr);
        dialogo.show();
        dialogo.Anteprima()->click();
    };
    StampaDallAnteprima(
        stampaPoligonale,
        [&](QPrintDialog* d) {
            proposti << NomeFile(d)->text();
            NomeFile(d)->setText(poligonale);
            ConfermaDialogo(d);
        },
        domandeDelDialogo);
    ASSERT_EQ(PaginePdf(poligonale), 10);
    const QByteArray rapporto = cartella.leggi("poligonale.pdf");

    // The field book: the job's name again; onto the traverse's PDF, No and then Yes.
    const auto libretto = [&] { StampaLibrettoDalMenu(stato, ui, stampante, nullptr); };
    for (const bool risposta : {false, true}) {
        ui.attendiDomanda("Il file " + poligonale + " esiste già. Confermi la sostituzione?",
                          risposta);
        bool apertoDopo = false;
        StampaDallAnteprima(
            libretto,
            [&](QPrintDialog* d) {
                proposti << NomeFile(d)->text();
                NomeFile(d)->setText(poligonale);
                ConfermaDialogo(d);
                apertoDopo = d->isVisible();
                if (apertoDopo)
                    d->reject();
            },
            domandeDelDialogo);
        EXPECT_EQ(apertoDopo, !risposta);
        if (!risposta) {
            EXPECT_EQ(cartella.leggi("poligonale.pdf"), rapporto);
        }
    }
    EXPECT_EQ(proposti, QStringList({lavoroPdf, lavoroPdf, lavoroPdf}));
    EXPECT_EQ(domandeDelDialogo, QStringList());
    EXPECT_TRUE(TestoPdf(poligonale).contains(QStringLiteral("LIBRETTO DI CAMPAGNA")));
    EXPECT_FALSE(QFile::exists(lavoroPdf));

    // Straight to the printer: its own output, not the last PDF.
    EXPECT_EQ(stampante.outputFileName(), cartella.file("stampa.pdf"));
    const QByteArray dopoLibretto = cartella.leggi("poligonale.pdf");
    StampaPoligonale dialogo(TipoStampaPoligonale::TraFuoriCentro, stato, ui, stampante, nullptr);
    dialogo.show();
    dialogo.Stampa()->click();
    EXPECT_EQ(PaginePdf(cartella.file("stampa.pdf")), 10);
    EXPECT_EQ(cartella.leggi("poligonale.pdf"), dopoLibretto);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
}

// The messages shown, whatever they say; the scripted part is not used.
class InterazioneMessaggi : public InterazioneScritta {
public:
    void messaggio(const QString& testo) override { messaggi.append(testo); }
    QStringList messaggi;
};

// A print that fails ends in the error box and the program goes on: no preview, no page
// printed. Each fault is met with the report's cover data in hand: the traverse computed
// after it is read, PUNTI written after it, the cover page spooled from it. The field book
// prints a traverse it cannot compute as stored: no error there (number 0), its preview shows.
TEST_F(DialogoStampaPoligonaleTest, StampaFallitaMostraLErroreEProsegue) {
    enum class Guasto { Calcolo, PuntiNonScrivibile, DiscoPieno };
    enum class Comando { Anteprima, Stampa, Libretto };
    const struct {
        Guasto guasto;
        TipoStampaPoligonale tipo;
        Comando comando;
        long numero;
    } casi[] = {
        {Guasto::Calcolo, TipoStampaPoligonale::TraFuoriCentro, Comando::Anteprima, 11},
        {Guasto::Calcolo, TipoStampaPoligonale::TraFuoriCentro, Comando::Stampa, 11},
        {Guasto::Calcolo, TipoStampaPoligonale::NonOrientata, Comando::Anteprima, 11},
        {Guasto::Calcolo, TipoStampaPoligonale::NonOrientata, Comando::Stampa, 11},
        {Guasto::Calcolo, TipoStampaPoligonale::TraFuoriCentro, Comando::Libretto, 0},
        {Guasto::PuntiNonScrivibile, TipoStampaPoligonale::TraFuoriCentro, Comando::Anteprima, 75},
        {Guasto::PuntiNonScrivibile, TipoStampaPoligonale::TraFuoriCentro, Comando::Stampa, 75},
        {Guasto::PuntiNonScrivibile, TipoStampaPoligonale::NonOrientata, Comando::Anteprima, 75},
        {Guasto::PuntiNonScrivibile, TipoStampaPoligonale::NonOrientata, Comando::Stampa, 75},
        {Guasto::PuntiNonScrivibile, TipoStampaPoligonale::TraFuoriCentro, Comando::Libretto, 75},
        {Guasto::DiscoPieno, TipoStampaPoligonale::TraFuoriCentro, Comando::Anteprima, 61},
        {Guasto::DiscoPieno, TipoStampaPoligonale::NonOrientata, Comando::Anteprima, 61},
        {Guasto::DiscoPieno, TipoStampaPoligonale::TraFuoriCentro, Comando::Libretto, 61},
    };
    const QString punti = QDir(stato.CartellaProgramma).filePath(QStringLiteral("PUNTI"));
    for (const auto& caso : casi) {
        SCOPED_TRACE(static_cast<int>(caso.guasto) * 10 + static_cast<int>(caso.comando));
        // The station S2 sights S1 by direction alone: its zenith angle is missing (mode "I").
        ModificaCampo(*stato.DbLavoro, QStringLiteral("Poligonale"), 2, QStringLiteral("I_Zh/Disl"),
                      caso.guasto == Guasto::Calcolo ? QString() : QStringLiteral("100.8417"));
        // A folder where the file of the points goes.
        QFile::remove(punti);
        QDir(punti).removeRecursively();
        if (caso.guasto == Guasto::PuntiNonScrivibile)
            QDir().mkpath(punti);
        std::optional<DiscoSimulato> disco;
        if (caso.guasto == Guasto::DiscoPieno)
            disco.emplace(0);
        QFile::remove(cartella.file("stampa.pdf"));

        InterazioneMessaggi interazione;
        int anteprime = 0;
        const auto chiudi = QuandoModale<frmPreview>([&](frmPreview* anteprima) {
            ++anteprime;
            anteprima->reject();
        });
        if (caso.comando == Comando::Libretto) {
            StampaLibrettoDalMenu(stato, interazione, stampante, nullptr);
        } else {
            StampaPoligonale dialogo(caso.tipo, stato, interazione, stampante, nullptr);
            dialogo.show();
            (caso.comando == Comando::Anteprima ? dialogo.Anteprima() : dialogo.Stampa())->click();
            EXPECT_FALSE(dialogo.isVisible());
        }
        disco.reset();
        if (caso.numero == 0) {
            EXPECT_EQ(interazione.messaggi, QStringList());
            EXPECT_EQ(anteprime, 1);
            continue;
        }
        ASSERT_EQ(interazione.messaggi.size(), 1);
        EXPECT_TRUE(interazione.messaggi[0].startsWith(QStringLiteral("The following Error")));
        EXPECT_TRUE(interazione.messaggi[0].endsWith(QStringLiteral("Number: %1").arg(caso.numero)))
            << interazione.messaggi[0].toStdString();
        EXPECT_EQ(interazione.contaBeep(), 1);
        EXPECT_EQ(anteprime, 0);
        EXPECT_FALSE(QFile::exists(cartella.file("stampa.pdf")));
        EXPECT_EQ(interazione.ultimoStato(), QStringLiteral("Pronto"));
    }
}

TEST_F(DialogoStampaPoligonaleTest, ChiudiNonStampa) {
    StampaPoligonale dialogo(TipoStampaPoligonale::NonOrientata, stato, ui, stampante, nullptr);
    dialogo.show();
    dialogo.Chiudi()->click();
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_FALSE(QFile::exists(cartella.file("stampa.pdf")));
}

} // namespace
} // namespace gravo
