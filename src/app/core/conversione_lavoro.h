// The rebuild of an old job into the current format. The new database is built beside the job
// in a scratch file of the rebuild's own, "mirtillo" where that name is free (else a name beside
// it: scarto_conversione.h), filled with the old tables 0 to 7 and checked; only then is the job
// as it was copied to the backup (the job's name with ".BAK") and the new content written into
// the job's own file. A failure at any step puts every file back, so the job's file stays
// exactly as it was and the old job is open again.
//
// The rows of the counter-keyed tables are renumbered: an old row whose key the new table does
// not hold is added under the next counter, which keeps the old order (traverse rows 1, 3, 4
// become 1, 2, 3) and never gives a number twice. Rows the new job starts with (the general
// data, the two tie-ins, the PREGEO report) are overwritten by the old rows of the same key.
// Point keys are carried over unchanged. Fields are matched by position. Every other table of
// the old job (another program's, or one the current tables do not include) comes over by its
// own definition with its rows as stored, and every index, view and trigger that is not the
// program's is made again after them.
#pragma once

#include <QString>
#include <functional>

namespace gravo {

struct StatoProgramma;

inline constexpr auto VersioneConvertita = "5.01";
// %1 the job; %2 the names of what could not be carried over.
inline constexpr auto TestoEstraneiNonRiportati =
    "Il lavoro \"%1\" non \u00E8 stato ricostruito nel nuovo formato: il nuovo file non "
    "accetta %2, che il lavoro contiene oltre alle tabelle del programma. Il lavoro \u00E8 "
    "rimasto com'era.";

// The steps after which a rebuild can be interrupted, for the tests that check the recovery.
enum class FaseConversione {
    TabelleCreate,   // the new database holds the current tables
    TabellaCopiata,  // after each of the tables 0 to 7
    RigheVerificate, // the new database holds the rows it must
    VecchioInBackup, // the job as it was is the backup, the new one not yet written in it
};
using PassoConversione = std::function<void(FaseConversione)>;

// The backup of a job: its path without the extension, followed by ".BAK".
QString PercorsoBackup(const QString& percorsoLavoro);
// The first name a rebuild's scratch file takes, in the job's folder.
QString PercorsoProvvisorio(const QString& percorsoLavoro);

// Rebuilds the open job (`DbLavoro` at `PercorsoLavoro`) with the program's tolerance and
// calculation mode for the rows the new job starts with, then writes the version "5.01" and
// the user's name into `Gravo`. Afterwards `DbLavoro` is open on the rebuilt job.
// On failure the files are put back and the old job is open again before the error is thrown;
// when even that is impossible the error says where the job's data are, and no job is open
// (`DbLavoro` and `PercorsoLavoro` empty).
void ConvertiLavoro(StatoProgramma& stato, const PassoConversione& passo = {});

} // namespace gravo
