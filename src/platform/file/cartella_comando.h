// A folder of one command's own for its scratch files: the lists, reports and readings that the
// command writes, shows or reads back and that nobody keeps after it.
//
// Two copies of the program share the program folder; scratch files of fixed names there would
// be the last writer's, so one copy would show, or read into its job, what the other wrote. In
// a folder of this run's own, made under the system's temporary folder with a name no other
// process has, the names are free again, and the files go with the folder when the command
// ends. A copy of the program killed meanwhile leaves its folders behind: each folder holds a
// mark file that its copy keeps locked while the folder lives (the lock goes with the process
// however it ends), and the next start of the program removes the folders whose mark nobody
// holds (RimuoviCartelleComandoAbbandonate).
#pragma once

#include "platform/file/temporanei_file.h"

#include <QString>
#include <QTemporaryDir>

namespace gravo {

class CartellaComando {
public:
    // Makes the folder. Throws Errore 75 naming the system's temporary folder when it cannot.
    CartellaComando();
    CartellaComando(const CartellaComando&) = delete;
    CartellaComando& operator=(const CartellaComando&) = delete;

    QString percorso() const { return cartella_.path(); }
    // A file of the folder.
    QString file(const QString& nome) const { return cartella_.filePath(nome); }

private:
    QTemporaryDir cartella_;
    FileTrattenuto segno_; // the mark file, locked while the folder lives
};

// Removes the commands' folders (gravo-XXXXXX under the system's temporary folder) that copies
// of the program killed before their commands ended left behind: only those holding the mark
// of a CartellaComando that no living copy holds, never one being made or in use, nor any
// other folder. Best effort: a folder that cannot be removed stays. Run at the program's start.
void RimuoviCartelleComandoAbbandonate();

} // namespace gravo
