#include "dxf/core/lettore_coppie_dxf.h"

#include "app/core/coordinata_rilievo.h"
#include "platform/errore.h"
#include "platform/testo/codifica_1252.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace gravo {

namespace {

using std::string_view;

constexpr long ErroreFineFile = 62;
constexpr long ErroreFileNonTrovato = 53;
constexpr long ErroreAccessoFile = 75;

// The buffer's size: large enough that refilling costs nothing beside the scan, small enough
// that a 50 MB drawing is never held whole.
constexpr qsizetype Blocco = qsizetype{1} << 20;

[[noreturn]] void ErroreFile(long numero, const char* testo, const QString& percorso) {
    throw Errore(numero, QString::fromUtf8(testo) + QDir::toNativeSeparators(percorso));
}

bool Cifra(char c) {
    return c >= '0' && c <= '9';
}

// A comma or a blank inside is refused as well: the entity list separates the coordinates of
// a point with commas, and its readers take the text as it stands. `esponente` tells whether
// the number has one.
bool FormaNumero(string_view testo, bool& esponente) {
    esponente = false;
    size_t i = 0;
    const size_t n = testo.size();
    const auto cifre = [&] {
        const size_t inizio = i;
        while (i < n && Cifra(testo[i]))
            ++i;
        return i - inizio;
    };
    if (n == 0)
        return true;
    if (testo[i] == '+' || testo[i] == '-')
        ++i;
    size_t contate = cifre();
    if (i < n && testo[i] == '.') {
        ++i;
        contate += cifre();
    }
    if (contate == 0)
        return false;
    if (i < n && (testo[i] == 'E' || testo[i] == 'e' || testo[i] == 'D' || testo[i] == 'd')) {
        esponente = true;
        ++i;
        if (i < n && (testo[i] == '+' || testo[i] == '-'))
            ++i;
        if (cifre() == 0)
            return false;
    }
    return i == n;
}

// The common number of a drawing read without the library: an optional minus and at most 15
// digits with at most one point, no exponent. Its digits as a whole number are exact in a
// double and so is the power of ten it is divided by, so the one division rounds as a full
// reading does. False for any other form, left to the full reading and its checks.
bool NumeroSemplice(string_view testo, double& risultato) {
    static constexpr std::array<double, 16> Potenze{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* c = testo.data();
    const char* const fine = c + testo.size();
    const bool negativo = c != fine && *c == '-';
    c += negativo ? 1 : 0;
    std::uint64_t cifre = 0;
    // The digits before the point, then those after it: a loop each, with no test of the
    // point at every digit.
    const auto leggiCifre = [&] {
        const char* const inizio = c;
        for (; c != fine && Cifra(*c); ++c)
            cifre = cifre * 10 + static_cast<std::uint64_t>(*c - '0');
        return static_cast<size_t>(c - inizio);
    };
    const size_t interi = leggiCifre();
    size_t decimali = 0;
    if (c != fine && *c == '.') {
        ++c;
        decimali = leggiCifre();
    }
    const size_t contate = interi + decimali;
    if (c != fine || contate == 0 || contate > 15)
        return false;
    const double valore = static_cast<double>(cifre) / Potenze[decimali];
    risultato = negativo ? -valore : valore;
    return true;
}

// A number as from_chars reads it: no leading "+", the exponent letter E for the old D.
std::string PerFromChars(string_view testo) {
    std::string numero(testo.substr(testo.starts_with('+') ? 1 : 0));
    for (char& c : numero)
        if (c == 'D' || c == 'd')
            c = 'e';
    return numero;
}

// Whether a well-formed number stays within a double: "1e400" does not, and would reach the
// mesh as an infinity. A value too small for a double is 0, and accepted.
bool NumeroFinito(string_view testo, bool esponente) {
    // Without an exponent, fewer than 309 digits always fit.
    if (testo.size() < 309 && !esponente)
        return true;
    const std::string numero = PerFromChars(testo);
    double valore = 0;
    const auto [fine, esito] =
        std::from_chars(numero.data(), numero.data() + numero.size(), valore);
    if (esito != std::errc::result_out_of_range)
        return true;
    const size_t lettera = numero.find_first_of("eE");
    return lettera != std::string::npos && lettera + 1 < numero.size() &&
           numero[lettera + 1] == '-';
}

// The first CR or LF from `i` on, or `fine`. A drawing's lines are a few bytes long: sixteen
// bytes compared at a time find their end sooner than a library search started twice (for
// LF, then for CR) on each, or a loop byte by byte.
qsizetype FineRiga(const char* dati, qsizetype i, qsizetype fine) {
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= fine; i += 16) {
        const __m128i blocco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dati + i));
        const int trovati =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(blocco, cr), _mm_cmpeq_epi8(blocco, lf)));
        if (trovati != 0)
            return i + std::countr_zero(static_cast<unsigned>(trovati));
    }
#endif
    while (i < fine && dati[i] != '\r' && dati[i] != '\n')
        ++i;
    return i;
}

string_view SenzaBianchi(string_view testo) {
    while (!testo.empty() && (testo.front() == ' ' || testo.front() == '\t'))
        testo.remove_prefix(1);
    while (!testo.empty() && (testo.back() == ' ' || testo.back() == '\t'))
        testo.remove_suffix(1);
    return testo;
}

int Codice(string_view testo) {
    bool negativo = false;
    if (!testo.empty() && (testo.front() == '-' || testo.front() == '+')) {
        negativo = testo.front() == '-';
        testo.remove_prefix(1);
    }
    if (testo.empty() || testo.size() > 6)
        return CodiceDxfIgnoto;
    int valore = 0;
    for (const char c : testo) {
        if (c < '0' || c > '9')
            return CodiceDxfIgnoto;
        valore = valore * 10 + (c - '0');
    }
    return negativo ? -valore : valore;
}

// The usual group-code line: one to three characters, the digits right-aligned after blanks
// ("  0", " 10", "100", "8"). Read with no branch on its characters, since the lengths of a
// drawing's codes change from pair to pair and a loop over them is mispredicted; -1 for any
// other line, left to Codice.
int CodiceBreve(string_view riga) {
    const size_t n = riga.size();
    if (n == 0 || n > 3)
        return -1;
    const char a = n == 3 ? riga[0] : ' ';
    const char b = n >= 2 ? riga[n - 2] : ' ';
    const char c = riga[n - 1];
    // Each character's digit, more than 9 when it is none; combined with & and |, not && and
    // ||, so that no branch depends on them.
    const unsigned da = static_cast<unsigned char>(a) - 48u;
    const unsigned db = static_cast<unsigned char>(b) - 48u;
    const unsigned dc = static_cast<unsigned char>(c) - 48u;
    const bool ca = da <= 9;
    const bool cb = db <= 9;
    // Blanks, then digits up to the end.
    const bool forma = (dc <= 9) & (cb | (b == ' ')) & ((ca & cb) | (a == ' '));
    if (!forma)
        return -1;
    return static_cast<int>(ca * da * 100 + cb * db * 10 + dc);
}

QString Testo1252(string_view testo) {
    return Da1252(QByteArray(testo.data(), static_cast<qsizetype>(testo.size())));
}

} // namespace

void ErroreDisegnoDxf(const QString& percorso, int riga, const QString& testo) {
    throw Errore(ErroreFineFile, QStringLiteral("File DXF %1, riga %2: %3")
                                     .arg(QDir::toNativeSeparators(percorso))
                                     .arg(riga)
                                     .arg(testo));
}

bool NumeroDxfValido(string_view testo) {
    bool esponente = false;
    return FormaNumero(testo, esponente) && NumeroFinito(testo, esponente);
}

LettoreCoppieDxf::LettoreCoppieDxf(const QString& percorso, Collegamento collegamento)
    : percorso_(percorso) {
    if (!ApriFileNormale(file_, percorso, QIODevice::ReadOnly | QIODevice::Unbuffered,
                         collegamento)) {
        const QString voce = VoceNonApribile(percorso, collegamento);
        if (!voce.isEmpty())
            throw Errore(ErroreAccessoFile, voce);
        if (!QFileInfo::exists(percorso))
            ErroreFile(ErroreFileNonTrovato, TestoFileNonTrovato, percorso);
        ErroreFile(ErroreAccessoFile, TestoAccessoFile, percorso);
    }
    // A small drawing takes a buffer of its own size.
    buffer_.resize(
        static_cast<qsizetype>(std::clamp<qint64>(file_.size() + 1, qint64{4096}, Blocco)));
}

bool LettoreCoppieDxf::Leggi() {
    string_view riga;
    if (!Riga(riga))
        return false;
    codice = CodiceBreve(riga);
    if (codice < 0)
        codice = Codice(SenzaBianchi(riga));
    // A code that is no whole number would lose its pair in silence (a "8x" takes the
    // entity's layer with it).
    if (codice == CodiceDxfIgnoto)
        ErroreDisegnoDxf(percorso_, numero_,
                         QStringLiteral("il codice di gruppo \"%1\" non è un numero intero")
                             .arg(Testo1252(riga)));
    if (!Riga(riga))
        ErroreDisegnoDxf(percorso_, numero_,
                         QStringLiteral("il file termina dopo un codice di gruppo, senza il suo "
                                        "valore"));
    valore = SenzaBianchi(riga);
    return true;
}

string_view LettoreCoppieDxf::ValoreNumerico() const {
    bool esponente = false;
    if (!FormaNumero(valore, esponente))
        ErroreDisegnoDxf(percorso_, numero_,
                         QStringLiteral("il valore \"%1\" del codice %2 non è un numero")
                             .arg(Testo1252(valore))
                             .arg(codice));
    if (!NumeroFinito(valore, esponente))
        ErroreDisegnoDxf(percorso_, numero_,
                         QStringLiteral("il valore \"%1\" del codice %2 è troppo grande")
                             .arg(Testo1252(valore))
                             .arg(codice));
    return valore;
}

string_view LettoreCoppieDxf::ValoreCoordinata() const {
    const string_view testo = ValoreNumerico();
    if (!testo.empty() && !CoordinataRilievoAmmessa(Numerico()))
        ErroreDisegnoDxf(
            percorso_, numero_,
            QStringLiteral("la coordinata \"%1\" del codice %2 è fuori misura: nessun rilievo "
                           "supera %3 m")
                .arg(Testo1252(valore))
                .arg(codice)
                .arg(QLocale(QLocale::Italian)
                         .toString(static_cast<qlonglong>(CoordinataMassimaRilievo))));
    return testo;
}

double LettoreCoppieDxf::Numerico() const {
    double risultato = 0;
    if (NumeroSemplice(valore, risultato))
        return risultato;
    const string_view testo = ValoreNumerico();
    if (testo.empty())
        return risultato;
    const char* const fineTesto = testo.data() + testo.size();
    const auto [fine, esito] = std::from_chars(testo.data(), fineTesto, risultato);
    if (esito == std::errc() && fine == fineTesto)
        return risultato;
    const std::string numero = PerFromChars(testo);
    std::from_chars(numero.data(), numero.data() + numero.size(), risultato);
    return risultato;
}

// The bytes not yet handed out move to the front and the rest of the buffer is filled; a line
// longer than the buffer makes room for itself, up to RigaMassimaDxf. False when nothing more
// could be read.
bool LettoreCoppieDxf::Riempi() {
    if (finito_)
        return false;
    const qsizetype tenuti = fine_ - inizio_;
    if (tenuti > 0 && inizio_ > 0)
        std::memmove(buffer_.data(), buffer_.constData() + inizio_, static_cast<size_t>(tenuti));
    inizio_ = 0;
    fine_ = tenuti;
    // What is kept is one unfinished line, and a CR at its end may still wait for its LF.
    if (tenuti > RigaMassimaDxf &&
        tenuti - (buffer_.at(tenuti - 1) == '\r' ? 1 : 0) > RigaMassimaDxf)
        RigaTroppoLunga();
    if (fine_ == buffer_.size())
        buffer_.resize(std::min(buffer_.size() * 2, RigaMassimaDxf + 2));
    const qint64 letti = file_.read(buffer_.data() + fine_, buffer_.size() - fine_);
    if (letti < 0)
        ErroreFile(ErroreAccessoFile, TestoAccessoFile, percorso_);
    finito_ = letti == 0;
    fine_ += letti;
    return !finito_;
}

void LettoreCoppieDxf::RigaTroppoLunga() const {
    ErroreDisegnoDxf(percorso_, numero_ + 1,
                     QStringLiteral("la riga \u00E8 pi\u00F9 lunga di %1 byte: nessun disegno "
                                    "DXF ha righe cos\u00EC lunghe")
                         .arg(QLocale(QLocale::Italian).toString(RigaMassimaDxf)));
}

bool LettoreCoppieDxf::Riga(string_view& riga) {
    for (;;) {
        // Kept in locals: the bytes read through a char pointer could be the members, and the
        // compiler would read those again at every byte.
        const char* const dati = buffer_.constData();
        const qsizetype inizio = inizio_;
        const qsizetype fine = fine_;
        const qsizetype i = FineRiga(dati, inizio, fine);
        // A CR that ends the bytes read waits for the next ones, to see whether an LF follows.
        const bool attesa = i == fine || (dati[i] == '\r' && i + 1 == fine && !finito_);
        if (!attesa || (finito_ && inizio < fine)) {
            if (i - inizio > RigaMassimaDxf)
                RigaTroppoLunga();
            riga = string_view(dati + inizio, static_cast<size_t>(i - inizio));
            qsizetype dopo = i < fine ? i + 1 : i;
            if (i < fine && dati[i] == '\r' && dopo < fine && dati[dopo] == '\n')
                ++dopo;
            inizio_ = dopo;
            ++numero_;
            return true;
        }
        if (finito_ || (!Riempi() && inizio_ == fine_))
            return false;
    }
}

} // namespace gravo
