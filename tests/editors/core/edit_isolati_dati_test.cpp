/*
 * Exercises the check, lookup and saving of the grid rows for isolated vertices. The height check
 * works on rows in memory alone; the other tests run on a job database set up by LavoroProva. A
 * save needs both the grid's rows and a snapshot of the records loaded before it, and that
 * snapshot decides which records the save may replace. Saved results are read back with sqlite3
 * from the job file, independently of the connection under test.
 */
#include "compute/core/carica_poligonale.h"
#include "editors/core/edit_isolati_dati.h"
#include "platform/errore.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::LavoroProva;

// A row: launching station, its four readings, vertex, instrument height, four readings back.
QStringList Riga(const QString& lancio, const QString& vertice, const QString& altezza = {},
                 const QStringList& avanti = {"", "", "", ""},
                 const QStringList& indietro = {"", "", "", ""}) {
    // Eleven cells: 0 the launching station, 1 to 4 its readings, 5 the vertex, 6 the height, 7 to
    // 10 the readings back. Tests that change one cell by index rely on this order.
    return QStringList{lancio} + avanti + QStringList{vertice, altezza} + indietro;
}

// Readings in mode "R" that agree only when the launching height is 1.5: at the launching
// station 1.5 - 1.3 + 1.0, at the vertex (height 1.45) 1.45 - 1.3 - 1.35.
QStringList Misurato(const QString& lancio, const QString& vertice) {
    // The two sums are 1.2 and -1.2 and cancel out. The distances 80.00 and 80.01 differ by 0.01,
    // within the 0.03 the check is given.
    return Riga(lancio, vertice, "1.45", {"1.3", "80.00", "1.0", "10"},
                {"1.3", "80.01", "-1.35", "210"});
}

TEST(EditIsolatiDatiTest, AltezzaDelLancioDaStazioneODaVerticePrecedente) {
    const ImpostazioniControllo modoR{"R", 0.03f, u'.'};
    const std::vector<StazioneLancio> stazioni = {{"S1", "1.5"}, {"S2", "1.7"}};
    // Row order matters: V3 launches in the third row but is a vertex only in the fourth. The
    // lower case and trailing blank of "s1 " must still match S1.
    std::vector<QStringList> righe = {Misurato("s1 ", "V1"), Misurato("V1", "V2"),
                                      Misurato("V3", "V4"), Misurato("S2", "V3")};
    righe[1][3] = "1.05"; // launched from V1, 1.45 high
    // With height 0 the forward sum is 0 - 1.3 + 1.0 = -0.3; added to -1.2 from the vertex it
    // gives a difference of 1.5.
    const QString errore0 =
        "ERRORE NEL DISLIVELLO - Letture tra le stazioni V3 e V4 - differenza =1.5000\r\n";
    struct Caso {
        int riga;
        bool trovato;
        QString messaggio;
    };
    const Caso casi[] = {
        {1, true, ""},       // a traverse station, whatever the case of its name
        {2, true, ""},       // the vertex of an earlier row
        {3, false, errore0}, // V3 is the vertex of a later row: height 0
    };
    for (const Caso& c : casi) {
        // Rows are numbered from 1, so case 3 checks righe[2]. A launching station not found does
        // not stop the check: the flag and the message are both set.
        const EsitoVerificaIsolato esito = VerificaIsolato(righe, c.riga, stazioni, modoR);
        EXPECT_EQ(esito.lancioNonTrovato, !c.trovato) << c.riga;
        EXPECT_EQ(esito.messaggio, c.messaggio) << c.riga;
    }
    // Here the station is found, but 1.7 - 1.3 + 1.0 = 1.4 against -1.2 leaves 0.2, well over
    // 0.03.
    const auto esito = VerificaIsolato(righe, 4, stazioni, modoR);
    EXPECT_FALSE(esito.lancioNonTrovato);
    EXPECT_TRUE(esito.messaggio.startsWith("ERRORE NEL DISLIVELLO")) << "S2 stands 1.7 high";
}

TEST(EditIsolatiDatiTest, MemorizzaSvuotaERiscriveInOrdine) {
    LavoroProva lavoro("R");
    db::Database& db = *lavoro.stato.DbLavoro;
    prova::AggiungiVerticeIsolato(db, "S1", {}, "OLD", "", {});
    // OLD is in the snapshot, so the save must replace it and none of its cells may survive.
    MemorizzaIsolati(db, IsolatiCaricati(db),
                     {Riga("S1", "V1", "1.4"), Riga("", ""), Riga("V1", "V2")});
    EXPECT_EQ(prova::Sqlite3(
                  lavoro.stato.PercorsoLavoro,
                  "SELECT Lanciato_da, Vertice, H_Strum FROM Vertici_isolati ORDER BY Chiave;"),
              QString("S1|V1|1.4\n||\nV1|V2|\n"))
        << "the rows in grid order, an empty row among others an empty record";

    // The snapshot is read again because the first save changed the records; an old one would not
    // describe the three rows now stored.
    MemorizzaIsolati(db, IsolatiCaricati(db), {Riga("", "")});
    EXPECT_EQ(prova::Sqlite3(lavoro.stato.PercorsoLavoro, "SELECT count(*) FROM Vertici_isolati;"),
              QString("0\n"))
        << "a grid of one empty row leaves the table empty";
}

TEST(EditIsolatiDatiTest, ScritturaFallitaAMetaNonLasciaNulla) {
    LavoroProva lavoro("R");
    db::Database& db = *lavoro.stato.DbLavoro;
    prova::AggiungiVerticeIsolato(db, "S1", {"1.3"}, "V1", "1.4", {"1.3"});
    // A TEMP trigger belongs to this connection and is not stored in the job file. Row A passes
    // and ROTTO is refused, so the failure comes when the save has already begun.
    db.Execute("CREATE TEMP TRIGGER rotto BEFORE INSERT ON main.\"Vertici_isolati\" "
               "WHEN NEW.\"Vertice\" = 'ROTTO' BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    const auto prima = prova::Sqlite3(lavoro.stato.PercorsoLavoro, ".dump Vertici_isolati");
    // Without this guard, two failed dumps would compare equal and the test would pass without
    // checking anything.
    ASSERT_TRUE(prima && prima->contains("'V1'"));
    EXPECT_THROW(MemorizzaIsolati(db, IsolatiCaricati(db), {Riga("S1", "A"), Riga("S1", "ROTTO")}),
                 Errore);
    EXPECT_EQ(prova::Sqlite3(lavoro.stato.PercorsoLavoro, ".dump Vertici_isolati"), prima);
}

TEST(EditIsolatiDatiTest, RicercaLettureEStazioniDiLancio) {
    LavoroProva lavoro("I");
    db::Database& db = *lavoro.stato.DbLavoro;
    prova::AggiungiStazione(db, " S1 ", {"1,550"});
    prova::AggiungiLettura(db, "S1", "V1", "", {"1.300", "117.112", "100.8052", "316.1022"});
    prova::AggiungiLettura(db, "V1", "", "", {"1.450"});
    prova::AggiungiLettura(db, "V1", "S1", "", {"1.310", "117.104", "", "88.9938"});
    // The first value of a row without a point is the station's own instrument height, empty here,
    // so V9 has none to offer.
    prova::AggiungiLettura(db, "V9", "", "", {"", "5000", "2000"}); // no instrument height
    std::vector<QStringList> righe = {Riga("s1", "v1", "", {"", "", "", ""}, {"", "", "9.9", ""}),
                                      Riga("S1", "V9", "2.0")};
    // Filled cells are overwritten only where a reading exists: V1 to S1 lacks its third value, so
    // the typed 9.9 stays.
    ConsultaIsolati(db, righe);
    EXPECT_EQ(righe[0], Riga("s1", "v1", "1.450", {"1.300", "117.112", "100.8052", "316.1022"},
                             {"1.310", "117.104", "9.9", "88.9938"}));
    EXPECT_EQ(righe[1], Riga("S1", "V9", "2.0"))
        << "nothing found, or an own row without a height: the cells stay";

    const auto stazioni = LeggiStazioniLancio(db);
    ASSERT_EQ(stazioni.size(), 1u);
    // Stored as " S1 " with "1,550", the station comes back trimmed and with a decimal point.
    EXPECT_EQ(stazioni[0].Vertice, "S1");
    EXPECT_EQ(stazioni[0].H_Strum, "1.550");
}

TEST(EditIsolatiDatiTest, MemorizzaSoloLeRigheCaricate) {
    LavoroProva lavoro("R");
    db::Database& db = *lavoro.stato.DbLavoro;
    prova::AggiungiVerticeIsolato(db, "S1", {}, "V1", "", {});
    // Taken before S2 is added, so the later save knows only the S1 record.
    const RigheCaricate caricate = IsolatiCaricati(db);
    prova::AggiungiVerticeIsolato(db, "S2", {}, "V9", "", {});
    MemorizzaIsolati(db, caricate, {Riga("", "")});
    EXPECT_EQ(prova::Sqlite3(lavoro.stato.PercorsoLavoro,
                             "SELECT Lanciato_da, Vertice FROM Vertici_isolati ORDER BY Chiave;"),
              QString("S2|V9\n"))
        << "the loaded row emptied, the one added meanwhile kept";
}

} // namespace
} // namespace gravo
