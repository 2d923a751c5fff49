// Reading and writing the DAO schema of a database file.
#include "platform/db/metadati.h"

#include "platform/db/connessione.h"
#include "platform/db/errore_db.h"
#include "platform/db/nomi_sql.h"
#include "platform/db/punto_salvataggio.h"

#include <QHash>
#include <algorithm>
#include <sqlite3.h>

namespace gravo::db {

namespace {

bool StessoNome(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The pointer leads into `tabella.campi`, so it holds only while that table lives and its vector
// does not grow; null when no field has the name, whatever its case.
const DefinizioneCampo* CercaCampo(const DefinizioneTabella& tabella, const QString& nome) {
    const auto trovato = std::find_if(tabella.campi.begin(), tabella.campi.end(),
                                      [&](const auto& c) { return StessoNome(c.nome, nome); });
    return trovato != tabella.campi.end() ? &*trovato : nullptr;
}

// A DDL statement: prepared once, not kept.
void EseguiDdl(Connessione& connessione, const QString& sql) {
    Istruzione istruzione = connessione.PreparaUnica(sql);
    istruzione.Esegui();
}

void ValidaNome(const QString& nome) {
    // Trimming serves the test alone: a name with outer spaces passes and is stored with them.
    if (nome.trimmed().isEmpty() || NomeRiservato(nome))
        throw ErroreDb(ErroreDb::NomeNonValido, nome);
}

void ValidaCampo(const DefinizioneCampo& campo) {
    ValidaNome(campo.nome);
    // A counter must be a dbLong because DefinizioneColonna makes it the table's INTEGER row id,
    // whatever type it declares.
    if (!TipoValido(campo.tipo) || (campo.contatore() && campo.tipo != dbLong))
        throw ErroreDb(ErroreDb::TipoNonValido, campo.nome);
}

// Index fields named as the table names them; ErroreDb when the index cannot be added.
void ValidaIndice(const DefinizioneTabella& tabella, DefinizioneIndice& indice) {
    ValidaNome(indice.nome);
    // ScriviIndice takes the first field without looking, so an index with no fields must stop
    // here.
    if (indice.campi.isEmpty())
        throw ErroreDb(ErroreDb::NessunCampo, indice.nome);
    for (QString& nome : indice.campi) {
        const DefinizioneCampo* campo = CercaCampo(tabella, nome);
        if (campo == nullptr)
            throw ErroreDb(ErroreDb::ElementoNonTrovato, nome);
        // The caller's spelling gives way to the table's: "codice" becomes "Codice" when the field
        // is so named. CreaTabella later looks for the field in this list with a comparison that
        // heeds case, and would otherwise leave a key column without NOT NULL.
        nome = campo->nome;
    }
    // Compared with the indexes already in `tabella`; CreaTabella adds each one as it passes, so
    // two of the same name, or two primary ones, within one new definition are caught as well.
    for (const DefinizioneIndice& altro : tabella.indici) {
        if (StessoNome(altro.nome, indice.nome))
            throw ErroreDb(ErroreDb::IndiceEsistente, indice.nome);
        if (altro.primario && indice.primario)
            throw ErroreDb(ErroreDb::ChiavePrimariaEsistente);
    }
}

QString DefinizioneColonna(const DefinizioneCampo& campo, bool nonNull) {
    // SQLite makes a column another name for the row id only when its type is exactly INTEGER and
    // it is the primary key, so the declared type is not used here. AUTOINCREMENT keeps the
    // numbers of deleted rows from being given again.
    if (campo.contatore())
        return NomeSql(campo.nome) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    QString sql = NomeSql(campo.nome) + QLatin1Char(' ') + TipoDichiarato(campo);
    // An index takes the collation of its column, so a unique index on a text field holds "abc"
    // and "ABC" to be the same key. NOCASE folds only the ASCII letters: "à" and "À" stay
    // different.
    if (campo.testuale())
        sql += QStringLiteral(" COLLATE NOCASE");
    if (nonNull)
        sql += QStringLiteral(" NOT NULL");
    return sql;
}

void ScriviCampo(Connessione& connessione, const QString& tabella, const DefinizioneCampo& c) {
    connessione.Esegui(QStringLiteral("INSERT INTO %1 (tabella, nome, tipo, dimensione, "
                                      "attributi, vuoto_ammesso) VALUES (?, ?, ?, ?, ?, ?)")
                           .arg(NomeSql(TabellaCampi)),
                       {tabella, c.nome, static_cast<int>(c.tipo), c.dimensione,
                        static_cast<qlonglong>(c.attributi), c.vuotoAmmesso ? 1 : 0});
}

// Creates the SQLite index for a DAO index, unless the index is the counter (the row id), and
// records it.
void ScriviIndice(Connessione& connessione, const DefinizioneTabella& tabella,
                  DefinizioneIndice indice) {
    const DefinizioneCampo* primo = CercaCampo(tabella, indice.campi.first());
    // ValidaIndice has run on this index, so the list is not empty and `primo` is not null. A
    // counter together with another field still gets an SQLite index of its own.
    const bool sulContatore = indice.campi.size() == 1 && primo->contatore();
    if (!sulContatore) {
        // Index names are shared by the whole SQLite database, while here each table may have its
        // "PrimaryKey": the table's name in front keeps them apart, as in "Clienti.PrimaryKey" and
        // "Fatture.PrimaryKey".
        indice.nomeSqlite = tabella.nome + QLatin1Char('.') + indice.nome;
        QStringList colonne;
        for (const QString& campo : std::as_const(indice.campi))
            colonne << NomeSql(campo);
        EseguiDdl(connessione,
                  QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(QLatin1String(indice.primario || indice.unico ? "UNIQUE " : ""),
                           NomeSql(indice.nomeSqlite), NomeSql(tabella.nome),
                           colonne.join(QStringLiteral(", "))));
    }
    // One row for each field, with the index's own properties repeated on each: an index on two
    // fields writes positions 0 and 1, which CaricaIndici folds back into one definition.
    for (int i = 0; i < indice.campi.size(); ++i) {
        connessione.Esegui(QStringLiteral("INSERT INTO %1 (tabella, indice, posizione, campo, "
                                          "primario, unico, nome_sqlite) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)")
                               .arg(NomeSql(TabellaIndici)),
                           {tabella.nome, indice.nome, i, indice.campi.at(i),
                            indice.primario ? 1 : 0, indice.unico ? 1 : 0,
                            sulContatore ? QVariant() : QVariant(indice.nomeSqlite)});
    }
}

void CancellaMetadati(Connessione& connessione, const QString& tabella) {
    // A file without the metadata tables has no rows to delete, and a DELETE naming them would
    // fail.
    if (!connessione.MetadatiPresenti())
        return;
    for (const QString& meta : {TabellaCampi, TabellaIndici})
        connessione.Esegui(QStringLiteral("DELETE FROM %1 WHERE tabella = ?").arg(NomeSql(meta)),
                           {tabella});
}

std::vector<DefinizioneCampo> CaricaCampi(Connessione& connessione, const QString& tabella) {
    QHash<QString, DefinizioneCampo> registrati;
    if (connessione.MetadatiPresenti()) {
        Istruzione meta = connessione.Prepara(
            QStringLiteral("SELECT nome, tipo, dimensione, attributi, vuoto_ammesso FROM %1 "
                           "WHERE tabella = ?")
                .arg(NomeSql(TabellaCampi)));
        meta.Lega({tabella});
        while (meta.Passo()) {
            DefinizioneCampo c{meta.Testo(0), static_cast<TipoCampo>(meta.Intero(1)),
                               static_cast<int>(meta.Intero(2)), static_cast<long>(meta.Intero(3)),
                               meta.Intero(4) != 0};
            // A recorded type that is not valid is passed over, so the column falls back on the
            // type it declares in SQLite.
            if (TipoValido(c.tipo))
                registrati.insert(c.nome.toLower(), c);
        }
    }
    // The plain pragma, prepared for this one reading: its rows are made as it is prepared,
    // where the table-valued form prepares the pragma again inside each query, and kept they
    // would describe the table as it was.
    std::vector<DefinizioneCampo> campi;
    Istruzione colonne =
        connessione.PreparaUnica(QStringLiteral("PRAGMA table_info(%1)").arg(NomeSql(tabella)));
    // SQLite's own columns decide which fields exist and in what order; the metadata only enrich
    // them. A column added through SQL still appears, and a recorded field whose column is gone
    // does not. In table_info, column 1 is the name and 2 the declared type.
    while (colonne.Passo()) {
        const QString nome = colonne.Testo(1);
        const auto trovato = registrati.constFind(nome.toLower());
        if (trovato != registrati.constEnd()) {
            campi.push_back(trovato.value());
            // The record was found without regard to case, so the spelling of the real column
            // replaces the recorded one.
            campi.back().nome = nome;
        } else {
            campi.push_back(DaTipoDichiarato(nome, colonne.Testo(2)));
        }
    }
    return campi;
}

std::vector<DefinizioneIndice> CaricaIndici(Connessione& connessione, const QString& tabella) {
    std::vector<DefinizioneIndice> indici;
    if (!connessione.MetadatiPresenti())
        return indici;
    Istruzione meta = connessione.Prepara(
        QStringLiteral("SELECT indice, campo, primario, unico, nome_sqlite FROM %1 "
                       "WHERE tabella = ? ORDER BY indice, posizione")
            .arg(NomeSql(TabellaIndici)));
    meta.Lega({tabella});
    while (meta.Passo()) {
        const QString nome = meta.Testo(0);
        // Grouping by the previous name alone works because the query orders by index and then
        // position: rows A/0, A/1, B/0 give A with two fields and B with one. Without that order
        // an index could come out split, or with its fields shuffled.
        if (indici.empty() || indici.back().nome != nome)
            indici.push_back({nome, meta.Intero(2) != 0, meta.Intero(3) != 0, {}, meta.Testo(4)});
        indici.back().campi << meta.Testo(1);
    }
    return indici;
}

} // namespace

QStringList NomiTabelle(Connessione& connessione) {
    Istruzione elenco = connessione.Prepara(QStringLiteral(
        "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name COLLATE NOCASE"));
    QStringList nomi;
    while (elenco.Passo()) {
        const QString nome = elenco.Testo(0);
        // The names that ValidaNome refuses for new tables are left out of the list.
        if (!NomeRiservato(nome))
            nomi << nome;
    }
    return nomi;
}

// Gives the name as the file spells it, whatever case was asked for. A reserved name counts as
// absent even when such a table exists, so CaricaTabella reports it as not found.
std::optional<QString> NomeTabella(Connessione& connessione, const QString& nome) {
    if (NomeRiservato(nome))
        return std::nullopt;
    Istruzione cerca = connessione.Prepara(QStringLiteral(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    cerca.Lega({nome});
    if (!cerca.Passo())
        return std::nullopt;
    return cerca.Testo(0);
}

DefinizioneTabella CaricaTabella(Connessione& connessione, const QString& nome) {
    const std::optional<QString> trovato = NomeTabella(connessione, nome);
    if (!trovato)
        throw ErroreDb(ErroreDb::TabellaNonTrovata, nome);
    // Fields and indexes are looked up by the file's spelling, the one under which CreaTabella
    // recorded them, not by the caller's.
    return {*trovato, CaricaCampi(connessione, *trovato), CaricaIndici(connessione, *trovato)};
}

namespace {

// The versions of the file's schema and of other connections' commits, as
// CaricaTabellaMemorizzata keys the definitions it keeps; none when either cannot be read.
std::optional<std::pair<qint64, qint64>> Versioni(Connessione& connessione) {
    // Two plain pragmas rather than one query joining their table forms: the table form
    // prepares its pragma anew each time, which cost more than the rest of opening a table.
    Istruzione versioneSchema = connessione.Prepara(QStringLiteral("PRAGMA schema_version"));
    Istruzione versioneDati = connessione.Prepara(QStringLiteral("PRAGMA data_version"));
    if (!versioneSchema.Passo() || !versioneDati.Passo())
        return std::nullopt;
    return std::pair{versioneSchema.Intero(0), versioneDati.Intero(0)};
}

} // namespace

DefinizioneTabella CaricaTabellaMemorizzata(Connessione& connessione, const QString& nome) {
    // The schema version changes with every change of SQLite's schema, committed or not; the
    // data version with every commit of another connection, which may have changed the
    // layer's own metadata rows alone.
    const auto versioni = Versioni(connessione);
    if (!versioni) {
        connessione.DimenticaDefinizioni(); // nothing stored can be trusted to be current
        return CaricaTabella(connessione, nome);
    }
    const auto [schema, dati] = *versioni;
    // Outside a transaction the version just read is a committed one. Inside, it may come from a
    // change that can still be rolled back, so it is not confirmed.
    if (sqlite3_get_autocommit(connessione.Handle()) != 0)
        connessione.SchemaConfermato(schema);
    Connessione::DefinizioniLette& lette = connessione.Definizioni();
    // Either number moving empties the whole store, not just the table asked for: with 12 and 3
    // stored, reading 12 and 4 drops every definition. SQLite leaves data_version alone for this
    // connection's own commits, which is why the schema changes below empty the store themselves.
    if (lette.schema != schema || lette.dati != dati)
        lette = {{}, schema, dati, {}};
    const QString chiave = nome.toLower();
    if (const auto trovata = lette.tabelle.constFind(chiave); trovata != lette.tabelle.constEnd())
        return trovata.value();
    DefinizioneTabella definizione = CaricaTabella(connessione, nome);
    // A table that is not found throws before this line, so its absence is never remembered and
    // the next call looks again.
    lette.tabelle.insert(chiave, definizione);
    return definizione;
}

DefinizioniFile LeggiDefinizioni(Connessione& connessione, const QStringList& tabelle) {
    DefinizioniFile definizioni;
    const auto prima = Versioni(connessione);
    // Keyed in lower case like the connection's store, so that AdottaDefinizioni can put the map
    // there as it is. One missing table throws and ends the whole reading.
    for (const QString& nome : tabelle)
        definizioni.tabelle.insert(nome.toLower(), CaricaTabellaMemorizzata(connessione, nome));
    // A version that moved meanwhile leaves none they could all be said to have been read at.
    if (const auto dopo = Versioni(connessione); prima && prima == dopo)
        definizioni.schema = prima->first;
    return definizioni;
}

void AdottaDefinizioni(Connessione& connessione, const DefinizioniFile& definizioni) {
    const auto versioni = Versioni(connessione);
    // Definitions are taken over only if this connection sees the very schema version they were
    // read at and has no transaction open, whose uncommitted changes could have moved that
    // version. Otherwise nothing changes, and tables are read when asked for.
    if (!versioni || versioni->first != definizioni.schema || definizioni.schema < 0 ||
        sqlite3_get_autocommit(connessione.Handle()) == 0)
        return;
    connessione.SchemaConfermato(versioni->first);
    // The data version comes from this connection, as SQLite gives data_version a meaning only
    // between readings on the same one.
    connessione.Definizioni() = {definizioni.tabelle, versioni->first, versioni->second, {}};
}

// The schema changes below forget the definitions kept first: none is read into the store
// while they work, and the index on a counter changes no version of SQLite's.
void CreaTabella(const std::shared_ptr<Connessione>& connessione,
                 const DefinizioneTabella& tabella) {
    connessione->DimenticaDefinizioni();
    ValidaNome(tabella.nome);
    if (NomeTabella(*connessione, tabella.nome))
        throw ErroreDb(ErroreDb::TabellaEsistente, tabella.nome);
    if (tabella.campi.empty())
        throw ErroreDb(ErroreDb::NessunCampo, tabella.nome);
    // The checked copy grows one field at a time, so each is compared with those accepted before
    // it. All these checks come before the first write.
    DefinizioneTabella verificata{tabella.nome, {}, {}};
    int contatori = 0;
    for (const DefinizioneCampo& campo : tabella.campi) {
        ValidaCampo(campo);
        if (CercaCampo(verificata, campo.nome) != nullptr)
            throw ErroreDb(ErroreDb::CampoRipetuto, campo.nome);
        // The count rises only for counters, so the second one makes it 2 and throws: an SQLite
        // table can have only one primary key, and each counter is declared as one.
        if (campo.contatore() && ++contatori > 1)
            throw ErroreDb(ErroreDb::TipoNonValido, campo.nome);
        verificata.campi.push_back(campo);
    }
    // Taken by value because ValidaIndice rewrites the field names, and the caller's definition is
    // const.
    for (DefinizioneIndice indice : tabella.indici) {
        ValidaIndice(verificata, indice);
        verificata.indici.push_back(indice);
    }
    QStringList colonne;
    for (const DefinizioneCampo& campo : verificata.campi) {
        // NOT NULL goes to the fields of the primary index, which is why the indexes are checked
        // before the columns are composed. A merely unique index leaves its fields free to be
        // Null.
        const bool chiavePrimaria =
            std::any_of(verificata.indici.begin(), verificata.indici.end(),
                        [&](const auto& i) { return i.primario && i.campi.contains(campo.nome); });
        colonne << DefinizioneColonna(campo, chiavePrimaria);
    }

    // The table, its metadata rows and its indexes belong together, so all the writes stand
    // between this save point and Conferma; a further one must go there too.
    PuntoSalvataggio salvataggio(connessione);
    connessione->AssicuraMetadati();
    CancellaMetadati(*connessione, verificata.nome); // left by a table dropped through SQL
    EseguiDdl(*connessione, QStringLiteral("CREATE TABLE %1 (%2)")
                                .arg(NomeSql(verificata.nome), colonne.join(QStringLiteral(", "))));
    for (const DefinizioneCampo& campo : verificata.campi)
        ScriviCampo(*connessione, verificata.nome, campo);
    // The indexes come last, as CREATE INDEX needs the table to exist.
    for (const DefinizioneIndice& indice : verificata.indici)
        ScriviIndice(*connessione, verificata, indice);
    salvataggio.Conferma();
}

void EliminaTabella(const std::shared_ptr<Connessione>& connessione, const QString& nome) {
    connessione->DimenticaDefinizioni();
    const std::optional<QString> trovato = NomeTabella(*connessione, nome);
    if (!trovato)
        throw ErroreDb(ErroreDb::ElementoNonTrovato, nome);
    PuntoSalvataggio salvataggio(connessione);
    // SQLite drops a table's indexes with it, so only the metadata rows are left to delete.
    EseguiDdl(*connessione, QStringLiteral("DROP TABLE %1").arg(NomeSql(*trovato)));
    CancellaMetadati(*connessione, *trovato);
    salvataggio.Conferma();
}

void AggiungiCampo(const std::shared_ptr<Connessione>& connessione, const QString& tabella,
                   const DefinizioneCampo& campo) {
    connessione->DimenticaDefinizioni();
    const DefinizioneTabella definizione = CaricaTabella(*connessione, tabella);
    ValidaCampo(campo);
    if (CercaCampo(definizione, campo.nome) != nullptr)
        throw ErroreDb(ErroreDb::CampoRipetuto, campo.nome);
    if (campo.contatore()) // SQLite cannot make an existing table's rows counted afresh
        throw ErroreDb(ErroreDb::OperazioneNonSupportata);
    PuntoSalvataggio salvataggio(connessione);
    connessione->AssicuraMetadati();
    // Never NOT NULL: SQLite refuses to add such a column without a default value, and the rows
    // already present get Null in the new one.
    EseguiDdl(*connessione, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                .arg(NomeSql(definizione.nome), DefinizioneColonna(campo, false)));
    ScriviCampo(*connessione, definizione.nome, campo);
    salvataggio.Conferma();
}

void AggiungiIndice(const std::shared_ptr<Connessione>& connessione, const QString& tabella,
                    DefinizioneIndice indice) {
    connessione->DimenticaDefinizioni();
    const DefinizioneTabella definizione = CaricaTabella(*connessione, tabella);
    ValidaIndice(definizione, indice);
    PuntoSalvataggio salvataggio(connessione);
    connessione->AssicuraMetadati();
    // On a table with rows, a unique index fails if two of them share a key: the error arises as
    // ChiaveDuplicata from CREATE INDEX, before any metadata row is written and before Conferma.
    ScriviIndice(*connessione, definizione, indice);
    salvataggio.Conferma();
}

} // namespace gravo::db
