// A folder of this process's own in the system's temporary folder, for the scratch files of a
// command or of the run (the pages of a print, the entity lists of a drawing, an empty job
// built apart): made with a fresh random name that only this account may enter, and removed
// with what it holds when its object goes.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace gravo {

class CartellaProvvisoria {
public:
    // Makes the folder "gravo-XXXXXX" in the temporary folder; valida() says whether it could.
    CartellaProvvisoria();
    CartellaProvvisoria(const CartellaProvvisoria&) = delete;
    CartellaProvvisoria& operator=(const CartellaProvvisoria&) = delete;

    bool valida() const { return cartella_.isValid(); }
    // Why the folder could not be made, in the system's words.
    QString errore() const { return cartella_.errorString(); }
    QString percorso() const { return cartella_.path(); }
    // The path of the file `nome` in the folder.
    QString percorsoFile(const QString& nome) const { return cartella_.filePath(nome); }

private:
    QTemporaryDir cartella_;
};

} // namespace gravo
