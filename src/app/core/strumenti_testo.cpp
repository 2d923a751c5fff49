/*
 * Text helpers that clean, split and list values. They work on QString code units, and two of them
 * change the caller's text in place.
 */
#include "app/core/strumenti_testo.h"

#include <cassert>

namespace gravo {

void TogliSpazi(QString& testo) {
    testo.remove(u' ');
}

QString PulisciTesto(const QString& valore) {
    QString pulito;
    pulito.reserve(valore.size());
    for (qsizetype i = 0; i < valore.size(); ++i) {
        const char16_t c = valore[i].unicode();
        if (c >= 32 && c <= 126) {
            pulito.append(valore[i]);
            continue;
        }
        // A character outside the basic plane is one character, written as two code units.
        if (QChar::isHighSurrogate(c) && i + 1 < valore.size() && valore[i + 1].isLowSurrogate()) {
            // Skips the second half so that the pair gives one blank, not two; an unpaired
            // surrogate gives one blank as well.
            ++i;
        }
        pulito.append(u' ');
    }
    return pulito;
}

int DividiStringa(QString& testo, const QString& separatore, QStringList& pezzi) {
    assert(!separatore.isEmpty());
    pezzi.clear();
    qsizetype inizio = 0;
    // Splitting "a;b;" at ";" gives "a", "b" and an empty piece, and returns 2.
    for (qsizetype trovato = testo.indexOf(separatore); trovato >= 0;
         trovato = testo.indexOf(separatore, inizio)) {
        pezzi.append(testo.mid(inizio, trovato - inizio));
        inizio = trovato + separatore.size();
    }
    pezzi.append(testo.mid(inizio));
    // Overwritten only now, because the pieces above are cut from the original text.
    testo = pezzi.last();
    return static_cast<int>(pezzi.size()) - 1;
}

QString ElencoRighe(const QStringList& voci) {
    QString elenco =
        (voci.size() == 1 ? QStringLiteral("alla riga ") : QStringLiteral("alle righe ")) +
        voci.mid(0, RigheElencate).join(QStringLiteral(", "));
    // 21 entries leave 1 and 25 leave 5; with 20 or fewer the result is zero or negative and
    // nothing is added.
    const qsizetype altre = voci.size() - RigheElencate;
    if (altre == 1)
        elenco += QStringLiteral(" e un'altra");
    else if (altre > 1)
        elenco += QStringLiteral(" e altre %1").arg(altre);
    return elenco;
}

QString ElencoRighe(std::span<const int> righe) {
    QStringList voci;
    for (const int riga : righe)
        voci.append(QString::number(riga));
    return ElencoRighe(voci);
}

} // namespace gravo
