// The lock files of the program (a job's guard, the turn of a file's replacements, the themes'
// guard, and the provisional names they are made under): the rights a new one takes, their
// opening, and the words for what keeps this account from holding one.
//
// Every account that may write the folder must be able to hold every lock file made there, as
// the guard's holders and the turn's takers are any of them. A shared lock takes a descriptor
// open for reading, a lock alone one open for writing: so a lock file is readable and writable
// by each class of accounts that may write its folder, whatever the folder lets that class read
// (a folder 0733, which others may write but not list, gives 0666).
//
// Whatever stands at a lock file's name and is not a regular file (a FIFO, a device, a socket, a
// folder) is refused at once: the opening of a FIFO waits for its other end, that of a device
// may do anything, and neither is the program's to remove.
#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <optional>

namespace gravo {

namespace testi_blocco {
// %1 the lock file, described; %2 what stands there.
inline constexpr auto NonFileNormale =
    "al posto del %1 c'\u00E8 %2, non un file: il programma non lo apre e non lo elimina";
// %1 the lock file, described.
inline constexpr auto SoloScrittura =
    "questo utente pu\u00F2 scrivere nel %1 ma non leggerlo, e tenerlo insieme alle altre copie "
    "richiede di leggerlo";
inline constexpr auto SoloLettura =
    "questo utente pu\u00F2 leggere il %1 ma non scrivervi, e tenerlo da solo richiede di "
    "scrivervi";
// %1 the lock file, described; %2 its owner.
inline constexpr auto Negato =
    "questo utente non pu\u00F2 n\u00E9 leggere n\u00E9 scrivere il %1, che appartiene "
    "all'utente %2";
inline constexpr auto Eliminabile =
    "Se nessun'altra copia del programma lo sta usando, questo utente pu\u00F2 eliminarlo e "
    "riprovare.";
// %1 the owner of the lock file, %2 why this account may not remove it.
inline constexpr auto NonEliminabile =
    "Questo utente non pu\u00F2 eliminarlo (%2): pu\u00F2 farlo l'utente %1, o chi gestisce la "
    "cartella.";
inline constexpr auto Cartella = "una cartella";
inline constexpr auto Fifo = "una FIFO (pipe con nome)";
inline constexpr auto Dispositivo = "un file di dispositivo";
inline constexpr auto Socket = "un socket";
inline constexpr auto AltraVoce = "una voce speciale del file system";
} // namespace testi_blocco

// The error number of an opening refused because the name leads to no regular file (the one
// the system gives a FIFO opened for writing without a reader, or a socket).
inline constexpr int ErroreNonFileNormale = ENXIO;

// The rights of a new lock file in a folder of rights `cartella`: read and write for each class
// of accounts that may write the folder, read for one that may only read it; its maker may
// always read and write it.
unsigned PermessiFileBlocco(unsigned cartella);

#ifndef Q_OS_WIN
// Gives the lock file open at `fd` the rights PermessiFileBlocco gives in its folder
// `cartella`, and the folder's group where this account may give it.
void DaiPermessiFileBlocco(int fd, const QByteArray& cartella);
// A lock file is opened as every file of a shared folder is: ApriFileNormale (apertura_file.h)
// with Collegamento::Rifiuta.
#endif

// What stands at `percorso` when it is not a regular file ("una FIFO (pipe con nome)"...), in
// words that follow "c'è"; empty for a regular file or for nothing. `segui`: a symbolic link
// counts as what it leads to.
QString TipoNonFileNormale(const QString& percorso, bool segui);

#ifndef Q_OS_WIN
// The kind of a special entry of mode `modo` (st_mode: a folder, a FIFO...), in the same words.
QString TipoVoce(unsigned modo);
#endif

// Why this account cannot hold the lock file at `blocco` (described in the words as
// `descritto`, e.g. "file \"X\", con cui ..."), shared (`condiviso`) or alone, and who may
// remove it; nothing where no such cause is seen (no file there, or one it may read and write).
struct OstacoloBlocco {
    QString situazione; // to follow a sentence's colon
    QString rimedio;    // a sentence of its own, empty where removing it would not help
};
std::optional<OstacoloBlocco> OstacoloFileBlocco(const QString& blocco, const QString& descritto,
                                                 bool condiviso);

// The same in words to follow a file's name in an error, "(...)": empty where no cause is seen.
QString MotivoFileBlocco(const QString& blocco, bool condiviso);

} // namespace gravo
