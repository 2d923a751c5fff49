#include "transfer/core/regole_letture.h"

#include "app/core/testi_numerici.h"
#include "platform/testo/numeri_runtime.h"
#include "transfer/core/errori_importazione.h"

#include <QRegularExpression>

#include <cmath>

namespace gravo {

namespace {

QString TreDecimali(double valore) {
    return NormalizzaNumero(Format(valore, QStringLiteral("0.000"), u'.'));
}

} // namespace

QString TogliZeri(const QString& testo) {
    qsizetype inizio = 0;
    while (inizio < testo.size() && testo[inizio] == u'0')
        ++inizio;
    return testo.mid(inizio);
}

QString NumeroDaArchiviare(const QString& testo) {
    return NormalizzaNumero(testo).left(LunghezzaNumero);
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

bool CifreLeggibili(const QString& testo) {
    static const QRegularExpression cifre(QStringLiteral("^[+-]?[0-9]*$"));
    return cifre.match(testo.trimmed().remove(u' ')).hasMatch();
}

void ControllaNumero(const QString& testo, const char* nome) {
    if (!NumeroLeggibile(testo))
        throw Errore(ErroreArgomento, QString::fromUtf8(nome) + QStringLiteral(" \"") +
                                          testo.trimmed() + QStringLiteral("\" non è un numero"));
}

double ValoreNumero(const QString& testo) {
    return Val(NormalizzaNumero(testo));
}

std::optional<MisuraRidotta> RiduciMisura(const QString& distanza, const QString& zenit,
                                          double piGreco) {
    const double inclinata = ValoreNumero(distanza);
    const double angolo = ValoreNumero(zenit) / 200.0 * piGreco;
    const double orizzontale = inclinata * std::sin(angolo);
    if (!std::isfinite(orizzontale))
        return std::nullopt;
    MisuraRidotta ridotta;
    ridotta.distanza = TreDecimali(orizzontale);
    const double dislivello = ValoreNumero(ridotta.distanza) * (1.0 / std::tan(angolo));
    if (!std::isfinite(dislivello))
        return std::nullopt;
    ridotta.dislivello = TreDecimali(dislivello);
    return ridotta;
}

} // namespace gravo
