/*
 * Makes sure the archive has its layer-style table, building it from one constant list of fields.
 * The check by name comes first, so an existing table is left untouched, whatever its fields are.
 * The creation itself checks nothing and can be used for other table names.
 */
#include "map/core/verifica_db_pf.h"

#include "app/core/schema_tabella.h"

namespace gravo {

namespace {

using db::dbBoolean;
using db::dbInteger;
using db::dbLong;
using db::dbSingle;

// The layer's texts never take the empty text: a style not stored stays Null.
constexpr CampoSchema Testo(const char* nome, int dimensione) {
    return {nome, db::dbText, dimensione, false, false};
}
constexpr CampoSchema Numero(const char* nome, db::TipoCampo tipo) {
    return CampoSchema::Numero(nome, tipo);
}

// The list fixes both the fields and the order in which they are appended. "Layer" has to stay in
// it under this name, because the primary key below refers to it.
constexpr CampoSchema CampiPFLayer[] = {
    Testo("Layer", 50),
    Testo("Nome", 20),
    Testo("Percorso", 250),
    Testo("Descrizione", 250),
    Numero("Stato", dbBoolean),
    Numero("LabelColor", dbLong),
    Testo("LabelField", 20),
    Testo("LabelFont", 50),
    Numero("LabelHeight", dbSingle),
    Numero("LabelHorzAlignment", dbInteger),
    Numero("LabelVertAlignment", dbInteger),
    Numero("LabelRotation", dbSingle),
    Numero("LabelStato", dbBoolean),
    Numero("Symbol_CharacterIndex", dbInteger),
    Numero("Symbol_Color", dbLong),
    Testo("Symbol_Font", 50),
    Numero("Symbol_Outline", dbBoolean),
    Numero("Symbol_OutlineColor", dbLong),
    Numero("Symbol_Rotation", dbSingle),
    Numero("Symbol_Size", dbSingle),
    Numero("Symbol_Style", dbInteger),
    Numero("Symbol_SymbolType", dbInteger),
};

} // namespace

void VerificaDB_PF(db::Database& archivio) {
    const QString nome = QString::fromLatin1(TabellaPFLayer);
    if (!HaTabella(archivio, nome))
        CreaTabellaStiliLayer(archivio, nome);
}

void CreaTabellaStiliLayer(db::Database& archivio, const QString& nome) {
    // The key is on `Layer`, not on a field named "Chiave": the index is made here.
    db::TableDef tabella = archivio.CreateTableDef(nome);
    for (const CampoSchema& campo : CampiPFLayer)
        tabella.Fields().Append(CreaCampo(tabella, campo));
    // The index gets its own field object, matched to the table's field by name. It is completed
    // before it joins the table, and the table joins the archive last, with fields and key already
    // in place.
    db::Index indice = tabella.CreateIndex(QStringLiteral("PrimaryKey"));
    indice.SetPrimary(true);
    indice.Fields().Append(indice.CreateField(QStringLiteral("Layer")));
    tabella.Indexes().Append(indice);
    archivio.TableDefs().Append(tabella);
}

} // namespace gravo
