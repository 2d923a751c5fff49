/*
 * Builds one section or profile sheet as a DXF text, from the table part through the drawn
 * entities to the end mark. Misura first turns metres into sheet centimetres, and the resulting
 * Misure feeds both the extents in the header and the drawing steps, so header and picture rest on
 * the same figures. Drawing goes through Foglio, which holds the output channel and the fonts and
 * writes group code and value pairs in the order of the calls. That order is the file's order:
 * header, line types, layers, text styles, then entities.
 */
#include "terrain/core/foglio_sezione.h"

#include "app/core/formatta_riga.h"
#include "app/core/testi_numerici.h"
#include "dxf/core/globali_dxf.h"
#include "dxf/core/larghezza_testo_dxf.h"
#include "dxf/core/numeri_dxf.h"
#include "dxf/core/scrittori_dxf.h"
#include "dxf/core/tabelle_font.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gravo {

namespace {

// Used only to work out text widths and extents. The entities carry the same two values as the
// literals "0.15" and "0.8" in InizioTesto and FineTesto, so a change here has to be made there
// too, or centred and vertical texts start at the wrong point.
constexpr float AltezzaTesto = 0.15f;
constexpr float FattoreTesto = 0.8f;
constexpr double BandaSinistra = -3.0;
constexpr double MargineDestro = 0.7;
constexpr double BandaFondo = -4.7;
constexpr double TitoloY = -6.0;
constexpr double TipoY = 4.0;

// Rounds once to whole hundredths and builds the text from that integer, so sign and digits cannot
// disagree: 123.456 becomes 12346 and gives "123.46", while -0.004 becomes 0 and gives "0.00"
// without a minus.
QString Etichetta(double valore, bool zeroIniziale) {
    const auto k = static_cast<long long>(std::nearbyint(valore * 100.0));
    const long long assoluto = std::llabs(k);
    QString testo = k < 0 ? QStringLiteral("-") : QString();
    if (assoluto / 100 != 0)
        testo += QString::number(assoluto / 100);
    // Padding keeps the second decimal in place: 5 hundredths must read ".05", not ".5".
    testo += QLatin1Char('.') + QString::number(assoluto % 100).rightJustified(2, QLatin1Char('0'));
    // A negative text starts with the minus, so this test leaves it alone: -0.5 stays "-.50" even
    // when the leading zero is asked for.
    if (zeroIniziale && testo.startsWith(QLatin1Char('.')))
        testo.prepend(QLatin1Char('0'));
    return testo;
}

// Fifteen significant digits hide binary noise such as 0.30000000000000004, and the 'g' form drops
// trailing zeros. Only the design level marker's solid takes its coordinates this way; lines and
// texts go through Numero.
QString Semplice(double valore) {
    return QString::number(valore, 'g', 15);
}

// The sheet being written: the entity forms of the sheet, in sheet coordinates.
class Foglio {
public:
    // Keeps references only: the channel and the font tables must outlive this object.
    Foglio(ScritturaTesto& canale, const TabelleFont& font) : c_(canale), font_(font) {}

    void Linea(const char* layer, double x1, double y1, double x2, double y2) {
        Coppie({{"  0", "LINE"}, {"  8", layer}});
        Numero(" 10", x1);
        Numero(" 20", y1);
        Numero(" 11", x2);
        Numero(" 21", y2);
    }

    // Writes no alignment pair, so DXF's default holds and the first point is the left end of the
    // baseline.
    void TestoSinistro(double x, double y, const QString& testo) {
        InizioTesto(x, y, testo);
        FineTesto();
    }

    // Centred on (x, y); the first point half the text's width left of `centroPrimo` (the
    // band headings keep theirs a little right of their alignment point), else of x.
    void TestoCentrato(double x, double y, const QString& testo,
                       std::optional<double> centroPrimo = std::nullopt) {
        // The width is subtracted here because the entity carries both its start and its alignment
        // point. With a first centre of -1.65 and a text 1.2 wide, the start is -2.25 while codes
        // 11 and 21 keep the x and y passed in.
        InizioTesto(centroPrimo.value_or(x) - Larghezza(testo) / 2.0, y, testo);
        Coppie({{" 72", "     1"}});
        Numero(" 11", x);
        Numero(" 21", y);
        FineTesto();
    }

    // Turned by 90 degrees and right-justified: (x, y) is the text's upper end.
    void TestoVerticale(double x, double y, const QString& testo) {
        // Text turned by 90 degrees runs upwards, so its start lies one text width below the upper
        // end.
        InizioTesto(x, y - Larghezza(testo), testo);
        Coppie({{" 50", "90.0"}, {" 72", "     2"}});
        Numero(" 11", x);
        Numero(" 21", y);
        FineTesto();
    }

    // Takes x and y of four corners in turn, already as text. Passing the third corner again as
    // the fourth makes a triangle, which is how both callers use it.
    void Solido(const QString (&valori)[8]) {
        Coppie({{"0", "SOLID"}, {"8", "LINEE"}});
        const char* codici[] = {" 10", " 20", " 11", " 21", " 12", " 22", " 13", " 23"};
        for (int i = 0; i < 8; ++i)
            ScriviCoppiaDXF(QString::fromLatin1(codici[i]), valori[i], c_);
    }

    void Coppie(std::initializer_list<std::pair<const char*, const char*>> coppie) {
        for (const auto& [codice, valore] : coppie)
            ScriviCoppiaDXF(QString::fromLatin1(codice), QString::fromLatin1(valore), c_);
    }

private:
    double Larghezza(const QString& testo) const {
        return LarghezzaTestoDXF(testo, AltezzaTesto, FattoreTesto, font_);
    }
    void Numero(const char* codice, double valore) {
        ScriviCoppiaDXF(QString::fromLatin1(codice), FormaFissa(valore), c_);
    }
    // Opens a TEXT entity and leaves it open: the caller adds its alignment pairs, if any, and
    // must then call FineTesto before another entity begins.
    void InizioTesto(double x, double y, const QString& testo) {
        Coppie({{"0", "TEXT"}, {"8", "TESTO"}});
        Numero(" 10", x);
        Numero(" 20", y);
        Coppie({{" 40", "0.15"}});
        ScriviCoppiaDXF(QStringLiteral("  1"), testo, c_);
    }
    void FineTesto() { Coppie({{" 41", "0.8"}, {"  7", "TESTO"}}); }

    ScritturaTesto& c_;
    const TabelleFont& font_;
};

// The table's " 70" value states four layers, so it has to follow the number of rows in the array
// below. Each row gives a layer's name, its flags and its colour number.
void ScriviLayer(Foglio& f) {
    f.Coppie({{"  0", "TABLE"}, {"  2", "LAYER"}, {" 70", "     4"}});
    const std::pair<const char*, std::pair<const char*, const char*>> layer[] = {
        {"0", {"     0", "     7"}},
        {"LINEE", {"    64", "     3"}},
        {"PROFILO", {"    64", "     2"}},
        {"TESTO", {"    64", "     1"}},
    };
    for (const auto& [nome, valori] : layer)
        f.Coppie({{"  0", "LAYER"},
                  {"  2", nome},
                  {" 70", valori.first},
                  {" 62", valori.second},
                  {"  6", "CONTINUOUS"}});
    f.Coppie({{"  0", "ENDTAB"}});
}

// x and y run parallel to the sheet's points: index i means the same point in all three lists.
struct Misure {
    double sl = 0;         // length scale
    double sh = 0;         // height scale
    std::vector<double> x; // sheet x of each point
    std::vector<double> y; // sheet y of each level
    double lunghezza = 0;  // sheet length
};

// Both scales are divisors, hence the need for numbers above 0. At 1:200 a progressive distance of
// 50 m lands at 50 × 100 / 200 = 25 cm.
Misure Misura(const FoglioSezione& foglio) {
    Misure m;
    m.sl = Val(NormalizzaNumero(foglio.scalaLunghezze));
    m.sh = Val(NormalizzaNumero(foglio.scalaAltezze));
    double progressiva = 0;
    for (std::size_t i = 0; i < foglio.punti.size(); ++i) {
        const PuntoFoglio& p = foglio.punti[i];
        // The first point stands at x = 0 whatever its partial distance holds; the length does add
        // that value, so it must be 0 for the last point to fall on the sheet's end.
        if (i > 0)
            progressiva += p.parziale;
        m.lunghezza += p.parziale * 100.0 / m.sl;
        m.x.push_back(progressiva * 100.0 / m.sl);
        m.y.push_back((p.quota - foglio.quotaRiferimento) * 100.0 / m.sh);
    }
    return m;
}

// The sheet's own extents: the band and title, the texts above the reference line, the line
// and the design level.
GlobaliDxf Estensione(const FoglioSezione& foglio, const Misure& m, float scalaTipiLinea) {
    // Starts from the title's baseline and the top of the kind text, -6.0 and 4.15, so a low line
    // still leaves room for both; levels beyond them push the limits outwards.
    double yMin = TitoloY, yMax = TipoY + AltezzaTesto;
    for (double y : m.y) {
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
    // Same condition as the one that draws the design level. The top allowed for is that of "QUOTA
    // DI", whose baseline lies 0.5 above the level.
    if (foglio.quotaProgetto && foglio.tipo != QLatin1String(TipoProfilo)) {
        const double yd = (*foglio.quotaProgetto - foglio.quotaRiferimento) * 100.0 / m.sh;
        yMin = std::min(yMin, yd);
        yMax = std::max(yMax, yd + 0.5 + AltezzaTesto);
    }
    GlobaliDxf g;
    g.DxfXMin = BandaSinistra;
    g.DxfXMax = m.lunghezza + MargineDestro;
    g.DxfYMin = yMin;
    g.DxfYMax = yMax;
    g.DxfScalaTipiLinea = scalaTipiLinea;
    return g;
}

// Reads the optional level without a check, so the caller must have made sure it is set.
void DisegnaQuotaProgetto(Foglio& f, const FoglioSezione& foglio, const Misure& m) {
    const double xm = m.lunghezza / 2.0;
    const double yd = (*foglio.quotaProgetto - foglio.quotaRiferimento) * 100.0 / m.sh;
    f.Linea("LINEE", 0, yd, m.lunghezza, yd);
    // Fills the left half of a downward triangle with its tip on the level at mid-sheet; the two
    // lines after it outline the right half.
    f.Solido({Semplice(xm), Semplice(yd), Semplice(xm - 0.3), Semplice(yd + 0.4), Semplice(xm),
              Semplice(yd + 0.4), Semplice(xm), Semplice(yd + 0.4)});
    f.Linea("LINEE", xm + 0.3, yd + 0.4, xm, yd);
    f.Linea("LINEE", xm, yd + 0.4, xm + 0.3, yd + 0.4);
    f.TestoSinistro(xm - 1.5, yd + 0.5, QStringLiteral("QUOTA DI"));
    f.TestoSinistro(xm - 1.5, yd + 0.25, QStringLiteral("PROGETTO"));
    // Seventeen digits carry the double through the text form without loss before it is formatted.
    // The result is then filled with blanks to eight characters, and those blanks belong to the
    // text whose width centres it.
    const QString livello =
        FormattaRiga(QStringLiteral("####0.00"), QString::number(*foglio.quotaProgetto, 'g', 17),
                     NumeroLargo::Intero)
            .riga.rightJustified(8, QLatin1Char(' '));
    f.TestoCentrato(xm, yd + 0.45, livello);
}

void DisegnaIntestazioni(Foglio& f, const FoglioSezione& foglio, bool profilo) {
    if (profilo)
        f.TestoSinistro(-2.9, -0.7, QStringLiteral("PICCHETTI"));
    f.TestoCentrato(-1.75, -1.55, QStringLiteral("QUOTE RILEVATE"), -1.65);
    f.TestoCentrato(-1.75, -1.85, QStringLiteral("(NERE)"), -1.65);
    f.TestoSinistro(-2.9, -3.025, QStringLiteral("DISTANZE PARZIALI"));
    f.TestoSinistro(-2.9, -4.035, QStringLiteral("DISTANZE PROGRESS."));
    f.TestoSinistro(-2.9, 0.5, QStringLiteral("QUOTA DI"));
    f.TestoSinistro(-2.9, 0.25, QStringLiteral("RIFERIMENTO"));
    f.TestoCentrato(-0.7, 0.45, EtichettaRiferimento(foglio.quotaRiferimento));
    // The scales are printed as typed, while Misura computes with their normalised form.
    f.TestoSinistro(-2.9, 2.5, QStringLiteral("SCALA LUNGHEZZE  1:") + foglio.scalaLunghezze);
    f.TestoSinistro(-2.9, 2.1, QStringLiteral("SCALA ALTEZZE  1:") + foglio.scalaAltezze);
    f.TestoSinistro(-2.9, TipoY, foglio.tipo);
}

// The ticks straddle the band's inner lines at -1.2, -2.7 and -3.2, and the last one stands on the
// bottom line.
void DisegnaTacche(Foglio& f, double x) {
    f.Linea("LINEE", x, -1.05, x, -1.35);
    f.Linea("LINEE", x, -2.55, x, -3.35);
    f.Linea("LINEE", x, -4.55, x, BandaFondo);
}

void DisegnaPunti(Foglio& f, const FoglioSezione& foglio, const Misure& m, bool profilo) {
    double progressiva = 0;
    for (std::size_t i = 0; i < foglio.punti.size(); ++i) {
        const PuntoFoglio& p = foglio.punti[i];
        // Half the text height: turned text rises to the left of its baseline, so this shift
        // centres it on the point's x.
        const double xt = m.x[i] + 0.075;
        const QString nome = p.nome.trimmed();
        if (profilo && !nome.isEmpty())
            f.TestoVerticale(xt, -0.15, nome);
        f.TestoVerticale(xt, -1.45, EtichettaFoglio(p.quota));
        // The first point has no stretch before it, so it gets a fixed progressive label and its
        // drop line, but no partial distance and no profile segment.
        if (i == 0) {
            f.TestoVerticale(xt, -3.45, QStringLiteral("0.00"));
            f.Linea("LINEE", 0, 0, 0, m.y[0]);
        } else {
            // Taken before the running sum moves on, so it is the middle of the stretch just
            // covered: 10 m so far plus half of 4 m at 1:200 gives 6 cm.
            const double centro = (progressiva + p.parziale / 2.0) * 100.0 / m.sl;
            progressiva += p.parziale;
            f.TestoCentrato(centro, -3.025, EtichettaFoglio(p.parziale));
            // The sum runs over unrounded distances, so labels need not add up: two partials of
            // 1.004 print as 1.00 each, their total as 2.01.
            f.TestoVerticale(xt, -3.45, EtichettaFoglio(progressiva));
            f.Linea("PROFILO", m.x[i - 1], m.y[i - 1], m.x[i], m.y[i]);
            f.Linea("LINEE", m.x[i], m.y[i], m.x[i], 0);
        }
        DisegnaTacche(f, m.x[i]);
    }
}

} // namespace

QString EtichettaFoglio(double valore) {
    return Etichetta(valore, true);
}

// A reference level of 0 reads ".00".
QString EtichettaRiferimento(double valore) {
    return Etichetta(valore, false);
}

void DisegnaSezioneDXF(const FoglioSezione& foglio, const QString& percorso,
                       const TabelleFont& font, float scalaTipiLinea) {
    ScritturaTesto canale(percorso);
    DisegnaSezioneDXF(foglio, canale, font, scalaTipiLinea);
    // Reached only if the whole sheet was written; an exception on the way skips it.
    canale.conferma();
}

void DisegnaSezioneDXF(const FoglioSezione& foglio, ScritturaTesto& canale, const TabelleFont& font,
                       float scalaTipiLinea) {
    // Measured before anything is written, because the header at the top already needs the
    // extents.
    const Misure m = Misura(foglio);
    const bool profilo = foglio.tipo == QLatin1String(TipoProfilo);
    Foglio f(canale, font);
    ScriviIntestazioneDXF(Estensione(foglio, m, scalaTipiLinea), canale);
    ScriviTabellaTipiLinea(canale);
    ScriviLayer(f);
    ScriviTabellaStili(font.NomeFontDxf, canale);
    f.Coppie({{"  0", "SECTION"}, {"  2", "ENTITIES"}});

    f.TestoCentrato(m.lunghezza / 2.0, TitoloY,
                    QStringLiteral("COORDINATE DELLA LINEA DI SEZIONE : ") + foglio.coordinate);
    // The reference line and one just below it form a double rule; the others divide and close the
    // band.
    for (double y : {0.0, -0.05, -1.2, -2.7, -3.2, BandaFondo})
        f.Linea("LINEE", BandaSinistra, y, m.lunghezza + MargineDestro, y);
    if (foglio.quotaProgetto && !profilo)
        DisegnaQuotaProgetto(f, foglio, m);
    for (double x : {BandaSinistra, -0.3, m.lunghezza + MargineDestro})
        f.Linea("LINEE", x, 0, x, BandaFondo);
    f.Linea("LINEE", -2.5, -2.2, -0.8, -2.2);
    DisegnaIntestazioni(f, foglio, profilo);
    // The same half-filled marker as the design level's, here with fixed coordinates and its tip
    // on the reference line at x = -0.7.
    f.Solido({QStringLiteral("-0.7"), QStringLiteral("0.0"), QStringLiteral("-1.0"),
              QStringLiteral("0.4"), QStringLiteral("-0.7"), QStringLiteral("0.4"),
              QStringLiteral("-0.7"), QStringLiteral("0.4")});
    f.Linea("LINEE", -0.4, 0.4, -0.7, 0.0);
    f.Linea("LINEE", -0.7, 0.4, -0.4, 0.4);
    DisegnaPunti(f, foglio, m, profilo);
    f.Coppie({{"  0", "ENDSEC"}, {"  0", "EOF"}});
    // Only completes the file; putting it in place is left to whoever owns the channel.
    canale.file().completa();
}

} // namespace gravo
