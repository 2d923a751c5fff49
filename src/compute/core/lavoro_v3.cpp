// The version-3 job text file: whole lines for the tie-in names, comma-separated items for
// everything else, in one fixed order.
#include "compute/core/lavoro_v3.h"

#include "app/core/testi_numerici.h"
#include "compute/core/carica_poligonale.h"
#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/testo/codifica_1252.h"
#include "platform/testo/numeri_runtime.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

namespace gravo {
namespace {

// Reads the file's text as the old runtime's line and item input did. Line ends are CR LF,
// LF or a lone CR.
class LettoreV3 {
public:
    LettoreV3(QString testo, QString nome) : testo_(std::move(testo)), nome_(std::move(nome)) {}

    // Every character up to the line end, which is consumed.
    QString riga() {
        // Tested before reading, so an empty line is a valid empty name, while a read past the end
        // of the text throws. A last line without a line end is still accepted.
        controllaFine();
        qsizetype inizio = pos_;
        while (pos_ < testo_.size() && !fineRiga(testo_.at(pos_)))
            ++pos_;
        QString letto = testo_.mid(inizio, pos_ - inizio);
        consumaFineRiga();
        return letto;
    }

    // The next value: leading blanks skipped; between double quotes it may hold commas and
    // blanks; otherwise it runs to the next comma or line end and loses its trailing blanks.
    QString dato() {
        // Line ends are not skipped, so an empty line gives one empty value. The end test comes
        // after the blanks: a file with nothing but blanks left counts as ended.
        while (pos_ < testo_.size() && (testo_.at(pos_) == u' ' || testo_.at(pos_) == u'\t'))
            ++pos_;
        controllaFine();
        QString letto;
        if (testo_.at(pos_) == u'"') {
            // Without a closing quote the value takes the rest of the text.
            qsizetype chiusa = testo_.indexOf(u'"', pos_ + 1);
            if (chiusa < 0)
                chiusa = testo_.size();
            letto = testo_.mid(pos_ + 1, chiusa - pos_ - 1);
            // A quoted value may run over several lines; those line ends are counted here because
            // consumaFineRiga never sees them.
            contaRighe(pos_, chiusa);
            pos_ = qMin(chiusa + 1, testo_.size());
            while (pos_ < testo_.size() && testo_.at(pos_) == u' ')
                ++pos_;
        } else {
            qsizetype inizio = pos_;
            while (pos_ < testo_.size() && testo_.at(pos_) != u',' && !fineRiga(testo_.at(pos_)))
                ++pos_;
            letto = testo_.mid(inizio, pos_ - inizio);
            while (letto.endsWith(u' '))
                letto.chop(1);
        }
        // Just one separator is consumed per value, so "1,,2" gives 1, an empty value and 2.
        if (pos_ < testo_.size() && testo_.at(pos_) == u',')
            ++pos_;
        else
            consumaFineRiga();
        return letto;
    }

    // A value that the job stores as a number: empty or a number, else the reading stops at
    // its line, so that no letter reaches a numeric field of the job.
    QString numero() {
        // Taken before dato(), which may consume the line end and move riga_ on; the message would
        // then name the following line.
        const int riga = riga_;
        QString letto = dato();
        if (!NumeroLeggibile(letto))
            throw Errore(ErroreNumeroV3, QStringLiteral("%1, riga %2: \"%3\" non \u00E8 un numero")
                                             .arg(nome_)
                                             .arg(riga)
                                             .arg(letto.trimmed()));
        return letto;
    }

    int numeroRiga() const { return riga_; }
    const QString& nome() const { return nome_; }

private:
    static bool fineRiga(QChar c) { return c == u'\r' || c == u'\n'; }

    // CR LF is passed as a pair and counts as one line. At the end of the text nothing happens, so
    // the last value needs no line end.
    void consumaFineRiga() {
        if (pos_ >= testo_.size())
            return;
        if (testo_.at(pos_) == u'\r' && pos_ + 1 < testo_.size() && testo_.at(pos_ + 1) == u'\n')
            ++pos_;
        ++pos_;
        ++riga_;
    }

    // A CR counts only when no LF follows it, so that CR LF adds one line, not two.
    void contaRighe(qsizetype da, qsizetype a) {
        for (qsizetype i = da; i < a && i < testo_.size(); ++i)
            if (testo_.at(i) == u'\n' ||
                (testo_.at(i) == u'\r' && (i + 1 >= testo_.size() || testo_.at(i + 1) != u'\n')))
                ++riga_;
    }

    void controllaFine() const {
        if (pos_ >= testo_.size())
            throw Errore(ErroreFineFileV3,
                         QStringLiteral("%1, riga %2: il file finisce prima dell'ultimo dato")
                             .arg(nome_)
                             .arg(riga_));
    }

    // The whole decoded text is kept in memory. pos_ is the index of the next unread character and
    // riga_ its line, counted from 1 for the messages; code that moves pos_ over a line end must
    // also raise riga_.
    QString testo_;
    QString nome_;
    qsizetype pos_ = 0;
    int riga_ = 1;
};

// A count as the file holds it: rounded to a whole number, a half to the even one.
int Conteggio(LettoreV3& lettore, QString& testo, int massimo) {
    int riga = lettore.numeroRiga();
    testo = lettore.dato();
    int numero = CInt(Val(testo));
    if (numero > massimo)
        throw Errore(9, QStringLiteral("%1, riga %2: %3 oltre il massimo di %4")
                            .arg(lettore.nome())
                            .arg(riga)
                            .arg(numero)
                            .arg(massimo));
    // A negative count becomes 0, so the loops of the callers do not run; testo still holds the
    // count as it was written.
    return qMax(numero, 0);
}

// The four names are whole lines and may hold commas; the seven numbers are separate items, with
// trig and PF alternating. Only the text fields are set here, whereas LeggiFuoriCentroRiga also
// fills the numeric ones.
void LeggiEstremo(LettoreV3& l, EstremoFuoriCentro& e) {
    e.Comune = l.riga();
    e.Foglio = l.riga();
    e.Trig = l.riga();
    e.PF = l.riga();
    e.TestoXTrig = l.numero();
    e.TestoXPF = l.numero();
    e.TestoYTrig = l.numero();
    e.TestoYPF = l.numero();
    e.TestoHzPF = l.numero();
    e.TestoHzTrig = l.numero();
    e.TestoDistanzaPF = l.numero();
}

// A template because stations and isolated vertices are different types with the same reading
// fields. The order of the statements is the order of the items in the file.
template <typename T> void LeggiIndietro(LettoreV3& l, T& s) {
    s.I_Azimut = l.numero();
    s.I_Distanza = l.numero();
    s.I_ZhDisl = l.numero();
    s.I_H_Prisma = l.numero();
}

template <typename T> void LeggiAvanti(LettoreV3& l, T& s) {
    s.A_Azimut = l.numero();
    s.A_Distanza = l.numero();
    s.A_ZhDisl = l.numero();
    s.A_H_Prisma = l.numero();
}

// Station 1 is read outside the loop because it has no backward readings. With 3 stations the
// items after the count are 6, 10 and 6.
void LeggiStazioni(LettoreV3& l, LavoroV3& lavoro) {
    int n = Conteggio(l, lavoro.TestoNumStazioni, MassimoStazioni);
    lavoro.NumStazioni = n;
    StazionePoligonale prima;
    prima.Vertice = l.dato();
    prima.H_Strum = l.numero();
    if (n > 1)
        LeggiAvanti(l, prima);
    // With a count of 0 the name and height of station 1 are still read, then dropped; otherwise
    // they would be taken for the count of isolated vertices.
    if (n >= 1)
        lavoro.Stazioni.push_back(prima);
    for (int i = 2; i <= n; ++i) {
        StazionePoligonale s;
        s.Vertice = l.dato();
        s.H_Strum = l.numero();
        LeggiIndietro(l, s);
        // The last station has no forward readings; asking for them would consume the items that
        // follow.
        if (i < n)
            LeggiAvanti(l, s);
        lavoro.Stazioni.push_back(s);
    }
}

// Each vertex takes 11 items: two names, the height and both sets of four readings. Unlike the
// stations, a count of 0 reads nothing more.
void LeggiIsolati(LettoreV3& l, LavoroV3& lavoro) {
    int m = Conteggio(l, lavoro.TestoNumIsolati, MassimoIsolati);
    lavoro.NumIsolati = m;
    for (int v = 1; v <= m; ++v) {
        VerticeIsolato iso;
        iso.Lanciato_da = l.dato();
        iso.Vertice = l.dato();
        iso.H_Strum = l.numero();
        LeggiIndietro(l, iso);
        LeggiAvanti(l, iso);
        lavoro.Isolati.push_back(iso);
    }
}

} // namespace

void LeggiFuoriCentroRiga(EstremoFuoriCentro& e, const QString& riga) {
    // Columns are counted from 1, as in the record layout, and mid() from 0.
    auto campo = [&riga](int colonna, int larghezza) { return riga.mid(colonna - 1, larghezza); };
    e.Comune = campo(1, 25);
    e.Foglio = campo(26, 4);
    e.Trig = campo(30, 25);
    e.PF = campo(55, 25);
    struct Numero {
        QString* testo;
        double* valore;
    };
    // The order of this table is the column order of the record; swapping two rows would swap
    // their values.
    const Numero numeri[] = {{&e.TestoXTrig, &e.XTrig},
                             {&e.TestoXPF, &e.XPF},
                             {&e.TestoYTrig, &e.YTrig},
                             {&e.TestoYPF, &e.YPF},
                             {&e.TestoHzPF, &e.HzPF},
                             {&e.TestoHzTrig, &e.HzTrig},
                             {&e.TestoDistanzaPF, &e.DistanzaPF}};
    // The seven fields start at columns 80, 95, 110, 125, 140, 155 and 170, and the last ends at
    // 184.
    int colonna = 80;
    for (const Numero& n : numeri) {
        *n.testo = campo(colonna, 15);
        *n.valore = Val(*n.testo);
        colonna += 15;
    }
}

LavoroV3 LeggiFileLavoroV3(const QString& percorso) {
    LavoroV3 lavoro;
    QFile file;
    if (!ApriFileNormale(file, percorso, QIODevice::ReadOnly, Collegamento::Segui)) {
        // 200 blanks reach past column 184, so each text field gets its full width in blanks.
        QString vuota(200, u' ');
        LeggiFuoriCentroRiga(lavoro.FuoriCentro[0], vuota);
        LeggiFuoriCentroRiga(lavoro.FuoriCentro[1], vuota);
        return lavoro;
    }
    LettoreV3 lettore(Da1252(file.readAll()), QFileInfo(percorso).fileName());
    // The reader only moves forward, so these four calls must keep the order of the file.
    LeggiEstremo(lettore, lavoro.FuoriCentro[0]);
    LeggiEstremo(lettore, lavoro.FuoriCentro[1]);
    LeggiStazioni(lettore, lavoro);
    LeggiIsolati(lettore, lavoro);
    return lavoro;
}

} // namespace gravo
