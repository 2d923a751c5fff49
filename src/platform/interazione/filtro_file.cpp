/*
 * Turns a "description|patterns|description|patterns" text into a list of dialog filters, each a
 * description followed by its patterns in parentheses, separated by blanks. Patterns a description
 * already shows are not repeated.
 */
#include "platform/interazione/filtro_file.h"

#include <QRegularExpression>

namespace gravo {

namespace {

QStringList modelli(const QString& testo) {
    static const QRegularExpression separatori(QStringLiteral("[;\\s]+"));
    return testo.split(separatori, Qt::SkipEmptyParts);
}

// Order counts: the same patterns in another order are different.
bool stessiModelli(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

QString conModelli(const QString& descrizione, const QStringList& elenco) {
    const QString parentesi = QLatin1Char('(') + elenco.join(QLatin1Char(' ')) + QLatin1Char(')');
    return descrizione.isEmpty() ? parentesi : descrizione + QLatin1Char(' ') + parentesi;
}

QString voce(const QString& descrizione, const QStringList& daUsare) {
    static const QRegularExpression finale(QStringLiteral("^(.*?)\\s*\\(([^()]*)\\)$"));
    const QRegularExpressionMatch m = finale.match(descrizione);
    // Matching ignores case (see InterazioneQt), so the description's own spelling serves.
    if (m.hasMatch() && stessiModelli(modelli(m.captured(2)), daUsare))
        return conModelli(m.captured(1), modelli(m.captured(2)));
    // Parentheses that hold anything else stay part of the description: "Testi
    // (vecchi)|*.txt;*.doc" gives "Testi (vecchi) (*.txt *.doc)".
    return conModelli(descrizione, daUsare);
}

} // namespace

QStringList FiltriDialogo(const QString& filtro) {
    const QStringList pezzi = filtro.split(QLatin1Char('|'));
    QStringList filtri;
    // A last description without patterns is dropped: "A|*.a|B" gives only "A (*.a)", and an empty
    // text gives no filters.
    for (qsizetype i = 0; i + 1 < pezzi.size(); i += 2) {
        const QStringList daUsare = modelli(pezzi[i + 1]);
        if (!daUsare.isEmpty())
            filtri.append(voce(pezzi[i].trimmed(), daUsare));
    }
    return filtri;
}

} // namespace gravo
