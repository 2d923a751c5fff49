/*
 * Converts values to the fields of a page record and back. The Campo functions write text that
 * cannot break the line and TAB structure of the file; the Leggi functions parse with Val and then
 * narrow, raising an overflow error instead of storing a value that does not fit.
 */
#include "print/core/formato_pagina.h"

#include "app/core/testi_numerici.h"
#include "platform/testo/numeri_runtime.h"

#include <cmath>
#include <limits>

namespace gravo {

// Rests on the numbering of the codes: settings lie below TestoStile and drawing records from it
// upwards. A new code must keep to this, because FineStampa drops a last page that draws nothing.
bool RecordDisegna(CodiceRecord codice) {
    return static_cast<int>(codice) >= static_cast<int>(CodiceRecord::TestoStile);
}

QString CampoIntero(std::int32_t valore) {
    const QString cifre = QString::number(valore);
    return (valore < 0 ? cifre : QLatin1Char(' ') + cifre) + QLatin1Char(' ');
}

QString CampoNumero(float valore, QChar separatore) {
    QString testo = Str(valore);
    testo.replace(QLatin1Char('.'), separatore);
    return testo + QLatin1Char(' ');
}

QString CampoTesto(const QString& testo) {
    QString campo = testo;
    for (QChar& c : campo) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    return campo;
}

// TAB can be restored by TestoDaCampoProtetto, while CR and LF are lost for good.
QString CampoTestoProtetto(const QString& testo) {
    QString campo = testo;
    for (QChar& c : campo) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
        else if (c == u'\t')
            c = SostitutoTab;
    }
    return campo;
}

QString TestoDaCampoProtetto(QString campo) {
    return campo.replace(SostitutoTab, QLatin1Char('\t'));
}

float Singola(double valore) {
    // Tested before the cast, which is undefined for a finite value out of range. Infinity and NaN
    // pass through unchanged.
    if (std::isfinite(valore) && std::fabs(valore) > std::numeric_limits<float>::max())
        ErroreOverflow();
    return static_cast<float>(valore);
}

float LeggiNumero(const QString& campo) {
    return Singola(Val(NormalizzaNumero(campo)));
}

double LeggiValoreLocale(const QString& campo, const SeparatoriDecimali& separatori) {
    QString testo = campo;
    // Val takes "." as the decimal point, so with a comma locale "3,5" is turned into "3.5" first.
    if (separatori.decimale != u'.')
        testo.replace(separatori.decimale, QLatin1Char('.'));
    return Val(testo);
}

float LeggiSingolaLocale(const QString& campo, const SeparatoriDecimali& separatori) {
    return Singola(LeggiValoreLocale(campo, separatori));
}

std::int16_t LeggiInteroLocale(const QString& campo, const SeparatoriDecimali& separatori) {
    return CInt(LeggiValoreLocale(campo, separatori));
}

std::int32_t LeggiLungoLocale(const QString& campo, const SeparatoriDecimali& separatori) {
    return CLng(LeggiValoreLocale(campo, separatori));
}

} // namespace gravo
