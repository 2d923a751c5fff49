// Table definitions, new and existing.
#include "platform/db/table_def.h"

#include "platform/db/errore_db.h"
#include "platform/db/metadati.h"

namespace gravo::db {

// Keeps a table's definition in memory and, once the table exists, changes the database along with
// it. A definition without a connection only gathers fields and indexes; with one, each Append
// reaches the table at once. Both Appends go in the same order: the name is checked, the database
// changed, and only then the list in memory, so an error thrown on the way leaves the list as it
// was. The lists returned by Fields() and Indexes() point to their TableDef, which must outlive
// them.
TableDef::TableDef(const QString& nome) {
    def_.nome = nome;
}

TableDef::TableDef(DefinizioneTabella definizione, std::shared_ptr<Connessione> connessione)
    : def_(std::move(definizione)), connessione_(std::move(connessione)) {}

Field TableDef::CreateField(const QString& nome, TipoCampo tipo, int dimensione) const {
    DefinizioneCampo campo;
    campo.nome = nome;
    campo.tipo = tipo;
    // The size is settled here, before any Append: a dbText asked with 0 gets 255, a dbLong asked
    // with 10 still gets 4.
    campo.dimensione = DimensioneTipo(tipo, dimensione);
    return Field(campo);
}

Index TableDef::CreateIndex(const QString& nome) const {
    return Index(nome);
}

int TableDef::ElencoFields::Count() const {
    return static_cast<int>(tabella_->def_.campi.size());
}

Field TableDef::ElencoFields::Item(int posizione) const {
    // Checked while the position is still signed: -1 would turn into a huge size_t, and at() would
    // throw std::out_of_range instead of an ErroreDb.
    if (posizione < 0 || posizione >= Count())
        throw ErroreDb(ErroreDb::ElementoNonTrovato, QString::number(posizione));
    return Field(tabella_->def_.campi.at(static_cast<size_t>(posizione)));
}

Field TableDef::ElencoFields::Item(const QString& nome) const {
    for (const DefinizioneCampo& campo : tabella_->def_.campi) {
        if (campo.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return Field(campo);
    }
    throw ErroreDb(ErroreDb::ElementoNonTrovato, nome);
}

void TableDef::ElencoFields::Append(const Field& campo) {
    for (const DefinizioneCampo& altro : tabella_->def_.campi) {
        if (altro.nome.compare(campo.Name(), Qt::CaseInsensitive) == 0)
            throw ErroreDb(ErroreDb::CampoRipetuto, campo.Name());
    }
    if (tabella_->connessione_)
        AggiungiCampo(tabella_->connessione_, tabella_->def_.nome, campo.Definizione());
    tabella_->def_.campi.push_back(campo.Definizione());
}

int TableDef::ElencoIndexes::Count() const {
    return static_cast<int>(tabella_->def_.indici.size());
}

Index TableDef::ElencoIndexes::Item(int posizione) const {
    if (posizione < 0 || posizione >= Count())
        throw ErroreDb(ErroreDb::ElementoNonTrovato, QString::number(posizione));
    return Index(tabella_->def_.indici.at(static_cast<size_t>(posizione)));
}

Index TableDef::ElencoIndexes::Item(const QString& nome) const {
    for (const DefinizioneIndice& indice : tabella_->def_.indici) {
        if (indice.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return Index(indice);
    }
    throw ErroreDb(ErroreDb::ElementoNonTrovato, nome);
}

void TableDef::ElencoIndexes::Append(const Index& indice) {
    for (const DefinizioneIndice& altro : tabella_->def_.indici) {
        if (altro.nome.compare(indice.Name(), Qt::CaseInsensitive) == 0)
            throw ErroreDb(ErroreDb::IndiceEsistente, indice.Name());
    }
    if (tabella_->connessione_) {
        AggiungiIndice(tabella_->connessione_, tabella_->def_.nome, indice.Definizione());
        // The indexes are read back whole from the database, so that the list holds them as the
        // database reports them and not as the caller described them.
        tabella_->def_.indici = CaricaTabella(*tabella_->connessione_, tabella_->def_.nome).indici;
    } else {
        tabella_->def_.indici.push_back(indice.Definizione());
    }
}

} // namespace gravo::db
