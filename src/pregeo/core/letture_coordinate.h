// Readings computed from coordinates: for each row of the points grid `Navig` that names a
// station of the book, the reading that station would have taken of the row's point
// (horizontal direction, zenith angle, distance), oriented like the station's own readings,
// and the reading records to add to the book right after the station record.
//
// Units: metres and gon (400 to the circle, 63.66197724 gon a radian); azimuths clockwise
// from north, east the first coordinate of a difference. Numbers are read from the cells'
// texts ("," or "." as decimal point, an empty text reads 0); ids are compared as exact
// texts. A height of exactly 0 is no height, a target height of exactly 0 no target height.
//
// For one row: the station's coordinates are the first `CoordPreg` row of its id; its record
// the first type-1 record of its id in the book, whose second field is the instrument height (a
// station record from PREGEO's `agg` gets no reading: the row is skipped and named); its
// orientation the first reading of its block (the records up to the next station) whose point
// is in `CoordPreg` and not on the station's own east and north. The correction is the
// orientation reading's direction less the azimuth station -> orientation point, rounded to
// four decimals; the direction is the target's azimuth, rounded to four decimals, plus the
// correction, folded into 0 to 400 (400 itself is written 0.0000). With both heights present
// the distance is the slope distance between the sighted heights and the zenith
// 100 - asin(dh / D) in gon; with either height missing the distance is the horizontal one
// and the zenith 100.
#pragma once

#include "pregeo/core/record_libretto.h"

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace gravo {

// A point of the coordinates grid `CoordPreg`: columns 1 to 4 as texts.
struct PuntoCoordinate {
    QString punto;
    QString est;
    QString nord;
    QString quota;
};

// A row of the points grid `Navig`: columns 1 to 9 as texts.
struct RigaNavig {
    QString stazione;
    QString punto;
    QString est;
    QString nord;
    QString quota;
    QString azimut;
    QString zenit;
    QString distanza;
    QString altezzaMira;
};

// What a computed row shows in columns 6 to 8: "150.0000", "93.6549", "100.499".
struct LetturaCalcolata {
    QString azimut;
    QString zenit;
    QString distanza;

    bool operator==(const LetturaCalcolata&) const = default;
};

// A reading record to add to the book right after the record of index `dopo` (from 0, in the
// book's order), the station's first type-1 record.
struct LetturaDaInserire {
    std::size_t dopo = 0;
    RigaLibretto riga;

    bool operator==(const LetturaDaInserire&) const = default;
};

// A points-grid row with a station that gave no reading: its index (from 0) and why.
struct LetturaScartata {
    std::size_t riga = 0;
    QString motivo;

    bool operator==(const LetturaScartata&) const = default;
};

struct LettureDaCoordinate {
    // One entry for each points-grid row: the computed values, or none when the row has no
    // station or was skipped (its cells stay as they are).
    std::vector<std::optional<LetturaCalcolata>> calcolate;
    // The new readings in the points grid's order.
    std::vector<LetturaDaInserire> inserimenti;
    std::vector<LetturaScartata> scartate;
    // Computed rows whose point the station's block already reads (in the book, or added by
    // an earlier row of this pass): not added again.
    std::size_t giaPresenti = 0;
};

LettureDaCoordinate CalcolaLetture(const std::vector<RigaLibretto>& libretto,
                                   const std::vector<PuntoCoordinate>& coordinate,
                                   const std::vector<RigaNavig>& righe);

// The book with the new readings, each right after its station record: the readings of one
// station come ahead of the block's earlier readings, in the reverse of the points grid's
// order.
std::vector<RigaLibretto> LibrettoConLetture(const std::vector<RigaLibretto>& libretto,
                                             const std::vector<LetturaDaInserire>& inserimenti);

inline constexpr auto DomandaAggiuntaLetture = "Confermi aggiunta letture al libretto?";

// What the user is told before the question: the skipped rows, numbered as the grid shows them
// (from 1), the readings already in the book, and, when there is nothing to add, that the book
// stays as it is. Empty when every computed reading is to be added.
QString MessaggioLetture(const LettureDaCoordinate& letture);

} // namespace gravo
