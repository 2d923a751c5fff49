// The one way the program puts a file on disk: whole or not at all.
//
// The bytes go to a temporary file beside the target through a buffer of the writer's own, so
// every write the system sees is checked, the last one included; the data is forced to disk and
// only then renamed over the target. Any failure removes the temporary file, leaves an earlier
// file of that name as it was and throws an Errore that names the target. The writer holds its
// temporary file (temporanei_file.h): what a killed write left is removed by the next write of
// the same file.
#pragma once

#include "platform/file/apertura_file.h"
#include "platform/file/diritti_file.h"
#include "platform/file/temporanei_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace gravo {

// Descriptions of the errors the writer throws; the path follows.
inline constexpr long ErroreDiscoPieno = 61;
inline constexpr auto TestoDiscoPieno = "Disco pieno: impossibile scrivere il file ";
// %1 the target; %2 what stands at its name (VoceNonApribile).
inline constexpr auto TestoNonScritto = "Il file %1 non \u00E8 stato scritto. %2";

// Throws the error for a file that could not be written: 61 when the disk (or the user's
// quota) is full, else 75 with the reason in brackets. `motivo` is the reason, in Italian.
[[noreturn]] void ErroreScrittura(const QString& percorso, const QString& motivo, bool discoPieno);

// What a writer says where the folder of `percorso` takes no file from this account: every
// file is written as a new file beside it before it takes its place.
QString TestoCartellaSenzaFile(const QString& percorso, const QString& cartella);

// Whether a system error number (errno) says that the disk, or the user's quota, is full.
bool ErrnoDiscoPieno(int numero);

// Whether the volume holding `percorso` has no byte left for the user.
bool DiscoSenzaSpazio(const QString& percorso);

// The file that a write of `percorso` replaces: `percorso`, or where a symbolic link of this
// account's leads (a chain of them followed to its end). A link of another account's is never
// followed: the name itself is the target, and the writer refuses to replace it.
QString DestinazioneScrittura(const QString& percorso);

// Writes one file. A symbolic link that this account made at `percorso` is written through:
// the file it leads to is replaced, and percorso() is that file (DestinazioneScrittura). Throws
// Errore 76 when its folder does not exist and 75, with the reason, when the file cannot be made (a
// folder in its place, a folder this account may not write: TestoCartellaSenzaFile) or could not be
// put in place, being another account's that only its owner may replace (VerificaSostituibile: all
// at construction, before anything is made); 61 or 75 when a write, the forcing to disk, the close
// or the rename fails (61 whenever the disk is full). A writer dropped without conferma() leaves
// nothing behind. The file is never opened at its own name: the bytes go to a file of a fresh name,
// renamed over the target. Only a regular file is replaced: anything else found at the target's
// name when the file is put in place (another account's link, a FIFO, a socket, a device) is kept
// as it is, and the writer throws 75 in words that name it (TestoNonScritto, verificaPosto()).
//
// A writer made without a path keeps its bytes in memory: a part of a file made apart (on a
// thread of its own) and then handed, whole, to the file's writer by accoda(). It has no file
// to complete or put in place.
class ScritturaFile {
public:
    explicit ScritturaFile(const QString& percorso);
    ScritturaFile();
    ~ScritturaFile();
    ScritturaFile(const ScritturaFile&) = delete;
    ScritturaFile& operator=(const ScritturaFile&) = delete;

    // Most writes are a line or two: they are copied into the buffer with no call of their own.
    void scrivi(QByteArrayView dati) {
        Q_ASSERT(!completato_);
        if (dati.size() > Blocco - usati_)
            return scriviOltre(dati);
        if (!dati.isEmpty())
            std::memcpy(buffer_.data() + usati_, dati.data(),
                        static_cast<std::size_t>(dati.size()));
        usati_ += dati.size();
    }
    // Writes the bytes of a writer in memory after those written so far, as they are.
    void accoda(const ScritturaFile& parte);
    // Opens the file to reading by every account, its other rights as they are and never a
    // set-id bit: a file that the next writer, of whatever account, must read. Before
    // completa().
    void leggibileDaTutti();
    // Writes out the buffer, forces the file to disk and closes it: after this only the rename
    // is left. Called by conferma(); a caller putting several files in place together calls it
    // on each before renaming any.
    void completa();
    // Puts the file in place (completing it first when needed); nothing may be written after.
    void conferma();
    // Puts the completed file at a name that `nomeLibero` gives rather than at its target and
    // leaves it there, still held while the writer lives: a whole file that its caller then
    // moves or removes. The name is taken only while free (a rename that never replaces); one
    // taken meanwhile is passed over for the next that `nomeLibero` gives. Returns the name.
    QString consegna(const std::function<QString()>& nomeLibero);
    // Throws the error conferma() would throw for what stands at the target's name now (a
    // folder, another account's link, a FIFO...); nothing where a file may take its place. For
    // a caller that puts several files in place together, before renaming any.
    void verificaPosto() const;

    const QString& percorso() const { return percorso_; }
    // Where the bytes are being written: the file whole there once completa() has returned,
    // for a caller that builds a second file from the first before putting both in place.
    const QString& temporaneo() const { return temporaneo_; }

private:
    static constexpr qsizetype Blocco = qsizetype{1} << 16;

    void scriviOltre(QByteArrayView dati);
    void svuota();
    // The bytes to the system, or to the blocks kept in memory.
    void scriviBlocco(QByteArrayView dati);
    [[noreturn]] void fallita();

    QString percorso_;
    QString temporaneo_;
    QFile file_;
    FileTrattenuto trattenuto_; // the temporary file, until it is in place or gone
    QByteArray buffer_;         // Blocco bytes, the first usati_ of them written
    qsizetype usati_ = 0;
    bool inMemoria_ = false;
    std::vector<QByteArray> blocchi_; // in memory: the blocks filled so far
    qint64 scritti_ = 0;              // the bytes handed to the system so far
    qint64 avviati_ = 0;              // of those, the ones already started on their way to the disk
    bool completato_ = false;
    bool confermato_ = false;
};

// Puts several files in place together: each is completed before any is renamed, so a full
// disk leaves all the earlier files as they were.
void ConfermaInsieme(const std::vector<ScritturaFile*>& file);

// Puts `nuovo` in place of its target, the earlier target kept as `riserva`, then runs `dopo`
// (the companion files that must agree with the new file). The new file is completed first;
// the earlier target gets a second name (a hard link) beside the backup, or where the file
// system or the system's rules give none a copy is made there; that takes the backup's name in
// one step (the two names exchanged where the system can), so a backup is there at every
// instant; only then the target changes. The earlier backup goes once the new file is in place
// and `dopo` has run. A failure anywhere leaves the target and the backup as they were, and no
// file of this call: when the backup cannot be made the Errore's number is kept and its text
// follows `testoRiserva`; a target that cannot be replaced, or a `dopo` that throws, puts the
// earlier target and backup back and the error goes on (its text followed by `testoRipristino`
// in the one case where the earlier target could not be put back: it is still the backup).
// Without an earlier target the new file is put in place and taken away again when `dopo`
// throws. The old file is copied where it gets no second name, no further than `limite` bytes
// (a larger one of this account's refuses the replacement before anything changes:
// TroppoGrandePerCopia); another account's old file is copied only within a bound given and
// where this account may read it: past it, it is its owner's to keep, never copied, and the
// new file replaces it with no new backup, the earlier backup left as it is. A copy never
// takes another account's rights nor a set-id bit. The caller chooses a `riserva` that this account
// may replace (ProprietarioCheTrattiene), and holds the turn of the target (TurnoFile) from before
// it looks at the target and the backup, so that no other writer replaces them meanwhile. A put
// back never gives the backup the failed file: at every instant the backup is the earlier
// target or the earlier backup.
// Puts right what a replacement of `percorso` that kept `riserva` left when it was killed
// midway: an earlier backup set aside goes back to `riserva` when that is missing or is still
// the file itself (a second name of it, or its copy), and a backup that is still a second name
// of the file is given a file of its own; what else a dead replacement set aside goes. Run by
// ConfermaConRiserva first, and by a caller before it chooses among several backups. Throws
// the writer's errors when a backup cannot be put back: nothing set aside is then removed.
void RiprendiRiserva(const QString& percorso, const QString& riserva);

void ConfermaConRiserva(ScritturaFile& nuovo, const QString& riserva, const QString& testoRiserva,
                        const std::function<void()>& dopo = {}, const QString& testoRipristino = {},
                        qint64 limite = SenzaLimite);

// Finishes the put-back of a replacement of `percorso` that a kill cut short before the old
// file, kept as `riserva`, was back at its name: where an earlier backup is set aside beside
// `riserva` (NomeAccantonato's names, its only copy) and `riserva` is neither the file itself nor
// a copy of it, `riserva` goes back to `percorso` (by a second name, or a copy) and then the
// earlier backup back to `riserva` (RiprendiRiserva). The file at `percorso` is dropped: only a
// caller that knows it for a failed replacement's (its companions never followed it) calls
// this. Returns false, with nothing done, when nothing is set aside. Each step leaves a state
// that this call or RiprendiRiserva finishes after a kill. Throws the writer's errors.
bool CompletaRipristino(const QString& percorso, const QString& riserva);

// Puts the backup `riserva` back at `percorso`, the file there dropped: the put-back of a
// replacement that had no earlier backup to set aside, killed before the old file was back (or
// whose put-back failed). One rename, so that the old file is at one of the two names at every
// instant; where `percorso` lies in another folder (reached through a link) a copy, then the
// backup goes. Only a caller that knows the file at `percorso` for a failed replacement's
// calls this. Throws the writer's errors, with both files as they were.
void RimettiRiserva(const QString& percorso, const QString& riserva);

// Gives the file at `da` the name `a` only where that name is free, the folder's entry synced
// to the disk: 0, or the system's error number (EEXIST or ENOTEMPTY where the name is taken).
// The one rename of the program that must never replace a file: QFile's rename, where the name
// is taken in the instant before it renames, copies the file over the other one.
int RinominaSenzaSostituire(const QString& da, const QString& a);

// After a rename or a new name, the folder's entry of `percorso` is synced to the disk too,
// where the system allows it.
void ForzaCartella(const QString& percorso);

// Gives `file` the access rights of `modello`, and its group where the system lets this user
// set it, so that a file made anew and renamed over another (or copied from it) is open to the
// same people: only where `modello` is this account's own file, and never its set-user,
// set-group or sticky bits (DaiDiritti); where it is another account's, `file` gets the rights
// this account gives a new file. Where the file system keeps no rights, or refuses them, the
// file keeps its own: a file still gets written there. Only a regular file at each name counts,
// its link not followed: a link at `modello` gives no rights, one at `file` takes none.
void CopiaPermessi(const QString& modello, const QString& file);

// The earlier file at `percorso`, a regular file, kept aside by a copy under a
// free name of NomeAccantonato's (taken by a rename that never replaces), whole and forced to
// disk, with the file's rights less the set-id bits; `copia` holds it while it lives. Read from
// the descriptor checked, as far as the size it had when opened. Returns its name; empty, with
// nothing made, where the file is another account's that passes `limite` (or with no bound
// given), or that this account may not read: that is its owner's to keep.
// Throws Errore 75 naming the file (TroppoGrandePerCopia) where it holds more than `limite`
// bytes, before anything is made; the writer's errors for the copy.
QString CopiaAccantonata(const QString& percorso, qint64 limite,
                         std::optional<ScritturaFile>& copia);

// Copies a file through ScritturaFile: the copy replaces `destinazione` only when whole.
// `origine` is opened as a regular file only, never waited on, through a link only as
// `collegamento` lets it (Segui for the file the user chose), and copied as far as the size it
// had when opened. Throws Errore 53 when nothing is at `origine` and 75 when it cannot be read
// or is no file (the words name what stands there: VoceNonApribile); the errors of ScritturaFile
// for the copy.
void CopiaFileControllata(const QString& origine, const QString& destinazione,
                          Collegamento collegamento = Collegamento::SoloProprio);

namespace prova {

// Makes the checked writes fail as a full disk does once `byte` more bytes have reached the
// system (the first `byte` are written); a negative value ends it. For the tests of every
// writer of the program.
void SimulaDiscoPieno(qint64 byte);
// The bytes the simulated disk still takes.
qint64 ByteLiberiSimulati();
// Makes ConfermaConRiserva copy the files it would give a second name (the earlier target, the
// earlier backup, the target put back), as on a file system without hard links.
void SimulaRiservaSoloPerCopia(bool soloCopia);
// Calls `passo` before each step of the writers that changes a name in a folder (a file made,
// linked, renamed, exchanged or removed), for the tests that stop the program between two
// steps; an empty function ends it.
void SeguiPassi(std::function<void()> passo);

} // namespace prova

} // namespace gravo
