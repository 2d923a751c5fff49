// A folder of one command's own for its scratch files: the lists, reports and readings that the
// command writes, shows or reads back and that nobody keeps after it.
//
// Two copies of the program share the program folder; scratch files of fixed names there would
// be the last writer's, so one copy would show, or read into its job, what the other wrote. In
// a folder of this run's own, made under the system's temporary folder with a name no other
// process has, the names are free again, and the files go with the folder when the command
// ends.
//
// A copy of the program killed meanwhile leaves its folders behind, and the next start removes
// them (RimuoviCartelleComandoAbbandonate). The temporary folder is every account's: what
// stands there at a name like ours may be another account's, or a user's folder, or a link
// put in place of a folder a moment after it was looked at. So a folder is the program's only
// by what it carries from its making: this account's, made with rights that no folder is
// given by hand (01700: the sticky bit on a private folder says "a command's folder"), and
// holding a mark file that names that very folder (its device and inode) and that its copy
// keeps locked while the folder lives (the lock goes with the process however it ends). A
// folder killed before its mark stood at its name holds at most the mark still being made,
// which its maker holds too while it lives.
#pragma once

#include "platform/file/temporanei_file.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace gravo {

class CartellaComando {
public:
    // Makes the folder. Throws Errore 75 naming the system's temporary folder when it cannot.
    CartellaComando();
    // Removes the folder with all it holds.
    ~CartellaComando();
    CartellaComando(const CartellaComando&) = delete;
    CartellaComando& operator=(const CartellaComando&) = delete;

    QString percorso() const;
    // A file of the folder.
    QString file(const QString& nome) const;

private:
#ifdef Q_OS_WIN
    QTemporaryDir cartella_;
    FileTrattenuto segno_; // the mark file, locked while the folder lives
#else
    QString percorso_;
    int cartella_ = -1; // the folder, opened as made
    int segno_ = -1;    // the mark file, locked while the folder lives
#endif
};

// Removes the commands' folders (gravo-XXXXXX under the system's temporary folder) that copies
// of the program killed before their commands ended left behind: only this account's folders
// that carry the mark of a CartellaComando that no living copy holds, or that a copy killed
// while making one left half made; never one being made or in use, another account's, a link,
// nor any other folder. Each is opened without following a link, checked through that
// descriptor, and emptied and removed through descriptors: a name that leads elsewhere
// meanwhile is left alone. Best effort: a folder that cannot be removed stays. Run at the
// program's start.
void RimuoviCartelleComandoAbbandonate();

namespace prova {

// Calls `osserva` while a command's folder is being made, its mark made and held but not yet at
// its name: for the tests that stop or kill a copy there. An empty function ends it.
void OsservaCartellaInCostruzione(std::function<void()> osserva);

} // namespace prova

} // namespace gravo
