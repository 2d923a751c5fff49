#include "platform/testo/numeri_runtime.h"

#include "platform/errore.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace gravo {

namespace {

// The runtime takes doubles at this many significant digits when it writes them: the last
// binary digits of a computed value never show in a listing.
constexpr int CifreDouble = 15;
constexpr int CifreSingle = 7;

// Beyond this an exponent cannot change whether a decimal number overflows or underflows.
constexpr long long EsponenteMassimo = 100000;

} // namespace

Scientifica CifreSignificative(double assoluto, int significative) {
    // The shortest digits that read back as the value, when there are no more of them than
    // `significative`, are its digits rounded to that many, the rest zeros: a normal double's
    // step is finer than the step of 15 significant digits, so the one such decimal within
    // half a double's step of the value is the nearest. Most values have few digits, and the
    // shortest conversion is the quicker one. A subnormal value has fewer binary digits than
    // that: its digits are always rounded from the value.
    const bool normale = assoluto >= std::numeric_limits<double>::min();
    char testo[64];
    auto esito = normale ? std::to_chars(testo, testo + sizeof testo, assoluto,
                                         std::chars_format::scientific)
                         : std::to_chars(testo, testo + sizeof testo, assoluto,
                                         std::chars_format::scientific, significative - 1);
    assert(esito.ec == std::errc());
    std::string_view t(testo, static_cast<std::size_t>(esito.ptr - testo));
    std::size_t e = t.find('e');
    if (static_cast<int>(e > 1 ? e - 1 : e) > significative) {
        esito = std::to_chars(testo, testo + sizeof testo, assoluto, std::chars_format::scientific,
                              significative - 1);
        assert(esito.ec == std::errc());
        t = std::string_view(testo, static_cast<std::size_t>(esito.ptr - testo));
        e = t.find('e');
    }
    Scientifica s;
    s.cifre.push_back(t[0]);
    if (e > 1) {
        s.cifre.append(t.substr(2, e - 2));
    }
    const std::string_view esponente = t.substr(e + 2);
    std::from_chars(esponente.data(), esponente.data() + esponente.size(), s.esponente);
    if (t[e + 1] == '-') {
        s.esponente = -s.esponente;
    }
    return s;
}

namespace {

// A non-negative number in fixed form: integer digits without leading zeros ("" for an integer
// part 0) and decimal digits.
struct Fissa {
    std::string intera;
    std::string frazione;
};

Fissa InFormaFissa(const Scientifica& s) {
    Fissa f;
    const int lunghezza = static_cast<int>(s.cifre.size());
    if (s.esponente >= 0) {
        const int intere = s.esponente + 1;
        f.intera = s.cifre.substr(0, static_cast<std::size_t>(std::min(intere, lunghezza)));
        if (intere > lunghezza) {
            f.intera.append(static_cast<std::size_t>(intere - lunghezza), '0');
        } else {
            f.frazione = s.cifre.substr(static_cast<std::size_t>(intere));
        }
    } else {
        f.frazione = std::string(static_cast<std::size_t>(-s.esponente - 1), '0') + s.cifre;
    }
    f.intera.erase(0, std::min(f.intera.find_first_not_of('0'), f.intera.size()));
    return f;
}

// Adds one unit in the last place of a digit string; true when a carry leaves the string.
bool AggiungiUno(std::string& cifre) {
    for (auto c = cifre.rbegin(); c != cifre.rend(); ++c) {
        if (*c != '9') {
            ++*c;
            return false;
        }
        *c = '0';
    }
    return true;
}

// |valore| at 15 significant digits, rounded to `decimali` decimals, halves away from zero.
Fissa Arrotondata(double valore, int decimali) {
    Fissa f = InFormaFissa(CifreSignificative(std::fabs(valore), CifreDouble));
    const auto d = static_cast<std::size_t>(decimali);
    if (f.frazione.size() <= d) {
        f.frazione.resize(d, '0');
        return f;
    }
    const bool perEccesso = f.frazione[d] >= '5';
    f.frazione.resize(d);
    if (perEccesso && AggiungiUno(f.frazione) && AggiungiUno(f.intera)) {
        f.intera.insert(f.intera.begin(), '1');
    }
    return f;
}

bool Segnaposto(QChar c) {
    return c == u'0' || c == u'#';
}

// The integer part of a pattern with its digits laid in from the right; digits beyond the
// placeholders go to the leftmost one, literals stay where they stand.
QString ComponiIntera(QStringView figura, const std::string& cifre) {
    qsizetype primo = 0;
    while (primo < figura.size() && !Segnaposto(figura[primo])) {
        ++primo;
    }
    auto prossima = cifre.rbegin();
    QString testo;
    for (qsizetype i = figura.size() - 1; i >= 0; --i) {
        if (!Segnaposto(figura[i])) {
            testo.prepend(figura[i]);
        } else if (i == primo) {
            for (; prossima != cifre.rend(); ++prossima) {
                testo.prepend(QLatin1Char(*prossima));
            }
        } else if (prossima != cifre.rend()) {
            testo.prepend(QLatin1Char(*prossima++));
        }
    }
    if (primo == figura.size()) { // no placeholder before the point: the digits go just before it
        for (; prossima != cifre.rend(); ++prossima) {
            testo.prepend(QLatin1Char(*prossima));
        }
    }
    return testo;
}

QString ComponiDecimali(QStringView figura, const std::string& cifre, int ultimoZero) {
    QString testo;
    int k = 0;
    for (const QChar c : figura) {
        if (!Segnaposto(c)) {
            testo.append(c);
            continue;
        }
        const auto dopo = cifre.find_first_not_of('0', static_cast<std::size_t>(k));
        if (k <= ultimoZero || dopo != std::string::npos) {
            testo.append(QLatin1Char(cifre[static_cast<std::size_t>(k)]));
        }
        ++k;
    }
    return testo;
}

QString StrCifre(double valore, int significative) {
    if (!std::isfinite(valore)) {
        ErroreOverflow();
    }
    if (valore == 0) {
        return QStringLiteral(" 0");
    }
    Scientifica s = CifreSignificative(std::fabs(valore), significative);
    s.cifre.erase(s.cifre.find_last_not_of('0') + 1);
    // Built as bytes and made a text once: listings and themes write numbers by the million.
    std::string testo(1, valore < 0 ? '-' : ' ');
    if (s.esponente >= significative || s.esponente < -4) {
        testo += s.cifre[0];
        if (s.cifre.size() > 1) {
            testo += '.';
            testo.append(s.cifre, 1);
        }
        testo += s.esponente < 0 ? "E-" : "E+";
        const int esponente = std::abs(s.esponente);
        if (esponente < 10)
            testo += '0';
        testo += std::to_string(esponente);
        return QString::fromLatin1(testo);
    }
    const Fissa f = InFormaFissa(s);
    testo += f.intera;
    if (!f.frazione.empty()) {
        testo += '.';
        testo += f.frazione;
    }
    return QString::fromLatin1(testo);
}

double RisultatoFuoriScala(const std::string& intera, const std::string& frazione,
                           long long esponente) {
    // The digits were out of a double's range: an overflow when they are large, 0 when tiny.
    const auto primaIntera = intera.find_first_not_of('0');
    const long long ordine =
        primaIntera != std::string::npos
            ? static_cast<long long>(intera.size() - primaIntera) - 1 + esponente
            : -static_cast<long long>(frazione.find_first_not_of('0')) - 1 + esponente;
    if (ordine > 0) {
        ErroreOverflow();
    }
    return 0;
}

// Most texts the program reads are plain decimals: blanks before, an optional sign, digits with
// at most one point, nothing after. Their digits go to from_chars as they stand, which rounds
// them to the same double as the full reading; false, for the full reading, for any other text.
bool LetturaSemplice(const QString& testo, double& valore) {
    const QChar* c = testo.constData();
    const QChar* const fine = c + testo.size();
    while (c != fine && (*c == u' ' || *c == u'\t' || *c == u'\n'))
        ++c;
    bool negativo = false;
    if (c != fine && (*c == u'-' || *c == u'+')) {
        negativo = *c == u'-';
        ++c;
    }
    char cifre[32];
    std::size_t n = 0;
    bool punto = false;
    bool cifra = false;
    for (; c != fine; ++c) {
        const char16_t u = c->unicode();
        if (u >= u'0' && u <= u'9')
            cifra = true;
        else if (u == u'.' && !punto)
            punto = true;
        else
            return false;
        if (n == sizeof cifre)
            return false;
        cifre[n++] = static_cast<char>(u);
    }
    if (!cifra)
        return false;
    const auto esito = std::from_chars(cifre, cifre + n, valore, std::chars_format::fixed);
    if (esito.ec != std::errc() || esito.ptr != cifre + n)
        return false;
    if (negativo)
        valore = -valore;
    return true;
}

// Reads a text as Val does, skipping blanks, tabs and line feeds between its characters.
class LetturaNumero {
public:
    explicit LetturaNumero(const QString& testo) : testo_(testo) {}

    double leggi() {
        bool negativo = false;
        if (prossimo() == u'-' || prossimo() == u'+') {
            negativo = prossimo() == u'-';
            ++i_;
        }
        const std::string intera = cifre();
        std::string frazione;
        if (prossimo() == u'.') {
            ++i_;
            frazione = cifre();
        }
        if (intera.empty() && frazione.empty()) {
            return 0;
        }
        const long long esponente = leggiEsponente();
        const std::string numero = (intera.empty() ? std::string("0") : intera) + '.' + frazione +
                                   'e' + std::to_string(esponente);
        double valore = 0;
        const auto esito = std::from_chars(numero.data(), numero.data() + numero.size(), valore);
        if (esito.ec == std::errc::result_out_of_range) {
            valore = RisultatoFuoriScala(intera, frazione, esponente);
        }
        return negativo ? -valore : valore;
    }

private:
    QChar prossimo() {
        while (i_ < testo_.size() &&
               (testo_[i_] == u' ' || testo_[i_] == u'\t' || testo_[i_] == u'\n')) {
            ++i_;
        }
        return i_ < testo_.size() ? testo_[i_] : QChar();
    }

    std::string cifre() {
        std::string c;
        for (QChar q = prossimo(); q >= u'0' && q <= u'9'; q = prossimo()) {
            c.push_back(static_cast<char>(q.unicode()));
            ++i_;
        }
        return c;
    }

    long long leggiEsponente() {
        const QChar e = prossimo().toUpper();
        if (e != u'E' && e != u'D') {
            return 0;
        }
        ++i_;
        bool negativo = false;
        if (prossimo() == u'-' || prossimo() == u'+') {
            negativo = prossimo() == u'-';
            ++i_;
        }
        long long valore = 0;
        for (const char c : cifre()) {
            valore = std::min(valore * 10 + (c - '0'), EsponenteMassimo);
        }
        return negativo ? -valore : valore;
    }

    const QString& testo_;
    qsizetype i_ = 0;
};

// Rounds to a whole number, a half to the even neighbour.
double ArrotondaPari(double valore) {
    const double base = std::floor(valore);
    const double resto = valore - base;
    if (resto != 0.5) {
        return resto > 0.5 ? base + 1 : base;
    }
    return std::fmod(base, 2.0) == 0 ? base : base + 1;
}

template <typename Intero> Intero InteroArrotondato(double valore) {
    if (!std::isfinite(valore)) {
        ErroreOverflow();
    }
    const double r = ArrotondaPari(valore);
    if (r < std::numeric_limits<Intero>::min() || r > std::numeric_limits<Intero>::max()) {
        ErroreOverflow();
    }
    return static_cast<Intero>(r);
}

} // namespace

void ErroreOverflow() {
    throw Errore(6, QStringLiteral("Overflow"));
}

double Val(const QString& testo) {
    double valore = 0;
    if (LetturaSemplice(testo, valore))
        return valore;
    return LetturaNumero(testo).leggi();
}

std::int16_t CInt(double valore) {
    return InteroArrotondato<std::int16_t>(valore);
}

std::int32_t CLng(double valore) {
    return InteroArrotondato<std::int32_t>(valore);
}

QString Str(double valore) {
    return StrCifre(valore, CifreDouble);
}

QString Str(float valore) {
    return StrCifre(static_cast<double>(valore), CifreSingle);
}

QString Format(double valore, const QString& figura, QChar separatore) {
    assert(!figura.contains(u',') && !figura.contains(u'%') && !figura.contains(u';'));
    if (!std::isfinite(valore)) {
        ErroreOverflow();
    }
    const qsizetype punto = figura.indexOf(u'.');
    const QStringView tutta(figura);
    const QStringView intera = punto < 0 ? tutta : tutta.left(punto);
    const QStringView decimale = punto < 0 ? QStringView() : tutta.mid(punto + 1);

    const auto decimali =
        static_cast<int>(std::count_if(decimale.begin(), decimale.end(), Segnaposto));
    int ultimoZero = -1;
    for (int i = 0, k = 0; i < decimale.size(); ++i) {
        if (Segnaposto(decimale[i])) {
            ultimoZero = decimale[i] == u'0' ? k : ultimoZero;
            ++k;
        }
    }
    const qsizetype primoZero = intera.indexOf(u'0');
    const auto minimeIntere =
        primoZero < 0 ? 0 : std::count_if(intera.begin() + primoZero, intera.end(), Segnaposto);

    Fissa f = Arrotondata(valore, decimali);
    if (static_cast<std::ptrdiff_t>(f.intera.size()) < minimeIntere) {
        f.intera.insert(0, static_cast<std::size_t>(minimeIntere) - f.intera.size(), '0');
    }
    const bool significativa = f.intera.find_first_not_of('0') != std::string::npos ||
                               f.frazione.find_first_not_of('0') != std::string::npos;
    QString testo = valore < 0 && significativa ? QStringLiteral("-") : QString();
    testo += ComponiIntera(intera, f.intera);
    if (punto >= 0) {
        testo += separatore + ComponiDecimali(decimale, f.frazione, ultimoZero);
    }
    return testo;
}

} // namespace gravo
