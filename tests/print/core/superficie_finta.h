// Test stand-ins of the print engine: a print surface with a font of fixed advance that logs
// every drawing as a line of text, and a target that logs every primitive call.
#pragma once

#include "platform/superficie/superficie_stampa.h"
#include "print/core/bersaglio_stampa.h"

#include <QStringList>

namespace gravo::prova {

// Seven significant digits without trailing zeros: 240.0 gives "240", and a float 0.1, which
// widens to 0.100000001, still gives "0.1". From ten million up the form turns to an exponent,
// 16777215 giving "1.677722e+07", so an expected line must be written that way.
inline QString N(double valore) {
    return QString::number(valore, 'g', 7);
}

// Every character advances avanzamento twips a point (100 twips at 10 points), a blank
// avanzamentoSpazio; a line is 20 twips a point high.
class SuperficieFinta : public SuperficieStampa {
public:
    double avanzamento = 10.0;
    // Kept apart from avanzamento so that a test can change the width of the blanks alone.
    double avanzamentoSpazio = 10.0;
    QStringList chiamate;

    QSizeF dimensionePagina() const override { return {11906.4, 16838.2}; }

    double larghezzaTesto(const Carattere& c, const QString& testo) const override {
        // Blanks are counted out first, then each group gets its own advance. "A B" at 10 points
        // is 10 * (10 * 2 + 10 * 1) = 300 twips; with avanzamentoSpazio 5 it is 250. Bold and
        // italic change nothing, and an empty text is 0 wide.
        const auto spazi = testo.count(QLatin1Char(' '));
        return c.dimensione * (avanzamento * static_cast<double>(testo.size() - spazi) +
                               avanzamentoSpazio * static_cast<double>(spazi));
    }
    double altezzaTesto(const Carattere& c) const override { return c.dimensione * 20.0; }

    void disegnaTesto(const Carattere& c, std::uint32_t colore, QPointF p,
                      const QString& testo) override {
        // One arg call fills all the places together, so a text that itself holds "%1" is logged
        // as it stands. Styles that are off leave no gap: bold Arial at 10 points gives "testo
        // Arial 10G colore 0 @100,200 [Foglio]". testi() relies on the first word and on the text
        // standing last in brackets.
        chiamate << QStringLiteral("testo %1 %2%3%4%5 colore %6 @%7,%8 [%9]")
                        .arg(c.nome, N(c.dimensione), c.grassetto ? "G" : "", c.corsivo ? "C" : "",
                             c.sottolineato ? "S" : "", N(colore), N(p.x()), N(p.y()), testo);
    }
    void disegnaLinea(QPointF da, QPointF a, int spessore, std::uint32_t colore) override {
        chiamate << QStringLiteral("linea %1,%2-%3,%4 spessore %5 colore %6")
                        .arg(N(da.x()), N(da.y()), N(a.x()), N(a.y()), N(spessore), N(colore));
    }
    void disegnaRiquadro(QRectF r, int spessore, std::uint32_t colore) override {
        // Logged by its opposite corners, while an image is logged by its size: a rectangle at
        // 10,20 that is 30 wide and 40 high reads "10,20-40,60" here and "10,20 30x40" there.
        chiamate << QStringLiteral("riquadro %1,%2-%3,%4 spessore %5 colore %6")
                        .arg(N(r.left()), N(r.top()), N(r.right()), N(r.bottom()), N(spessore),
                             N(colore));
    }
    void disegnaImmagine(QRectF r, const QString& percorso) override {
        chiamate << QStringLiteral("immagine %1,%2 %3x%4 [%5]")
                        .arg(N(r.left()), N(r.top()), N(r.width()), N(r.height()), percorso);
    }
    // Page and document ends go into the same list as the drawings, so a test can check what was
    // drawn before and after them.
    void nuovaPagina() override { chiamate << QStringLiteral("pagina"); }
    void fineDocumento() override { chiamate << QStringLiteral("fine"); }
    void annullaDocumento() override { chiamate << QStringLiteral("annulla"); }

    // The texts drawn, in order.
    QStringList testi() const {
        QStringList t;
        for (const QString& c : chiamate) {
            // The text runs from after the first bracket to before the last character, so brackets
            // inside it survive: "[a[1]]" gives "a[1]". A font name with a bracket would break
            // this.
            if (c.startsWith(QLatin1String("testo ")))
                t << c.mid(c.indexOf(QLatin1Char('[')) + 1).chopped(1);
        }
        return t;
    }
};

// Nothing is drawn, checked or merged: each call adds one line through registra, its arguments in
// the order received, so a test compares the exact sequence of calls.
class BersaglioFinto : public BersaglioStampa {
public:
    QStringList chiamate;

    void intestazionePagina(const DatiIntestazione& d) override {
        // Underline comes before italic here, unlike the style letters in the text lines of
        // SuperficieFinta.
        registra("intestazione",
                 {N(d.altezzaRiga), N(d.larghezzaColonna), d.carattere, N(d.dimensione),
                  N(d.grassetto), N(d.sottolineato), N(d.corsivo)});
    }
    void impostaCarattere(const QString& nome) override { registra("carattere", {nome}); }
    void impostaDimensione(float punti) override { registra("dimensione", {N(punti)}); }
    // The style switches are logged as the number received, so -1 and 1 remain distinct.
    void impostaGrassetto(std::int16_t a) override { registra("grassetto", {N(a)}); }
    void impostaSottolineato(std::int16_t a) override { registra("sottolineato", {N(a)}); }
    void impostaCorsivo(std::int16_t a) override { registra("corsivo", {N(a)}); }
    void impostaColori(std::int32_t r, std::int32_t p) override {
        registra("colori", {N(r), N(p)});
    }
    void stampaTestoStile(float r, float c, float m, float d, std::int16_t a, const QString& s,
                          const QString& t) override {
        registra("stile", {N(r), N(c), N(m), N(d), N(a), s, t});
    }
    void stampaTestoSinistra(float r, float c, float m, const QString& t) override {
        registra("sinistra", {N(r), N(c), N(m), t});
    }
    void stampaTestoDestra(float r, float c, float p, const QString& t) override {
        registra("destra", {N(r), N(c), N(p), t});
    }
    void stampaTestoCentro(float r, float c, float m, const QString& t) override {
        registra("centro", {N(r), N(c), N(m), t});
    }
    void stampaNumero(float r, float c, const QString& t) override {
        registra("numero", {N(r), N(c), t});
    }
    void stampaRiquadro(float r1, float c1, float r2, float c2, float s, std::int16_t o) override {
        registra("riquadro", {N(r1), N(c1), N(r2), N(c2), N(s), N(o)});
    }
    void stampaLineaOrizzontale(float r, float c1, float c2, float s) override {
        registra("orizzontale", {N(r), N(c1), N(c2), N(s)});
    }
    void stampaLineaVerticale(float c, float r1, float r2, float s) override {
        registra("verticale", {N(c), N(r1), N(r2), N(s)});
    }
    void stampaImmagine(float r, float c, float l, float a, const QString& p) override {
        registra("immagine", {N(r), N(c), N(l), N(a), p});
    }

private:
    void registra(const char* nome, const QStringList& argomenti) {
        // Gives for example "sinistra(4|10|0|Foglio)". A bar inside a text is not escaped and
        // reads like one more argument; an empty last text leaves the bar before it.
        chiamate << QString::fromLatin1(nome) + QLatin1Char('(') +
                        argomenti.join(QStringLiteral("|")) + QLatin1Char(')');
    }
};

} // namespace gravo::prova
