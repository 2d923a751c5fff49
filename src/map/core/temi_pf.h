// The base themes of the fiducial-points map, built from the window's result grid `Lavori`:
// the points, named after municipality, sheet and number; a coordinate frame on whole
// hundreds of metres, doubled at a distance of twice the text height, with a tick every 100 m
// crossing both frames; and the coordinate labels of the ticks between the frames. They are
// written as the theme texts "punti.txt", "linee.txt", "testi.txt" of the folder `shape` and
// turned into the shapefiles `punti`, `linee`, `testi`.
#pragma once

#include <QString>
#include <optional>

namespace gravo {

class ModelloGriglia;

// The grid's columns the map reads.
inline constexpr int ColonnaComunePF = 0;
inline constexpr int ColonnaFoglioPF = 1;
inline constexpr int ColonnaNumeroPF = 2;
inline constexpr int ColonnaCoordXPF = 5; // north, the map's vertical
inline constexpr int ColonnaCoordYPF = 6; // east, the map's horizontal

inline constexpr auto TemaPunti = "punti";
inline constexpr auto TemaLinee = "linee";
inline constexpr auto TemaTesti = "testi";

// The frame around the points, in metres: whole hundreds, the maxima always below E1 and N1.
struct TelaioPF {
    double e0 = 0;
    double e1 = 0;
    double n0 = 0;
    double n1 = 0;
};

// The height of the map's labels from the text of its box: the text's leading number ("." as
// the decimal point), 0 when there is none.
float AltezzaTestiMappa(const QString& testo);

// Writes the three theme texts and their shapefiles in `cartellaShape` from the rows under the
// grid's header, all of them put in place together or, on any failure, none (the earlier ones
// left as they were); a row whose X or Y is blank is left out. Returns the frame; nothing when
// no row under the header has both coordinates, and then nothing is written. Throws Errore,
// before anything is written: 6 when the coordinates put the frame beyond ±214 748 364 700 m
// (the range of the tick counters) or give a side more than 500 ticks (50 km); and the
// writers' errors.
std::optional<TelaioPF> ScriviTemiPF(const QString& cartellaShape, const ModelloGriglia& lavori,
                                     float altezza);

} // namespace gravo
