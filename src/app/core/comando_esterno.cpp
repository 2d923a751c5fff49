/*
 * Turns a command line from the settings into a detached process that runs in the program folder.
 * The line is first split into program and arguments, then the program name is resolved against
 * that folder, and a failure at either end is thrown as an error with a message for the user.
 */
#include "app/core/comando_esterno.h"

#include "platform/errore.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace gravo {

namespace {
QString ProgrammaDaAvviare(const QString& programma, const QString& cartellaProgramma) {
    const QFileInfo info(programma);
    // A relative path with folders in it is tried here too, not just a bare name. When no such
    // file exists the name is returned unchanged, which leaves the search to the system.
    if (info.isRelative()) {
        const QString nellaCartella = QDir(cartellaProgramma).filePath(programma);
        if (QFileInfo(nellaCartella).isFile())
            return nellaCartella;
    }
    return programma;
}
} // namespace

bool ProgrammaEseguibile(const QString& percorso) {
    const QFileInfo info(percorso);
    return info.isFile() && info.isExecutable();
}

QString TestoNonEseguibile(const QString& percorso) {
    return QStringLiteral("Il file \"%1\" non è un programma eseguibile: scegliere il file "
                          "che avvia il programma.")
        .arg(QDir::toNativeSeparators(percorso));
}

void AvviaComandoEsterno(const QString& rigaComando, const QString& cartellaProgramma,
                         const QString& impostazione) {
    // A line that names a file as it stands is the program itself, blanks and all (as the
    // settings dialog's browse puts a chosen program in the box).
    QStringList parti = QFileInfo(rigaComando.trimmed()).isFile()
                            ? QStringList{rigaComando.trimmed()}
                            : QProcess::splitCommand(rigaComando);
    // Reached with an empty or all-blank line, and needed because takeFirst below must not be
    // called on an empty list.
    if (parti.isEmpty())
        throw Errore(ErroreComandoEsterno,
                     QStringLiteral("Il comando da avviare non è impostato: indicarlo nella "
                                    "casella \"%1\" di Utilità > Parametri Operativi.")
                         .arg(impostazione));
    QProcess processo;
    // takeFirst also removes the program from the list, so this must come before setArguments,
    // which then passes on just the arguments.
    processo.setProgram(ProgrammaDaAvviare(parti.takeFirst(), cartellaProgramma));
    processo.setArguments(parti);
    processo.setWorkingDirectory(cartellaProgramma);
    // The started program reads end of file at once instead of sharing this program's standard
    // input.
    processo.setStandardInputFile(QProcess::nullDevice());
    if (!processo.startDetached())
        throw Errore(ErroreComandoEsterno, QStringLiteral("Impossibile avviare \"%1\": %2")
                                               .arg(rigaComando, processo.errorString()));
}

} // namespace gravo
