// The subsystems depend one way. The floors are declared in the table that opens
// docs/ARCHITECTURE.md; every `#include "…"` of src/ must name a file of the including file's
// own folder or of a folder on a lower floor, and no core file may include a window file (a ui/
// folder or a widget platform layer). A broken rule is reported by file and line.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

const QString Sorgenti = QStringLiteral(GRAVO_SORGENTI);

// Folder -> floor, from the rows "| N | a, b | ... |" of the table of floors.
QMap<QString, int> LeggiPiani() {
    QFile documento(QDir(Sorgenti).filePath(QStringLiteral("docs/ARCHITECTURE.md")));
    if (!documento.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression riga(QStringLiteral(R"(^\|\s*(\d+)\s*\|\s*([^|]+)\|)"));
    QMap<QString, int> piani;
    QTextStream testo(&documento);
    while (!testo.atEnd()) {
        const auto trovata = riga.match(testo.readLine());
        if (!trovata.hasMatch())
            continue;
        for (const QString& cartella : trovata.captured(2).split(u',', Qt::SkipEmptyParts))
            piani.insert(cartella.trimmed().remove(u'`'), trovata.captured(1).toInt());
    }
    return piani;
}

// A window file: one in a ui/ folder or in a widget platform layer (as the build sorts them),
// or of the program itself (main/), which is built over the windows.
bool FileFinestra(const QString& relativo) {
    if (relativo.contains(QStringLiteral("/ui/")) || relativo.startsWith(QStringLiteral("main/")))
        return true;
    for (const QString& strato : QStringLiteral(GRAVO_STRATI_UI).split(u',', Qt::SkipEmptyParts))
        if (relativo.startsWith(QStringLiteral("platform/%1/").arg(strato)))
            return true;
    return false;
}

QString Cartella(const QString& relativo) {
    return relativo.section(u'/', 0, 0);
}

// What is wrong with one include of one file; empty when it keeps the rules.
QString Violazione(const QMap<QString, int>& piani, const QString& file, const QString& incluso) {
    const QString da = Cartella(file);
    const QString a = Cartella(incluso);
    if (!incluso.contains(u'/'))
        return {};
    if (!piani.contains(a))
        return QStringLiteral("\"%1\": la cartella %2 non ha un piano dichiarato").arg(incluso, a);
    if (a != da && piani.value(a) >= piani.value(da))
        return QStringLiteral("\"%1\": %2 (piano %3) non può includere %4 (piano %5)")
            .arg(incluso, da)
            .arg(piani.value(da))
            .arg(a)
            .arg(piani.value(a));
    if (!FileFinestra(file) && FileFinestra(incluso))
        return QStringLiteral("\"%1\": un file senza finestre non può includere un file di "
                              "finestre")
            .arg(incluso);
    return {};
}

// Every broken rule of src/, as "file:line: reason".
QStringList Violazioni(const QMap<QString, int>& piani) {
    static const QRegularExpression inclusione(
        QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    const QDir src(QDir(Sorgenti).filePath(QStringLiteral("src")));
    QStringList trovate;
    QDirIterator giro(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (giro.hasNext()) {
        const QString percorso = giro.next();
        const QString relativo = src.relativeFilePath(percorso);
        if (!relativo.contains(u'/'))
            continue; // the precompiled headers at the top include only Qt and the library
        if (!piani.contains(Cartella(relativo))) {
            trovate
                << QStringLiteral("src/%1: la cartella non ha un piano dichiarato").arg(relativo);
            continue;
        }
        QFile file(percorso);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            trovate << QStringLiteral("src/%1: non si può leggere").arg(relativo);
            continue;
        }
        QTextStream testo(&file);
        for (int numero = 1; !testo.atEnd(); ++numero) {
            const auto trovata = inclusione.match(testo.readLine());
            if (!trovata.hasMatch())
                continue;
            const QString motivo = Violazione(piani, relativo, trovata.captured(1));
            if (!motivo.isEmpty())
                trovate << QStringLiteral("src/%1:%2: %3").arg(relativo).arg(numero).arg(motivo);
        }
    }
    trovate.sort();
    return trovate;
}

TEST(Dipendenze, OgniInclusioneScendeDiPiano) {
    const QMap<QString, int> piani = LeggiPiani();
    ASSERT_TRUE(piani.contains(QStringLiteral("platform")) &&
                piani.contains(QStringLiteral("main")))
        << "docs/ARCHITECTURE.md has no table of floors naming platform and main";
    const QStringList violazioni = Violazioni(piani);
    EXPECT_TRUE(violazioni.isEmpty()) << violazioni.join(u'\n').toStdString();
}

// The rule itself, on includes made up for it: one folder, lower, same and higher floors, and
// a window file reached from a core file.
TEST(Dipendenze, RegolaDeiPiani) {
    const QMap<QString, int> piani{{QStringLiteral("platform"), 1},
                                   {QStringLiteral("app"), 2},
                                   {QStringLiteral("print"), 3},
                                   {QStringLiteral("transfer"), 3},
                                   {QStringLiteral("main"), 8}};
    struct Caso {
        const char* file;
        const char* incluso;
        bool ammesso;
    };
    const Caso casi[] = {
        {"app/core/a.h", "app/core/b.h", true},
        {"app/core/a.h", "platform/db/database.h", true},
        {"platform/db/a.cpp", "app/core/rettangolo.h", false},
        {"print/core/a.h", "transfer/core/b.h", false},
        {"transfer/core/a.h", "nuova/core/b.h", false},
        {"main/a.cpp", "print/ui/b.h", true},
        {"print/core/a.h", "print/ui/b.h", false},
        {"app/core/a.h", "platform/mappa/mappa.h", false},
        {"platform/mappa/a.h", "platform/db/database.h", true},
        {"app/core/a.h", "pch_core.h", true},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(Violazione(piani, QString::fromLatin1(c.file), QString::fromLatin1(c.incluso))
                      .isEmpty(),
                  c.ammesso)
            << c.file << " -> " << c.incluso;
}

} // namespace
