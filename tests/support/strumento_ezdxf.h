// Tests: Debian's python3-ezdxf as an independent writer and reader of DXF drawings. The
// interpreter is the system's python3 that imports ezdxf; without one the test fails with a
// message naming the package, since the set-up installs it.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace gravo::prova {

namespace dettaglio {

inline bool ImportaEzdxf(const QString& python) {
    QProcess processo;
    processo.start(python, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    return processo.waitForFinished(30000) && processo.exitStatus() == QProcess::NormalExit &&
           processo.exitCode() == 0;
}

inline QString PythonConEzdxf() {
    static const QString trovato = [] {
        for (const QString& python : {QStringLiteral("/usr/bin/python3"),
                                      QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
            if (!python.isEmpty() && ImportaEzdxf(python)) {
                return python;
            }
        }
        return QString();
    }();
    return trovato;
}

} // namespace dettaglio

// Runs a Python script with the arguments; true when it ends well. Its standard output goes to
// `uscita` when given.
inline bool EseguiEzdxf(const QString& script, const QStringList& argomenti = {},
                        QString* uscita = nullptr) {
    const QString python = dettaglio::PythonConEzdxf();
    if (python.isEmpty()) {
        ADD_FAILURE() << "python3 con ezdxf non disponibile: installare il pacchetto python3-ezdxf";
        return false;
    }
    QProcess processo;
    processo.start(python, QStringList{QStringLiteral("-c"), script} + argomenti);
    const bool finito = processo.waitForFinished(60000);
    EXPECT_TRUE(finito);
    EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
    if (uscita) {
        *uscita = QString::fromUtf8(processo.readAllStandardOutput());
    }
    return finito && processo.exitCode() == 0;
}

} // namespace gravo::prova
