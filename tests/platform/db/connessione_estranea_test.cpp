// Another program's database opened in the foreign-file mode: read and written through the
// layer's statements, and left as that program keeps it: no journal switch, no tables of the
// layer, nothing created when it is missing.
#include "platform/db/connessione.h"
#include "platform/db/errore_db.h"
#include "support/cartella_prova.h"
#include "support/strumento_sqlite3.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace gravo::db {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// The other program's file, made with the SQLite library directly in its rollback journal.
void CreaFileEstraneo(const QString& percorso) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(
        sqlite3_exec(db, "CREATE TABLE libri (id INTEGER, testo TEXT)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close_v2(db);
}

TEST(ConnessioneEstranea, WritesRowsAndLeavesTheFileAsTheOtherProgramKeepsIt) {
    prova::CartellaProva cartella;
    const QString percorso = cartella.file(U("altrui.db"));
    CreaFileEstraneo(percorso);
    {
        Connessione altrui(percorso, Apertura::FileEstraneo);
        Istruzione scrivi = altrui.PreparaUnica(U("INSERT INTO libri VALUES (?, ?)"));
        scrivi.Lega({7, U("primo")});
        scrivi.Esegui();
        Istruzione leggi = altrui.PreparaUnica(U("SELECT testo FROM libri WHERE id = ?"));
        leggi.Lega({7});
        ASSERT_TRUE(leggi.Passo());
        EXPECT_EQ(leggi.Testo(0), U("primo"));
    }
    EXPECT_EQ(prova::Sqlite3(percorso, U("PRAGMA journal_mode; SELECT group_concat(name) FROM "
                                         "sqlite_schema; SELECT * FROM libri;")),
              U("delete\nlibri\n7|primo\n"));
    EXPECT_FALSE(QFile::exists(percorso + U("-wal")));
}

TEST(ConnessioneEstranea, MissingFileIsNotCreated) {
    prova::CartellaProva cartella;
    const QString percorso = cartella.file(U("assente.db"));
    EXPECT_THROW(Connessione(percorso, Apertura::FileEstraneo), ErroreDb);
    EXPECT_FALSE(QFile::exists(percorso));
}

} // namespace
} // namespace gravo::db
