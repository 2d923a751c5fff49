// The archive database GRAVO.MDB of the program folder, shared by all jobs: municipality codes,
// report texts, the cadastral office's fiducial points and measured distances, the user's own
// fiducial points and the page table of the viewers.
//
// At every start-up the catalogue tables are made sure of, each created when it is missing;
// "missing" means only that the engine has no table of that name (3078). Any other failure to
// open a table (locked, damaged) reaches the caller unchanged, so that it is reported rather
// than answered by a second creation that could only fail or hide the damage.
#pragma once

#include "platform/db/database.h"

#include <QString>

namespace gravo {

inline constexpr auto NomeFileArchivio = "GRAVO.MDB";
inline constexpr auto TabellaCodiciComuni = "Codici Comuni";
inline constexpr auto TabellaPFCatasto = "PF_Catasto";
inline constexpr auto TabellaRelazioni = "Relazioni";
inline constexpr auto TabellaMisurate = "Misurate";
inline constexpr auto TabellaPuntiFiduciali = "PuntiFiduciali";
inline constexpr auto TabellaStampa = "Stampa";

QString PercorsoArchivio(const QString& cartellaProgramma);

// Opens the archive of the program folder, the one way every opening takes (the start's, and
// the one after the archive was let go for a repair or compaction). A folder without it fails
// with 3024 and a message that names the folder and says that the archive is missing; what
// stands at its name and is no file this account may open as its archive (another account's
// link, a FIFO...) fails as VerificaArchivioProgramma says, before the engine is given it.
db::Database ApriArchivio(const QString& cartellaProgramma);

// What an installer does: a new archive at `percorso` (which must not exist) holding every
// table in its current layout. It takes that name only once complete: a creation cut short
// leaves nothing there.
void CreaArchivio(const QString& percorso);

// A first start's part in the program folder: the archive, created when the folder has none; one
// found there (made whole by CreaArchivio, or the user's) is kept as it is.
void InstallaArchivio(const QString& cartellaProgramma);

inline constexpr auto IndiceComuneFoglio = "ComuneFoglio";

// Each creates its table when missing. An existing `PF_Catasto` without `Descr_Quota` gains the
// three elevation fields at its end, and one without the index "ComuneFoglio" (on `Comune` and
// `Foglio`, which keeps a sheet's points and a municipality's sheets quick to find in a
// national catalogue) gains it.
void CreaTabellaCodiciComuni(db::Database& archivio);
void CreaTabellaPFCatasto(db::Database& archivio);
void CreaTabellaRelazioni(db::Database& archivio);
void CreaTabellaPuntiFiduciali(db::Database& archivio);
void CreaTabellaStampa(db::Database& archivio);

// The start-up's catalogue step: the five tables above, in that order.
void AssicuraTabelleArchivio(db::Database& archivio);

// The archive upgrade that ends start-up: `Codici Comuni` gains `Provincia` and `Codice Comune`
// when it has no field named exactly "Provincia"; `Misurate` is created when no table is named
// exactly so. The first failure ends it.
void AggFldPF(db::Database& archivio);

} // namespace gravo
