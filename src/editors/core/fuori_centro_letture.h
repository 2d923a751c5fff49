// The search of a tie-in's readings among the job's stored readings ("&Ricerca Letture" of the
// tie-in editor): the readings of the first traverse station (opening) or of the last one
// (closing) whose description carries a code give the circle readings to the orientation point
// and to the support point and the reduced distance to the support point.
//
// Codes, found in any letter case anywhere in the description: "(OA)" orientation and "(AA)"
// support point of the opening, "(OC)" and "(AC)" of the closing. A reading whose description
// holds the orientation code is not tested for the support code; when several readings carry
// the same code the last in key order (point names as text) gives the value.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace gravo::db {
class Database;
}

namespace gravo {

inline constexpr auto PoligonaleNonDefinita = "Poligonale non definita";

struct LettureFuoriCentro {
    bool poligonaleDefinita = true;  // false: the traverse has no station, nothing was searched
    std::optional<QString> hzAppoggio;     // the support reading's Azimut
    std::optional<QString> hzOrientamento; // the orientation reading's Azimut
    std::optional<QString> distanza;       // the reduced distance to the support point
    // Readings whose value a box cannot take (not a number, or longer than its field), one
    // sentence each naming the point: their values are left out.
    QStringList scartate;
};

// `chiusura`: the closing tie-in, else the opening. `modoCalcolo` "I": the distance is the
// slope distance times the sine of the zenith angle (gon), with three decimals, and a reading
// whose zenith is missing or 0 gives none; any other mode takes the stored distance as it is.
// Values are read with "." as decimal point, as the readings table holds them.
LettureFuoriCentro ConsultaOrientamenti(const db::Database& lavoro, bool chiusura,
                                        const QString& modoCalcolo);

} // namespace gravo
