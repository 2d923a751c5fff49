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

// The value's magnitude as a whole number of millionths: its digits at `significative`
// significant digits rounded to six decimals, halves up.
long long Milionesimi(double assoluto, int significative) {
    // A value below ten million that lies clear of a half millionth needs no digits: at 15
    // significant digits they are within 0.005 millionths of it, and the product with a million
    // within 0.002 of that, so both round to the same whole number.
    const double prodotto = assoluto * 1e6;
    if (significative >= 15 && std::fabs(prodotto - std::floor(prodotto) - 0.5) > 0.01)
        return static_cast<long long>(std::floor(prodotto + 0.5));
    const Scientifica s = CifreSignificative(assoluto, significative);
    const int scala = s.esponente + 1 + DecimaliFissi; // digits that stay
    long long milionesimi = 0;
    bool perEccesso = false;
    for (int i = 0; i < static_cast<int>(s.cifre.size()); ++i) {
        if (i < scala)
            milionesimi = milionesimi * 10 + (s.cifre[static_cast<std::size_t>(i)] - '0');
        else if (i == scala)
            perEccesso = s.cifre[static_cast<std::size_t>(i)] >= '5';
    }
    for (int i = static_cast<int>(s.cifre.size()); i < scala; ++i)
        milionesimi *= 10;
    return perEccesso ? milionesimi + 1 : milionesimi;
}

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
    long long milionesimi = Milionesimi(assoluto, significative);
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
