// The guard of the program's archive, held as long as the archive is open: at start-up and when
// the archive opens again after the program's own repair or compaction, it is taken before the
// database is touched, so that no copy of the program writes into an archive that another copy
// is replacing.
#pragma once

#include <QString>
#include <chrono>

namespace gravo {

class Interazione;
struct StatoProgramma;

// The archive not opened because another copy is compacting, repairing or replacing it.
QString TestoArchivioInManutenzione(const QString& percorso);
// The archive opened without a guard: its file system takes no locks, or its lock file can be
// neither made nor opened, for want of room when `discoPieno` (BloccoFile::DiscoPieno).
QString TestoArchivioSenzaGuardia(const QString& percorso, bool senzaBlocchi, bool discoPieno);

class GuardiaArchivio {
public:
    explicit GuardiaArchivio(std::chrono::milliseconds attesa = std::chrono::seconds(5))
        : attesa_(attesa) {}

    // Takes the guard of the archive of the program folder into `stato.PresaArchivio`, shared.
    // Another copy's work on the archive is waited for; when it still runs the user is told to
    // start the program again later and the result is false: the archive must not be opened.
    // Where there can be no guard the user is told once a run, and the result is true.
    [[nodiscard]] bool Prendi(StatoProgramma& stato, Interazione& interazione);

private:
    std::chrono::milliseconds attesa_;
    bool senzaGuardiaDetto_ = false;
};

} // namespace gravo
