// An open database file, as DAO's Database: recordsets (OpenRecordset), SQL statements
// (Execute), the table definitions (TableDefs, CreateTableDef) and Close. OpenDatabase and
// CreateDatabase (db_engine.h) give one.
//
// The file is SQLite with a WAL journal, so the same file may be open twice (the viewers open
// the archive a second time while the program holds it). SQL texts are SQLite's; every value
// travels as a bound parameter ("?", in order), never inside the text. Writes are committed one
// by one unless a Transazione groups them.
//
// Text keys compare and sort by SQLite's NOCASE collation: the letters A-Z equal a-z, every
// other character compares by its code. So "*" (42) and "-" (45) sort after the blank (32) and
// before the digits and letters, and accented letters after every unaccented one, with "È" and
// "è" distinct. The old engine ignored hyphens when sorting and placed accented letters beside
// their base letters; the program's keys (point keys, codes in upper case) do not depend on it.
// Trailing blanks count: "A" and "A " are different keys.
//
// Closing the database (Close or its end) closes every recordset opened on it: they then fail
// with 3420.
#pragma once

#include "platform/db/recordset.h"
#include "platform/db/table_def.h"
#include "platform/db/tipi_dao.h"

#include <functional>
#include <memory>

namespace gravo::db {

class Connessione;
class Istruzione;

class Database {
public:
    class ElencoTableDefs {
    public:
        // The program's tables, in alphabetical order; the layer's own tables are not among them.
        int Count() const;
        TableDef Item(int posizione) const;
        TableDef Item(const QString& nome) const; // letter case ignored; 3265 when absent
        TableDef operator[](int posizione) const { return Item(posizione); }
        TableDef operator[](const QString& nome) const { return Item(nome); }
        // Creates the table with its fields and indexes, all or nothing: 3010 when the name is
        // taken, 3264 without fields, 3191 for a repeated field, 3259 for a bad type.
        void Append(TableDef& tabella);
        // Drops the table and its rows; 3265 when absent.
        void Delete(const QString& nome);

    private:
        friend class Database;
        explicit ElencoTableDefs(std::shared_ptr<Connessione> connessione);
        std::shared_ptr<Connessione> connessione_;
    };

    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&& altro) noexcept; // closes the database it held
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The path the database was opened by.
    const QString& Name() const { return nome_; }

    // dbOpenTable: `origine` names a table (3078 when absent). dbOpenSnapshot: `origine` is a
    // SELECT (or a table's name) and `parametri` fill its "?" in order (3061 when the count
    // differs).
    Recordset OpenRecordset(const QString& origine, TipoRecordset tipo = dbOpenTable,
                            const QVariantList& parametri = {}) const;
    // A SELECT read row by row without keeping its rows, for the scans that look at a few
    // columns of every row of a large table: `riga` reads the statement's current row (by
    // position, valid only during the call) and answers false to stop. The statement is
    // reset when the scan ends, however it ends.
    void ScorriRighe(const QString& sql, const QVariantList& parametri,
                     const std::function<bool(const Istruzione&)>& riga) const;
    // One statement from the caller, prepared once for a write repeated over many rows: each
    // row binds its values and runs it (Istruzione::Esegui leaves it ready for the next).
    Istruzione Prepara(const QString& sql) const;
    // One statement that returns no rows (3065 for a SELECT), its "?" filled from `parametri`.
    void Execute(const QString& sql, const QVariantList& parametri = {});
    // Rows written by the last Execute.
    long RecordsAffected() const { return modificati_; }

    ElencoTableDefs TableDefs() const;
    // The definitions of the tables named as recordsets read them, for a connection to a copy
    // of this file's bytes (a new job written from the empty one): AdottaDefinizioni there
    // spares it reading them again. A copy that differs, even by its metadata rows, must not
    // be given them: the schema's version alone cannot tell.
    DefinizioniFile LeggiDefinizioni(const QStringList& tabelle) const;
    void AdottaDefinizioni(const DefinizioniFile& definizioni);
    TableDef CreateTableDef(const QString& nome) const { return TableDef(nome); }

    // Whether this account may only read the file (its rights, a read-only disk), or the file
    // has more than one name (piu_nomi.h): every write is then refused (3027).
    bool SolaLettura() const;

    void Close();

private:
    friend Database OpenDatabase(const QString& percorso);
    friend Database CreateDatabase(const QString& percorso);
    friend Database CompletaDatabaseNuovo(const QString& percorso,
                                          const std::function<bool()>& proprio);
    friend class Transazione;
    friend class Lettura;
    friend class EsclusivaLavoro;
    Database(std::shared_ptr<Connessione> connessione, QString nome);
    Connessione& Aperta() const;

    std::shared_ptr<Connessione> connessione_;
    QString nome_;
    long modificati_ = 0;
};

} // namespace gravo::db
