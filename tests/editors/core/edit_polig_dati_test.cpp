/*
 * Exercises the traverse grid: its headings and closed cells, the lookup of readings, the check of
 * each leg and the saving of rows. A row describes one station, with the readings back to the
 * previous station before those on to the next, so a leg is checked by pairing cells of two
 * neighbouring rows. Saves take a snapshot of the loaded records along with the grid's rows, reuse
 * the loaded keys in order and must either complete or change nothing.
 */
#include "compute/core/carica_poligonale.h"
#include "editors/core/edit_polig_dati.h"
#include "platform/errore.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::LavoroProva;

// Every row of a table in key order as sqlite3 prints it: key|field 1|field 2...
QString Righe(const LavoroProva& lavoro, const char* tabella) {
    // When sqlite3 gives no result this returns an empty string, which shows up as a mismatch
    // wherever the expected text is not empty.
    return prova::Sqlite3(lavoro.stato.PercorsoLavoro,
                          QStringLiteral("SELECT * FROM \"%1\" ORDER BY Chiave;")
                              .arg(QString::fromLatin1(tabella)))
        .value_or(QString());
}

// Cell 0 is the name, 1 the instrument height, 2 to 5 the readings back and 6 to 9 the readings
// forward.
QStringList Stazione(const QString& nome, const QStringList& numeri = {}) {
    QStringList riga{nome};
    riga.append(numeri);
    // Rows read from the database have every field, so short ones are padded to compare equal with
    // them. A list that is already too long is not cut.
    while (riga.size() < CampiPoligonale)
        riga.append(QString());
    return riga;
}

TEST(EditPoligDatiTest, IntestazioniECelleChiuse) {
    // The mode changes the meaning of the same cells: reduced distance and height difference in
    // "R", inclined distance and zenith angle in "I".
    EXPECT_EQ(IntestazioniPoligonale("R").split('|').mid(4, 2),
              QStringList({"I_dist.rid", "I_disliv"}));
    EXPECT_EQ(IntestazioniPoligonale("I").split('|').mid(8, 2),
              QStringList({"A_dist.incl", "A_zenith"}));
    // Rows = 4: three stations.
    for (int c = 1; c <= 10; ++c) {
        // The first station has no leg behind it, so its back readings, columns 3 to 6, are
        // closed. Grid columns count from 1, one more than the index in a Stazione list.
        EXPECT_EQ(CellaChiusaPoligonale(1, c, 4), c >= 3 && c <= 6) << c;
        EXPECT_FALSE(CellaChiusaPoligonale(2, c, 4)) << c;
        // The last station has no leg ahead, which closes columns 7 to 10. The 4 includes the
        // heading row, so the last station is row 3.
        EXPECT_EQ(CellaChiusaPoligonale(3, c, 4), c >= 7) << c;
    }
}

// The records in key order are the rows in order; the first keys are kept.
TEST(EditPoligDatiTest, MemorizzaRiusaLeChiaviDallaPrima) {
    struct Caso {
        int prima;
        int dopo;
        const char* attese;
    };
    // Fewer rows than records must drop keys 4 and 5, more rows must add keys 3 to 5, and an empty
    // table must start at key 1.
    const Caso casi[] = {
        {5, 3, "1|N1|1.5||||||||\n2|N2|1.5||||||||\n3|N3|1.5||||||||\n"},
        {2, 5,
         "1|N1|1.5||||||||\n2|N2|1.5||||||||\n3|N3|1.5||||||||\n"
         "4|N4|1.5||||||||\n5|N5|1.5||||||||\n"},
        {0, 1, "1|N1|1.5||||||||\n"},
    };
    for (const Caso& c : casi) {
        LavoroProva lavoro("I");
        // The old height 9.9 differs from the new 1.5, so a record that was kept but not rewritten
        // would show.
        for (int i = 1; i <= c.prima; ++i)
            prova::AggiungiStazione(*lavoro.stato.DbLavoro, QStringLiteral("OLD%1").arg(i),
                                    {"9.9"});
        std::vector<QStringList> righe;
        for (int i = 1; i <= c.dopo; ++i)
            righe.push_back(Stazione(QStringLiteral("N%1").arg(i), {"1.5"}));
        MemorizzaPoligonale(*lavoro.stato.DbLavoro, PoligonaleCaricata(*lavoro.stato.DbLavoro),
                            righe);
        EXPECT_EQ(Righe(lavoro, "Poligonale"), QString::fromLatin1(c.attese)) << c.prima;
        // Reading back through the program's own function must give the same padded rows, in the
        // same order.
        EXPECT_EQ(LeggiPoligonale(*lavoro.stato.DbLavoro), righe);
    }
}

TEST(EditPoligDatiTest, RicercaLettureDaiPuntiBattuti) {
    LavoroProva lavoro("I");
    db::Database& db = *lavoro.stato.DbLavoro;
    prova::AggiungiLettura(db, "S1", "", "", {"1.550"});
    prova::AggiungiLettura(db, "S1", "S2", "", {"1.300", "187.786", "99.3042", "333.5984"});
    prova::AggiungiLettura(db, "S2", "S1", "", {"1.310", "187.792", "100.8417", ""});
    prova::AggiungiLettura(db, "S2", "S3", "", {"1.300", "180.745", "99.4304", "50.8601"});
    // S3's own row holds its known coordinates and a Null instrument height.
    prova::AggiungiLettura(db, "S3", "", "", {"", "5000", "2000"});
    // Each row is looked up with its neighbours: S2 takes its back readings from S2 to S1 and its
    // forward ones from S2 to S3. The names stay as typed, blanks included.
    std::vector<QStringList> righe = {Stazione("s1"), Stazione(" S2 ", {"7.7"}),
                                      Stazione("S3", {"9.99"})};
    ConsultaPoligonale(db, righe);
    EXPECT_EQ(righe[0],
              Stazione("s1", {"1.550", "", "", "", "", "1.300", "187.786", "99.3042", "333.5984"}))
        << "a name typed in lower case finds its readings";
    EXPECT_EQ(righe[1], Stazione(" S2 ", {"7.7", "1.310", "187.792", "100.8417", "", "1.300",
                                          "180.745", "99.4304", "50.8601"}))
        << "no own row: the height stays; a missing reading field leaves its cell";
    EXPECT_EQ(righe[2], Stazione("S3", {"9.99"}))
        << "an own row without a height leaves the height typed";
}

TEST(EditPoligDatiTest, VerificaDelLatoCheArrivaAllaRiga) {
    // The comma set here as decimal separator must appear in the message, hence "0,0500" below.
    const ImpostazioniControllo modoR{"R", 0.03f, u','};
    // Sound legs: S1 -> S2 and S2 -> S3 agree; the back reading at S3 is 0.05 m too long.
    const std::vector<QStringList> righe = {
        Stazione("S1", {"1.5", "", "", "", "", "1.3", "100.00", "2.0"}),
        Stazione("S2", {"1.5", "1.3", "100.02", "-2.4", "", "1.3", "50.00", "1.0"}),
        Stazione("S3", {"1.5", "1.3", "50.05", "-1.4"}),
    };
    const QString lato23 = "ERRORE NELLA DISTANZA - Letture tra le stazioni S2 e S3 - differenza "
                           "=0,0500";
    EXPECT_EQ(VerificaStazione(righe, 1, modoR), QString()) << "row 1 checks the first leg";
    EXPECT_EQ(VerificaStazione(righe, 2, modoR), QString()) << "row 2 the leg arriving there";
    EXPECT_EQ(VerificaStazione(righe, 3, modoR), lato23);
    // No value means there was nothing to check, while an empty string means the leg was checked
    // and agrees. Callers must keep the two apart.
    EXPECT_FALSE(VerificaStazione({righe[0]}, 1, modoR).has_value()) << "one station: no leg";

    const ImpostazioniControllo modoI{"I", 0.03f, u'.'};
    const std::vector<QStringList> zenitale = {
        Stazione("S1", {"1.5", "", "", "", "", "1.5", "100", "100"}),
        Stazione("S2", {"1.5", "1.5", "100", "0"})};
    EXPECT_EQ(VerificaStazione(zenitale, 2, modoI),
              QString("Letture non valide - l'angolo zenitale deve essere diverso da zero"));
    std::vector<QStringList> dislivello = zenitale;
    // Cell 4 is the back zenith angle. In gon, where 100 is horizontal, 99.9 over a distance of
    // 100 rises 100 * cos(99.9) = 0.1571; the forward sight is level and the heights cancel, so
    // this is the whole difference.
    dislivello[1][4] = "99.9";
    EXPECT_EQ(VerificaStazione(dislivello, 2, modoI),
              QString("ERRORE NEL DISLIVELLO - Letture tra le stazioni S1 e S2 - "
                      "differenza =0.1571\r\n"));
}

TEST(EditPoligDatiTest, PiuStazioniDiQuanteIlCalcoloNeAccetta) {
    // One station over the limit of 205. The rows hold no readings, so the message can come only
    // from their number.
    std::vector<QStringList> righe(MassimoStazioni + 1, Stazione("S"));
    EXPECT_EQ(VerificaStazione(righe, 2, {"R", 0.03f, u'.'}),
              QString("Attenzione: 206 stazioni, il calcolo ne accetta al massimo 205"));
    // Exactly 205 stations are accepted, and a leg without readings raises no error.
    righe.pop_back();
    EXPECT_EQ(VerificaStazione(righe, 2, {"R", 0.03f, u'.'}), QString());
}

// A write refused half-way (the second row) leaves both tables as they were, byte for byte.
TEST(EditPoligDatiTest, ScritturaFallitaAMetaNonLasciaNulla) {
    LavoroProva lavoro("R");
    db::Database& db = *lavoro.stato.DbLavoro;
    prova::AggiungiStazione(db, "S1", {"1.5"});
    prova::AggiungiStazione(db, "S2", {"1.6"});
    // The save may write a row by UPDATE or by INSERT, so both are made to fail on ROTTO.
    for (const char* quando : {"INSERT", "UPDATE"})
        db.Execute(QStringLiteral("CREATE TEMP TRIGGER rotto_%1 BEFORE %1 ON main.\"Poligonale\" "
                                  "WHEN NEW.\"Vertice\" = 'ROTTO' "
                                  "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END")
                       .arg(QString::fromLatin1(quando)));
    const auto prima = prova::Sqlite3(lavoro.stato.PercorsoLavoro, ".dump Poligonale");
    ASSERT_TRUE(prima && prima->contains("'S2'"));
    // Two rows match the two stored records, three also need a new one. ROTTO is second in both,
    // after A has been accepted.
    for (int righe : {2, 3}) {
        std::vector<QStringList> griglia = {Stazione("A"), Stazione("ROTTO"), Stazione("C")};
        griglia.resize(static_cast<size_t>(righe));
        EXPECT_THROW(MemorizzaPoligonale(db, PoligonaleCaricata(db), griglia), Errore);
        // Both passes compare with the same dump, so anything left behind by the first would also
        // show in the second.
        EXPECT_EQ(prova::Sqlite3(lavoro.stato.PercorsoLavoro, ".dump Poligonale"), prima);
    }
}

// A station another command appended after the load stays where it is; the loaded records
// take the grid's rows from the first, the grid's extra row goes after everything.
TEST(EditPoligDatiTest, MemorizzaSoloLeRigheCaricate) {
    LavoroProva lavoro("I");
    db::Database& db = *lavoro.stato.DbLavoro;
    prova::AggiungiStazione(db, "S1", {"1.5"});
    prova::AggiungiStazione(db, "S2", {"1.5"});
    const RigheCaricate caricate = PoligonaleCaricata(db);
    prova::AggiungiStazione(db, "S9", {"1.7"});
    // A and B take keys 1 and 2, and their empty heights replace the stored 1.5. Key 3 belongs to
    // S9, so C goes to key 4.
    MemorizzaPoligonale(db, caricate, {Stazione("A"), Stazione("B"), Stazione("C")});
    EXPECT_EQ(prova::Sqlite3(lavoro.stato.PercorsoLavoro,
                             "SELECT Chiave, Vertice, H_Strum FROM Poligonale ORDER BY Chiave;"),
              QString("1|A|\n2|B|\n3|S9|1.7\n4|C|\n"));
    // Emptied to one row: the other loaded record goes, the added one stays.
    MemorizzaPoligonale(db, PoligonaleCaricata(db), {Stazione("A")});
    // The snapshot was read again for this save, so it holds all four records, S9 included, and
    // only key 1 remains.
    EXPECT_EQ(prova::Sqlite3(lavoro.stato.PercorsoLavoro,
                             "SELECT Chiave, Vertice FROM Poligonale ORDER BY Chiave;"),
              QString("1|A\n"));
}

} // namespace
} // namespace gravo
