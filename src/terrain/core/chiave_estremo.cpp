#include "terrain/core/chiave_estremo.h"

#include "platform/testo/numeri_runtime.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace gravo {

namespace {

__extension__ typedef unsigned __int128 Intero128;

constexpr qsizetype LarghezzaCampo = 15;

// The 9-decimal text counts in these units: a value is written as a whole number of them.
constexpr std::uint64_t Miliardo = 1'000'000'000;
constexpr std::uint64_t Milione = 1'000'000;

// The direct writing covers the values below this size: their 9-decimal text, counted in
// units of 10^-9, fits an unsigned 64-bit number (10^19 < 2^64), and the fields are cut on the
// left long before.
constexpr double LimiteDiretto = 1e10;

// Below this a value's 9-decimal text is all zeros.
constexpr double SottoIlNanometro = 1e-10;

// The significant digits a double is taken at when Format writes it.
constexpr int CifreSignificative = 15;

constexpr std::array<std::uint64_t, 20> PotenzeDieci = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

int NumeroCifre(std::uint64_t n) {
    int cifre = 0;
    while (cifre < static_cast<int>(PotenzeDieci.size()) &&
           n >= PotenzeDieci[static_cast<std::size_t>(cifre)])
        ++cifre;
    return cifre;
}

// One run of the key the general way.
QString CampoChiaveLento(double valore) {
    const QString resa =
        Format(Val(QString::number(valore, 'f', 9)), QStringLiteral("########.######"), u'.');
    return resa.size() > LarghezzaCampo ? resa.right(LarghezzaCampo)
                                        : resa.rightJustified(LarghezzaCampo, u' ');
}

// The 9-decimal text of a value below LimiteDiretto, sign apart, as a whole number of units
// of 10^-9: the exact binary value rounded to the nearest unit. Nothing for a value exactly
// halfway between two units: which way the text goes then is the text writer's own rule (away
// from zero where the standard library's goes to the even digit), so that value is left to
// the general way.
std::optional<std::uint64_t> InNanounita(double assoluto) {
    if (assoluto < SottoIlNanometro)
        return 0;
    // assoluto = mantissa / 2^spostamento, a normal number: the spostamento lies in [19, 86].
    const auto bit = std::bit_cast<std::uint64_t>(assoluto);
    const std::uint64_t mantissa = (bit & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    const int spostamento = 1075 - static_cast<int>(bit >> 52);
    const Intero128 prodotto = static_cast<Intero128>(mantissa) * Miliardo; // below 2^83
    const Intero128 intero = prodotto >> spostamento;
    const Intero128 resto = prodotto - (intero << spostamento);
    const Intero128 meta = static_cast<Intero128>(1) << (spostamento - 1);
    if (resto == meta)
        return std::nullopt;
    return static_cast<std::uint64_t>(intero) + (resto > meta ? 1 : 0);
}

// Where the double that Val reads from the text of `nano` units lies against `soglia` units:
// -1 below, 0 on it, 1 above. For texts of at least a million (nano >= 10^15).
//
// The doubles from 2^k to 2^(k+1) are the multiples of 2^(k-52): the text reads back as the
// nearest of them, a half going to the even multiple, and counting in steps of 2^(k-52)
// keeps the comparison exact.
int LatoDelValoreLetto(std::uint64_t nano, std::uint64_t soglia) {
    const std::uint64_t intera = nano / Miliardo;   // [10^6, 10^10): k in [19, 33]
    const std::uint64_t frazione = nano % Miliardo; // below 2^30
    const int s = 52 - (static_cast<int>(std::bit_width(intera)) - 1);
    std::uint64_t passi = (intera << s) + (frazione << s) / Miliardo; // below 2^53
    const std::uint64_t avanzo = (frazione << s) % Miliardo;
    if (2 * avanzo > Miliardo || (2 * avanzo == Miliardo && (passi & 1) != 0))
        ++passi;
    const Intero128 letto = static_cast<Intero128>(passi) * Miliardo;
    const Intero128 limite = static_cast<Intero128>(soglia) << s;
    return letto < limite ? -1 : (letto > limite ? 1 : 0);
}

// The value Format starts from, in units of 10^-9: the double read back from the text, at 15
// significant digits. A text of at most 15 digits comes back as it is (a double keeps 15
// significant digits); a longer one is rounded at its 15th digit on the side where the double
// read back lies. Nothing when that double lies exactly halfway: its rounding is left to the
// general way.
std::optional<std::uint64_t> AQuindiciCifre(std::uint64_t nano) {
    const int cifre = NumeroCifre(nano);
    if (cifre <= CifreSignificative)
        return nano;
    const std::uint64_t unita = PotenzeDieci[static_cast<std::size_t>(cifre - CifreSignificative)];
    const std::uint64_t sotto = nano - nano % unita;
    const int lato = LatoDelValoreLetto(nano, sotto + unita / 2);
    if (lato == 0)
        return std::nullopt;
    return lato > 0 ? sotto + unita : sotto;
}

// Format's rounding to six decimals: the seventh decimal of the 15 digits alone decides, 5 and
// above rounding up (beyond the 15 digits every decimal is 0).
std::uint64_t InMicrounita(std::uint64_t nano) {
    return nano / 1000 + ((nano / 100) % 10 >= 5 ? 1 : 0);
}

// Format's text for "########.######", right-aligned in the run and cut on the left: the
// integer digits without leading zeros, the point, the decimals up to the last that is not
// 0, and "-" before a negative value that keeps a digit that is not 0.
void ScriviTestoCampo(std::uint64_t micro, bool negativo, QChar* campo) {
    std::array<char, 32> testo{};
    char* const fine = testo.data() + testo.size();
    char* p = fine;
    auto cifra = [](std::uint64_t n) { return static_cast<char>('0' + n % 10); };
    std::uint64_t decimali = micro % Milione;
    if (decimali != 0) {
        int mostrati = 6;
        for (; decimali % 10 == 0; decimali /= 10)
            --mostrati;
        for (; mostrati > 0; --mostrati, decimali /= 10)
            *--p = cifra(decimali);
    }
    *--p = '.';
    for (std::uint64_t intera = micro / Milione; intera != 0; intera /= 10)
        *--p = cifra(intera);
    if (negativo && micro != 0)
        *--p = '-';
    const qsizetype lunghezza = std::min<qsizetype>(fine - p, LarghezzaCampo);
    const qsizetype vuoti = LarghezzaCampo - lunghezza;
    std::fill(campo, campo + vuoti, QChar(u' '));
    std::transform(fine - lunghezza, fine, campo + vuoti, [](char c) { return QLatin1Char(c); });
}

// One run of the key written directly; false, with nothing written, for the values left to
// the general way (no number, too large, or a halfway case of a rounding not done here).
bool ScriviCampoDiretto(double valore, QChar* campo) {
    const double assoluto = std::fabs(valore);
    if (!(assoluto < LimiteDiretto))
        return false;
    const std::optional<std::uint64_t> nano = InNanounita(assoluto);
    if (!nano)
        return false;
    const std::optional<std::uint64_t> quindici = AQuindiciCifre(*nano);
    if (!quindici)
        return false;
    ScriviTestoCampo(InMicrounita(*quindici), std::signbit(valore), campo);
    return true;
}

void ScriviCampo(double valore, QChar* campo) {
    if (!ScriviCampoDiretto(valore, campo)) {
        const QString lento = CampoChiaveLento(valore);
        std::copy(lento.cbegin(), lento.cend(), campo);
    }
}

} // namespace

// The picture " ########.###### ########.###### " filled with the two numbers; its last blank
// is dropped, and a number's pattern never ends in a blank.
QString ChiaveEstremo(double x, double y) {
    QString chiave(2 * (1 + LarghezzaCampo), Qt::Uninitialized);
    QChar* c = chiave.data();
    c[0] = u' ';
    ScriviCampo(x, c + 1);
    c[1 + LarghezzaCampo] = u' ';
    ScriviCampo(y, c + 2 + LarghezzaCampo);
    return chiave;
}

namespace detail {

QString ChiaveEstremoLenta(double x, double y) {
    return QLatin1Char(' ') + CampoChiaveLento(x) + QLatin1Char(' ') + CampoChiaveLento(y);
}

} // namespace detail

} // namespace gravo
