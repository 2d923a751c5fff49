#include "app/core/comando_esterno.h"

#include "platform/errore.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace gravo {

namespace {
QString ProgrammaDaAvviare(const QString& programma, const QString& cartellaProgramma) {
    const QFileInfo info(programma);
    if (info.isRelative()) {
        const QString nellaCartella = QDir(cartellaProgramma).filePath(programma);
        if (QFileInfo(nellaCartella).isFile())
            return nellaCartella;
    }
    return programma;
}
} // namespace

void AvviaComandoEsterno(const QString& rigaComando, const QString& cartellaProgramma) {
    QStringList parti = QProcess::splitCommand(rigaComando);
    if (parti.isEmpty())
        throw Errore(ErroreComandoEsterno,
                     QStringLiteral("Nessun comando da avviare: la riga di comando è vuota."));
    QProcess processo;
    processo.setProgram(ProgrammaDaAvviare(parti.takeFirst(), cartellaProgramma));
    processo.setArguments(parti);
    processo.setWorkingDirectory(cartellaProgramma);
    processo.setStandardInputFile(QProcess::nullDevice());
    if (!processo.startDetached())
        throw Errore(ErroreComandoEsterno, QStringLiteral("Impossibile avviare \"%1\": %2")
                                               .arg(rigaComando, processo.errorString()));
}

} // namespace gravo
