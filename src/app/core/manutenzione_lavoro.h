// The File menu's work on job files as files: duplicate a job with its companion files,
// delete them, and compact or repair a database of the user's choosing (a job or the
// archive). Each command that touches the open job closes it first; only the duplicate
// installs a job again. Each holds the job alone twice over while it works: the program's
// guard against other copies of the program, and the engine's exclusive lock
// (db::EsclusivaLavoro) against every program that opens the job, from before its read of the
// job to the replacement or removal of the file.
//
// A file is never left half written. A compaction, a repair or a duplicate over a job makes
// the job's new content apart, checks it, keeps the job as it is as the backup ".BAK" where the
// command keeps one, and then writes it into the job's own file through the engine, in one
// journaled write: the job keeps its name, file, rights and owner, and another program that
// keeps it open between its transactions reads the new content next. A new job, and every
// companion file, is made under a temporary name beside its target and renamed into place once
// whole. Failures are thrown as Errore; the command's boundary shows them.
#pragma once

#include "platform/db/ricostruzione.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace gravo {

namespace db {
class EsclusivaLavoro;
}
class BloccoFile;
class GestioneLavoro;
class Interazione;
struct StatoProgramma;

inline constexpr auto TitoloNomeCopia = "Selezionare Nuovo Nome del Lavoro";
inline constexpr auto TitoloEliminaLavoro = "Selezionare Lavoro da Eliminare";
inline constexpr auto TitoloCompatta = "Selezionare Database da Compattare";
inline constexpr auto TitoloRipara = "Selezionare Database da Riparare";
inline constexpr auto FiltroDatabase = "File Databases (*.MDB)|*.mdb";

// Error numbers of these commands, as the error box shows them.
inline constexpr long ErroreFileNonTrovato = 53;
inline constexpr long ErroreAccessoFile = 75;

// The refusal of a compaction or repair (`azione`) to an account that may only read the job,
// which these commands write. `fare`: what the job's owner is asked to do.
QString TestoManutenzioneSolaLettura(const QString& percorso, const QString& azione,
                                     const QString& fare);
// The refusal of a command (`azione`) that a file beside the job keeps from going on: the
// file, its owner and why, then what to do.
QString TestoFileDiIntralcio(const QString& percorso, const QString& azione, const QString& file,
                             const QString& proprietario, const QString& motivo);
// The refusal of a command (`azione`) that a journal of another account's beside the job keeps
// from going on: it holds an interrupted write that this account cannot undo (`motivo`). Its
// owner is asked to open the job once; the file must not be removed by hand.
QString TestoGiornaleDiIntralcio(const QString& percorso, const QString& azione,
                                 const QString& giornale, const QString& proprietario,
                                 const QString& motivo);
// The refusal of a command (`azione`) that writes the job in its own file, for a journal of
// another account's beside it that holds nothing to undo but that the engine needs to write
// for every write of the job, and that this account may neither write nor replace (`motivo`).
QString TestoGiornaleNonScrivibile(const QString& percorso, const QString& azione,
                                   const QString& giornale, const QString& proprietario,
                                   const QString& motivo);
// After a delete: the empty files beside the job that this account may not remove, with
// their owners.
QString TestoFileRimasti(const QString& percorso, const QStringList& file);
// A delete refused by the job's folder, which this account may not write (`diritti`: its owner
// and rights).
QString TestoCartellaNonScrivibile(const QString& percorso, const QString& azione,
                                   const QString& cartella, const QString& diritti);
// A duplicate refused by the destination's folder, which takes no new file from this account.
QString TestoCopiaSenzaCartella(const QString& destinazione, const QString& cartella,
                                const QString& diritti);
// A delete or a replacement refused to an account that may only read the job of `proprietario`.
QString TestoLavoroAltruiSolaLettura(const QString& percorso, const QString& azione,
                                     const QString& proprietario);
// After a delete: the guard's lock file, which holds no data, stays: another account's
// (`proprietario`), or this account's own where it is empty.
QString TestoGuardiaRimasta(const QString& percorso, const QString& blocco,
                            const QString& proprietario);
// The files as a question lists them: each that is not this account's followed by its owner.
QStringList ConProprietari(const QStringList& file);
// The files of a job to replace as the duplicate's question lists them: ConProprietari, and the
// database `destinazione`, where it is a symbolic link, followed by the file it leads to (with
// that file's owner, when it is not this account's): the file that the copy writes.
QStringList ConProprietariEDestinazione(const QString& destinazione, const QStringList& file);
// After a delete or a duplicate (`fatto`: "eliminato", "sostituito"): the files that came beside
// the job after the question, which did not name them, and so stay as they are; `file` as
// ConProprietari lists them.
QString TestoFileComparsi(const QString& percorso, const QString& fatto, const QStringList& file);
// A duplicate refused, before any work, because a file that came after the question (`file`)
// stands at a name the copy would write.
QString TestoComparsoDaSostituire(const QString& destinazione, const QString& file);
// A duplicate refused before its question: at the destination's name stands no file this
// account may write the copy into (`voce`: what stands there, in VoceNonApribile's words).
QString TestoDestinazioneNonFile(const QString& destinazione, const QString& voce);
// After a duplicate: the source's companions that were not copied, each in words that say what
// stands at its name (`voci`).
QString TestoCompagniNonCopiati(const QString& sorgente, const QString& destinazione,
                                const QStringList& voci);
// A compaction or repair (`azione`) refused before any work: the backup's name `riserva` is the
// job itself, by its name (a job named X.BAK) or as another name of the same file.
QString TestoRiservaSulLavoro(const QString& percorso, const QString& azione,
                              const QString& riserva, bool stessoNome);
// The question before a delete: the chosen job and every file that will go.
QString DomandaEliminazione(const QString& percorso, const QStringList& file);
// The question before a duplicate replaces an existing job: the files that will be replaced.
QString DomandaSostituzione(const QString& destinazione, const QStringList& file);
// After a repair that could not read every row: what was lost, table by table, and where the
// file as it was is kept.
QString TestoRighePerse(const QString& percorso, const QString& riserva,
                        const std::vector<db::RighePerse>& perse);
// The status after a compaction: the job's size before and after, in KB.
QString TestoCompattato(const QString& percorso, qint64 bytePrima, qint64 byteDopo);
// The status after a repair: whether rows were lost, and in how many tables.
QString TestoRiparato(const QString& percorso, const std::vector<db::RighePerse>& perse);

class ManutenzioneLavoro {
public:
    ManutenzioneLavoro(StatoProgramma& stato, Interazione& interazione, GestioneLavoro& lavoro);

    // Copies the open job (or a chosen one when none is open) and its companion files under a
    // new name and installs the copy. The source itself is refused as the destination, by its
    // name or any name that leads to it; an existing destination is replaced only after a
    // question, and only the files it named (a file come since at a name the copy writes stops
    // the copy). A destination that is a link is written only where it is this account's own
    // link, and the question names where it leads.
    void DuplicaLavoro();
    // Deletes a chosen job's database and its companion files after a question that lists
    // them. Only the files the question named go, each where it is still the file that was
    // there; one that came since stays, and is named. An empty journal that the folder keeps
    // from this account stays, and is named with its owner.
    void EliminaLavoro();
    // Compacts a chosen database: it is kept as it is as the backup ".BAK", then its own file is
    // written with the compact content.
    void CompattaArchivio();
    // Rebuilds a chosen database row by row from what can still be read, keeping the file as
    // it was as the backup ".BAK" and writing the rebuilt content into its own file; a message
    // says which rows of which table were lost.
    void RiparaArchivio();

private:
    QString ScegliDatabase(const char* titolo, const char* filtro) const;
    // False when the job is open and one of its windows kept rows it could not store.
    [[nodiscard]] bool ChiudiSeAperto(const QString& percorso);
    // True, after a message saying what the command would have done (`azione`), when another
    // copy of the program has the database open, or when its lock file cannot be read here.
    bool InUsoAltrove(const QString& percorso, const char* azione);
    // True, after a message saying why, when this account may only read the database: a
    // compaction or repair would make the job a file of this account's.
    bool SoloLetturaQui(const QString& percorso, const char* azione, const char* fare);
    // True, after a message naming the file, its owner and why, when a file of the job that the
    // command must remove (`daEliminare`), or the journal of an interrupted write beside it,
    // cannot be removed here.
    // `scriveIlLavoro`: the command writes the job in its own file, and needs the journal too.
    bool FileDiIntralcio(const QString& percorso, const char* azione,
                         const QStringList& daEliminare = {}, bool scriveIlLavoro = false);
    // After a command that closed the open job (`aperto`) and was then refused or failed, the
    // job is opened again; `lavoro` says whether it was done.
    void DopoChiusura(const QString& aperto, const std::function<bool()>& lavoro);
    void RiapriSeChiuso(const QString& aperto);
    // True, after a message naming the folder and its rights, when this account may not remove
    // files from the job's folder.
    bool CartellaChiusa(const QString& percorso, const char* azione);
    // Whether what stands at the chosen name is no file (a FIFO, a device, a socket, a folder):
    // said at once, naming it and its owner, and the command does nothing.
    bool NonUnFile(const QString& percorso);
    // True, after a message naming the owner, when this account may only read the job.
    bool AltruiSoloLettura(const QString& percorso, const char* azione);
    // The refusals of each command, asked before its question and again once the job is held
    // alone (`conGuardia`: the guard is this command's, and nothing else may hold it).
    bool DestinazioneImpossibile(const QString& destinazione, const QStringList& esistenti,
                                 bool conGuardia);
    bool EliminazioneImpossibile(const QString& percorso, const QStringList& file, bool conGuardia);
    bool SostituzioneImpossibile(const QString& percorso, const char* azione, const char* fare,
                                 bool conGuardia);
    // True, after a message saying why, when the backup's name of a compaction or repair is the
    // job itself: keeping the job there would put the backup in the job's place.
    bool RiservaSulLavoro(const QString& percorso, const char* azione);
    // True, after a message, when the duplicate's destination is no file the copy may be
    // written into: another account's link, a FIFO, a folder... (VoceNonApribile).
    bool DestinazioneNonFile(const QString& destinazione);
    static QStringList FileDaEliminare(const QString& percorso);
    // The files removed; those left (an empty journal its folder keeps) are returned.
    static QStringList RimuoviTutti(const QString& percorso, const QStringList& file);
    // Takes the engine's exclusive lock on the job's file (see db::EsclusivaLavoro); false,
    // after a message that says why, when another program or copy holds a lock on it or a lock
    // call failed. A job not there yet needs none.
    [[nodiscard]] bool PrendiEsclusiva(db::EsclusivaLavoro& esclusiva, const QString& percorso,
                                       const char* azione);
    // Takes the database alone for the command; false, after the same message, when another
    // copy has opened it meanwhile, or after one naming the lock file when it cannot be held
    // alone here.
    [[nodiscard]] bool PrendiDaSolo(BloccoFile& guardia, const QString& percorso,
                                    const char* azione);

    StatoProgramma& stato_;
    Interazione& interazione_;
    GestioneLavoro& lavoro_;
};

} // namespace gravo
