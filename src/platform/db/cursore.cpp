// What every recordset shares: its fields, and the refusals of a read-only one.
#include "platform/db/cursore.h"

#include "platform/db/errore_db.h"

#include <algorithm>

namespace gravo::db {

std::vector<Field>& Cursore::Campi() {
    VerificaAperto();
    return campi_;
}

// Searches without regard to case, as the column names do in the database. The result is a
// zero-based index that fits Campi() too, because CreaCampi builds the Fields in the order of
// definizioni_.
int Cursore::Posizione(const QString& nome) const {
    VerificaAperto();
    const auto trovato = std::find_if(definizioni_.begin(), definizioni_.end(), [&](const auto& d) {
        return d.nome.compare(nome, Qt::CaseInsensitive) == 0;
    });
    if (trovato == definizioni_.end())
        throw ErroreDb(ErroreDb::ElementoNonTrovato, nome);
    return static_cast<int>(trovato - definizioni_.begin());
}

void Cursore::VerificaAperto() const {
    if (chiuso_)
        throw ErroreDb(ErroreDb::OggettoNonValido);
}

// Calling this from a constructor would fail: with no shared_ptr owning the cursor yet,
// shared_from_this throws std::bad_weak_ptr. The Fields get a weak_ptr because they are stored
// inside the cursor, and a shared one would make it keep itself alive.
void Cursore::CreaCampi(const std::vector<DefinizioneCampo>& definizioni) {
    definizioni_ = definizioni;
    campi_.clear();
    const std::weak_ptr<SorgenteValori> sorgente = shared_from_this();
    for (int i = 0; i < static_cast<int>(definizioni.size()); ++i)
        campi_.emplace_back(definizioni.at(i), sorgente, i);
}

// These defaults suit a cursor with no index to offer; one that can seek or write overrides them.
QString Cursore::Indice() const {
    throw ErroreDb(ErroreDb::OperazioneNonSupportata);
}
void Cursore::ImpostaIndice(const QString&) {
    throw ErroreDb(ErroreDb::OperazioneNonSupportata);
}
void Cursore::Seek(const QString&, const QVariantList&) {
    throw ErroreDb(ErroreDb::OperazioneNonSupportata);
}
bool Cursore::NoMatch() const {
    throw ErroreDb(ErroreDb::OperazioneNonSupportata);
}
void Cursore::AddNew() {
    throw ErroreDb(ErroreDb::SolaLettura);
}
void Cursore::Edit() {
    throw ErroreDb(ErroreDb::SolaLettura);
}
void Cursore::Update() {
    throw ErroreDb(ErroreDb::SolaLettura);
}
void Cursore::CancelUpdate() {
    throw ErroreDb(ErroreDb::SolaLettura);
}
void Cursore::Delete() {
    throw ErroreDb(ErroreDb::SolaLettura);
}

} // namespace gravo::db
