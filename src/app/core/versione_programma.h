// The program's version and the texts of the About box.
#pragma once

#include <QString>

namespace gravo {

namespace db {
class Database;
}

struct VersioneProgramma {
    int maggiore;
    int minore;
    int revisione;
};

inline constexpr VersioneProgramma VersioneGravo{6, 1, 0};
inline constexpr auto TitoloProgramma = "Gravo";

// "Version " and the three numbers with dots, without leading zeros: "Version 9.0.14".
QString TestoVersione(const VersioneProgramma& versione);

// The open job as the About box describes it: the path as it is, " - vers." and the
// job's format version, "4" when the job holds none. Empty when no job is open.
QString DescrizioneLavoro(const QString& percorsoLavoro, const QString& versioneFormato);

// The job's format version: field 0 (Versione) of the first row of its table Gravo, as text;
// empty when the field is Null or the table has no row.
QString VersioneFormatoLavoro(const db::Database& lavoro);

} // namespace gravo
