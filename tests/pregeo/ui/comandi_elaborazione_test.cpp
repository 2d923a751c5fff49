// The listing commands of the workspace's tab "Elaborazione" driven through its toolbar: the
// listing from a file and from the clipboard, the points grid rebuilt from it, and the
// questions that keep a listing or points the user does not want replaced.
#include "pregeo/ui/comandi_elaborazione.h"

#include "app/core/mostra_errore.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "pregeo/core/listato_pregeo.h"
#include "pregeo/ui/pregeo8.h"
#include "support/cartella_prova.h"
#include "support/finestra_attiva.h"
#include "support/lavoro_prova.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

class ComandiElaborazioneTest : public ::testing::Test {
protected:
    ComandiElaborazioneTest() : lavoro(QStringLiteral("I")) {
        stato().CartellaProgramma = lavoro.cartella.cartellaProgramma();
        finestra = std::make_unique<Pregeo8>(stato(), interazione, nullptr, nullptr);
        finestra->show();
        prova::Riattiva(finestra.get());
    }
    void TearDown() override {
        interazione.attendiDomanda(U(DomandaSalvaAreaLavoro), false);
        finestra->close();
        finestra.reset();
        EXPECT_EQ(interazione.errori(), QStringList());
    }
    StatoProgramma& stato() { return lavoro.stato; }
    void Premi(const char* chiave) { finestra->Pulsante(U(chiave))->trigger(); }
    QString Testo() const { return finestra->DatiElab()->toPlainText(); }
    // The points grid's rows under the header, cells joined by "|".
    QStringList Punti() const {
        const ModelloGriglia& g = finestra->CoordPreg()->modello();
        QStringList righe;
        for (int r = 1; r < g.Rows(); ++r) {
            QStringList celle;
            for (int c = 0; c < g.Cols(); ++c)
                celle.append(g.TextMatrix(r, c));
            righe.append(celle.join(u'|'));
        }
        return righe;
    }

    prova::LavoroProva lavoro;
    InterazioneScritta interazione;
    std::unique_ptr<Pregeo8> finestra;
};

// The fixture's points (worked by hand in tests/pregeo/core/listato_pregeo_test.cpp).
const QStringList PuntiFixture = {
    U("1|101|  1523.450|  5012.340|    46.000"),
    U("2|PF12/0034/A123|         7|      12.5|   210.250"),
    U("3|101|  1600.000|  5099.000|    46.000"),
};

TEST_F(ComandiElaborazioneTest, ListingFromAFileGivesThePoints) {
    for (const char* chiave : {"Elab", "Appunti", "Punti"})
        EXPECT_TRUE(finestra->Pulsante(U(chiave))->isEnabled()) << chiave;
    const QString file = prova::fixture(U("pregeo/elaborazione.txt"));
    interazione.attendiFile(file);
    Premi("Elab");
    ASSERT_EQ(interazione.richiesteFile().size(), 1);
    EXPECT_EQ(interazione.richiesteFile()[0].titolo, U(TitoloFileElaborazione));
    EXPECT_EQ(interazione.richiesteFile()[0].filtro, U(FiltroFileElaborazione));
    EXPECT_EQ(interazione.richiesteFile()[0].cartella, stato().CartellaLavoro);
    EXPECT_TRUE(Testo().startsWith(U("ELABORAZIONE LIBRETTO DELLE MISURE\n\n101 ")));
    Premi("Punti");
    EXPECT_EQ(Punti(), PuntiFixture);

    // Over a listing and points already there: No keeps them, Yes replaces them.
    finestra->DatiElab()->setPlainText(U("altro"));
    interazione.attendiFile(file);
    interazione.attendiDomanda(U(DomandaSostituisciElaborazione), false);
    Premi("Elab");
    EXPECT_EQ(Testo(), U("altro"));
    interazione.attendiDomanda(U(DomandaSostituisciPunti), false);
    Premi("Punti");
    EXPECT_EQ(Punti(), PuntiFixture);
    interazione.attendiDomanda(U(DomandaSostituisciPunti), true);
    Premi("Punti");
    EXPECT_EQ(Punti(), QStringList{U("||||")}); // no point: one empty row

    // A cancelled choice does nothing; a missing file gives the error box, the box unchanged.
    interazione.attendiFile(QString());
    Premi("Elab");
    const QString assente = lavoro.cartella.file(U("assente.txt"));
    interazione.attendiFile(assente);
    interazione.attendiMessaggio(TestoErrore(53, U(TestoFileNonTrovato) + assente));
    Premi("Elab");
    EXPECT_EQ(Testo(), U("altro"));
}

TEST_F(ComandiElaborazioneTest, ListingFromTheClipboard) {
    QGuiApplication::clipboard()->setText(U("ELABORAZIONE\r\nriga 2\r\n"));
    Premi("Appunti");
    EXPECT_EQ(Testo(), U("ELABORAZIONE\nriga 2\n"));
    QGuiApplication::clipboard()->clear();
    interazione.attendiDomanda(U(DomandaSostituisciElaborazione), true);
    Premi("Appunti");
    EXPECT_EQ(Testo(), QString());
}

} // namespace
} // namespace gravo
