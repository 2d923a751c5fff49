// The surveyed points of the survey sketch, as the points grid of the workspace holds them:
// the grid's rows read once into metres and whole millimetres, the job's table of sketch points
// refilled from them, the point list the sketch's lines are matched against and the extent
// the sketch's frame is drawn around. Both producers of the sketch (the map themes and the
// drawing) start from here, so that they place every point alike.
//
// Grid columns: 1 the point id, 2 east, 3 north, 4 height, as text with "." as the decimal
// point; row 0 holds the titles. A value is the text's leading number; a text that does not
// begin with a number reads 0. A height may also have a decimal comma (12,5 is 12.5).
#pragma once

#include "map/core/temi_pf.h"
#include "pregeo/core/estrai_colleg.h"

#include <QString>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <type_traits>
#include <vector>

namespace gravo {

class ModelloGriglia;
namespace db {
class Database;
}

// The columns of the points grid.
inline constexpr int ColonnaIdSchizzo = 1;
inline constexpr int ColonnaEstSchizzo = 2;
inline constexpr int ColonnaNordSchizzo = 3;
inline constexpr int ColonnaQuotaSchizzo = 4;

// Characters of a point id in the table of sketch points.
inline constexpr int LunghezzaIdSchizzo = 20;

// The parts the sketch's points are cut into for work on threads: one for every 10 000 points,
// at most one for each processor, at least one. A thread of its own pays for its start, its
// heap and the pages it touches, which on a virtual machine cost more than a few thousand
// points' work: 20 000 points drawn on two threads took less time than on four or eight.
std::size_t PartiSchizzo(std::size_t punti);

// Work cut into `fette` slices: `fai(k)` makes slice k on one of `fili` threads, which take the
// slices in order, and `usa` gets each slice on the calling thread, in order, as soon as it and
// those before it are done, so that a late thread holds back only its own slice. A slice that
// fails throws here once the slices before it were used; no slice is begun after that, and
// every thread is joined before this returns.
template <typename Fai, typename Usa>
void FetteInOrdine(std::size_t fette, std::size_t fili, Fai fai, Usa usa) {
    using Fetta = std::invoke_result_t<Fai&, std::size_t>;
    std::vector<std::promise<Fetta>> fatte(fette);
    std::vector<std::future<Fetta>> pronte;
    pronte.reserve(fette);
    for (std::promise<Fetta>& fatta : fatte)
        pronte.push_back(fatta.get_future());
    std::atomic<std::size_t> prossima{0};
    const auto lavora = [&] {
        for (std::size_t k = prossima++; k < fette; k = prossima++) {
            try {
                fatte[k].set_value(fai(k));
            } catch (...) {
                fatte[k].set_exception(std::current_exception());
            }
        }
    };
    std::vector<std::future<void>> operai; // joined before the slices go away
    // However this ends, the threads begin no further slice.
    const struct Ferma {
        std::atomic<std::size_t>& prossima;
        std::size_t fette;
        ~Ferma() { prossima = fette; }
    } ferma{prossima, fette};
    for (std::size_t k = 0; k < fili; ++k)
        operai.push_back(std::async(std::launch::async, lavora));
    for (std::future<Fetta>& pronta : pronte)
        usa(pronta.get());
}

// The largest count of millimetres the sketch keeps, either sign: 2^53, the whole numbers a
// double holds exactly, as the table of sketch points stores them. National-grid
// coordinates (millions of metres) are billions of millimetres, well within it.
inline constexpr std::int64_t MillimetriMassimiSchizzo = std::int64_t{1} << 53;

// One row of the points grid: its values as read (metres) and in whole millimetres, each
// rounded to the nearest, a half to the even neighbour.
struct RigaPuntoSchizzo {
    int riga = 0;   // the grid row
    QString id;     // as the grid holds it
    double est = 0; // metres, as read
    double nord = 0;
    double quota = 0;
    std::int64_t estMm = 0;
    std::int64_t nordMm = 0;
    std::int64_t quotaMm = 0;

    bool operator==(const RigaPuntoSchizzo&) const = default;
};

// Every row under the grid's header that holds a point, in grid order: a row whose id, east,
// north and height are all blank (a new grid's empty row, a row left empty between points) is
// no point at the origin and is passed over. Throws Errore 6, naming the point and its
// row, when a value is beyond the doubles or its millimetres beyond MillimetriMassimiSchizzo
// (about 9 000 000 000 km): the whole grid is read before anything is written from it.
std::vector<RigaPuntoSchizzo> LeggiPuntiSchizzo(const ModelloGriglia& coordPreg);

// The id as the table of sketch points stores it: cut or padded with blanks to 20 characters.
QString IdPuntoSchizzo(const QString& id);

// Empties `Pregeo8_ORD` and appends one row per point, in order: the id of IdPuntoSchizzo and
// the millimetre values. All or nothing: on a failure the table keeps its earlier rows. Nests
// in a caller's transaction.
void RiempiPuntiSchizzo(db::Database& lavoro, const std::vector<RigaPuntoSchizzo>& punti);
// The same, the points asked of `punti` only once the table is empty, so that a caller may
// empty it while the points are still being read. Given none (nullptr), it adds no row and
// keeps nothing.
void RiempiPuntiSchizzo(db::Database& lavoro,
                        const std::function<const std::vector<RigaPuntoSchizzo>*()>& punti);

// The list the sketch's lines are matched against: the stored id without its blanks, east and
// north from the millimetres.
std::vector<PuntoSchizzo> ListaPuntiSchizzo(const std::vector<RigaPuntoSchizzo>& punti);

// The label of a height in both sketches, the drawing and the map's theme of heights, as
// Format(quota, "#####.#0", separatore) writes it: two decimals always, no "0" before the
// separator below a metre (".50"). A height of the grid is a whole number of millimetres, so
// its text at 15 significant digits is exactly those millimetres: the label is composed from
// them in integer arithmetic, rounded to centimetres with halves away from zero; any other
// value goes through Format. A height of exactly 0 is no height: neither sketch labels it.
QString TestoQuotaSchizzo(double quota, QChar separatore);

// The extremes of the values as read, from the first point; empty for no point.
EstremiPunti EstremiPuntiSchizzo(const std::vector<RigaPuntoSchizzo>& punti);

} // namespace gravo
