// The job's life cycle: at most one job is open, and a job is one database file whose full
// path is its code. Opening (through the file chooser or the recent list), creating, the job
// check, closing, installing a database as the open job, the recent list and the prologue of
// every command that needs a job.
//
// Failures that end a command (a database that does not open after the check, a new job that
// cannot be created) are thrown as Errore; the command's boundary shows them.
#pragma once

#include "app/core/agganci_lavoro.h"
#include "platform/file/blocco_file.h"

#include <QString>
#include <QStringList>
#include <chrono>

namespace gravo {

namespace db {
class Database;
}
class ElencoRecenti;
class FinestraLavoro;
class Interazione;
struct StatoProgramma;

inline constexpr auto FiltroLavori = "Formato Access (*.MDB)|*.mdb";
inline constexpr auto TitoloApriLavoro = "Selezionare Lavoro da Aprire";
inline constexpr auto TitoloNuovoLavoro = "Indicare Nome del Nuovo Lavoro";

// "DATABASE "<path>" NON CORRETTO": the job check's message.
QString TestoLavoroNonCorretto(const QString& percorso);
// A recent job whose file is gone.
QString TestoLavoroRecenteMancante(const QString& percorso);
// A new job given the name of a file that exists.
QString TestoNuovoLavoroEsistente(const QString& percorso);

// A job that another copy of the program has open, opened here too.
QString TestoLavoroApertoAltrove(const QString& percorso);
// The job opened, but the system failed the question whether another copy has it open: the
// lock call on `blocco` failed with the error number `errore`.
QString TestoDomandaGuardiaNonRiuscita(const QString& percorso, const QString& blocco, int errore);
// A job opened that this account may only read: the reason, and that every write will be
// refused.
QString TestoLavoroSolaLettura(const QString& percorso);
// The program's own archive, open here, chosen for a command that would delete or replace it.
QString TestoArchivioAperto(const QString& percorso, const QString& azione);
// A job not opened because another copy is deleting, compacting, repairing or replacing it.
QString TestoLavoroInManutenzione(const QString& percorso);
// A job in a folder whose file system takes no locks: nothing keeps another copy from
// deleting or replacing it.
QString TestoLavoroSenzaGuardia(const QString& percorso);
// A job opened where this account can neither make nor open the lock file beside it: for want
// of room when `discoPieno` (BloccoFile::DiscoPieno), otherwise for the rights of the folder or
// of the file.
QString TestoLavoroSenzaFileGuardia(const QString& percorso, bool discoPieno);
// A job opened although the system refused the lock of the guard's file with the error number
// `errore` (BloccoFile::erroreBlocco: a lock service that does not answer, a failing disk): the
// file was there, so neither rights nor room are in question.
QString TestoGuardiaRifiutata(const QString& percorso, int errore);
// A command that would delete or replace a job whose lock file this account can neither make
// nor open for writing, so that it cannot be held alone; `azione` as below, `discoPieno` as
// above.
QString TestoGuardiaNonDisponibile(const QString& percorso, const QString& azione, bool discoPieno);
// A command that would delete or replace a job that another copy has open; `azione` is what it
// would do to it: "eliminato", "compattato"...
QString TestoLavoroInUsoAltrove(const QString& percorso, const QString& azione);

// The guard of a database about to be opened, shared. One held alone elsewhere (a delete,
// compaction, repair or replacement) is waited for up to `attesa` under the hourglass; the
// outcome is Occupato when it is still held.
BloccoFile GuardiaCondivisa(const QString& percorso, Interazione& interazione,
                            std::chrono::milliseconds attesa);

class GestioneLavoro {
public:
    GestioneLavoro(StatoProgramma& stato, ElencoRecenti& recenti, Interazione& interazione,
                   FinestraLavoro& finestra, AgganciLavoro agganci);

    // The open command: the file chooser, the job check, then the chosen job replaces the
    // open one. A cancel or a file that fails the check changes nothing.
    void ApriLavoro();
    // Opens the job of File item 11 to 14. A job whose file is gone is named in a message and
    // leaves the list; the open job stays open.
    void LeggiRecent(int indiceMenu);
    // True when the file opens as a database holding the table Gravo; otherwise a beep and a
    // message, and false: "NON CORRETTO" for a file that is no job, any other failure in its
    // own words. Changes nothing.
    bool VerificaLavoro(const QString& percorso);
    // The new-job command; true once the new database exists and is the open job. A database
    // left half built by a failure is removed, and no job is open. The name of a file that
    // exists is refused with a message before anything changes: the open job stays open.
    bool NuovoLavoro();
    bool PuoCreareLavori() const { return static_cast<bool>(agganci_.CreaTabelleBase); }
    // Closes the job windows, then the job database; no job is open afterwards. False when a
    // window kept rows it could not store: the job stays open and the command stops.
    [[nodiscard]] bool ChiudiLavoro();
    // The program's end, once the job windows have closed: the open job closes.
    void ChiudiAllaFine();
    // The guard of a job about to be opened here, taken shared before its database is touched.
    // A delete, compaction, repair or replacement running in another copy is waited for a few
    // seconds; when it still runs, a message says so and the result is false: the job must not
    // be opened.
    [[nodiscard]] bool PrendiGuardia(const QString& percorso, BloccoFile& guardia);
    // Installs an opened database as the open job, with or without the format check; `guardia`
    // is the job's guard, taken by the caller before it opened the database.
    void AttivaLavoro(db::Database database, const QString& percorso, bool controllaFormato,
                      BloccoFile guardia);
    // Installs again the job that a refused command had closed: for the user it never closed,
    // so nothing said at its opening is said again.
    void RiattivaLavoro(db::Database database, const QString& percorso, BloccoFile guardia);
    // Says, once a run for each job, that the job has no guard because its file system takes
    // no locks or its lock file can be neither made nor opened; nothing for a guard that is
    // held or refused.
    void SegnalaSenzaGuardia(const BloccoFile& guardia, const QString& percorso);
    // How long an opening waits for another copy's work on the job.
    void ImpostaAttesaGuardia(std::chrono::milliseconds attesa) { attesaGuardia_ = attesa; }
    // Puts the open job at the top of the recent list.
    void AggiornaRecent();
    // The prologue: the open command when no job is open; false (the command ends silently)
    // when still none is; otherwise NomeLavoro is set and the result is true.
    bool RichiediLavoro();
    // Whether a chosen path names the open job.
    bool LavoroAperto(const QString& percorso) const;
    // Whether another copy of the program (or another program state) has the database at the
    // path open; this state's own open job does not count.
    bool ApertoAltrove(const QString& percorso);

private:
    void SostituisciLavoro(const QString& percorso, BloccoFile guardia);
    // The open and recent commands once the path is chosen.
    void ApriScelto(const QString& percorso);
    void ChiudiDatabase();
    // The journal of a killed write played back (another account's taken over by the engine's
    // playback, see db::GiornaleDaRiprendere), or removed while the engine says that nobody
    // writes the job (db::EliminaGiornaleInerte); held alone for the moment, what a killed
    // take-over of the journal or of the log left removed (db::RimuoviRipreseAbbandonate).
    static void SistemaGiornale(const QString& percorso, BloccoFile& guardia);
    // A job of an earlier version's, kept in the write-ahead log, converted holding the job
    // alone for the moment (see db::Connessione::ConvertiDaSola).
    static void ConvertiVersionePrecedente(const QString& percorso, BloccoFile& guardia);
    db::Database CreaLavoro(const QString& percorso);

    StatoProgramma& stato_;
    ElencoRecenti& recenti_;
    Interazione& interazione_;
    FinestraLavoro& finestra_;
    AgganciLavoro agganci_;
    // The lock files of the jobs already said to have no guard in this run.
    QStringList senzaGuardia_;
    std::chrono::milliseconds attesaGuardia_{5000};
};

} // namespace gravo
