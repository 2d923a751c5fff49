// An index of a table definition, as DAO has it: a name ("PrimaryKey" for the key of every
// table of the program), Primary (unique, and its fields never Null), Unique, and its fields
// in order. CreateIndex makes one; TableDef::Indexes().Append adds it.
#pragma once

#include "platform/db/field.h"
#include "platform/db/tipi_dao.h"

namespace gravo::db {

class Index {
public:
    class ElencoFields {
    public:
        int Count() const;
        Field Item(int posizione) const;
        Field Item(const QString& nome) const;
        Field operator[](int posizione) const { return Item(posizione); }
        // A field named twice fails with 3191.
        void Append(const Field& campo);

    private:
        friend class Index;
        explicit ElencoFields(Index& indice) : indice_(&indice) {}
        Index* indice_;
    };

    explicit Index(const QString& nome);
    explicit Index(DefinizioneIndice definizione);

    const QString& Name() const { return def_.nome; }
    bool Primary() const { return def_.primario; }
    void SetPrimary(bool primario) { def_.primario = primario; }
    bool Unique() const { return def_.unico || def_.primario; }
    void SetUnique(bool unico) { def_.unico = unico; }

    // A field of the index, by the name of the table's field.
    Field CreateField(const QString& nome) const;
    ElencoFields Fields() { return ElencoFields(*this); }

    const DefinizioneIndice& Definizione() const { return def_; }

private:
    DefinizioneIndice def_;
};

} // namespace gravo::db
