// The calls of an strace log (-o FILE), for the tests that kill a writer at one of its system
// calls and check that the kill fell on the call it was aimed at.
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace gravo::prova {

// One call of the log: its name and its text, up to its result.
struct ChiamataStrace {
    QString nome;
    QString testo;
};

// The calls of `registro`, each with the random parts of its file names (what `casuale`
// matches) replaced by `uguale`, so that two runs' calls compare equal, and the blanks strace
// pads a short call with before its result taken away.
inline std::vector<ChiamataStrace> ChiamateStrace(const QByteArray& registro,
                                                  const QRegularExpression& casuale,
                                                  const QString& uguale) {
    static const QRegularExpression riga(QStringLiteral("^(\\w+)\\((.*)$"));
    static const QRegularExpression risultato(QStringLiteral(" +="));
    std::vector<ChiamataStrace> chiamate;
    for (const QByteArray& linea : registro.split('\n')) {
        const QRegularExpressionMatch trovata = riga.match(QString::fromUtf8(linea));
        if (!trovata.hasMatch())
            continue;
        QString testo = trovata.captured(0);
        testo.replace(casuale, uguale);
        testo.replace(risultato, QStringLiteral(" ="));
        chiamate.push_back({trovata.captured(1), testo});
    }
    return chiamate;
}

// The command that runs a child under `strace` (its path), logging into `registro` the calls
// that change a name (link, rename, unlink and their variants) and, where `colpo` is given,
// injecting it ("unlinkat:signal=KILL:when=3"...).
inline QStringList StraceNomi(const QString& strace, const QString& registro,
                              const QString& colpo) {
    QStringList davanti{strace,
                        QStringLiteral("-qq"),
                        QStringLiteral("-o"),
                        registro,
                        QStringLiteral("-e"),
                        QStringLiteral("trace=link,linkat,rename,renameat,renameat2,unlink,"
                                       "unlinkat")};
    if (!colpo.isEmpty())
        davanti << QStringLiteral("-e") << QStringLiteral("inject=%1").arg(colpo);
    return davanti;
}

// The kills to try on a writer whose calls are `chiamate` (logged with -y, so that a call on a
// descriptor names its file), each as "<name>:signal=KILL:when=<its number among the calls of
// that name>": every call on a file of `cartella` but the writes, and of each run of writes to
// one file its first and its last (the writes between them leave the file as those two do: a
// page of the new content more or less, never a step that another call does not show).
inline QStringList ColpiNellaCartella(const std::vector<ChiamataStrace>& chiamate,
                                      const QString& cartella) {
    static const QRegularExpression descrittore(QStringLiteral("^\\w+\\(\\d+<([^>]*)>"));
    std::map<QString, int> numeri;
    std::vector<std::pair<QString, QString>> scelte; // the kill, and the file of a write
    for (const ChiamataStrace& c : chiamate) {
        const int numero = ++numeri[c.nome];
        if (!c.testo.contains(cartella + u'/'))
            continue;
        const QString colpo = QStringLiteral("%1:signal=KILL:when=%2").arg(c.nome).arg(numero);
        const bool scrittura = c.nome == "write" || c.nome == "pwrite64";
        const QString file = scrittura ? descrittore.match(c.testo).captured(1) : QString();
        // A write in the middle of a run of writes to one file is dropped.
        if (scrittura && !file.isEmpty() && scelte.size() >= 2 && scelte.back().second == file &&
            scelte[scelte.size() - 2].second == file)
            scelte.back().first = colpo;
        else
            scelte.emplace_back(colpo, file);
    }
    QStringList colpi;
    for (const auto& [colpo, file] : scelte)
        colpi << colpo;
    return colpi;
}

} // namespace gravo::prova
