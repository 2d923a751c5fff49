// The rights a file the program makes takes from the file it copies or replaces, and the one
// copy of a file's bytes that every copy goes through.
//
// In a folder that other accounts may write, the file at a name may be another account's: a
// program of its own with the set-user bit, a drawing open to everyone for writing. A file made
// by this account takes rights over only from a file of this account's own, and never the
// set-user, set-group or sticky bits: a copy of a program that runs as this account would run
// with this account's rights for whoever starts it. From any other file the new one keeps the
// rights this account gives a file it makes (0666 less its mask).
//
// The bytes of a copy are read from the descriptor that was opened and checked, never from the
// name again, as far as the size the file had when opened, and only up to a bound that fits the
// kind of file: a sparse file of gigabytes at a drawing's name is no drawing, and copying it
// would fill the disk.
#pragma once

#include "platform/file/apertura_file.h" // Collegamento

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <functional>
#include <limits>
#include <optional>

namespace gravo {

namespace testi_diritti {
// %1 the file's path; %2 the bound, in megabytes.
inline constexpr auto TroppoGrandePerCopia =
    "Il file \"%1\" \u00E8 pi\u00F9 grande di %2 MB e non pu\u00F2 essere un file di questo "
    "tipo: non \u00E8 stato copiato e nessun file \u00E8 stato cambiato.";
} // namespace testi_diritti

// The rights of a regular file as a new file may take them over.
struct DirittiFile {
    unsigned modo = 0;   // the permission bits (07777)
    unsigned gruppo = 0; // its group's number
    bool propri = false; // whether the file is this account's own
};

// The rights of the regular file at `percorso` itself (a link is not followed: its own rights
// say nothing of a file), or with Segui of the file a link there leads to (the file the user
// chose); nullopt where no regular file is there. Looked at, never opened.
std::optional<DirittiFile> DirittiDi(const QString& percorso,
                                     Collegamento collegamento = Collegamento::Rifiuta);
// The rights of the file open in `file`; nullopt where the system tells none.
std::optional<DirittiFile> DirittiAperto(const QFile& file);

// The rights this account gives a file it makes: 0666 less its mask.
unsigned ModoPredefinito();

// Gives the file open at the descriptor `fd` the rights of `modello` where it is this
// account's own file, the permission bits masked to 0777, and its group where the system lets
// this account give it; the rights this account gives a new file (ModoPredefinito) where it is
// another account's. Nothing where there is no model. Best effort: a file system that keeps no
// rights leaves the file its own.
void DaiDiritti(int fd, const std::optional<DirittiFile>& modello);
// The same for the regular file at `percorso` itself, never through a link swapped in at its
// name.
void DaiDiritti(const QString& percorso, const std::optional<DirittiFile>& modello);

// No bound on a copy: the whole file, as large as it was when opened.
inline constexpr qint64 SenzaLimite = std::numeric_limits<qint64>::max();

// Hands to `scrivi`, a block at a time, the bytes that the open file `origine` held when it
// was opened (one that grows meanwhile is not followed past them). A file of more than
// `limite` bytes is refused before any byte is handed over: Errore 75 naming `nome`
// (TroppoGrandePerCopia). A failed read throws 75 naming `nome`; `scrivi` throws its own.
// Returns the bytes copied.
qint64 CopiaDalDescrittore(QFile& origine, const QString& nome, qint64 limite,
                           const std::function<void(QByteArrayView)>& scrivi);

// Throws the refusal of CopiaDalDescrittore for the file `nome` when `dimensione` passes
// `limite`: for a caller that looks at a file's size before a command's work begins.
void VerificaLimiteCopia(const QString& nome, qint64 dimensione, qint64 limite);

} // namespace gravo
