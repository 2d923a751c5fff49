// A table definition, as DAO has it. CreateTableDef makes a new one; its fields
// (CreateField, then Fields().Append) and indexes (CreateIndex, Indexes().Append) are set
// before Database::TableDefs().Append creates the table. A definition read from
// TableDefs().Item(...) belongs to an existing table: Fields().Append adds the column to the
// table at once (existing rows hold Null in it), Indexes().Append creates the index.
//
// A field's Type and Size, AllowZeroLength and the counter attribute (dbAutoIncrField on a Long)
// are kept in the database file and come back the same when it is opened again. A counter
// numbers the rows 1, 2, 3... and never gives a number twice, not even after the last row is
// deleted or the file compacted; a table has at most one. Text and Memo fields compare and
// sort without regard to letter case.
#pragma once

#include "platform/db/field.h"
#include "platform/db/index.h"
#include "platform/db/tipi_dao.h"

#include <memory>

namespace gravo::db {

class Connessione;
class Database;

class TableDef {
public:
    class ElencoFields {
    public:
        int Count() const;
        Field Item(int posizione) const;
        Field Item(const QString& nome) const; // letter case ignored
        Field operator[](int posizione) const { return Item(posizione); }
        Field operator[](const QString& nome) const { return Item(nome); }
        // 3191 when the name is taken; on an existing table the column is added at once.
        void Append(const Field& campo);

    private:
        friend class TableDef;
        explicit ElencoFields(TableDef& tabella) : tabella_(&tabella) {}
        TableDef* tabella_;
    };

    class ElencoIndexes {
    public:
        int Count() const;
        Index Item(int posizione) const;
        Index Item(const QString& nome) const;
        Index operator[](int posizione) const { return Item(posizione); }
        Index operator[](const QString& nome) const { return Item(nome); }
        // 3375 when the name is taken; on an existing table the index is created at once.
        void Append(const Index& indice);

    private:
        friend class TableDef;
        explicit ElencoIndexes(TableDef& tabella) : tabella_(&tabella) {}
        TableDef* tabella_;
    };

    explicit TableDef(const QString& nome);

    const QString& Name() const { return def_.nome; }
    // Size counts for Text only (255 when not given); other types have their fixed size.
    Field CreateField(const QString& nome, TipoCampo tipo, int dimensione = 0) const;
    Index CreateIndex(const QString& nome) const;

    ElencoFields Fields() { return ElencoFields(*this); }
    ElencoIndexes Indexes() { return ElencoIndexes(*this); }

    const DefinizioneTabella& Definizione() const { return def_; }

private:
    friend class Database;
    TableDef(DefinizioneTabella definizione, std::shared_ptr<Connessione> connessione);

    DefinizioneTabella def_;
    std::shared_ptr<Connessione> connessione_; // set once the table exists
};

} // namespace gravo::db
