// A folder of one command's own for its scratch files: the lists, reports and readings that the
// command writes, shows or reads back and that nobody keeps after it.
//
// Two copies of the program share the program folder; scratch files of fixed names there would
// be the last writer's, so one copy would show, or read into its job, what the other wrote. In
// a folder of this run's own, made under the system's temporary folder with a name no other
// process has, the names are free again, and the files go with the folder when the command
// ends, whichever way it ends.
#pragma once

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
};

} // namespace gravo
