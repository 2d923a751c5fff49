// The open database: recordsets, statements and table definitions.
#include "platform/db/database.h"

#include "platform/db/connessione.h"
#include "platform/db/cursore_snapshot.h"
#include "platform/db/cursore_tabella.h"
#include "platform/db/errore_db.h"
#include "platform/db/istruzione.h"
#include "platform/db/metadati.h"
#include "platform/db/nomi_sql.h"

#include <sqlite3.h>

namespace gravo::db {

Database::Database(std::shared_ptr<Connessione> connessione, QString nome)
    : connessione_(std::move(connessione)), nome_(std::move(nome)) {}

// Close does nothing on an object that was moved from, since the defaulted move leaves its
// connessione_ null. After an explicit Close it calls Chiudi a second time, which Chiudi must
// bear.
Database::~Database() {
    Close();
}

Database::Database(Database&&) noexcept = default;

Database& Database::operator=(Database&& altro) noexcept {
    if (this != &altro) {
        // Dropping the pointer alone would not close the old connection while a table recordset or
        // a TableDef list still shares it. The test above keeps a self-assignment from closing its
        // own connection.
        Close();
        connessione_ = std::move(altro.connessione_);
        nome_ = std::move(altro.nome_);
        modificati_ = altro.modificati_;
    }
    return *this;
}

// Gate of the calls that need a live connection: a null pointer (a moved-from object) gives
// OggettoNonValido, while a closed connection fails in Handle.
Connessione& Database::Aperta() const {
    if (!connessione_)
        throw ErroreDb(ErroreDb::OggettoNonValido);
    connessione_->Handle(); // 3420 once closed
    return *connessione_;
}

Recordset Database::OpenRecordset(const QString& origine, TipoRecordset tipo,
                                  const QVariantList& parametri) const {
    Connessione& connessione = Aperta();
    if (tipo == dbOpenTable) {
        if (!parametri.isEmpty())
            throw ErroreDb(ErroreDb::ArgomentoNonValido, QString::number(parametri.size()));
        return Recordset(CursoreTabella::Apri(connessione_, origine));
    }
    if (tipo != dbOpenSnapshot)
        throw ErroreDb(ErroreDb::ArgomentoNonValido, QString::number(tipo));
    // A table's name is tried before SQL, with outer blanks ignored. `parametri` goes along even
    // then, though this SELECT has no "?" for it to fill.
    if (const auto tabella = NomeTabella(connessione, origine.trimmed()))
        return Recordset(CursoreSnapshot::Apri(
            connessione, QStringLiteral("SELECT * FROM %1").arg(NomeSql(*tabella)), parametri));
    return Recordset(CursoreSnapshot::Apri(connessione, origine, parametri));
}

void Database::ScorriRighe(const QString& sql, const QVariantList& parametri,
                           const std::function<bool(const Istruzione&)>& riga) const {
    Istruzione istruzione = Aperta().PreparaRipetuta(sql);
    istruzione.Lega(parametri);
    // Passo comes first, so `riga` is called only with a row at hand; if it answers false on the
    // second row, the third is never fetched.
    while (istruzione.Passo() && riga(istruzione)) {
    }
}

Istruzione Database::Prepara(const QString& sql) const {
    return Aperta().PreparaUnica(sql);
}

void Database::Execute(const QString& sql, const QVariantList& parametri) {
    Connessione& connessione = Aperta();
    // A rollback to a savepoint reaches no hook of SQLite's.
    if (sql.trimmed().startsWith(QLatin1String("ROLLBACK"), Qt::CaseInsensitive))
        connessione.DopoAnnullamento();
    // The connection's counter is cumulative, so the difference is this statement's share, rows
    // changed by triggers included: 120 before and 123 after give 3. A CREATE TABLE gives 0, where
    // sqlite3_changes would still report the previous write.
    const qint64 prima = sqlite3_total_changes64(connessione.Handle());
    Istruzione istruzione = connessione.PreparaRipetuta(sql);
    // Tested before the statement runs, so a refused one writes nothing and modificati_ keeps its
    // earlier count. An INSERT with RETURNING has columns too and is refused.
    if (istruzione.Colonne() > 0)
        throw ErroreDb(ErroreDb::SelezioneInExecute);
    istruzione.Lega(parametri);
    istruzione.Esegui();
    modificati_ = static_cast<long>(sqlite3_total_changes64(connessione.Handle()) - prima);
}

Database::ElencoTableDefs Database::TableDefs() const {
    // Called only for its check.
    Aperta();
    return ElencoTableDefs(connessione_);
}

DefinizioniFile Database::LeggiDefinizioni(const QStringList& tabelle) const {
    // Without `db::` the name would find this member instead of the free function.
    return db::LeggiDefinizioni(Aperta(), tabelle);
}

void Database::AdottaDefinizioni(const DefinizioniFile& definizioni) {
    db::AdottaDefinizioni(Aperta(), definizioni);
}

bool Database::SolaLettura() const {
    return Aperta().SolaLettura();
}

void Database::Close() {
    if (connessione_)
        connessione_->Chiudi();
}

Database::ElencoTableDefs::ElencoTableDefs(std::shared_ptr<Connessione> connessione)
    : connessione_(std::move(connessione)) {}

int Database::ElencoTableDefs::Count() const {
    return static_cast<int>(NomiTabelle(*connessione_).size());
}

TableDef Database::ElencoTableDefs::Item(int posizione) const {
    // The names are read anew at each call, so positions shift as tables come and go: with A, B
    // and C, deleting A moves B to position 0.
    const QStringList nomi = NomiTabelle(*connessione_);
    if (posizione < 0 || posizione >= nomi.size())
        throw ErroreDb(ErroreDb::ElementoNonTrovato, QString::number(posizione));
    return TableDef(CaricaTabella(*connessione_, nomi.at(posizione)), connessione_);
}

TableDef Database::ElencoTableDefs::Item(const QString& nome) const {
    if (!NomeTabella(*connessione_, nome))
        throw ErroreDb(ErroreDb::ElementoNonTrovato, nome);
    return TableDef(CaricaTabella(*connessione_, nome), connessione_);
}

void Database::ElencoTableDefs::Append(TableDef& tabella) {
    // A definition already tied to a connection is refused, even one from another database.
    if (tabella.connessione_)
        throw ErroreDb(ErroreDb::TabellaEsistente, tabella.Name());
    CreaTabella(connessione_, tabella.def_);
    // The caller's object becomes the stored definition, tied to this connection, so appending it
    // again is refused. If CreaTabella throws, it stays as it was.
    tabella = TableDef(CaricaTabella(*connessione_, tabella.Name()), connessione_);
}

void Database::ElencoTableDefs::Delete(const QString& nome) {
    EliminaTabella(connessione_, nome);
}

} // namespace gravo::db
