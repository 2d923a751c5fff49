/*
 * Computes readings from point coordinates on three tab-separated tables of one folder and prints
 * the result as text. The tables are read into padded rows, copied into the core's structures, and
 * passed to CalcolaLetture; the insertions it returns then go with the original book to
 * LibrettoConLetture. Nothing is computed unless all three files could be opened. The output is
 * gathered in one string and written in a single step at the end.
 */
#include "letture_bench.h"

#include "pregeo/core/letture_coordinate.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace gravo::bench {

namespace {

// The file's lines split at TAB, each padded to `campi` pieces; nothing when it cannot be read.
std::optional<std::vector<QStringList>> LeggiTabella(const QString& percorso, int campi) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString testo = QString::fromUtf8(file.readAll());
    std::vector<QStringList> righe;
    // Empty lines are dropped and do not count as rows. Empty pieces inside a line are kept, so a
    // blank field does not shift the columns after it.
    for (const QStringView linea : QStringView(testo).split(u'\n', Qt::SkipEmptyParts)) {
        QStringList pezzi;
        for (const QStringView pezzo : linea.split(u'\t'))
            pezzi.append(pezzo.toString());
        // The padding lets callers index up to campi - 1 without a check. A longer row keeps its
        // extra pieces, which are not read.
        while (pezzi.size() < campi)
            pezzi.append(QString());
        righe.push_back(std::move(pezzi));
    }
    return righe;
}

} // namespace

int LettureCoordinateBench(const QStringList& argomenti) {
    if (argomenti.size() != 1) {
        QTextStream(stderr) << "uso: gravo-bench letture-coordinate CARTELLA\n";
        return 2;
    }
    const QDir cartella(argomenti.at(0));
    const auto libro = LeggiTabella(cartella.filePath(QStringLiteral("libretto.tsv")), 2);
    const auto punti = LeggiTabella(cartella.filePath(QStringLiteral("coordinate.tsv")), 4);
    const auto navig = LeggiTabella(cartella.filePath(QStringLiteral("navig.tsv")), 6);
    if (!libro || !punti || !navig) {
        QTextStream(stderr) << "impossibile leggere i file di " << argomenti.at(0) << '\n';
        return 1;
    }
    std::vector<RigaLibretto> libretto;
    libretto.reserve(libro->size());
    for (const QStringList& r : *libro)
        libretto.push_back({r[0], r[1]});
    std::vector<PuntoCoordinate> coordinate;
    coordinate.reserve(punti->size());
    for (const QStringList& r : *punti)
        coordinate.push_back({r[0], r[1], r[2], r[3]});
    std::vector<RigaNavig> righe;
    righe.reserve(navig->size());
    // The sixth piece goes to the ninth member, so three empty members are passed to hold the
    // places between.
    for (const QStringList& r : *navig)
        righe.push_back({r[0], r[1], r[2], r[3], r[4], {}, {}, {}, r[5]});

    const LettureDaCoordinate letture = CalcolaLetture(libretto, coordinate, righe);
    const std::vector<RigaLibretto> nuovo = LibrettoConLetture(libretto, letture.inserimenti);

    QString uscita;
    // A row without a result still prints its number, as in "3", TAB, "-", so the numbering stays
    // in step with the results.
    for (std::size_t i = 0; i < letture.calcolate.size(); ++i) {
        uscita += QString::number(i + 1);
        const auto& c = letture.calcolate[i];
        uscita += c ? u'\t' + c->azimut + u'\t' + c->zenit + u'\t' + c->distanza + u'\n'
                    : QStringLiteral("\t-\n");
    }
    for (const RigaLibretto& r : nuovo) {
        uscita += LineaRecord(r);
        uscita += u'\n';
    }
    const QByteArray byte = uscita.toUtf8();
    QFile stdoutFile;
    // The byte count and the flush are both checked, so output that could not be fully written
    // gives exit code 1.
    return stdoutFile.open(stdout, QIODevice::WriteOnly) && stdoutFile.write(byte) == byte.size() &&
                   stdoutFile.flush()
               ? 0
               : 1;
}

} // namespace gravo::bench
