// The field book rebuilt from the job's readings: an empty header record, an empty parameters
// record, then every listed station that has readings, each followed by its readings in the
// six-field form (point, azimuth, zenith, slope distance, target height, note).
//
// Stations come from the job's station list (traverse, isolated vertices, the readings' own
// station rows) and are matched to the readings' keys without regard to case, so a traverse
// station typed in lower case keeps its readings; its record spells it as the keys do. Mode
// "I" writes the stored zenith and target height; any other mode the level zenith 100 and the
// target height less the stored height difference. A reading that stores no azimuth, zenith
// (mode "I"), height difference (other modes) or distance gets the zenith or that field empty,
// never a made-up value, and is named in `incomplete`. A direction that rounds to 400 is
// written 0.0000. Numbers are never cut: a value wider than its picture is written whole. A
// "|" in a name or a note, which would split the record, is written "/". A station's instrument
// height goes as listed, but for its decimal point: a job of an older version may hold "1,550"
// as it was typed, and the book has "." in every number; a height that is no number is written
// empty and named.
#pragma once

#include "compute/core/elenco_stazioni.h"
#include "pregeo/core/record_libretto.h"
#include "transfer/core/riga_punti_battuti.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace gravo {

namespace db {
class Database;
}

inline constexpr auto DomandaAcquisizioneLetture = "Confermi acquisizione letture di campagna?";

struct LibrettoDaLetture {
    std::vector<RigaLibretto> righe;
    // "S1 - 3": the readings written with an empty azimuth, zenith or distance.
    QStringList incomplete;
    // "S1 - PALO/X", "stazione S/2": the readings and stations whose "|" was written "/".
    QStringList separatori;
    // "T2: \"1,2,3\"": the stations whose instrument height is no number, written empty.
    QStringList altezze;
    // The stations no list names (as their keys spell them) and how many readings of each were
    // left out of the book.
    std::vector<std::pair<QString, int>> tralasciate;
};

// Database errors reach the caller; a job of more than 205 stations is refused (error 9)
// before anything is read of its readings.
LibrettoDaLetture CostruisciLibrettoDaLetture(const db::Database& lavoro,
                                              const QString& modoCalcolo);

// The job's readings station by station: each listed station that has readings (`stazione`),
// then each of its readings in key order (`lettura`, the row of `Punti_battuti`, fields as
// stored, Null as "", `Vertice` left empty: the key holds the station). The table is read in
// one statement. A list of more than 205 stations is
// refused (error 9) before anything is handed over; database errors reach the caller. Then,
// when given, `tralasciate` receives each station of the readings that no list names, upper
// case as its keys spell it, with the number of its readings, in key order.
void PercorriLetture(const db::Database& lavoro,
                     const std::function<void(const StazioneElenco&)>& stazione,
                     const std::function<void(const RigaPuntiBattuti&)>& lettura,
                     const std::function<void(const QString&, int)>& tralasciate = {});

// A stored number (either decimal separator) with `decimali` decimals and "." as separator, as
// Format writes it with the picture "0.000...", whole however wide; an empty text, or one that
// is no number, gives the empty text rather than a made-up zero.
QString NumeroLibretto(const QString& testo, int decimali);

// The one message of what the book could not take as the job has it: the incomplete readings,
// the instrument heights that are no numbers, the names and notes written without their "|",
// the readings left out; empty when there is nothing to say.
QString MessaggioLibrettoDaLetture(const LibrettoDaLetture& libretto);

} // namespace gravo
