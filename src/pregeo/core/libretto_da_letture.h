// The field book rebuilt from the job's readings: an empty header record, an empty parameters
// record, then every listed station that has readings, each followed by its readings in the
// six-field form (point, azimuth, zenith, slope distance, target height, note).
//
// Stations come from the job's station list (traverse, isolated vertices, the readings' own
// station rows) and are matched to the readings' keys without regard to case, so a traverse
// station typed in lower case keeps its readings. Mode "I" writes the stored zenith and target
// height; any other mode the level zenith 100 and the target height less the stored height
// difference. A reading that stores no azimuth, zenith (mode "I") or distance gets that field
// empty, never a made-up zero, and is named in `incomplete`. Numbers are never cut: a value
// wider than its picture is written whole.
#pragma once

#include "compute/core/elenco_stazioni.h"
#include "pregeo/core/record_libretto.h"
#include "transfer/core/riga_punti_battuti.h"

#include <QString>
#include <QStringList>
#include <functional>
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
};

// Database errors reach the caller; a job of more than 205 stations is refused (error 9)
// before anything is read of its readings.
LibrettoDaLetture CostruisciLibrettoDaLetture(const db::Database& lavoro,
                                              const QString& modoCalcolo);

// The job's readings station by station: each listed station that has readings (`stazione`),
// then each of its readings in key order (`lettura`, the row of `Punti_battuti`, fields as
// stored, Null as "", `Vertice` left empty: the key holds the station). The table is read in
// one statement. A list of more than 205 stations is
// refused (error 9) before anything is handed over; database errors reach the caller.
void PercorriLetture(const db::Database& lavoro,
                     const std::function<void(const StazioneElenco&)>& stazione,
                     const std::function<void(const RigaPuntiBattuti&)>& lettura);

// A stored number (either decimal separator) with `decimali` decimals and "." as separator, as
// Format writes it with the picture "0.000...", whole however wide; an empty text, or one that
// is no number, gives the empty text rather than a made-up zero.
QString NumeroLibretto(const QString& testo, int decimali);

// The one message naming the incomplete readings.
QString MessaggioLettureIncomplete(const QStringList& incomplete);

} // namespace gravo
