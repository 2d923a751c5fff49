#include "editors/core/edit_punti_dati.h"
#include "platform/errore.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::LavoroProva;

QString Righe(const LavoroProva& lavoro, const char* tabella, const QString& dove = {}) {
    return prova::Sqlite3(lavoro.stato.PercorsoLavoro,
                          QStringLiteral("SELECT * FROM \"%1\" %2 ORDER BY Chiave;")
                              .arg(QString::fromLatin1(tabella), dove))
        .value_or(QString());
}

QStringList Nomi(const std::vector<QStringList>& righe) {
    QStringList nomi;
    for (const QStringList& riga : righe)
        nomi.append(riga.value(0));
    return nomi;
}

std::vector<QStringList> ConNomi(const QStringList& nomi) {
    std::vector<QStringList> righe;
    for (const QString& nome : nomi)
        righe.push_back({nome, QStringLiteral("d"), {}, {}, {}, {}});
    return righe;
}

TEST(EditPuntiDatiTest, RipetutiMarcatiConAsterischi) {
    struct Caso {
        QStringList nomi, attesi;
    };
    const Caso casi[] = {
        {{"A", "a ", "A"}, {"A", "A*", "A**"}},
        {{"A", "A", "A", "A"}, {"A", "A*", "A**", "A***"}},
        {{"", " ", "B", "c", "b"}, {"", " ", "B", "c", "B*"}},
        // A typed A* is not compared with the marks made later: the two A* keys then clash and
        // the save refuses them.
        {{"A*", "A", "A"}, {"A*", "A", "A*"}},
    };
    for (const Caso& caso : casi) {
        auto righe = ConNomi(caso.nomi);
        MarcaRipetuti(righe);
        EXPECT_EQ(Nomi(righe), caso.attesi) << caso.nomi.join(',').toStdString();
    }
}

TEST(EditPuntiDatiTest, RinumeraDopoIlNumeroDellaStazione) {
    auto righe = ConNomi({"1", "PF01", "15", "4", "", "0", "15.4x"});
    RinumeraPunti(righe, "12", {"12", "15"});
    EXPECT_EQ(Nomi(righe), QStringList({"13", "PF01", "15", "14", "", "0", "15"}));

    righe = ConNomi({"7", "8"});
    RinumeraPunti(righe, "S1", {"S1"});
    EXPECT_EQ(Nomi(righe), QStringList({"1", "2"})) << "a station without number counts from 0";
}

TEST(EditPuntiDatiTest, RigheIncollateDaFoglioDiCalcolo) {
    EXPECT_EQ(RigheIncollate("P1;muro;1,50;12,345;100;50\r\n", 6),
              std::vector<QStringList>({{"P1", "muro", "1.50", "12.345", "100", "50"}}));
    // TAB-separated, the second line short, the last line without its line break, extra
    // fields dropped.
    EXPECT_EQ(RigheIncollate("P1\tm\t1\t2\t3\t4\t5\r\nP2\tspigolo\r\nP3\t\t1 000,5", 6),
              std::vector<QStringList>({{"P1", "m", "1", "2", "3", "4"},
                                        {"P2", "spigolo", "", "", "", ""},
                                        {"P3", "", "1000.5", "", "", ""}}));
    // A spreadsheet's thousands separators go; the decimal point is the last separator.
    EXPECT_EQ(RigheIncollate("P1\tm\t1.234,56\t1,234.5\t2.5\t 7 \r\n", 6),
              std::vector<QStringList>({{"P1", "m", "1234.56", "1234.5", "2.5", "7"}}));
    EXPECT_EQ(RigheIncollate("P1;1,5;2,5;9\r\n", 3),
              std::vector<QStringList>({{"P1", "1,5", "2.5"}}))
        << "by default fields 1 and 2 as copied, the later ones as numbers";
    EXPECT_TRUE(RigheIncollate("", 6).empty());
    // A copy whose lines end in LF alone is cut into its lines all the same.
    EXPECT_EQ(RigheIncollate("P1;m;1,5\nP2;n;2\n", 3),
              std::vector<QStringList>({{"P1", "m", "1.5"}, {"P2", "n", "2"}}));
    // Told that only the first field is text, the second is read as a number.
    EXPECT_EQ(RigheIncollate("P1;1,5;2,5", 3, 1), std::vector<QStringList>({{"P1", "1.5", "2.5"}}));
    // More lines and fields than the old grid allowed are all taken.
    QString lungo;
    for (int i = 0; i < 1100; ++i)
        lungo += QStringLiteral("P%1;a;1;2;3;4;5;6;7;8;9;10;11;12\r\n").arg(i);
    EXPECT_EQ(RigheIncollate(lungo, 6).size(), 1100u);
}

TEST(EditPuntiDatiTest, StazioniDelleDueTabelle) {
    LavoroProva lavoro("I");
    db::Database& db = *lavoro.stato.DbLavoro;
    prova::AggiungiStazione(db, "S2", {"1.5"});
    prova::AggiungiLettura(db, "b1", "", "", {});
    prova::AggiungiLettura(db, "S2", "P1", "", {});
    prova::AggiungiCoordinata(db, "C1");
    prova::AggiungiCoordinata(db, "C1", "P1");
    EXPECT_EQ(StazioniPunti(db, TabellaLetture), QStringList({"B1", "S2"}));
    EXPECT_EQ(StazioniPunti(db, TabellaCoordinate), QStringList({"C1"}));
}

// The save replaces the station's points and nothing else: the station's own row, other
// stations (also those whose names a pattern would confuse with it) and the other table stay
// byte for byte.
TEST(EditPuntiDatiTest, MemorizzaSoloIPuntiDellaStazione) {
    LavoroProva lavoro("I");
    db::Database& db = *lavoro.stato.DbLavoro;
    const char* stazioni[] = {"A_", "AB", "A%", "AXY", "O'K", "A*", "A"};
    for (const char* s : stazioni) {
        prova::AggiungiLettura(db, s, "", "", {"", "100", "200", "0.5"});
        prova::AggiungiLettura(db, s, "P1", "vecchio", {"1.5"});
        prova::AggiungiCoordinata(db, s, "P1");
    }
    for (const char* s : {"A_", "O'K", "A*"}) {
        const QString altri =
            QStringLiteral("WHERE Vertice <> '%1'").arg(QString(s).replace("'", "''"));
        const QString primaLetture = Righe(lavoro, "Punti_battuti", altri);
        const QString primaCoordinate = Righe(lavoro, "Coordinate_punti");
        MemorizzaPuntiStazione(
            db, TabellaLetture, s, PuntiCaricati(db, TabellaLetture, s),
            {{"P2", "nuovo", "1.6", "10", "99", "12"}, {"", "x", "", "", "", ""}});
        EXPECT_EQ(Righe(lavoro, "Punti_battuti", altri), primaLetture) << s;
        EXPECT_EQ(Righe(lavoro, "Coordinate_punti"), primaCoordinate) << s;
        const auto punti = LeggiPuntiStazione(db, TabellaLetture, QString(s).toLower() + " ");
        EXPECT_EQ(punti, std::vector<QStringList>({{"P2", "nuovo", "1.6", "10", "99", "12"}})) << s;
    }
    EXPECT_EQ(Righe(lavoro, "Punti_battuti", "WHERE Vertice = 'O''K'"),
              ChiavePunto("O'K", "") + "|O'K||||100|200|0.5\n" + ChiavePunto("O'K", "P2") +
                  "|O'K|P2|nuovo|1.6|10|99|12\n");

    MemorizzaPuntiStazione(db, TabellaCoordinate, "AB", PuntiCaricati(db, TabellaCoordinate, "AB"),
                           {{"Q1", "1,5", "2.5"}});
    EXPECT_EQ(Righe(lavoro, "Coordinate_punti", "WHERE Vertice = 'AB'"),
              ChiavePunto("AB", "Q1") + "|AB|Q1|1,5|2.5|\n");
}

// Names whose keys would coincide are refused before anything is written.
TEST(EditPuntiDatiTest, ChiaviUgualiRifiutate) {
    LavoroProva lavoro("I");
    db::Database& db = *lavoro.stato.DbLavoro;
    prova::AggiungiLettura(db, "S1", "P1", "da tenere", {});
    // A row of another station stored under S1's key space.
    prova::AggiungiLettura(db, "S1", "P9", "altro", {});
    db.Execute("UPDATE Punti_battuti SET Vertice = 'S1BIS' WHERE Punto = 'P9'");
    const QString prima = Righe(lavoro, "Punti_battuti");

    auto righe = ConNomi({"ABCDEFGHIJKLMNOP", "abcdefghijklmnop"});
    MarcaRipetuti(righe);
    const auto conflitto = ConflittoChiavi(righe, "S1");
    ASSERT_TRUE(conflitto);
    EXPECT_TRUE(conflitto->startsWith("Riga 2: il punto \"ABCDEFGHIJKLMNOP*\""))
        << conflitto->toStdString();
    EXPECT_TRUE(conflitto->contains("riga 1"));
    EXPECT_THROW(MemorizzaPuntiStazione(db, TabellaLetture, "S1",
                                        PuntiCaricati(db, TabellaLetture, "S1"), righe),
                 Errore);
    EXPECT_THROW(MemorizzaPuntiStazione(db, TabellaLetture, "S1",
                                        PuntiCaricati(db, TabellaLetture, "S1"),
                                        ConNomi({"P2", "PUNTO-LUNGO-16-CX", "punto-lungo-16-cy"})),
                 Errore);
    try {
        MemorizzaPuntiStazione(db, TabellaLetture, "S1", PuntiCaricati(db, TabellaLetture, "S1"),
                               ConNomi({"P2", "P9"}));
        ADD_FAILURE() << "P9 belongs to S1BIS";
    } catch (const Errore& errore) {
        EXPECT_TRUE(errore.descrizione().contains("S1BIS")) << errore.descrizione().toStdString();
    }
    EXPECT_EQ(Righe(lavoro, "Punti_battuti"), prima) << "nothing written, nothing deleted";
}

// Points that another command gave the station after the grid was loaded stay: the save
// deletes the loaded records (a renamed point among them) and writes the grid's rows. A grid
// row named like a point added meanwhile is refused instead of overwriting it.
TEST(EditPuntiDatiTest, MemorizzaSoloLeRigheCaricate) {
    LavoroProva lavoro("I");
    db::Database& db = *lavoro.stato.DbLavoro;
    prova::AggiungiLettura(db, "S1", "", "", {"1.5"});
    prova::AggiungiLettura(db, "S1", "P1", "muro", {"1.3"});
    prova::AggiungiLettura(db, "S1", "P2", "siepe", {"1.3"});
    const RigheCaricate caricate = PuntiCaricati(db, TabellaLetture, "S1");
    ASSERT_EQ(caricate.righe.size(), 2u);
    prova::AggiungiLettura(db, "S1", "P7", "importato", {"1.6"});
    EXPECT_NE(PuntiCaricati(db, TabellaLetture, "S1"), caricate) << "the change shows";

    const QString prima = Righe(lavoro, "Punti_battuti");
    EXPECT_THROW(MemorizzaPuntiStazione(
                     db, TabellaLetture, "S1", caricate,
                     {{"P1", "muro", "1.3", "", "", ""}, {"p7", "digitato", "", "", "", ""}}),
                 Errore);
    EXPECT_EQ(Righe(lavoro, "Punti_battuti"), prima) << "nothing written, nothing deleted";

    // P1's description changed, P2 renamed P2B.
    MemorizzaPuntiStazione(
        db, TabellaLetture, "S1", caricate,
        {{"P1", "cancello", "1.3", "", "", ""}, {"P2B", "siepe", "1.3", "", "", ""}});
    EXPECT_EQ(prova::Sqlite3(lavoro.stato.PercorsoLavoro,
                             "SELECT Punto, Descrizione FROM Punti_battuti ORDER BY Punto;"),
              QString("|\nP1|cancello\nP2B|siepe\nP7|importato\n"));
}

} // namespace
} // namespace gravo
