/*
 * Maps a table number to its database and name, and opens the table there. Forms keep their
 * recordset in a slot of the program state, which must be opened before use and closed before it
 * is opened again. Single lookups open a recordset of their own and turn errors into an empty
 * text.
 */
#include "app/core/tabelle_modulo.h"

#include "app/core/stato_programma.h"
#include "app/core/testo_campo.h"
#include "platform/db/errore_db.h"

namespace gravo {

namespace {

// The runtime's error for a table whose database is not open.
constexpr long ErroreOggettoNonImpostato = 91;

bool NumeroValido(int tabella) {
    return tabella >= 0 && tabella < NumeroTabelle;
}

} // namespace

db::Database* DatabaseTabella(StatoProgramma& stato, int tabella) {
    // Number 20 goes to the job and 21 to the archive; the range is not checked here.
    auto& database = tabella >= PrimaTabellaArchivio ? stato.DbArchivio : stato.DbLavoro;
    return database ? &*database : nullptr;
}

const db::Database* DatabaseTabella(const StatoProgramma& stato, int tabella) {
    const auto& database = tabella >= PrimaTabellaArchivio ? stato.DbArchivio : stato.DbLavoro;
    return database ? &*database : nullptr;
}

const db::Database& DatabaseAperto(const StatoProgramma& stato, int tabella) {
    // Checked first because the choice of database would accept any number, sending -1 to the job
    // and 31 to the archive. ApriTabella also relies on it before indexing NomiTabelle.
    if (!NumeroValido(tabella))
        throw db::ErroreDb(db::ErroreDb::TabellaNonTrovata, QString::number(tabella));
    const db::Database* database = DatabaseTabella(stato, tabella);
    if (!database)
        throw Errore(ErroreOggettoNonImpostato,
                     QStringLiteral("Variabile oggetto o variabile del blocco With non impostata"));
    return *database;
}

db::Recordset ApriTabella(const StatoProgramma& stato, int tabella) {
    const db::Database& database = DatabaseAperto(stato, tabella);
    const QString& nome = stato.NomiTabelle[static_cast<size_t>(tabella)];
    // A number within range may still have no name assigned.
    if (nome.isEmpty())
        throw db::ErroreDb(db::ErroreDb::TabellaNonTrovata, QString::number(tabella));
    db::Recordset rs = database.OpenRecordset(nome);
    // Seek searches through the current index, so it is set before the recordset is handed out.
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    return rs;
}

void ApriTabellaModulo(StatoProgramma& stato, int tabella) {
    Q_ASSERT(NumeroValido(tabella));
    auto& slot = stato.Tabelle[static_cast<size_t>(tabella)];
    Q_ASSERT_X(!slot, "ApriTabellaModulo", "a slot belongs to one form at a time");
    // If opening throws, the assignment does not happen and the slot stays empty.
    slot = ApriTabella(stato, tabella);
}

void ChiudiTabellaModulo(StatoProgramma& stato, int tabella) {
    Q_ASSERT(NumeroValido(tabella));
    stato.Tabelle[static_cast<size_t>(tabella)].reset();
}

db::Recordset& TabellaModulo(StatoProgramma& stato, int tabella) {
    Q_ASSERT(NumeroValido(tabella));
    auto& slot = stato.Tabelle[static_cast<size_t>(tabella)];
    Q_ASSERT_X(slot.has_value(), "TabellaModulo", "the form's table is not open");
    return *slot;
}

QString CercaValore(const StatoProgramma& stato, int tabella, const QString& chiave, int campo) {
    try {
        // Being separate from the form's slot, this recordset can seek without moving the form's
        // current record.
        db::Recordset rs = ApriTabella(stato, tabella);
        if (chiave.trimmed().isEmpty())
            return {};
        rs.Seek(QStringLiteral("="), chiave);
        if (rs.NoMatch())
            return {};
        const QVariant valore = rs.Fields(campo).Value();
        // The single blank lets a caller tell a Null field from a key that was not found.
        if (valore.isNull())
            return QStringLiteral(" ");
        return TestoCampo(valore, stato.Separatori);
    } catch (const Errore&) {
        // Only errors of the Errore family end here; other exceptions reach the caller.
        return {};
    }
}

} // namespace gravo
