// "Calcola letture" on the workspace's grids: the computed columns of the points grid, the rows
// left out told before the question, the readings added after the station record on Yes and
// the book left as it was on No.
#include "pregeo/ui/letture_coordinate.h"

#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "pregeo/core/griglia_libretto.h"
#include "pregeo/core/letture_coordinate.h"
#include "pregeo/core/punti_navig.h"
#include "pregeo/ui/griglia_punti.h"
#include "pregeo/ui/pregeo8.h"
#include "support/finestra_attiva.h"
#include "support/lavoro_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

void Riempi(ModelloGriglia& griglia, const QList<QStringList>& righe) {
    griglia.setRows(1 + static_cast<int>(righe.size()));
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < righe[r].size(); ++c)
            griglia.setTextMatrix(r + 1, c, righe[r][c]);
}

QList<QStringList> Contenuto(const ModelloGriglia& griglia) {
    QList<QStringList> righe;
    for (int r = 1; r < griglia.Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < griglia.Cols(); ++c)
            celle.append(griglia.TextMatrix(r, c));
        righe.append(celle);
    }
    return righe;
}

class LettureCoordinateTest : public ::testing::Test {
protected:
    LettureCoordinateTest() : lavoro(QStringLiteral("I")) {
        lavoro.stato.CartellaProgramma = lavoro.cartella.cartellaProgramma();
        finestra = std::make_unique<Pregeo8>(lavoro.stato, interazione, nullptr, nullptr);
        finestra->show();
        prova::Riattiva(finestra.get());
        // Station S (east 1000, north 2000, height 100) oriented on O, due north, read 50.0000.
        Riempi(Lavori(), {{U("0"), U("12345|01012026|D123|12|||")},
                          {U("1"), U("S|1.500|CHIODO|")},
                          {U("2"), U("O|50.0000|100.0000|100.000||")},
                          {U("6"), U("nota|")}});
        Riempi(finestra->CoordPreg()->modello(),
               {{U("1"), U("S"), U("1000.000"), U("2000.000"), U("100.000")},
                {U("2"), U("O"), U("1000.000"), U("2100.000"), U("100.000")}});
        // The worked example P, then the station's own point, which gives no reading.
        Riempi(Navig(), {{U("1"), U("S"), U("P"), U("1100"), U("2000"), U("110"), U("x"), U("y"),
                          U("z"), U("")},
                         {U("2"), U("S"), U("S"), U("1000"), U("2000"), U("100"), U("a"), U("b"),
                          U("c"), U("")}});
        Lavori().setRow(3);
        interazione.attendiMessaggio(U("Letture non calcolate:\nRiga 2: il punto \"S\" coincide "
                                       "con la stazione \"S\""));
    }
    void TearDown() override {
        interazione.attendiDomanda(U(DomandaSalvaAreaLavoro), false);
        finestra->close();
        finestra.reset();
        EXPECT_EQ(interazione.errori(), QStringList());
    }
    ModelloGriglia& Lavori() { return finestra->Lavori()->modello(); }
    ModelloGriglia& Navig() { return finestra->Navig()->modello(); }
    // The book's records: type code and fields text of every row.
    QList<QStringList> Record() {
        QList<QStringList> righe = Contenuto(Lavori());
        for (QStringList& riga : righe)
            riga = riga.mid(0, 2);
        return righe;
    }
    // Columns 6 to 8 of the points grid: the worked example's values, the other row untouched.
    void ColonneCalcolate() {
        EXPECT_EQ(Contenuto(Navig()).at(0).mid(6, 3),
                  (QStringList{U("150.0000"), U("93.6549"), U("100.499")}));
        EXPECT_EQ(Contenuto(Navig()).at(1).mid(6, 3), (QStringList{U("a"), U("b"), U("c")}));
    }

    prova::LavoroProva lavoro;
    InterazioneScritta interazione;
    std::unique_ptr<Pregeo8> finestra;
};

TEST_F(LettureCoordinateTest, YesAddsTheReadingAfterTheStationRecord) {
    interazione.attendiDomanda(U(DomandaAggiuntaLetture), true);
    // Through the points grid's popup, as the user starts it.
    EseguiVoceNavig(*finestra, lavoro.stato, interazione, VoceCalcolaLetture);
    ColonneCalcolate();
    EXPECT_EQ(Record(), (QList<QStringList>{{U("0"), U("12345|01012026|D123|12|||")},
                                            {U("1"), U("S|1.500|CHIODO|")},
                                            {U("2"), U("P|150.0000|93.6549|100.499||")},
                                            {U("2"), U("O|50.0000|100.0000|100.000||")},
                                            {U("6"), U("nota|")}}));
    // The reading that was current is still the current one.
    EXPECT_EQ(Lavori().Row(), 4);
    EXPECT_TRUE(finestra->LibrettoModificato());

    // A second run computes the same values and adds nothing, without asking.
    interazione.attendiMessaggio(U("Letture non calcolate:\nRiga 2: il punto \"S\" coincide "
                                   "con la stazione \"S\"\n\n1 lettura era già nel libretto e non "
                                   "è stata aggiunta.\n\nNessuna lettura da aggiungere al "
                                   "libretto."));
    ElaboraLetture(*finestra, interazione);
    ColonneCalcolate();
    EXPECT_EQ(Lavori().Rows(), 6);
}

// The note kept by PREGEO in `agg` moves down with its mark under the added reading: the mark
// stays on its record, so that a save neither drops the reading it slid onto nor writes the
// note into the book.
TEST_F(LettureCoordinateTest, MarkOfAggMovesWithItsRecord) {
    std::vector<RigaLibretto> libro = RigheDelLibretto(Lavori());
    libro.back().aggiunta = true;
    MettiLibrettoInGriglia(Lavori(), libro);
    Lavori().setRow(3);
    interazione.attendiDomanda(U(DomandaAggiuntaLetture), true);
    ElaboraLetture(*finestra, interazione);
    EXPECT_EQ(Contenuto(Lavori()),
              (QList<QStringList>{{U("0"), U("12345|01012026|D123|12|||"), U("")},
                                  {U("1"), U("S|1.500|CHIODO|"), U("")},
                                  {U("2"), U("P|150.0000|93.6549|100.499||"), U("")},
                                  {U("2"), U("O|50.0000|100.0000|100.000||"), U("")},
                                  {U("6"), U("nota|"), U(MarcaAggiunta)}}));
}

TEST_F(LettureCoordinateTest, NoLeavesTheBookAsItWas) {
    const QList<QStringList> prima = Contenuto(Lavori());
    interazione.attendiDomanda(U(DomandaAggiuntaLetture), false);
    ElaboraLetture(*finestra, interazione);
    ColonneCalcolate();
    EXPECT_EQ(Contenuto(Lavori()), prima);
    EXPECT_EQ(Lavori().Row(), 3);
    EXPECT_FALSE(finestra->LibrettoModificato());
}

} // namespace
} // namespace gravo
