// "&Elabora" of the workspace's tab "DXF" on the window: the book of `Lavori`, the points of
// `CoordPreg` and the tab's boxes drawn into the job's drawing; a failure shown in the error box.
#include "pregeo/ui/comando_schema_dxf.h"

#include "app/core/mostra_errore.h"
#include "dxf/core/disegno_prova.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "pregeo/core/griglia_libretto.h"
#include "pregeo/core/schema_rilievo.h"
#include "pregeo/ui/pregeo8.h"
#include "support/finestra_attiva.h"
#include "support/lavoro_prova.h"

#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

class ComandoSchemaDxfTest : public ::testing::Test {
protected:
    // The program folder goes into the state before the window is built on that same state; the
    // book and the points are then put straight into the grids' models, with no dialog involved.
    ComandoSchemaDxfTest() : lavoro(QStringLiteral("I")) {
        lavoro.stato.CartellaProgramma = lavoro.cartella.cartellaProgramma();
        finestra = std::make_unique<Pregeo8>(lavoro.stato, interazione, nullptr, nullptr);
        finestra->show();
        prova::Riattiva(finestra.get());
        // Two records: a header with date 15032024 and protocol 123456, then station 100, whose
        // name matches the first point below.
        MettiLibrettoInGriglia(
            finestra->Lavori()->modello(),
            {RigaDaLinea(U("0|15032024|123456|H501|0120|")), RigaDaLinea(U("1|100|1.500||"))});
        ModelloGriglia& punti = finestra->CoordPreg()->modello();
        // Three rows are the header row plus two points.
        punti.setRows(3);
        const char* righe[][4] = {{"100", "1523.450", "5012.340", "46.000"},
                                  {"7", "1600.000", "5099.000", "0"}};
        // Row 0 and column 0 are skipped: r = 1, c = 1 puts "1600.000" into cell (2, 2), the one
        // the failure test overwrites.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                punti.setTextMatrix(r + 1, c + 1, U(righe[r][c]));
    }
    // The answer No is queued before close() because closing asks its question at once; the errors
    // are read last, so those raised while closing count too.
    void TearDown() override {
        interazione.attendiDomanda(U(DomandaSalvaAreaLavoro), false);
        finestra->close();
        finestra.reset();
        EXPECT_EQ(interazione.errori(), QStringList());
    }
    QString Disegno() const { return lavoro.cartella.file(QStringLiteral("LAVORO.dxf")); }

    // Members are destroyed in reverse order, so the window, built on the state and the
    // interaction, goes before both.
    prova::LavoroProva lavoro;
    InterazioneScritta interazione;
    std::unique_ptr<Pregeo8> finestra;
};

TEST_F(ComandoSchemaDxfTest, TheTabsBoxesReachTheDrawing) {
    finestra->ImpostaTesto(Pregeo8::Scala, U("500"));
    finestra->ImpostaTesto(Pregeo8::Comune, U("Roma"));
    // The message must be expected before the click, which runs the command and shows it.
    interazione.attendiMessaggio(U(testi_schema_dxf::Creato) + QDir::toNativeSeparators(Disegno()));
    finestra->Stampa()->click();
    const QStringList righe = prova::RigheDisegno(Disegno());
    EXPECT_TRUE(righe.contains(U("Disegno scala 1:500")));
    EXPECT_TRUE(righe.contains(U("Comune di Roma")));
    // The protocol is followed by the last two digits of the header date's year: 15032024 gives
    // 123456/24.
    EXPECT_TRUE(righe.contains(U("Allegato al tipo pr. n. 123456/24")));
    EXPECT_TRUE(righe.contains(U("DSST"))); // station 100 among the points
}

TEST_F(ComandoSchemaDxfTest, AFailureShowsTheErrorBoxAndWritesNothing) {
    // Cell (2, 2) is the Est of point 7: 1E13 m is 1E16 mm, above the limit of 9007199254740992 (2
    // to the 53rd), so the point is refused.
    finestra->CoordPreg()->modello().setTextMatrix(2, 2, U("1E13"));
    interazione.attendiMessaggio(TestoErrore(
        6, U("Il punto \"7\" (riga 2) ha Est 1E13, fuori dall'intervallo che lo schizzo "
             "registra in millimetri (da -9007199254740,992 a 9007199254740,992 m): nulla "
             "\u00E8 stato scritto.")));
    finestra->Stampa()->click();
    EXPECT_FALSE(QFile::exists(Disegno()));
}

} // namespace
} // namespace gravo
