// The WHERE condition that places a record in the order of an index: "the first row after this
// key", "the first row at or after this key", "the rows with this key". Index order puts Null
// first, as SQLite sorts it; the row id, last among the columns, breaks ties between equal
// keys so that a walk visits every row once.
//
// The condition depends on the key's values only through which of them are Null, so a
// recordset prepares it once for each such shape and binds the values at every move.
#pragma once

#include <QStringList>
#include <vector>

namespace gravo::db {

enum class Confronto { Uguale, MaggioreUguale, Maggiore, Minore };

struct Condizione {
    QString sql;
    // The key values that fill the condition's "?" in order, by their position in the key
    // (a value may fill more than one).
    std::vector<int> valori;
};

// `colonne` are SQL expressions (quoted names, or rowid); `nulli` tells, for each, whether the
// key's value is Null. `senzaNull`: no row holds Null in these columns (a primary key), so
// the compact row-value form is exact in every direction.
Condizione CondizioneChiave(const QStringList& colonne, const std::vector<bool>& nulli,
                            Confronto confronto, bool senzaNull);

} // namespace gravo::db
