/*
 * Moves window geometry and column widths between optional integers and text keys of a settings
 * file. Reading drops whatever is not a number in range, so callers get an absent value rather
 * than an error. Writing skips absent values, which leaves the keys already in the file as they
 * were.
 */
#include "app/core/geometria_finestra.h"

#include "platform/ini/file_ini.h"

#include <cmath>

namespace gravo {

namespace {

// A stored number from `minimo` to `massimo`, rounded; absent when the key is absent or holds
// anything else.
std::optional<int> LeggiIntero(const QString& fileIni, const QString& sezione,
                               const QString& chiave, double minimo = -1e9, double massimo = 1e9) {
    const auto testo = LeggiIni(sezione, chiave, fileIni);
    if (!testo)
        return std::nullopt;
    bool ok = false;
    const double valore = testo->trimmed().toDouble(&ok);
    // The finite test is needed for "nan", which passes both comparisons. The range is checked
    // before rounding, so -0.4 is refused where the minimum is 0; the default limits keep the
    // result within an int.
    if (!ok || !std::isfinite(valore) || valore < minimo || valore > massimo)
        return std::nullopt;
    return static_cast<int>(std::lround(valore));
}

void ScriviIntero(const QString& fileIni, const QString& sezione, const QString& chiave,
                  const std::optional<int>& valore) {
    if (valore)
        ScriviIni(sezione, chiave, fileIni, QString::number(*valore));
}

} // namespace

std::optional<int> LeggiLarghezzaColonna(const QString& fileIni, const QString& sezione,
                                         const QString& chiave) {
    return LeggiIntero(fileIni, sezione, chiave, 0, 1e6);
}

GeometriaFinestra LeggiGeometria(const QString& fileIni, const QString& sezione) {
    GeometriaFinestra g;
    // The test is on the rounded number: 2.4 counts as 2, while 2.6 becomes 3 and leaves the state
    // absent. It also keeps the cast within the enum's values.
    if (const auto stato = LeggiIntero(fileIni, sezione, QStringLiteral("Stato"));
        stato && *stato >= 0 && *stato <= 2)
        g.stato = static_cast<StatoFinestra>(*stato);
    g.altezza = LeggiIntero(fileIni, sezione, QStringLiteral("Altezza"));
    g.larghezza = LeggiIntero(fileIni, sezione, QStringLiteral("Larghezza"));
    g.alto = LeggiIntero(fileIni, sezione, QStringLiteral("Alto"));
    g.sinistra = LeggiIntero(fileIni, sezione, QStringLiteral("Sinistra"));
    return g;
}

void ScriviGeometria(const QString& fileIni, const QString& sezione,
                     const GeometriaFinestra& geometria) {
    // An absent state is written as 0 and counts as normal, so the sizes that are present are
    // written too.
    const StatoFinestra stato = geometria.stato.value_or(StatoFinestra::Normale);
    ScriviIni(sezione, QStringLiteral("Stato"), fileIni, QString::number(static_cast<int>(stato)));
    if (stato != StatoFinestra::Normale)
        return;
    ScriviIntero(fileIni, sezione, QStringLiteral("Altezza"), geometria.altezza);
    ScriviIntero(fileIni, sezione, QStringLiteral("Larghezza"), geometria.larghezza);
    ScriviIntero(fileIni, sezione, QStringLiteral("Alto"), geometria.alto);
    ScriviIntero(fileIni, sezione, QStringLiteral("Sinistra"), geometria.sinistra);
}

} // namespace gravo
