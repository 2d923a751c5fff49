// Files opened in a folder that other accounts may write: a job's folder, a themes folder, the
// program folder, the temporary folder.
//
// Whatever stands at a name there may have been put by someone else: a FIFO, whose opening waits
// for its other end; a device or /dev/zero behind a link, endless to read; a link to a file of
// this user's that the other account cannot read itself. So such a file is opened without
// waiting, through a link only where the link is this account's own (or where it is the file
// the user chose), checked through the descriptor to be a regular file, and read with a bound
// that fits its kind. What is not is refused at once, in words that name the entry, its kind,
// its owner and who can remove it; it is never opened where it is seen first, and never removed.
#pragma once

#include "platform/file/file_blocco.h" // ErroreNonFileNormale

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace gravo {

// A file as the system tells it apart from every other, whatever names lead to it: its device
// and its number there.
struct IdentitaFile {
    unsigned long long dispositivo = 0;
    unsigned long long numero = 0;
    friend bool operator==(const IdentitaFile&, const IdentitaFile&) = default;
};

// Which symbolic link at a name the opening goes through.
enum class Collegamento {
    Rifiuta,     // none: a link at the name is refused
    SoloProprio, // a link that this account made, and so on along a chain of links
    Segui,       // any: the file the user chose, wherever it leads
};

namespace testi_apertura {
// %1 the file's path; %2 what stands there ("una FIFO (pipe con nome) dell'utente \"N\"").
inline constexpr auto NonFileNormale =
    "Al posto del file \"%1\" c'\u00E8 %2, non un file: il programma non lo apre e non lo "
    "elimina.";
// %1 the link's owner; %2 where it leads.
inline constexpr auto CollegamentoAltrui =
    "un collegamento simbolico dell'utente \"%1\" che porta a \"%2\"";
inline constexpr auto CollegamentoProprio = "un collegamento simbolico che porta a \"%1\"";
// %1 what stands there (testi_blocco's kinds); %2 its owner.
inline constexpr auto VoceDi = "%1 dell'utente \"%2\"";
inline constexpr auto Eliminabile = "Questo utente pu\u00F2 eliminarlo e riprovare.";
// %1 the owner; %2 why this account may not remove it.
inline constexpr auto NonEliminabile =
    "Questo utente non pu\u00F2 eliminarlo (%2): pu\u00F2 farlo l'utente \"%1\", o chi gestisce "
    "la cartella.";
// %1 the file's path; %2 the bound, in megabytes.
inline constexpr auto TroppoGrande =
    "Il file \"%1\" \u00E8 pi\u00F9 grande di %2 MB e non pu\u00F2 essere un file di questo tipo: "
    "non \u00E8 stato letto.";
} // namespace testi_apertura

#ifndef Q_OS_WIN
// Opens `nome` with the open flags `modo` (O_RDONLY, O_WRONLY or O_RDWR, with O_APPEND or O_TRUNC;
// never O_CREAT), never waiting, through a link only as `collegamento` lets it. A regular file
// gives its descriptor, blocking as usual, truncated only once it is known to be one. Anything
// else gives -1 with errno ErroreNonFileNormale (ENXIO, from file_blocco.h), not opened at all;
// a link refused gives -1 with ELOOP; the system's errno otherwise.
int ApriFileNormale(const QByteArray& nome, int modo, Collegamento collegamento);
#endif

// The same for a QFile whose name is set: false, with the file not open, where the opening is
// refused or fails (VoceNonApribile says why, when it is not the system's error). Qt forgets the
// name of a file it opens on a descriptor: once open, fileName() is empty, and the caller names
// the file from the path it gave.
bool ApriFileNormale(QFile& file, QIODevice::OpenMode modo, Collegamento collegamento);
// The same for the file at `percorso`, given to `file` (a QFile made without a name) first.
bool ApriFileNormale(QFile& file, const QString& percorso, QIODevice::OpenMode modo,
                     Collegamento collegamento);

// What stands at `percorso` itself, a link not followed: nothing, a regular file, or something
// else (a link, a FIFO, a folder, a device) that the program neither reads nor replaces in a
// folder other accounts may write. Looking opens nothing: nothing there makes it wait.
enum class VoceAlNome { Assente, File, Altro };
VoceAlNome VoceAl(const QString& percorso);

// Why the entry at `percorso` is no file this program opens with `collegamento`, in a sentence
// or two that name it, its kind, its owner and who can remove it; empty for a regular file it
// may open, and where nothing is there.
QString VoceNonApribile(const QString& percorso, Collegamento collegamento);

// Who may remove the entry at `percorso`, in a sentence: this account (`eliminabile`), or only
// its owner or the folder's manager (`nonEliminabile`, with %1 the owner and %2 why this account
// may not: OstacoloRimozione).
QString ChiPuoEliminare(const QString& percorso,
                        const char* eliminabile = testi_apertura::Eliminabile,
                        const char* nonEliminabile = testi_apertura::NonEliminabile);

// All of an open file, when it holds at most `limite` bytes; nullopt (nothing kept) when it holds
// more, or when the reading fails.
std::optional<QByteArray> LeggiTuttoEntro(QIODevice& file, qint64 limite);

// Whether `nome` is a plain name of a file in a folder: not empty, no separator of any system,
// not "." or "..". A name read back from a file that another account could write must be one
// before the program acts on it.
bool NomeSemplice(const QString& nome);

} // namespace gravo
