/*
 * Builds the texts that describe the program's version and the open job, whose format version is
 * read from its Gravo table.
 */
#include "app/core/versione_programma.h"

#include "platform/db/database.h"

namespace gravo {

QString TestoVersione(const VersioneProgramma& v) {
    return QStringLiteral("Versione %1.%2.%3").arg(v.maggiore).arg(v.minore).arg(v.revisione);
}

QString DescrizioneLavoro(const QString& percorsoLavoro, const QString& versioneFormato) {
    if (percorsoLavoro.isEmpty())
        return {};
    const QString versione = versioneFormato.isEmpty() ? QStringLiteral("4") : versioneFormato;
    return percorsoLavoro + QStringLiteral(" - vers.") + versione;
}

QString VersioneFormatoLavoro(const db::Database& lavoro) {
    db::Recordset gravo = lavoro.OpenRecordset(QStringLiteral("Gravo"), db::dbOpenTable);
    // Eof right after opening means that the table has no row, so there is nothing for MoveFirst
    // to go to.
    if (gravo.Eof())
        return {};
    gravo.MoveFirst();
    return gravo.Fields(0).Value().toString();
}

} // namespace gravo
