// Field definitions and the values of a recordset's fields.
#include "platform/db/field.h"

#include "platform/db/errore_db.h"
#include "platform/db/sorgente_valori.h"

namespace gravo::db {

// Leaves posizione_ at -1, the mark of a bare definition that SoloDefinizione and Sorgente test
// for.
Field::Field(DefinizioneCampo definizione) : def_(std::move(definizione)) {}

Field::Field(DefinizioneCampo definizione, std::weak_ptr<SorgenteValori> sorgente, int posizione)
    : def_(std::move(definizione)), sorgente_(std::move(sorgente)), posizione_(posizione) {}

// Lets the setters through only while posizione_ is negative; position 0 is already a recordset's
// first field.
void Field::SoloDefinizione() const {
    if (posizione_ >= 0)
        throw ErroreDb(ErroreDb::OperazioneNonValida);
}

std::shared_ptr<SorgenteValori> Field::Sorgente() const {
    if (posizione_ < 0)
        throw ErroreDb(ErroreDb::OperazioneNonValida);
    // The field holds its recordset weakly, so it never keeps it alive; the shared pointer
    // returned here does, until the caller's read or write ends.
    std::shared_ptr<SorgenteValori> sorgente = sorgente_.lock();
    if (!sorgente)
        throw ErroreDb(ErroreDb::OggettoNonValido);
    return sorgente;
}

void Field::SetAllowZeroLength(bool ammesso) {
    SoloDefinizione();
    def_.vuotoAmmesso = ammesso;
}

void Field::SetAttributes(long attributi) {
    SoloDefinizione();
    def_.attributi = attributi;
}

void Field::SetSize(int dimensione) {
    SoloDefinizione();
    // Size() then gives what DimensioneTipo returned for this type, not necessarily the number
    // passed in.
    def_.dimensione = DimensioneTipo(def_.tipo, dimensione);
}

QVariant Field::Value() const {
    return Sorgente()->Valore(posizione_);
}

void Field::SetValue(const QVariant& valore) {
    Sorgente()->ImpostaValore(posizione_, valore);
}

// Offsets start at 0 and a chunk past the end is cut short: on "ABCDE", GetChunk(3, 4) gives "DE"
// and GetChunk(5, 4) nothing. Each call fetches the whole value again.
QVariant Field::GetChunk(long inizio, long lunghezza) const {
    const QVariant valore = Value();
    if (valore.isNull())
        return {};
    if (valore.typeId() == QMetaType::QByteArray)
        return valore.toByteArray().mid(inizio, lunghezza);
    if (valore.typeId() == QMetaType::QString)
        return valore.toString().mid(inizio, lunghezza);
    throw ErroreDb(ErroreDb::OperazioneNonValida);
}

long Field::FieldSize() const {
    const QVariant valore = Value();
    if (valore.isNull())
        return 0;
    if (valore.typeId() == QMetaType::QByteArray)
        return static_cast<long>(valore.toByteArray().size());
    // Counts UTF-16 units, the same units GetChunk cuts by, so a character outside the basic plane
    // counts as 2.
    if (valore.typeId() == QMetaType::QString)
        return static_cast<long>(valore.toString().size());
    throw ErroreDb(ErroreDb::OperazioneNonValida);
}

} // namespace gravo::db
