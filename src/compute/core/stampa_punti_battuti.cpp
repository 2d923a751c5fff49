/*
 * Draws blocks of radiated points as ruled table pages, in one of three column layouts chosen by
 * the libretto and modoI flags. StampaPuntiBattuti creates a single Impaginazione for the whole
 * run and feeds it the blocks in order, then calls fine once. For each reading the class decides
 * whether a heading is due, moves the current row down and prints the values. The row position and
 * the count of headings live in the object and carry over from block to block, while the page
 * number is raised in the caller's PagineRapporto.
 */
#include "compute/core/stampa_punti_battuti.h"

#include "app/core/formatta_riga.h"
#include "compute/core/misure_rilievo.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/primitive_stampa.h"

namespace gravo {

namespace {

constexpr int LettureAPagina = 67;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// One value through its picture; the report's columns hold what the picture gives, and a
// number wider than its picture (a national-grid coordinate with its sign) is printed whole:
// pages are read by people, for whom a cut number is a wrong one.
QString Campo(const char* figura, const QString& valore) {
    return FormattaRiga(U(figura), valore, NumeroLargo::Intero).riga;
}

// A column title in two lines, prima above seconda. With centrato the position is the middle of
// the text, otherwise its left edge.
struct Titolo {
    float colonna;
    bool centrato;
    const char* prima;
    const char* seconda;
};

// The first entry of linee is the left edge of the title box and the last its right edge; those
// between are the column rules.
struct Disposizione {
    std::vector<Titolo> titoli;
    std::vector<float> linee;
};

// For the field book modoI changes only the titles, as both modes share one set of columns.
// Otherwise it selects a different table, with the reduced distance added. The right-aligned
// values in lettura end one column before these rules (rule 56, value at 55), so a rule moved here
// needs its value moved there too.
Disposizione DisposizioneDi(bool libretto, bool modoI) {
    if (libretto) {
        return {{{3, false, "NOME", "PUNTO"},
                 {21, false, "DESCRIZIONE", "PUNTO"},
                 {51, true, "ALTEZZA", "PRISMA"},
                 {62, true, "DIST.", modoI ? "INCLIN." : "RIDOTTA"},
                 {73, true, modoI ? "ANGOLO" : "DISLIV.", modoI ? "VERT." : "t.+/-"},
                 {83, true, "ANGOLO", "ORIZZ."}},
                {2, 46, 56, 67, 78, 89}};
    }
    if (modoI) {
        return {{{3, false, "NOME", "PUNTO"},
                 {19, false, "DESCRIZIONE", "PUNTO"},
                 {38, true, "H", "PR."},
                 {47, true, "DIST.", "INCLIN."},
                 {58, true, "ANGOLO", "VERT."},
                 {69, true, "ANGOLO", "ORIZZ."},
                 {79, true, "DIST.", "RIDOTTA"},
                 {90, true, "ANGOLO", "CORR."},
                 {101.5f, true, "COORD.", "X"},
                 {114.5f, true, "COORD.", "Y"},
                 {126, true, "COORD.", "Z"}},
                {2, 35, 42, 52, 63, 74, 84, 95, 108, 121, 131}};
    }
    return {{{3, false, "NOME", "PUNTO"},
             {19, false, "DESCRIZIONE", "PUNTO"},
             {41, true, "ALTEZZA", "PRISMA"},
             {52, true, "DIST.", "RIDOTTA"},
             {62, true, "DISLIV.", "t +/-"},
             {73, true, "ANGOLO", "ORIZZ."},
             {85, true, "ANGOLO", "CORR."},
             {98, true, "COORD.", "X"},
             {111, true, "COORD.", "Y"},
             {124, true, "COORD.", "Z"}},
            {2, 36, 46, 57, 67, 79, 91, 104, 117, 130}};
}

class Impaginazione {
public:
    Impaginazione(bool libretto, bool modoI, LavoroStampa& lavoro, PagineRapporto& pagine)
        : libretto_(libretto), modoI_(modoI), lavoro_(lavoro), pagine_(pagine),
          disposizione_(DisposizioneDi(libretto, modoI)) {}

    // The count starts again with each block, so a station begins on its own page, and a block
    // without points draws nothing.
    void blocco(const BloccoPuntiBattuti& b) {
        int contate = 0;
        for (const PuntoBattuto& p : b.punti) {
            // Readings 1 to 66 count 1 to 66. The 67th would count 67, is set to 0 and still goes
            // on the same page; the 68th counts 1 and brings the next heading. That makes 67
            // readings a page.
            if (++contate > LettureAPagina - 1) {
                contate = 0;
            }
            if (contate == 1) {
                intestazione(b.stazione);
            }
            Incrementa(riga_, 1);
            lettura(p);
        }
    }

    void fine() {
        // Without a heading nothing was drawn, and a page break here would leave a blank page in
        // the report.
        if (intestazioni_ > 0) {
            NuovaPagina(lavoro_);
        }
    }

private:
    void intestazione(const StazioneBattuti& s) {
        ++intestazioni_;
        ImpostaCarattere(lavoro_, U("Times New Roman"));
        ImpostaDimensione(lavoro_, 9);
        lavoro_.AltezzaRiga = 180;
        lavoro_.LarghezzaColonna = 84;
        IntestazionePagina(lavoro_);
        ++pagine_.NumPagina;
        riga_ = 1;
        // The first heading uses the page the caller is already on. Later ones, whether for a new
        // station or for the same one continued, must leave the previous page first.
        if (intestazioni_ > 1) {
            NuovaPagina(lavoro_);
        }
        ImpostaCarattere(lavoro_, U("Arial"));
        ImpostaGrassetto(lavoro_, -1);
        ImpostaDimensione(lavoro_, 16);
        StampaTestoSinistra(lavoro_, 2, 2, 0, U(" VERTICE - ") + s.nome + U(" -   PUNTI BATTUTI"));
        ImpostaGrassetto(lavoro_, 0);
        ImpostaCarattere(lavoro_, U("Times New Roman"));
        ImpostaDimensione(lavoro_, 9);
        StampaTestoSinistra(lavoro_, 4, 113, 0, U("Pag. n. ") + QString::number(pagine_.NumPagina));
        // The tab-separated values fill the three number pictures from left to right, so their
        // order must follow the text.
        StampaTestoSinistra(
            lavoro_, 5, 2, 0,
            FormattaRiga(
                U("    Coord. X =######0.000 -  Coord. Y =######0.000 -  Corr. ang. =###0.0000 "),
                TestoNumero(s.x) + u'\t' + TestoNumero(s.y) + u'\t' + TestoNumero(s.correzione),
                NumeroLargo::Intero)
                .riga);
        StampaTestoSinistra(lavoro_, 6, 110, 0, U("pr. n. ") + NumeroPratica(pagine_.NomeLavoro));
        StampaTestoSinistra(
            lavoro_, 7, 2, 0,
            FormattaRiga(U("    Quota =####0.000 - H. strum. =#0.000"),
                         TestoNumero(s.quota) + u'\t' + TestoNumero(s.altezzaStrumento),
                         NumeroLargo::Intero)
                .riga);
        StampaTestoSinistra(lavoro_, 9, 3, 0, pagine_.NomeUtente);
        titoli();
        // Last row under the title box; blocco moves down one row before each reading, so the
        // first one is printed on row 14.
        riga_ = 13;
    }

    void titoli() {
        const float destra = disposizione_.linee.back();
        // The box runs from 10.5 to 13.5 around the title lines on rows 11 and 12. The vertical
        // rules have the same height, so the readings below have none.
        StampaRiquadro(lavoro_, 10.5f, 2, 13.5f, destra, 3, 0);
        for (float colonna : disposizione_.linee) {
            StampaLineaVerticale(lavoro_, colonna, 10.5f, 13.5f, 3);
        }
        for (const Titolo& t : disposizione_.titoli) {
            const auto stampa = t.centrato ? StampaTestoCentro : StampaTestoSinistra;
            stampa(lavoro_, 11, t.colonna, 0, U(t.prima));
            stampa(lavoro_, 12, t.colonna, 0, U(t.seconda));
        }
    }

    void destra(float colonna, const char* figura, const QString& valore) {
        StampaTestoDestra(lavoro_, riga_, colonna, 0, Campo(figura, valore));
    }

    // Field names differ here by case alone: Distanza and Azimut are the stored texts, distanza
    // and azimut the computed numbers, which pass through TestoNumero. Swapping them would compile
    // in some places and print the wrong column.
    void lettura(const PuntoBattuto& p) {
        StampaTestoSinistra(lavoro_, riga_, 3, 0, p.Punto);
        // The field book returns before any computed field is reached, so its pages show stored
        // readings only.
        if (libretto_) {
            StampaTestoSinistra(lavoro_, riga_, 20, 0, U("-") + p.Descrizione);
            destra(55, "####0.000", p.H_Prisma);
            destra(66, "#####0.000", p.Distanza);
            // An empty zenith stays blank: 0.0000 would read as a sight straight up. The page of
            // the readings not computed names the point.
            if (!p.ZhDisl.trimmed().isEmpty())
                destra(77, "####0.0000", p.ZhDisl);
            destra(88, "####0.0000", p.Azimut);
            return;
        }
        StampaTestoSinistra(lavoro_, riga_, 18, 0, U("-"));
        if (modoI_) {
            StampaTestoSinistra(lavoro_, riga_, 19, 0, Campo("\\             \\", p.Descrizione));
            destra(41, "####0.000", p.H_Prisma);
            destra(51, "#####0.000", p.Distanza);
            destra(62, "####0.0000", p.ZhDisl);
            destra(73, "####0.0000", p.Azimut);
            // Computed values start here, under the titles "DIST. RIDOTTA" and "ANGOLO CORR."; the
            // stored distance and angle are already in the columns to their left.
            destra(83, "#####0.000", TestoNumero(p.distanza));
            destra(94, "####0.0000", TestoNumero(p.azimut));
            destra(107, "######0.000", TestoNumero(p.x));
            destra(120, "######0.000", TestoNumero(p.y));
            destra(130, "######0.000", TestoNumero(p.quota));
            return;
        }
        StampaTestoSinistra(lavoro_, riga_, 19, 0,
                            Campo("\\                       \\", p.Descrizione));
        destra(45, "####0.000", p.H_Prisma);
        destra(56, "#####0.000", p.Distanza);
        // Without modoI ZhDisl is printed as a height difference, with three decimals like the
        // lengths; the modoI table prints it as an angle with four.
        destra(66, "####0.000", p.ZhDisl);
        destra(78, "###0.0000", p.Azimut);
        destra(90, "####0.0000", TestoNumero(p.azimut));
        destra(103, "######0.000", TestoNumero(p.x));
        destra(116, "######0.000", TestoNumero(p.y));
        destra(129, "######0.000", TestoNumero(p.quota));
    }

    bool libretto_;
    bool modoI_;
    LavoroStampa& lavoro_;
    PagineRapporto& pagine_;
    Disposizione disposizione_;
    // Headings drawn in the whole run, not per block: it tells the first heading from later ones
    // and tells fine whether anything was printed.
    int intestazioni_ = 0;
    float riga_ = 0;
};

} // namespace

QString NumeroPratica(const QString& nomeLavoro) {
    // A two-character name would otherwise come out with nothing before the slash. With three,
    // "abc" gives "a/bc".
    if (nomeLavoro.size() < 3) {
        return nomeLavoro;
    }
    return nomeLavoro.left(nomeLavoro.size() - 2) + u'/' + nomeLavoro.right(2);
}

void StampaPuntiBattuti(const std::vector<BloccoPuntiBattuti>& blocchi, bool libretto, bool modoI,
                        LavoroStampa& lavoro, PagineRapporto& pagine) {
    Impaginazione impaginazione(libretto, modoI, lavoro, pagine);
    for (const BloccoPuntiBattuti& b : blocchi) {
        impaginazione.blocco(b);
    }
    impaginazione.fine();
}

} // namespace gravo
