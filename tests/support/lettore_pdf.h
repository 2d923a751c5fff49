// Widget tests: what an independent reader (poppler's pdfinfo and pdftotext) finds in a PDF the
// program printed. The test set-up installs the readers, so a missing one is a broken set-up and
// the test that needs it fails.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

namespace gravo::prova {

inline constexpr auto LettorePdfAssente =
    "pdfinfo o pdftotext assenti: installare il pacchetto poppler-utils (scripts/install-deps.sh)";

// True when both readers are there; otherwise a failure of the running test, naming the package.
inline bool LettorePdfPresente() {
    const bool presente =
        !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
        !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    if (!presente)
        ADD_FAILURE() << LettorePdfAssente;
    return presente;
}

inline QString Esegui(const QString& programma, const QStringList& argomenti) {
    QProcess processo;
    processo.start(programma, argomenti);
    processo.waitForFinished(30000);
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// The page count pdfinfo reports, -1 when it reports none.
inline int PaginePdf(const QString& percorso) {
    const QRegularExpression pagine(QStringLiteral("^Pages:\\s+(\\d+)"),
                                    QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pagine.match(Esegui(QStringLiteral("pdfinfo"), {percorso}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

inline QString TestoPdf(const QString& percorso) {
    return Esegui(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), percorso, QStringLiteral("-")});
}

} // namespace gravo::prova
