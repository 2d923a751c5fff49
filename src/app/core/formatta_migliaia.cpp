#include "app/core/formatta_migliaia.h"

#include "platform/testo/numeri_runtime.h"

#include <cmath>

namespace gravo {

namespace {

// The fixed-point range in which the boxes group digits.
constexpr double LimiteGruppi = 922337203685477.5807;

// A blank before every third character counted from the right, the sign or the leading blank
// of a positive value included; leading blanks removed.
QString Raggruppa(const QString& intera) {
    QString testo;
    int contati = 0;
    for (qsizetype i = intera.size() - 1; i >= 0; --i) {
        testo.prepend(intera[i]);
        if (++contati % 3 == 0)
            testo.prepend(u' ');
    }
    qsizetype inizio = 0;
    while (inizio < testo.size() && testo[inizio] == u' ')
        ++inizio;
    return testo.mid(inizio);
}

} // namespace

void FormattaMigliaia(QString& testo) {
    QString copia = testo;
    const qsizetype virgola = copia.indexOf(u',');
    if (virgola >= 0)
        copia[virgola] = u'.';
    const double valore = Val(copia);
    if (valore == 0)
        return;
    if (std::fabs(valore) > LimiteGruppi) {
        testo = copia;
        return;
    }
    // "#.####" gives four decimals at most without trailing zeros and no "0" before the point;
    // it ends with "." for a whole number and is "." alone for a value that rounds to zero.
    QString cifre = Format(valore, QStringLiteral("#.####"), u'.');
    if (cifre.endsWith(u'.'))
        cifre.chop(1);
    if (cifre.isEmpty() || cifre == QLatin1String("-")) {
        testo = QStringLiteral("0");
        return;
    }
    if (!cifre.startsWith(u'-'))
        cifre.prepend(u' ');
    const qsizetype punto = cifre.indexOf(u'.');
    testo = Raggruppa(punto < 0 ? cifre : cifre.left(punto));
    if (punto >= 0)
        testo += cifre.mid(punto);
}

} // namespace gravo
