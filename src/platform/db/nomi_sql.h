// Names inside SQL texts. Table, field and index names come only from the schema and enter a
// statement quoted; values are always bound.
#pragma once

#include <QString>

namespace gravo::db {

// A name as an SQL identifier: "name", inner quotes doubled (table names hold blanks).
// Built in one piece of memory: every recordset opened quotes each of its table's fields.
inline QString NomeSql(const QString& nome) {
    QString quotato;
    quotato.reserve(nome.size() + 2);
    quotato.append(u'"');
    if (nome.contains(u'"'))
        quotato.append(QString(nome).replace(u'"', QLatin1String("\"\"")));
    else
        quotato.append(nome);
    quotato.append(u'"');
    return quotato;
}

// The layer's own tables in every database file: field and index definitions that SQLite's
// schema cannot carry. They are not table definitions of the program.
inline const QString TabellaCampi = QStringLiteral("_gravo_campi");
inline const QString TabellaIndici = QStringLiteral("_gravo_indici");

inline bool NomeRiservato(const QString& nome) {
    return nome.startsWith(QLatin1String("_gravo_"), Qt::CaseInsensitive) ||
           nome.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

} // namespace gravo::db
