// The temporary files a writer makes beside the file it replaces ("<file>.XXXXXX.tmp"), and the
// name operations the replacement is made of.
//
// A writer holds a lock on each of its temporary files for as long as it may need it; a process
// killed mid-write drops its locks with it. So the next write of the same file knows what a dead
// writer left (a temporary nobody holds) and removes it, and never a file another writer is still
// making. Where the system has no such locks (Windows) a file still open cannot be removed, which
// gives the same rule.
#pragma once

#include "platform/file/apertura_file.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace gravo {

// IdentitaFile (a file's device and number) is apertura_file.h's.

// The file that `percorso` leads to (a link followed); nullopt where there is none.
std::optional<IdentitaFile> IdentitaDi(const QString& percorso);

// A lock held on a file while this object lives: the file is kept from the removal of
// RimuoviAbbandonati, under whatever name it has meanwhile (the lock is the file's, not the
// name's).
class FileTrattenuto {
public:
    FileTrattenuto() = default;
    ~FileTrattenuto();
    FileTrattenuto(FileTrattenuto&& altro) noexcept;
    FileTrattenuto& operator=(FileTrattenuto&& altro) noexcept;
    FileTrattenuto(const FileTrattenuto&) = delete;
    FileTrattenuto& operator=(const FileTrattenuto&) = delete;

    // Takes the lock of the file at `percorso`; false when it cannot be opened or another
    // process holds it (errno says which).
    bool trattieni(const QString& percorso);
    // The same for a file that a clean-up found at a name: only a regular file, looked at
    // through a descriptor that opens nothing, and never one of `intoccabili` or one that this
    // process has open (a job held by the engine's lock: closing any other descriptor of it
    // drops the lock, and another program's commits land in the middle of a command). Such a
    // file is left alone unopened: false with EBUSY (with ErroreNonFileNormale for what is no
    // regular file). The file opened is the very one looked at, whatever the name leads to by
    // then.
    bool trattieniSalvo(const QString& percorso, const std::vector<IdentitaFile>& intoccabili = {});
    // Takes the lock of the file open at `descrittore` (a descriptor of its own, the caller's
    // kept open), then checks that the name `percorso` still leads to it: a writer holds the
    // very file it writes, never another made meanwhile at its name. False, with errno,
    // when the lock is refused (EWOULDBLOCK: another process holds it) or the name leads
    // elsewhere (ENOENT).
    bool trattieniAperto(int descrittore, const QString& percorso);
    // Whether the name `percorso` still leads to the file held.
    bool eAncora(const QString& percorso) const;

private:
    int fd_ = -1;
};

// The names that a file made beside `percorso` takes first, in their order:
// "<percorso>.000000<fine>" to "<percorso>.00001f<fine>" (NomeTemporaneo's and NomeAccantonato's
// names, the provisional names of posa_file.h). A later writer finds by these names alone what a
// killed one left, in a folder that this account may write but not list.
QStringList NomiDerivati(const QString& percorso, const QString& fine = {});

// A name beside `percorso` that is free now: "<percorso>.XXXXXX.tmp", one of a few names
// derived from `percorso` ("<percorso>.000000.tmp"...) unless all of them are taken, so that a
// later writer finds what a killed one left even where it may not list the folder. A name
// found free may be taken by another writer before it is used: the file is made there only as
// a new file (or a new link), and again under the next name when that fails.
QString NomeTemporaneo(const QString& percorso);

// Whether a name is taken, also by a link that leads nowhere.
bool VoceEsiste(const QString& percorso);

#ifndef Q_OS_WIN
// Whether the name `nome` itself (a link there not followed) leads to the file open at `fd`:
// the file held is still the one at the name, not one that another removed or replaced after
// it was opened.
bool NomeDelDescrittore(int fd, const QByteArray& nome);
#endif

// Whether two names lead to one file: a second name (a hard link) of it.
bool StessoFile(const QString& a, const QString& b);

// Whether two files hold the same bytes: where the file system gives no second names, the
// earlier file kept aside is a copy of it. Each is opened as a regular file only, through no
// link of another account's (false otherwise): never waited on, never read past its end.
bool StessiByte(const QString& a, const QString& b);

// Whether the name `nome` leads to the file `file` (its second name, or itself), looked at
// without opening either.
bool StessoFileSulDisco(const QString& nome, const QString& file);

// Makes a new empty file under a free NomeTemporaneo name beside `percorso` and holds it with
// `trattenuto` (so that no other writer's RimuoviAbbandonati takes it): its name, or an empty
// name, with the reason in `motivo` (MotivoSistema), where no file can be made there.
QString CreaTemporaneoTrattenuto(const QString& percorso, FileTrattenuto& trattenuto,
                                 QString* motivo = nullptr);

// A name beside `percorso` for a whole file that a replacement sets aside (a backup that is
// about to take, or has just left, the backup's name): "<percorso>.XXXXXX.riserva". Unlike a
// temporary, such a file may be the only copy of a backup when its writer is killed, so the
// next write never removes it unread: see RiprendiRiserva (scrittura_file.h). Derived as
// NomeTemporaneo's are; such a file is made only by the holder of the turn of the file whose
// backup it is (TurnoFile), so no living writer takes a name found free meanwhile.
QString NomeAccantonato(const QString& percorso);
// The files of NomeAccantonato's names for `percorso` that are there now.
QStringList Accantonati(const QString& percorso);

// The temporary files of `percorso` (NomeTemporaneo's names) that no living writer holds: what
// a write killed before its end left behind. Only a name with that mark is taken, never another
// file beside `percorso`. A candidate that is `intoccabile` under another name (the same file:
// a job held by the engine's lock, which the closing of any other descriptor of it would drop)
// is neither opened nor taken; nor is one of `intoccabili`, nor any file this process has open,
// whatever it is (trattieniSalvo): each is told by what the system says of the name, before
// any opening.
QStringList Abbandonati(const QString& percorso, const QString& intoccabile = {});
QStringList Abbandonati(const QString& percorso, const std::vector<IdentitaFile>& intoccabili);
// Removes them, each with the journal a database left beside it ("-journal", a regular file of
// the temporary's owner). Best effort: a file that cannot be removed stays for the next write.
void RimuoviAbbandonati(const QString& percorso, const QString& intoccabile = {});
void RimuoviAbbandonati(const QString& percorso, const std::vector<IdentitaFile>& intoccabili);

// Exchanges the files at two names in one step, so that neither name is ever missing. Returns
// 0, or the system's error number; ENOTSUP where the system or the file system cannot.
int ScambiaNomi(const QString& a, const QString& b);

// The system's error number as the reason shown in brackets after a file's path, in Italian.
QString MotivoSistema(int numero);

} // namespace gravo
