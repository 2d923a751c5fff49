// The base themes of the fiducial-points map, built from the window's result grid `Lavori`:
// the points, named after municipality, sheet and number; a coordinate frame on whole
// hundreds of metres, doubled at a distance of twice the text height, with a tick every 100 m
// crossing both frames; and the coordinate labels of the ticks between the frames. They are
// written as the theme texts "punti.txt", "linee.txt", "testi.txt" of the folder `shape` and
// turned into the shapefiles `punti`, `linee`, `testi`.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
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

// The running extremes of a set of points, from the first one: east and north in metres.
struct EstremiPunti {
    double eMin = 0;
    double eMax = 0;
    double nMin = 0;
    double nMax = 0;
    bool vuoti = true;

    void Aggiungi(double e, double n);
};

// The frame on whole hundreds around the extremes: E0 = floor(Emin/100)·100 and
// E1 = (floor(Emax/100) + 1)·100, the same on the north axis. Throws Errore 6 when the frame
// goes beyond ±214 748 364 700 m (the range of the tick counters) or a side would hold more
// than 500 ticks (50 km).
TelaioPF TelaioDegliEstremi(const EstremiPunti& estremi);

// The pieces of a frame, in drawing order: the four inner sides (bottom, right, top, left, each
// from its first corner), the four outer sides at d = 2·altezza around them in the same order;
// then, for each hundred of the east axis from E0 to E1, its tick on the bottom side and on the
// top side, crossing both frames, and (but for E1) its label below the bottom and above the
// top; then the same for the north axis from N0 to N1 on the left and right sides, the labels
// beside the frame, turned by 90.
enum class ParteTelaio { LatoInterno, LatoEsterno, TaccaEst, TaccaNord };
struct SegmentoTelaio {
    ParteTelaio parte;
    double x1, y1, x2, y2;
};
struct EtichettaTelaio {
    std::int64_t valore; // the tick's coordinate, metres
    double x, y;         // where the label stands
    bool nord;           // a label of the north axis, turned by 90
};
void DisegnaTelaio(const TelaioPF& telaio, float altezza,
                   const std::function<void(const SegmentoTelaio&)>& segmento,
                   const std::function<void(const EtichettaTelaio&)>& etichetta);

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
