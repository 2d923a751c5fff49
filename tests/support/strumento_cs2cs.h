// Tests: PROJ's cs2cs as an independent reference for the projections. The test set-up
// installs it (package proj-bin), so a missing tool fails the test rather than skipping it.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace gravo::prova {

// cs2cs with the given definitions on pairs of input coordinates (in the order the source
// system takes them), giving back the first two output numbers of each line; none when the
// tool is missing or fails.
inline std::optional<std::vector<std::pair<double, double>>>
Cs2cs(const QStringList& definizioni, const std::vector<std::pair<double, double>>& punti) {
    const QString programma = QStandardPaths::findExecutable(QStringLiteral("cs2cs"));
    if (programma.isEmpty()) {
        ADD_FAILURE()
            << "cs2cs assente: installare il pacchetto proj-bin (scripts/install-deps.sh)";
        return std::nullopt;
    }
    QByteArray ingresso;
    for (const auto& [primo, secondo] : punti)
        ingresso +=
            QByteArray::number(primo, 'f', 10) + ' ' + QByteArray::number(secondo, 'f', 10) + '\n';
    QProcess processo;
    processo.start(programma,
                   QStringList{QStringLiteral("-f"), QStringLiteral("%.6f")} + definizioni);
    processo.write(ingresso);
    processo.closeWriteChannel();
    if (!processo.waitForFinished(30000) || processo.exitCode() != 0) {
        ADD_FAILURE() << "cs2cs non riuscito: " << processo.readAllStandardError().toStdString();
        return std::nullopt;
    }
    std::vector<std::pair<double, double>> uscita;
    for (const QByteArray& riga : processo.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> campi = riga.simplified().split(' ');
        if (campi.size() >= 2)
            uscita.emplace_back(campi[0].toDouble(), campi[1].toDouble());
    }
    EXPECT_EQ(uscita.size(), punti.size());
    return uscita;
}

} // namespace gravo::prova
