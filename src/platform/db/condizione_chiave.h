// The WHERE condition that places a record in the order of an index: "the first row after this
// key", "the first row at or after this key", "the rows with this key". Index order puts Null
// first, as SQLite sorts it; the row id, last among the columns, breaks ties between equal
// keys so that a walk visits every row once.
#pragma once

#include <QStringList>
#include <QVariant>

namespace gravo::db {

enum class Confronto { Uguale, MaggioreUguale, Maggiore, Minore };

// `colonne` are SQL expressions (quoted names, or rowid); `valori` as many values, bound in
// order into `parametri`. `senzaNull`: no row holds Null in these columns (a primary key), so
// the compact row-value form is exact in every direction.
QString CondizioneChiave(const QStringList& colonne, const QVariantList& valori,
                         Confronto confronto, bool senzaNull, QVariantList& parametri);

} // namespace gravo::db
