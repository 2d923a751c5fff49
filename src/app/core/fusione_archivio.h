// The merge of a points archive: the readings of another job that the open job lacks are
// copied into it, row by row under the point key. The source is only read; a reading whose
// key the job already has is left as the job has it.
#pragma once

#include <QString>

namespace gravo {

class GestioneLavoro;
class Interazione;
struct StatoProgramma;

inline constexpr auto TitoloFondiArchivio = "Selezionare archivio da fondere";

// What the merge added, for the status bar: "3 righe aggiunte all'archivio punti del lavoro".
QString TestoRigheAggiunte(int righe);

// Needs an open job (the menu runs the prologue first). The rows are added in one
// transaction: a failure leaves the job as it was and says so in the error it throws; the
// status bar says how many rows were added.
void FondiArchivioPunti(StatoProgramma& stato, Interazione& interazione, GestioneLavoro& lavoro);

} // namespace gravo
