// Tests: a PREGEO archive `arch2.db` made with the SQLite library directly, in the rollback
// journal PREGEO keeps, with the columns the program names; and a second connection, as PREGEO
// would hold one.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace gravo::prova {

// A connection of the tests' own, outside the program's database layer.
class ConnessioneSqlite {
public:
    explicit ConnessioneSqlite(const QString& percorso, bool crea = false) {
        const int modo = SQLITE_OPEN_READWRITE | (crea ? SQLITE_OPEN_CREATE : 0);
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db_, modo, nullptr),
                  SQLITE_OK);
    }
    ~ConnessioneSqlite() { sqlite3_close_v2(db_); }
    ConnessioneSqlite(const ConnessioneSqlite&) = delete;
    ConnessioneSqlite& operator=(const ConnessioneSqlite&) = delete;

    void Esegui(const QString& sql) {
        char* errore = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &errore), SQLITE_OK)
            << (errore ? errore : "");
        sqlite3_free(errore);
    }

private:
    sqlite3* db_ = nullptr;
};

// The archive's two tables, as many columns as the program reads and writes, plus one that
// PREGEO keeps for itself; `righe` are SQL statements run after.
inline void CreaArchivioPregeo(const QString& percorso, const QString& righe = {}) {
    ConnessioneSqlite archivio(percorso, true);
    archivio.Esegui(QStringLiteral(
        "CREATE TABLE arch2 (IDLibretto INTEGER PRIMARY KEY, Anno INTEGER, Protocollo TEXT, "
        "Stato TEXT, Natura TEXT, dat TEXT, EstMedia INTEGER, Versw INTEGER, Datae TEXT, "
        "QuotaMedia INTEGER, NomeDat TEXT, Diagnostici TEXT, agg TEXT, Riservato TEXT);"
        "CREATE TABLE Punti (IDLibretto INTEGER, NPunto INTEGER, name TEXT, E REAL, N REAL, "
        "H REAL);"));
    if (!righe.isEmpty())
        archivio.Esegui(righe);
}

} // namespace gravo::prova
