#include "fiducial/core/righe_catasto.h"

#include "platform/errore.h"
#include "platform/testo/numeri_runtime.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace gravo {

namespace {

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

QString NomeColonne(int da, int a, const char* campo) {
    return QStringLiteral("le colonne %1-%2 (%3)").arg(da).arg(a).arg(QLatin1String(campo));
}

double Numero(QStringView riga, int da, int a, const char* campo) {
    const QStringView testo = Colonne(riga, da, a);
    const std::optional<double> valore = NumeroCampo(testo);
    if (!valore)
        Rifiuta(NomeColonne(da, a, campo) +
                QStringLiteral(" contengono %1, un numero troppo grande per essere registrato")
                    .arg(testo.trimmed()));
    return *valore;
}

// The number rounded half to even, as the table rounds it, within its field (of `minimo` to
// `massimo`).
qint64 Intero(QStringView riga, int da, int a, const char* campo, qint64 minimo, qint64 massimo) {
    const double valore = std::nearbyint(Numero(riga, da, a, campo));
    if (valore < static_cast<double>(minimo) || valore > static_cast<double>(massimo))
        Rifiuta(NomeColonne(da, a, campo) +
                QStringLiteral(" contengono %1, fuori dai limiti del campo (da %2 a %3)")
                    .arg(Colonne(riga, da, a).trimmed())
                    .arg(minimo)
                    .arg(massimo));
    return static_cast<qint64>(valore);
}

qint16 Intero16(QStringView riga, int da, int a, const char* campo) {
    return static_cast<qint16>(Intero(riga, da, a, campo, std::numeric_limits<qint16>::min(),
                                      std::numeric_limits<qint16>::max()));
}

qint32 Intero32(QStringView riga, int da, int a, const char* campo) {
    return static_cast<qint32>(Intero(riga, da, a, campo, std::numeric_limits<qint32>::min(),
                                      std::numeric_limits<qint32>::max()));
}

// Whether the field holds a digit at all: one without reads 0, which names no sheet and no
// point.
bool HaCifre(QStringView campo) {
    return std::any_of(campo.begin(), campo.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The sheet and the point of a catalogue line: a line without a digit in either is no
// catalogue line.
void ControllaIdentificativo(QStringView riga, int da, int a, const char* campo) {
    if (!HaCifre(Colonne(riga, da, a)))
        Rifiuta(NomeColonne(da, a, campo) + QStringLiteral(" non contengono un numero: \"%1\"")
                                                .arg(Colonne(riga, da, a).trimmed()));
}

// The sheet as the plain decimal text of its number ("0012B" is 12), which must fit the
// sheet's seven characters.
QString Foglio(QStringView riga) {
    constexpr int da = 6, a = 12, larghezza = a - da + 1;
    ControllaIdentificativo(riga, da, a, "Foglio");
    const double valore = Numero(riga, da, a, "Foglio") + 0.0; // no "-0"
    const QString testo = QString::number(valore, 'f', QLocale::FloatingPointShortest);
    if (testo.size() > larghezza)
        Rifiuta(NomeColonne(da, a, "Foglio") +
                QStringLiteral(" contengono %1, che per esteso (%2) supera i %3 caratteri del "
                               "campo")
                    .arg(Colonne(riga, da, a).trimmed(), testo)
                    .arg(larghezza));
    return testo;
}

} // namespace

std::optional<double> NumeroCampo(QStringView campo) {
    try {
        return Val(campo.toString());
    } catch (const Errore&) {
        return std::nullopt; // beyond a double: Val's overflow
    }
}

RigaPFCatasto LeggiRigaPFCatasto(QStringView riga) {
    if (Colonne(riga, 1, 4).trimmed().isEmpty())
        Rifiuta(QStringLiteral("le colonne 1-4 devono contenere il codice del comune: \"%1\"")
                    .arg(Colonne(riga, 1, 4)));

    RigaPFCatasto r;
    r.Comune = Intatto(riga, 1, 4).toUpper();
    r.Chiave = r.Comune + Intatto(riga, 6, 12) + Intatto(riga, 13, 17);
    r.Foglio = Foglio(riga);
    ControllaIdentificativo(riga, 13, 17, "Punto");
    r.Punto = Intero32(riga, 13, 17, "Punto");
    r.Sigla = Rifilato(riga, 19, 29);
    r.Descrizione = Rifilato(riga, 31, 100);
    r.X = Rifilato(riga, 102, 113);
    r.Y = Rifilato(riga, 115, 126);
    r.Att = Rifilato(riga, 128, 129);
    r.Num1 = Intero16(riga, 131, 135, "Num 1");
    r.Num2 = Intero32(riga, 136, 141, "Num 2");
    r.Data =
        Intatto(riga, 143, 144) + u'/' + Intatto(riga, 145, 146) + u'/' + Intatto(riga, 147, 148);
    r.Note = Rifilato(riga, 150, 165);
    r.Descr_Quota = Rifilato(riga, 166, 235);
    r.Att_Quota = Rifilato(riga, 237, 238);
    r.Quota = Rifilato(riga, 240, 251);
    return r;
}

RigaMisurata LeggiRigaMisurata(QStringView riga) {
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
