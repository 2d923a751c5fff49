// The maintenance commands on a job whose file has more than one name (db/piu_nomi.h). A
// compaction, a repair or a duplicate over it would put a new file in the place of one name
// only, and the job would become two files, each taking part of the later work; a delete would
// remove one name and leave the job under the other. Each is refused before anything is asked
// or done.
#pragma once

#include <QString>

namespace gravo {

class Interazione;

// Whether the job at `percorso` has more than one name: the user is then told that the
// command (`azione`: "eliminato", "compattato"...) is refused, why and what to do.
bool RifiutoLavoroConPiuNomi(Interazione& interazione, const QString& percorso, const char* azione);

} // namespace gravo
