// Keyed access to the readings table, as the store needs it: find a row by its point key,
// write a row under its key. The job's table and the tests' table in memory implement it.
#pragma once

#include "transfer/core/riga_punti_battuti.h"

#include <optional>

namespace gravo {

class TabellaPuntiBattuti {
public:
    virtual ~TabellaPuntiBattuti() = default;

    // The row of that key (keys compare without regard to case), or nothing.
    virtual std::optional<RigaPuntiBattuti> Cerca(const QString& chiave) = 0;
    // Whether a row has that key; a table that can answer without reading the row does.
    virtual bool Esiste(const QString& chiave) { return Cerca(chiave).has_value(); }
    // Adds the row, or overwrites every field of the row that has its key. True the first time
    // this table writes or keeps (Tieni) a row of that key: the rows an import counts as its own.
    virtual bool Scrivi(const RigaPuntiBattuti& riga) = 0;
    // The row of that key, which holds what the import would write, stays as it is but counts
    // as written: true as Scrivi's.
    virtual bool Tieni(const QString& chiave) = 0;
};

} // namespace gravo
