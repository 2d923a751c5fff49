#include "fiducial/core/righe_catasto.h"

#include "platform/errore.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <string>

namespace gravo {

namespace {

// Where a catalogue line's fields lie, and the columns between them that stay blank. A line
// is as long as its last field's end: one cut short (by a transfer, an editor) would give its
// last fields blank or cut numbers (123456 read as 12345) and overwrite a stored point with them.
constexpr int LunghezzaPF = 251;
constexpr int ColonneVuotePF[] = {5, 18, 30, 101, 114, 127, 130, 142, 149, 236, 239};
constexpr int LunghezzaMisurate = 75;
constexpr int ColonneVuoteMisurate[] = {5, 7, 11, 14, 18, 23, 25, 29, 32, 36, 52, 63};

// The characters of columns da-a (from 1), or those of them that the line has.
QStringView Colonne(QStringView riga, int da, int a) {
    if (riga.size() < da)
        return {};
    return riga.mid(da - 1, std::min<qsizetype>(a - da + 1, riga.size() - da + 1));
}

// A text field: the empty text, never Null, where the line has nothing for it.
QString Testo(QStringView testo) {
    return testo.isEmpty() ? QStringLiteral("") : testo.toString();
}

QString Rifilato(QStringView riga, int da, int a) {
    return Testo(Colonne(riga, da, a).trimmed());
}

QString Intatto(QStringView riga, int da, int a) {
    return Testo(Colonne(riga, da, a));
}

[[noreturn]] void Rifiuta(const QString& motivo) {
    throw Errore(ErroreRigaCatasto, motivo);
}

void ControllaVuote(QStringView riga, std::span<const int> colonne) {
    for (const int colonna : colonne)
        if (colonna <= riga.size() && riga[colonna - 1] != u' ' && riga[colonna - 1] != u'\t')
            Rifiuta(QStringLiteral("la colonna %1, tra due campi, dovrebbe essere vuota e "
                                   "contiene \"%2\"")
                        .arg(colonna)
                        .arg(riga[colonna - 1]));
}

QString NomeColonne(int da, int a, const char* campo) {
    return QStringLiteral("le colonne %1-%2 (%3)").arg(da).arg(a).arg(QLatin1String(campo));
}

double Numero(QStringView riga, int da, int a, const char* campo) {
    const QStringView testo = Colonne(riga, da, a);
    const std::optional<double> valore = NumeroCampo(testo);
    if (!valore)
        Rifiuta(NomeColonne(da, a, campo) +
                QStringLiteral(" non contengono un numero: \"%1\"").arg(testo.trimmed()));
    return *valore;
}

// A whole number that its field (of `minimo` to `massimo`) can hold.
qint64 Intero(QStringView riga, int da, int a, const char* campo, qint64 minimo, qint64 massimo) {
    const double valore = Numero(riga, da, a, campo);
    if (valore != std::floor(valore))
        Rifiuta(NomeColonne(da, a, campo) + QStringLiteral(" devono contenere un numero intero: "
                                                           "\"%1\"")
                                                .arg(Colonne(riga, da, a).trimmed()));
    if (valore < static_cast<double>(minimo) || valore > static_cast<double>(massimo))
        Rifiuta(NomeColonne(da, a, campo) +
                QStringLiteral(" contengono %1, fuori dai limiti del campo (da %2 a %3)")
                    .arg(Colonne(riga, da, a).trimmed())
                    .arg(minimo)
                    .arg(massimo));
    return static_cast<qint64>(valore);
}

// A coordinate or height kept as the text of its columns: blank (no value) or a number, never
// a text that would read as another number ("12A45.3" as 12).
QString CoordinataTesto(QStringView riga, int da, int a, const char* campo) {
    Numero(riga, da, a, campo);
    return Rifilato(riga, da, a);
}

qint16 Intero16(QStringView riga, int da, int a, const char* campo) {
    return static_cast<qint16>(Intero(riga, da, a, campo, std::numeric_limits<qint16>::min(),
                                      std::numeric_limits<qint16>::max()));
}

qint32 Intero32(QStringView riga, int da, int a, const char* campo) {
    return static_cast<qint32>(Intero(riga, da, a, campo, std::numeric_limits<qint32>::min(),
                                      std::numeric_limits<qint32>::max()));
}

bool CifraAscii(char c) {
    return c >= '0' && c <= '9';
}

// The length of the plain decimal number at the start of `s` (sign, digits, point, exponent),
// 0 when there is none.
std::size_t LunghezzaNumero(const std::string& s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t cifre = 0;
    while (i < s.size() && CifraAscii(s[i]))
        ++i, ++cifre;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && CifraAscii(s[i]); ++i)
            ++cifre;
    if (cifre == 0)
        return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && CifraAscii(s[j])) {
            while (j < s.size() && CifraAscii(s[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

} // namespace

std::optional<double> NumeroCampo(QStringView campo) {
    std::string s;
    s.reserve(static_cast<std::size_t>(campo.size()));
    for (const QChar c : campo) {
        if (c == u' ' || c == u'\t')
            continue;
        if (c.unicode() > 127)
            return std::nullopt;
        const char a = static_cast<char>(c.unicode());
        s.push_back(a == 'D' || a == 'd' ? 'E' : a);
    }
    if (s.empty())
        return 0.0;
    if (LunghezzaNumero(s) != s.size())
        return std::nullopt;
    const char* inizio = s.data() + (s.front() == '+' ? 1 : 0);
    double valore = 0;
    const auto [fine, errore] = std::from_chars(inizio, s.data() + s.size(), valore);
    if (errore != std::errc() || fine != s.data() + s.size() || !std::isfinite(valore))
        return std::nullopt;
    return valore;
}

RigaPFCatasto LeggiRigaPFCatasto(QStringView riga) {
    if (riga.size() < LunghezzaPF)
        Rifiuta(QStringLiteral("la riga ha %1 caratteri: una riga del catalogo dei punti "
                               "fiduciali arriva alla colonna %2 (la quota)")
                    .arg(riga.size())
                    .arg(LunghezzaPF));
    if (Colonne(riga, 1, 4).trimmed().size() != 4)
        Rifiuta(QStringLiteral("le colonne 1-4 devono contenere il codice del comune: \"%1\"")
                    .arg(Colonne(riga, 1, 4)));
    ControllaVuote(riga, ColonneVuotePF);

    RigaPFCatasto r;
    r.Comune = Intatto(riga, 1, 4).toUpper();
    r.Chiave = r.Comune + Intatto(riga, 6, 12) + Intatto(riga, 13, 17);
    r.Foglio = QString::number(Intero(riga, 6, 12, "Foglio", 0, 9'999'999));
    r.Punto = Intero32(riga, 13, 17, "Punto");
    r.Sigla = Rifilato(riga, 19, 29);
    r.Descrizione = Rifilato(riga, 31, 100);
    r.X = CoordinataTesto(riga, 102, 113, "X");
    r.Y = CoordinataTesto(riga, 115, 126, "Y");
    r.Att = Rifilato(riga, 128, 129);
    r.Num1 = Intero16(riga, 131, 135, "Num 1");
    r.Num2 = Intero32(riga, 136, 141, "Num 2");
    r.Data =
        Intatto(riga, 143, 144) + u'/' + Intatto(riga, 145, 146) + u'/' + Intatto(riga, 147, 148);
    r.Note = Rifilato(riga, 150, 165);
    r.Descr_Quota = Rifilato(riga, 166, 235);
    r.Att_Quota = Rifilato(riga, 237, 238);
    r.Quota = CoordinataTesto(riga, 240, 251, "Quota");
    return r;
}

RigaMisurata LeggiRigaMisurata(QStringView riga) {
    if (riga.size() < LunghezzaMisurate)
        Rifiuta(QStringLiteral("la riga ha %1 caratteri: una riga di distanze misurate arriva "
                               "alla colonna %2 (lo scarto)")
                    .arg(riga.size())
                    .arg(LunghezzaMisurate));
    if (!riga.mid(LunghezzaMisurate).trimmed().isEmpty())
        Rifiuta(QStringLiteral("la riga continua oltre la colonna %1, dove finisce una riga "
                               "di distanze misurate")
                    .arg(LunghezzaMisurate));
    ControllaVuote(riga, ColonneVuoteMisurate);

    RigaMisurata r;
    r.Comune1 = Intatto(riga, 1, 4);
    r.Sezione1 = Intatto(riga, 6, 6);
    r.Foglio1 = Intero16(riga, 8, 10, "Foglio1");
    r.allegato1 = Intatto(riga, 12, 13);
    r.PF1 = Intero16(riga, 15, 17, "PF1");
    r.Comune2 = Intatto(riga, 19, 22);
    r.Sezione2 = Intatto(riga, 24, 24);
    r.Foglio2 = Intero16(riga, 26, 28, "Foglio2");
    r.allegato2 = Intatto(riga, 30, 31);
    r.PF2 = Intero16(riga, 33, 35, "PF2");
    r.Prot_uff = Intatto(riga, 37, 51);
    r.Distanza = Numero(riga, 53, 62, "Distanza");
    r.Scarto = Numero(riga, 64, 75, "Scarto");
    return r;
}

} // namespace gravo
