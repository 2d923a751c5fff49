// The check that runs every time a job has just become the open job: the job's own tolerance
// and calculation mode come into the program state (a job without the two settings fields gets
// them, filled with the program's values), then a job older than format 5.01 is offered a
// rebuild into the current format.
#pragma once

#include "app/core/conversione_lavoro.h"

namespace gravo {

class Interazione;
struct StatoProgramma;

inline constexpr auto DomandaConversione =
    "Confermi conversione archivio da versione 4 a versione 5?";
// Said after the error box of a rebuild that failed and was undone.
inline constexpr auto AvvisoConversioneAnnullata =
    "Conversione non eseguita: il lavoro è rimasto com'era, nella versione precedente.";
// The version written into a job that had no table `Gravo`.
inline constexpr auto VersioneSenzaGravo = "4.00";
// A job below this version is old.
inline constexpr float VersioneMinima = 5.01f;

// The version text as a number: "." as decimal point, read up to the first character that
// cannot continue a number (5,01 reads 5); Null reads 0.
float NumeroVersione(const QVariant& versione);

// Before the call `DbLavoro` is open on the job at `PercorsoLavoro`. A failure ends the check
// with the error box; a failed rebuild leaves the old job open as it was and says so. Afterwards
// `DbLavoro` is open on the job, old or rebuilt, or, when even the old file could not be opened
// again, no job is open (`DbLavoro` and `PercorsoLavoro` empty).
void ControllaVersione(StatoProgramma& stato, Interazione& interazione,
                       const PassoConversione& passo = {});

} // namespace gravo
