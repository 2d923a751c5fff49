// The files named after another account's job. In a folder where only a file's owner may replace
// or remove it (the sticky bit of a shared folder), a file that one account makes under the
// job's name (its drawing, index, listing, the drawing's backups, its PDF) could never again be
// replaced or removed by the job's owner: the owner's next export, listing or print at that
// name would be refused, and the delete of the job with it. So there only the job's owner makes
// them; every command that writes one asks here before it does any work.
#pragma once

#include <QString>
#include <optional>

namespace gravo {

inline constexpr auto TestoFileLavoroAltrui =
    "Il lavoro \"%1\" \u00E8 dell'utente \"%2\", e in questa cartella solo il proprietario di "
    "un file pu\u00F2 sostituirlo o eliminarlo: i file che prendono il nome del lavoro (%3) li "
    "crea solo \"%2\".";
// After TestoFileLavoroAltrui, for a command that asked the user for the file's name.
inline constexpr auto TestoAltroNome = " Scegliere un altro nome.";
// After TestoFileLavoroAltrui, for a command that names the file itself.
inline constexpr auto TestoComandoNonEseguito =
    " Il comando non \u00E8 stato eseguito: chiedere all'utente \"%1\" di eseguirlo, o "
    "lavorare su una copia del lavoro in una cartella propria (File > Salva come ... (Duplica "
    "Lavoro)).";

// The account name of the owner of the job at `percorsoLavoro` when this account may not make
// the files named after the job in the job's folder; nullopt when it may, and with no job.
std::optional<QString> ProprietarioFileDelLavoro(const QString& percorsoLavoro);

// Whether `file` is one named after the job at `percorsoLavoro`: in the job's folder, the job's
// base name followed by "." or by the ending of a companion ("_apertura.bmp"...). The database
// itself is not one of them.
bool NomeDelLavoro(const QString& file, const QString& percorsoLavoro);

// What the user is told; `nomeChiesto` when the command asked for the file's name, so that
// another may be chosen.
QString TestoFileDelLavoroAltrui(const QString& percorsoLavoro, const QString& proprietario,
                                 bool nomeChiesto);

// Throws Errore 75 with the text of a command that asks no name when this account may not make
// the job's files (see ProprietarioFileDelLavoro).
void VerificaFileDelLavoro(const QString& percorsoLavoro);

} // namespace gravo
