// The names of the job tables the survey computations read.
#pragma once

namespace gravo::tabelle_lavoro {

inline constexpr auto FuoriCentro = "Fuori_centro";
inline constexpr auto Poligonale = "Poligonale";
inline constexpr auto VerticiIsolati = "Vertici_isolati";
inline constexpr auto PuntiBattuti = "Punti_battuti";
inline constexpr auto CoordinatePunti = "Coordinate_punti";
inline constexpr auto IndicePrimario = "PrimaryKey";

} // namespace gravo::tabelle_lavoro
