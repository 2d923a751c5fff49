// A folder nothing can be added to while it lives: by its permissions, or, for root, whom
// permissions do not stop, by the file system's immutable attribute (chattr), taken off again
// whatever the test's outcome. The folders inside it stay as writable as they were.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

namespace gravo::prova {

class CartellaBloccata {
public:
    explicit CartellaBloccata(const QString& cartella)
        : cartella_(cartella), permessi_(QFile::permissions(cartella)) {
        QFile::setPermissions(cartella_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (Scrivibile()) {
            QFile::setPermissions(cartella_, permessi_);
            immutabile_ =
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), cartella_}) == 0;
        }
    }
    ~CartellaBloccata() {
        if (immutabile_)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), cartella_});
        QFile::setPermissions(cartella_, permessi_);
    }
    CartellaBloccata(const CartellaBloccata&) = delete;
    CartellaBloccata& operator=(const CartellaBloccata&) = delete;

    // True where the machine gave no way to block the folder: the test that needs it is skipped.
    bool Scrivibile() const {
        QFile sonda(cartella_ + QStringLiteral("/sonda"));
        if (!sonda.open(QIODevice::WriteOnly))
            return false;
        sonda.close();
        sonda.remove();
        return true;
    }

private:
    QString cartella_;
    QFileDevice::Permissions permessi_;
    bool immutabile_ = false;
};

} // namespace gravo::prova
