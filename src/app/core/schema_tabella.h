// A table of the job or archive database described as data: its fields in order with type,
// size, counter and empty-text rule, and whether it has the primary index "PrimaryKey" on
// `Chiave`. The creation of a new job, the rebuild of an old one, the archive's start-up steps
// and the tests all work from the same descriptions.
#pragma once

#include "platform/db/database.h"
#include "platform/db/tipi_dao.h"

#include <span>

namespace gravo {

struct CampoSchema {
    const char* nome;
    db::TipoCampo tipo;
    int dimensione = 0; // Text only
    bool contatore = false;
    bool vuotoAmmesso = false;

    // The kinds of field the program's tables use.
    static constexpr CampoSchema Contatore(const char* nome) {
        return {nome, db::dbLong, 0, true, false};
    }
    // A text key never takes the empty text.
    static constexpr CampoSchema Chiave(int dimensione) {
        return {"Chiave", db::dbText, dimensione, false, false};
    }
    static constexpr CampoSchema Testo(const char* nome, int dimensione) {
        return {nome, db::dbText, dimensione, false, true};
    }
    static constexpr CampoSchema Memo(const char* nome) {
        return {nome, db::dbMemo, 0, false, true};
    }
    static constexpr CampoSchema Numero(const char* nome, db::TipoCampo tipo) {
        return {nome, tipo, 0, false, false};
    }
};

struct SchemaTabella {
    const char* nome;
    std::span<const CampoSchema> campi;
    bool chiavePrimaria = true; // index "PrimaryKey", primary, on `Chiave`
    int righeIniziali = 0;      // rows a new table starts with

    QString Nome() const { return QString::fromLatin1(nome); }
};

// The definition of one field, ready for Fields().Append.
db::Field CreaCampo(const db::TableDef& tabella, const CampoSchema& campo);

// Creates the table with its first `numeroCampi` fields (all of them when negative) and its
// index. Fails as TableDefs().Append does, 3010 when the name is taken.
void CreaTabellaSchema(db::Database& db, const SchemaTabella& schema, int numeroCampi = -1);

// Appends to an existing table the fields of the description from position `primo` on; the
// existing rows hold Null in them.
void AggiungiCampiSchema(db::Database& db, const SchemaTabella& schema, int primo);

// Whether the table has a field named exactly so, letter case included.
bool HaCampo(db::Database& db, const QString& tabella, const QString& campo);

// Whether the database has a table named exactly so, letter case included.
bool HaTabella(db::Database& db, const QString& tabella);

} // namespace gravo
