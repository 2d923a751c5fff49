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
    QString numero = NormalizzaNumero(testo);
    if (numero.size() <= LunghezzaNumero)
        return numero;
    // Zeros in front of a plain number's integer digits carry nothing: 00000000012.3456 is
    // written 12.3456, not cut to 12.34.
    static const QRegularExpression zeri(QStringLiteral("^([+-]?)0+(?=[0-9])"));
    static const QRegularExpression piano(QStringLiteral("^[+-]?[0-9]*\\.?[0-9]*$"));
    if (piano.match(numero).hasMatch()) {
        numero.replace(zeri, QStringLiteral("\\1"));
        if (numero.size() <= LunghezzaNumero)
            return numero;
    }
    // A plain decimal cut among its decimals keeps its value to the places kept. Any other cut
    // would leave no number ("1.5E+" of "1.5E+300") or one of another size (14 of 17 digits):
    // such a value is written in plain digits, rounded to the decimals that fit.
    static const QRegularExpression semplice(QStringLiteral("^[+-]?[0-9]*\\.[0-9]*$"));
    const qsizetype punto = numero.indexOf(u'.');
    if (semplice.match(numero).hasMatch() && punto < LunghezzaNumero)
        return numero.left(LunghezzaNumero);
    const double valore = Val(numero);
    for (int decimali = LunghezzaNumero - 2; std::isfinite(valore) && decimali >= 0; --decimali) {
        const QString cifre = QString::number(valore, 'f', decimali);
        if (cifre.size() <= LunghezzaNumero)
            return cifre;
    }
    throw Errore(ErroreArgomento, QStringLiteral("Il numero \"") + testo.trimmed() +
                                      QStringLiteral("\" non sta nei %1 caratteri dei numeri "
                                                     "delle letture")
                                          .arg(LunghezzaNumero));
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
