// The readings table of a real job: a row found by Cerca, or written before through the table,
// and written again is changed in place, unless it holds the values already; any other write
// adds its row or finds the one its key names.
#include "transfer/core/tabella_punti_db.h"

#include "platform/db/istruzione.h"
#include "support/lavoro_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::LavoroProva;

RigaPuntiBattuti Riga(const char* chiave, const char* altezza) {
    return {QString::fromLatin1(chiave),
            QStringLiteral("S1"),
            {},
            {},
            QString::fromLatin1(altezza),
            {},
            {},
            {}};
}

TEST(TabellaPuntiDb, AWriteAfterAnyLookUpChangesOnlyTheRowOfItsKey) {
    LavoroProva lavoro(QStringLiteral("I"));
    TabellaPuntiDb tabella(*lavoro.stato.DbLavoro, QStringLiteral("Punti_battuti"));
    tabella.Scrivi(Riga("K1", "1.00"));
    tabella.Scrivi(Riga("K2", "2.00"));

    // Found, then written under its key: the row itself changes.
    ASSERT_TRUE(tabella.Cerca(QStringLiteral("K1")));
    tabella.Scrivi(Riga("K1", "1.10"));
    // Found, then a row of another key written: that key's row changes, the found one stays.
    ASSERT_TRUE(tabella.Cerca(QStringLiteral("K1")));
    tabella.Scrivi(Riga("K2", "2.10"));
    // Found, then looked up in vain: the write of the first key no longer counts on the
    // recordset standing on its row.
    ASSERT_TRUE(tabella.Cerca(QStringLiteral("K1")));
    ASSERT_FALSE(tabella.Cerca(QStringLiteral("K3")));
    tabella.Scrivi(Riga("K1", "1.20"));
    // Not found, then written: added.
    tabella.Scrivi(Riga("K3", "3.00"));
    // Written before, then deleted by another command: written again, it is added anew.
    tabella.Scrivi(Riga("K4", "4.00"));
    lavoro.stato.DbLavoro->Execute(QStringLiteral("DELETE FROM Punti_battuti WHERE Chiave = ?"),
                                   {QStringLiteral("K4")});
    tabella.Scrivi(Riga("K4", "4.10"));

    // Whether a key is taken: known for a row written through the table, asked of the job
    // for any other (in another case too); a found row stays the one a write changes.
    ASSERT_TRUE(tabella.Cerca(QStringLiteral("K1")));
    EXPECT_TRUE(tabella.Esiste(QStringLiteral("K3")));
    EXPECT_TRUE(tabella.Esiste(QStringLiteral("k2")));
    EXPECT_FALSE(tabella.Esiste(QStringLiteral("K9")));
    tabella.Scrivi(Riga("K1", "1.20"));
    TabellaPuntiDb altra(*lavoro.stato.DbLavoro, QStringLiteral("Punti_battuti"));
    EXPECT_TRUE(altra.Esiste(QStringLiteral("K4")));
    EXPECT_FALSE(altra.Esiste(QStringLiteral("K9")));

    EXPECT_EQ(lavoro.Righe(), (std::map<QString, RigaPuntiBattuti>{{"K1", Riga("K1", "1.20")},
                                                                   {"K2", Riga("K2", "2.10")},
                                                                   {"K3", Riga("K3", "3.00")},
                                                                   {"K4", Riga("K4", "4.10")}}));
}

// The rows SQLite has changed on the job's connection since it opened, by its own count.
long long Cambiate(const db::Database& lavoro) {
    long long cambiate = -1;
    lavoro.ScorriRighe(QStringLiteral("SELECT total_changes()"), {},
                       [&cambiate](const db::Istruzione& riga) {
                           cambiate = riga.Intero(0);
                           return false;
                       });
    return cambiate;
}

TEST(TabellaPuntiDb, ARowWrittenAgainAsItIsStaysUnwritten) {
    LavoroProva lavoro(QStringLiteral("I"));
    const db::Database& db = *lavoro.stato.DbLavoro;
    TabellaPuntiDb tabella(db, QStringLiteral("Punti_battuti"));
    const RigaPuntiBattuti piena{QStringLiteral("K1"),   QStringLiteral("S1"),
                                 QStringLiteral("P1"),   QStringLiteral("spigolo"),
                                 QStringLiteral("1.50"), QStringLiteral("12.345"),
                                 QStringLiteral("99.5"), QStringLiteral("120.25")};
    tabella.Scrivi(piena);
    const long long dopoAggiunta = Cambiate(db);

    // Written again through the table and after a Cerca: the same values change nothing.
    tabella.Scrivi(piena);
    ASSERT_TRUE(tabella.Cerca(QStringLiteral("K1")));
    tabella.Scrivi(piena);
    EXPECT_EQ(Cambiate(db), dopoAggiunta);

    // One value other, even only in case: the row is written.
    RigaPuntiBattuti altra = piena;
    altra.Descrizione = QStringLiteral("Spigolo");
    tabella.Scrivi(altra);
    EXPECT_EQ(Cambiate(db), dopoAggiunta + 1);
    EXPECT_EQ(lavoro.Righe().at(QStringLiteral("K1")), altra);
}

} // namespace
} // namespace gravo
