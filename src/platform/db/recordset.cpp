// The recordset's public face over its table or snapshot cursor.
#include "platform/db/recordset.h"

#include "platform/db/cursore.h"
#include "platform/db/errore_db.h"

namespace gravo::db {

// Reads through the list's plain pointer, with no check of its own that the cursor is open:
// Fields() made that check when it built the list. The list doesn't own the cursor, so it must not
// outlive it.
int Recordset::ElencoFields::Count() const {
    return static_cast<int>(cursore_->Campi().size());
}

// Positions count from 0: with three fields, 0 to 2 are valid, while -1 and 3 throw with the
// position as the error's detail.
Field& Recordset::ElencoFields::Item(int posizione) const {
    std::vector<Field>& campi = cursore_->Campi();
    // The sign is tested before the cast below, which would turn -1 into a huge index.
    if (posizione < 0 || posizione >= static_cast<int>(campi.size()))
        throw ErroreDb(ErroreDb::ElementoNonTrovato, QString::number(posizione));
    return campi[static_cast<size_t>(posizione)];
}

// The index from Posizione is used without a range check here, so it must be valid whenever that
// call returns.
Field& Recordset::ElencoFields::Item(const QString& nome) const {
    return cursore_->Campi()[static_cast<size_t>(cursore_->Posizione(nome))];
}

Recordset::Recordset(std::shared_ptr<Cursore> cursore) : cursore_(std::move(cursore)) {}
Recordset::~Recordset() = default;
// The moved-from recordset is left with a null cursore_, which Aperto turns into an error.
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

// The gate that the calls below pass through before reaching the cursor; null is tested first
// because VerificaAperto needs a cursor to run on.
Cursore& Recordset::Aperto() const {
    if (!cursore_)
        throw ErroreDb(ErroreDb::OggettoNonValido);
    cursore_->VerificaAperto();
    return *cursore_;
}

TipoRecordset Recordset::Type() const {
    return Aperto().Tipo();
}
QString Recordset::Name() const {
    return Aperto().Nome();
}
QString Recordset::Index() const {
    return Aperto().Indice();
}
void Recordset::SetIndex(const QString& nome) {
    Aperto().ImpostaIndice(nome);
}

// A single value becomes a list of one, so both overloads share the cursor's one Seek.
void Recordset::Seek(const QString& confronto, const QVariant& chiave) {
    Aperto().Seek(confronto, QVariantList{chiave});
}

void Recordset::Seek(const QString& confronto, const QVariantList& chiave) {
    Aperto().Seek(confronto, chiave);
}

bool Recordset::NoMatch() const {
    return Aperto().NoMatch();
}
void Recordset::MoveFirst() {
    Aperto().MoveFirst();
}
void Recordset::MoveLast() {
    Aperto().MoveLast();
}
void Recordset::MoveNext() {
    Aperto().MoveNext();
}
void Recordset::MovePrevious() {
    Aperto().MovePrevious();
}
bool Recordset::Eof() const {
    return Aperto().Eof();
}
bool Recordset::Bof() const {
    return Aperto().Bof();
}
long Recordset::RecordCount() const {
    return Aperto().RecordCount();
}
void Recordset::AddNew() {
    Aperto().AddNew();
}
void Recordset::Edit() {
    Aperto().Edit();
}
void Recordset::Update() {
    Aperto().Update();
}
void Recordset::CancelUpdate() {
    Aperto().CancelUpdate();
}
void Recordset::Delete() {
    Aperto().Delete();
}
int Recordset::EditMode() const {
    return Aperto().EditMode();
}

Recordset::ElencoFields Recordset::Fields() const {
    return ElencoFields(Aperto());
}
Field& Recordset::Fields(int posizione) const {
    return Fields().Item(posizione);
}
Field& Recordset::Fields(const QString& nome) const {
    return Fields().Item(nome);
}

// The cursor stays allocated until the Recordset ends, so that a Field& taken before Close
// fails with 3420 rather than dangling.
void Recordset::Close() {
    // Tests the pointer itself instead of calling Aperto, so closing a moved-from recordset does
    // nothing rather than throw.
    if (cursore_)
        cursore_->Chiudi();
}

} // namespace gravo::db
