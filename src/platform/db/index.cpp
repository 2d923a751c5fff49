// Index definitions.
#include "platform/db/index.h"

#include "platform/db/errore_db.h"

namespace gravo::db {

Index::Index(const QString& nome) {
    def_.nome = nome;
}

Index::Index(DefinizioneIndice definizione) : def_(std::move(definizione)) {}

// Only the name is filled in, as the index keeps names alone: the Field's other properties stay at
// DefinizioneCampo's defaults, and no table is consulted.
Field Index::CreateField(const QString& nome) const {
    DefinizioneCampo campo;
    campo.nome = nome;
    return Field(campo);
}

int Index::ElencoFields::Count() const {
    return static_cast<int>(indice_->def_.campi.size());
}

Field Index::ElencoFields::Item(int posizione) const {
    // Positions count from 0: with two fields, 0 and 1 pass, while -1 and 2 throw with the number
    // as the error's argument.
    if (posizione < 0 || posizione >= Count())
        throw ErroreDb(ErroreDb::ElementoNonTrovato, QString::number(posizione));
    return indice_->CreateField(indice_->def_.campi.at(posizione));
}

Field Index::ElencoFields::Item(const QString& nome) const {
    for (const QString& campo : std::as_const(indice_->def_.campi)) {
        if (campo.compare(nome, Qt::CaseInsensitive) == 0)
            return indice_->CreateField(campo);
    }
    throw ErroreDb(ErroreDb::ElementoNonTrovato, nome);
}

void Index::ElencoFields::Append(const Field& campo) {
    // Case does not tell two names apart: after "Codice", "CODICE" throws and the list stays
    // unchanged.
    if (indice_->def_.campi.contains(campo.Name(), Qt::CaseInsensitive))
        throw ErroreDb(ErroreDb::CampoRipetuto, campo.Name());
    indice_->def_.campi << campo.Name();
}

} // namespace gravo::db
