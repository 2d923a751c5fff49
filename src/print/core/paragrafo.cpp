/*
 * Wraps a text to the width of a paragraph and prints it row by row with the text primitives.
 * StampaParagrafo cuts the text at CR LF and hands each piece to a Paragrafo, which fills lines
 * word by word and moves the caller's row forward. When the rows run out, what was not printed
 * goes back into the caller's text, so the same call can continue on another page.
 */
#include "print/core/paragrafo.h"

#include "print/core/lavoro_stampa.h"
#include "print/core/primitive_stampa.h"

#include <cmath>
#include <optional>

namespace gravo {
namespace {

const QString FineRiga = QStringLiteral("\r\n");
constexpr QChar Spazio = u' ';

// Blanks added to a justified line are spread over at most this many character visits.
constexpr int VisiteMassime = 1000;

bool HaParola(const QString& riga) {
    for (QChar c : riga) {
        if (c != Spazio)
            return true;
    }
    return false;
}

QString SenzaSpaziIniziali(const QString& testo) {
    qsizetype i = 0;
    while (i < testo.size() && testo[i] == Spazio)
        ++i;
    return testo.mid(i);
}

QString SenzaSpaziFinali(const QString& testo) {
    qsizetype n = testo.size();
    while (n > 0 && testo[n - 1] == Spazio)
        --n;
    return testo.left(n);
}

// Adds blanks to the gaps between words, one a gap from the left and round again.
QString Allarga(QString riga, long aggiunte) {
    // Lets each gap take one blank per round, because the blank just inserted is skipped until a
    // word follows. "a b c" with 3 to add becomes "a  b  c" in the first round and "a   b  c" at
    // the start of the second. A line without gaps leaves the loop through the visit limit.
    bool dopoParola = true;
    long aggiunti = 0;
    qsizetype posizione = 0;
    for (int visite = 0; aggiunti < aggiunte && visite < VisiteMassime && !riga.isEmpty();
         ++visite) {
        if (posizione >= riga.size())
            posizione = 0;
        if (riga[posizione] == Spazio) {
            if (dopoParola) {
                riga.insert(posizione + 1, Spazio);
                ++aggiunti;
                dopoParola = false;
            }
        } else {
            dopoParola = true;
        }
        ++posizione;
    }
    return riga;
}

// Lives for one StampaParagrafo call and writes to the caller's row through a reference. The width
// of a blank and the paragraph's width in twips are taken once at construction, so font and cell
// must not change while it is in use.
class Paragrafo {
public:
    Paragrafo(LavoroStampa& lavoro, float colonna, float larghezza, float& riga, float ultimaRiga,
              std::int16_t allineamento)
        : lavoro_(lavoro), colonna_(colonna), larghezza_(larghezza), riga_(riga),
          ultima_(ultimaRiga), allineamento_(allineamento),
          spazio_(std::nearbyint(LarghezzaTesto(lavoro, QString(Spazio)))),
          larghezzaTwips_(lavoro.LarghezzaColonna * larghezza) {}

    // Lays one piece out. Returns its unprinted rest when the rows ran out, else nothing.
    std::optional<QString> pezzo(QString pezzo);

private:
    bool disegnaAllineata(const QString& linea);
    void giustifica(const QString& linea);
    bool avanza();
    bool sta(const QString& candidato) const {
        // Strictly less: a line exactly as wide as the paragraph is broken.
        return static_cast<float>(LarghezzaTesto(lavoro_, candidato)) < larghezzaTwips_;
    }

    LavoroStampa& lavoro_;
    float colonna_;
    float larghezza_;
    float& riga_;
    float ultima_;
    std::int16_t allineamento_;
    double spazio_;
    float larghezzaTwips_;
};

// Next row; false when the rows are over.
bool Paragrafo::avanza() {
    // The last row may still be used: with ultima_ at 10, leaving row 10 sets the row to 11 and
    // returns false.
    riga_ += 1.0f;
    return riga_ <= ultima_;
}

bool Paragrafo::disegnaAllineata(const QString& linea) {
    switch (allineamento_) {
    case 0:
        StampaTestoSinistra(lavoro_, riga_, colonna_, 0, linea);
        break;
    case 1:
        StampaTestoDestra(lavoro_, riga_, colonna_ + larghezza_ - 1, 0, linea);
        break;
    case 2:
        StampaTestoCentro(lavoro_, riga_, colonna_ + larghezza_ / 2, 0, linea);
        break;
    case 3:
        giustifica(linea);
        break;
    // An unknown alignment prints nothing but still takes up the row.
    default:
        break;
    }
    return avanza();
}

// Widens the line with whole blanks, then prints the last word separately against the right edge
// so that it absorbs the remainder. With a width of 6000, a text of 5500 and a blank of 120, 500
// are missing: 4 blanks are added and the last 20 twips fall before the last word.
void Paragrafo::giustifica(const QString& linea) {
    QString l = SenzaSpaziFinali(linea);
    const double manca =
        std::nearbyint(larghezzaTwips_ - std::nearbyint(LarghezzaTesto(lavoro_, l)));
    // A font whose blank has no width cannot widen a line.
    const long aggiunte = spazio_ > 0 && manca > 0 ? static_cast<long>(manca / spazio_) : 0;
    l = Allarga(l, aggiunte);
    const qsizetype ultimoSpazio = l.lastIndexOf(Spazio);
    StampaTestoSinistra(lavoro_, riga_, colonna_, 0, l.left(ultimoSpazio + 1));
    StampaTestoDestra(lavoro_, riga_, colonna_ + larghezza_, 0, l.mid(ultimoSpazio + 1));
}

// Greedy filling: linea is the longest run of words found to fit so far, always the first da
// characters of pezzo, and each pass tries one word more. When a word no longer fits, linea is
// printed, removed from pezzo, and the search starts again on the rest.
std::optional<QString> Paragrafo::pezzo(QString pezzo) {
    QString linea;
    qsizetype da = 0;
    for (;;) {
        const qsizetype spazio = pezzo.indexOf(Spazio, da);
        if (spazio < 0) {
            // Empty only after an overlong word used up the piece, so no row is spent. An empty
            // line of the text arrives as a single blank and does take a row.
            if (pezzo.isEmpty())
                return std::nullopt;
            if (allineamento_ >= 0 && allineamento_ <= 3)
                StampaTestoSinistra(lavoro_, riga_, colonna_, 0, pezzo);
            // The result can be ignored: this piece has nothing left, and StampaParagrafo checks
            // the row itself.
            avanza();
            return std::nullopt;
        }
        if (sta(pezzo.left(spazio))) {
            linea = pezzo.left(spazio + 1);
            da = spazio + 1;
            continue;
        }
        bool continua = false;
        if (HaParola(linea)) {
            // Blanks at the break are dropped so that the next line starts with a word.
            pezzo = SenzaSpaziIniziali(pezzo.mid(linea.size()));
            continua = disegnaAllineata(linea);
        } else {
            // A word wider than the paragraph: alone on its line, cut at the width.
            if (allineamento_ >= 0 && allineamento_ <= 3)
                StampaTestoSinistra(lavoro_, riga_, colonna_, larghezza_, pezzo.left(spazio));
            // The whole word is consumed, including whatever the width cut off.
            pezzo = SenzaSpaziIniziali(pezzo.mid(spazio + 1));
            continua = avanza();
        }
        if (!continua)
            return pezzo;
        linea.clear();
        da = 0;
    }
}

} // namespace

// On return testo holds what was not printed and is empty when everything was. The first line is
// drawn before any check of the rows, so riga must not be past ultimaRiga on entry.
void StampaParagrafo(LavoroStampa& lavoro, float colonna, float larghezza, float& riga,
                     float ultimaRiga, QString& testo, std::int16_t allineamento) {
    Paragrafo paragrafo(lavoro, colonna, larghezza, riga, ultimaRiga, allineamento);
    while (!testo.isEmpty()) {
        QString pezzo;
        const qsizetype fine = testo.indexOf(FineRiga);
        if (fine >= 0) {
            // The added blank closes the last word, so pezzo measures it like the others instead
            // of taking it as fitting.
            pezzo = testo.left(fine) + Spazio;
            testo = testo.mid(fine + FineRiga.size());
        } else {
            pezzo = testo + Spazio;
            testo.clear();
        }
        const std::optional<QString> resto = paragrafo.pezzo(pezzo);
        if (resto) {
            // The line break removed above is put back, so the rest stays separate from the text
            // after it. If nothing follows, the trailing break costs no extra row, since the loop
            // ends on an empty text. An empty rest is not put back, as it would print a blank row.
            if (!resto->isEmpty())
                testo = *resto + FineRiga + testo;
            return;
        }
        // The piece ended exactly on the last row; testo already holds just the pieces still to
        // print.
        if (riga > ultimaRiga)
            return;
    }
}

} // namespace gravo
