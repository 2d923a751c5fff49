// A job's file that this account may only read, for root as well: the file system's immutable
// attribute (chattr), which no permission lifts, so that SQLite opens the file read-only as it
// would another account's job. Taken off again whatever the test's outcome; where the machine
// gives no way to set it, Scrivibile() stays true and the test is skipped.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

namespace gravo::prova {

class LavoroImmutabile {
public:
    explicit LavoroImmutabile(const QString& percorso) : percorso_(percorso) {
        immutabile_ =
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), percorso_}) == 0;
    }
    ~LavoroImmutabile() {
        if (immutabile_)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), percorso_});
    }
    LavoroImmutabile(const LavoroImmutabile&) = delete;
    LavoroImmutabile& operator=(const LavoroImmutabile&) = delete;

    bool Scrivibile() const {
        QFile file(percorso_);
        return file.open(QIODevice::ReadWrite);
    }

private:
    QString percorso_;
    bool immutabile_ = false;
};

} // namespace gravo::prova
