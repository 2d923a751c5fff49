#include "app/core/testi_numerici.h"

#include "platform/testo/numeri_runtime.h"

#include <cmath>

namespace gravo {

namespace {

// The largest amount the on-screen number boxes were ever able to hold.
constexpr double LimiteMigliaia = 922337203685477.5807;

void SostituisciPrimo(QString& testo, QChar vecchio, QChar nuovo) {
    const qsizetype i = testo.indexOf(vecchio);
    if (i >= 0) {
        testo[i] = nuovo;
    }
}

// Puts a blank before every third character counted from the right, the sign included.
QString RaggruppaPerTre(const QString& intera) {
    QString testo;
    int contati = 0;
    for (qsizetype i = intera.size() - 1; i >= 0; --i) {
        testo.prepend(intera[i]);
        if (++contati % 3 == 0) {
            testo.prepend(u' ');
        }
    }
    qsizetype blank = 0;
    while (blank < testo.size() && testo[blank] == u' ') {
        ++blank;
    }
    return testo.mid(blank);
}

} // namespace

QString NormalizzaNumero(const QString& testo) {
    QString copia = testo;
    SostituisciPrimo(copia, u',', u'.');
    copia.remove(u' ');
    return copia;
}

namespace {

bool Cifra(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Sign, digits with at most one point and at least one digit, optional exponent: scanned by
// hand rather than by a pattern, since every number of a large download passes here.
bool FormaNumerica(QStringView testo) {
    qsizetype i = 0;
    const qsizetype n = testo.size();
    const auto cifre = [&] {
        const qsizetype inizio = i;
        while (i < n && Cifra(testo[i]))
            ++i;
        return i - inizio;
    };
    if (i < n && (testo[i] == u'+' || testo[i] == u'-'))
        ++i;
    qsizetype contate = cifre();
    if (i < n && testo[i] == u'.') {
        ++i;
        contate += cifre();
    }
    if (contate == 0)
        return false;
    if (i < n && (testo[i] == u'E' || testo[i] == u'e' || testo[i] == u'D' || testo[i] == u'd')) {
        ++i;
        if (i < n && (testo[i] == u'+' || testo[i] == u'-'))
            ++i;
        if (cifre() == 0)
            return false;
    }
    return i == n;
}

} // namespace

bool NumeroLeggibile(const QString& testo) {
    // Line ends and tabs around a value come from the way a recorder wraps its file.
    const QStringView spogliato = QStringView(testo).trimmed();
    // Nearly every number comes without a comma or a blank, which are all that the
    // normalisation changes: such a one is looked at in place.
    if (!spogliato.contains(u',') && !spogliato.contains(u' '))
        return spogliato.isEmpty() || FormaNumerica(spogliato);
    const QString normalizzato = NormalizzaNumero(spogliato.toString());
    return normalizzato.isEmpty() || FormaNumerica(normalizzato);
}

QString NumeroLocale(const QString& testo, const SeparatoriDecimali& separatori) {
    QString copia = testo;
    DecimaleLocale(copia, separatori);
    if (copia.startsWith(separatori.decimale)) {
        copia.prepend(u'0');
    }
    return copia;
}

void DecimaleLocale(QString& testo, const SeparatoriDecimali& separatori) {
    SostituisciPrimo(testo, separatori.alternativo, separatori.decimale);
    testo.remove(u' ');
}

QString FormattaMigliaiaLocale(const QString& testo) {
    QString copia = testo;
    SostituisciPrimo(copia, u',', u'.');
    const double valore = Val(copia);
    if (valore == 0) {
        return QString();
    }
    if (std::fabs(valore) > LimiteMigliaia) {
        ErroreOverflow();
    }
    // Four decimals without trailing zeros: the pattern writes "12." for 12 and "." for a value
    // that rounds to zero.
    QString cifre = Format(valore, QStringLiteral("#.####"), u'.');
    cifre.chop(cifre.endsWith(u'.') ? 1 : 0);
    if (cifre.isEmpty()) {
        return QStringLiteral("0");
    }
    if (!cifre.startsWith(u'-')) {
        cifre.prepend(u' ');
    }
    const qsizetype punto = cifre.indexOf(u'.');
    QString risultato = RaggruppaPerTre(punto < 0 ? cifre : cifre.left(punto));
    if (punto >= 0) {
        risultato += cifre.mid(punto);
    }
    if (risultato.startsWith(u'.')) {
        risultato.prepend(u'0');
    }
    return risultato;
}

} // namespace gravo
