#include "dxf/core/numeri_dxf.h"

#include "app/core/formatta_riga.h"
#include "app/core/testi_numerici.h"
#include "platform/testo/numeri_runtime.h"

#include <charconv>
#include <cmath>

namespace gravo {
namespace {

const QString FiguraFissa = QStringLiteral("######0.000000");

constexpr int LarghezzaFissa = 14;
constexpr int DecimaliFissi = 6;

// The fixed form composed from the value's digits at `significative` significant digits, as the
// line formatter writes them: the decimal text rounded to six decimals, halves away from zero,
// right-aligned in 14 characters. Empty where the composition would differ from the formatter's
// path: a value that Str writes with an exponent, or one wider than the field. Fourteen
// characters fit a std::string's own room: no number allocates.
std::string FissaDalleCifre(double valore, int significative) {
    const double assoluto = std::fabs(valore);
    if (assoluto == 0.0)
        return "      0.000000";
    if (!(assoluto >= 1e-4 && assoluto < 1e7))
        return {};
    // The shortest digits that read back as the value, when there are no more of them than
    // `significative` (at most 15), are its digits rounded to that many, the rest zeros: a
    // double's step is finer than the step of 15 significant digits, so the one such decimal
    // within half a double's step of the value is the nearest. Most values have few digits,
    // and the shortest conversion is the quicker one.
    char testo[40];
    auto esito =
        std::to_chars(testo, testo + sizeof testo, assoluto, std::chars_format::scientific);
    std::string_view t(testo, static_cast<std::size_t>(esito.ptr - testo));
    std::size_t e = t.find('e');
    if (static_cast<int>(e > 1 ? e - 1 : e) > significative) {
        esito = std::to_chars(testo, testo + sizeof testo, assoluto, std::chars_format::scientific,
                              significative - 1);
        t = std::string_view(testo, static_cast<std::size_t>(esito.ptr - testo));
        e = t.find('e');
    }
    int esponente = 0;
    std::from_chars(t.data() + e + 2, t.data() + t.size(), esponente);
    if (t[e + 1] == '-')
        esponente = -esponente;
    // The digits as a whole number of millionths, and the first digit cut off.
    std::string cifre(1, t[0]);
    if (e > 1)
        cifre.append(t.substr(2, e - 2));
    const int scala = esponente + 1 + DecimaliFissi; // digits that stay
    long long milionesimi = 0;
    bool perEccesso = false;
    for (int i = 0; i < static_cast<int>(cifre.size()); ++i) {
        if (i < scala)
            milionesimi = milionesimi * 10 + (cifre[static_cast<std::size_t>(i)] - '0');
        else if (i == scala)
            perEccesso = cifre[static_cast<std::size_t>(i)] >= '5';
    }
    for (int i = static_cast<int>(cifre.size()); i < scala; ++i)
        milionesimi *= 10;
    if (perEccesso)
        ++milionesimi;
    const bool negativo = valore < 0 && milionesimi != 0;
    char uscita[32];
    char* fine = uscita + sizeof uscita;
    char* p = fine;
    for (int i = 0; i < DecimaliFissi; ++i) {
        *--p = static_cast<char>('0' + milionesimi % 10);
        milionesimi /= 10;
    }
    *--p = '.';
    do {
        *--p = static_cast<char>('0' + milionesimi % 10);
        milionesimi /= 10;
    } while (milionesimi > 0);
    if (negativo)
        *--p = '-';
    const auto lunghezza = static_cast<std::size_t>(fine - p);
    if (lunghezza > LarghezzaFissa)
        return {};
    std::string fissa(LarghezzaFissa - lunghezza, ' ');
    fissa.append(p, lunghezza);
    return fissa;
}

// `decimale` is the value's own decimal text (Str), which fixes the digits that survive.
QString FormaFissaDa(const QString& decimale) {
    const EsitoRiga esito = FormattaRiga(FiguraFissa, decimale.trimmed());
    if (esito.riuscita() && esito.numeriTagliati.isEmpty())
        return esito.riga;
    // The line formatter keeps only the rightmost characters of a number wider than its run,
    // which would drop the sign of -1234567.5 or the leading digits of 12345678.
    return Format(Val(decimale), FiguraFissa, u'.');
}

// The reference's text, ASCII like every number it writes.
std::string Ascii(const QString& testo) {
    return testo.toStdString();
}

} // namespace

QString FormaFissaDiRiferimento(double valore) {
    return FormaFissaDa(Str(valore));
}

QString FormaFissaDiRiferimento(float valore) {
    return FormaFissaDa(Str(valore));
}

std::string FormaFissaAscii(double valore) {
    std::string testo = std::isfinite(valore) ? FissaDalleCifre(valore, 15) : std::string();
    return testo.empty() ? Ascii(FormaFissaDiRiferimento(valore)) : testo;
}

std::string FormaFissaAscii(float valore) {
    if (!std::isfinite(valore))
        return Ascii(FormaFissaDiRiferimento(valore));
    // The single's own 7 digits first, read back as a double, as its Str text is read.
    char testo[24];
    const auto esito = std::to_chars(testo, testo + sizeof testo, std::fabs(valore),
                                     std::chars_format::scientific, 6);
    double decimale = 0;
    std::from_chars(testo, esito.ptr, decimale);
    std::string fissa = FissaDalleCifre(valore < 0 ? -decimale : decimale, 15);
    return fissa.empty() ? Ascii(FormaFissaDiRiferimento(valore)) : fissa;
}

QString FormaFissa(double valore) {
    return QString::fromStdString(FormaFissaAscii(valore));
}

QString FormaFissa(float valore) {
    return QString::fromStdString(FormaFissaAscii(valore));
}

QString FormaBreve(float valore) {
    return NormalizzaNumero(Str(valore));
}

} // namespace gravo
