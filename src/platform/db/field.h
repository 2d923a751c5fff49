// A field, as DAO has it: the definition (Name, Type, Size, AllowZeroLength, Attributes) that
// CreateField makes and Fields.Append adds to a table, and, for a field of an open recordset,
// the value of the current record.
//
// A recordset's Field reads and writes through its recordset: Value() is the current record's
// value (or the one being added or edited), SetValue() needs AddNew or Edit first (3020) and
// checks the value against the field's type and size at once (see tipi_dao.h). A counter
// cannot be written (3164). Once the recordset is closed its fields fail with 3420.
// GetChunk and FieldSize count characters for Memo and Text, bytes for LongBinary.
#pragma once

#include "platform/db/tipi_dao.h"

#include <memory>

namespace gravo::db {

class SorgenteValori;

class Field {
public:
    // A definition, as CreateField makes it.
    explicit Field(DefinizioneCampo definizione);
    // A field of an open recordset at position `posizione`.
    Field(DefinizioneCampo definizione, std::weak_ptr<SorgenteValori> sorgente, int posizione);

    const QString& Name() const { return def_.nome; }
    TipoCampo Type() const { return def_.tipo; }
    int Size() const { return def_.dimensione; }
    bool AllowZeroLength() const { return def_.vuotoAmmesso; }
    long Attributes() const { return def_.attributi; }

    // Settings of a definition before it is appended; a recordset's field refuses them (3219).
    void SetAllowZeroLength(bool ammesso);
    void SetAttributes(long attributi);
    void SetSize(int dimensione);

    QVariant Value() const;
    void SetValue(const QVariant& valore);
    QVariant GetChunk(long inizio, long lunghezza) const;
    long FieldSize() const;

    const DefinizioneCampo& Definizione() const { return def_; }

private:
    void SoloDefinizione() const;
    std::shared_ptr<SorgenteValori> Sorgente() const;

    DefinizioneCampo def_;
    std::weak_ptr<SorgenteValori> sorgente_;
    int posizione_ = -1;
};

} // namespace gravo::db
