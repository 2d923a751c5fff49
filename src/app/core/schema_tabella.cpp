/*
 * Builds database tables from their descriptions. Each field description becomes a field
 * definition, appended to a new table or, within one transaction, to an existing one. Two lookups
 * by exact name tell whether a table or a field is present.
 */
#include "app/core/schema_tabella.h"

#include "platform/db/transazione.h"

namespace gravo {

namespace {

// The primary index refers to its field by this name, so a description with chiavePrimaria set
// must contain that field.
const QString NomeChiave = QStringLiteral("Chiave");
const QString NomeIndice = QStringLiteral("PrimaryKey");

} // namespace

db::Field CreaCampo(const db::TableDef& tabella, const CampoSchema& campo) {
    db::Field f = tabella.CreateField(QString::fromLatin1(campo.nome), campo.tipo,
                                      campo.tipo == db::dbText ? campo.dimensione : 0);
    if (campo.contatore)
        f.SetAttributes(db::dbAutoIncrField);
    if (campo.tipo == db::dbText || campo.tipo == db::dbMemo)
        f.SetAllowZeroLength(campo.vuotoAmmesso);
    return f;
}

void CreaTabellaSchema(db::Database& db, const SchemaTabella& schema, int numeroCampi) {
    const auto tutti = static_cast<int>(schema.campi.size());
    // With 8 fields described, -1 gives 8, 3 gives the first 3 and 20 is cut to 8.
    const int quanti = numeroCampi < 0 ? tutti : std::min(numeroCampi, tutti);
    db::TableDef tabella = db.CreateTableDef(schema.Nome());
    for (int i = 0; i < quanti; ++i)
        tabella.Fields().Append(CreaCampo(tabella, schema.campi[static_cast<size_t>(i)]));
    // A shortened table still gets its index, so the fields kept must include the key.
    if (schema.chiavePrimaria) {
        db::Index indice = tabella.CreateIndex(NomeIndice);
        indice.SetPrimary(true);
        indice.Fields().Append(indice.CreateField(NomeChiave));
        tabella.Indexes().Append(indice);
    }
    // The table enters the database only here, fields and index already in place; a failure above
    // leaves none behind.
    db.TableDefs().Append(tabella);
}

// The fields go in together: one write to disk, and a table never left with only some of them,
// which the next start would not complete (it looks for the first one alone).
void AggiungiCampiSchema(db::Database& db, const SchemaTabella& schema, int primo) {
    db::Transazione transazione(db);
    db::TableDef tabella = db.TableDefs().Item(schema.Nome());
    // When primo equals the number of fields described, nothing is appended.
    for (size_t i = static_cast<size_t>(primo); i < schema.campi.size(); ++i)
        tabella.Fields().Append(CreaCampo(tabella, schema.campi[i]));
    transazione.Commit();
}

bool HaCampo(db::Database& db, const QString& tabella, const QString& campo) {
    db::TableDef definizione = db.TableDefs().Item(tabella);
    for (int i = 0; i < definizione.Fields().Count(); ++i) {
        if (definizione.Fields().Item(i).Name() == campo)
            return true;
    }
    return false;
}

bool HaTabella(db::Database& db, const QString& tabella) {
    const auto elenco = db.TableDefs();
    for (int i = 0; i < elenco.Count(); ++i) {
        if (elenco.Item(i).Name() == tabella)
            return true;
    }
    return false;
}

} // namespace gravo
