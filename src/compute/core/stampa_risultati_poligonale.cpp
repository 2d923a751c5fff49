/*
 * Prints a computed traverse on a print job, in up to four sections chosen by an option string:
 * tie-in sheets, register, isolated vertices and radiated points. Nearly all the figures arrive
 * already computed and are only formatted here. The sections drawn here share one running row, and
 * drawing calls place text and rules relative to it, so the sequence of row advances is the page
 * layout itself. Tables are drawn in a fixed order: headings first, which give the table's top,
 * then the rows, and last the vertical rules from that top down to the running row. The page
 * counter is shared by the sections, so numbering runs on from one to the next.
 */
#include "compute/core/stampa_risultati_poligonale.h"

#include "app/core/file_lavoro.h"
#include "app/core/formatta_riga.h"
#include "app/core/messaggio_stato.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/stampa_punti_battuti.h"
#include "compute/core/stampa_relazione.h"
#include "platform/testo/numeri_runtime.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/primitive_stampa.h"

#include <QFileInfo>
#include <array>
#include <cmath>
#include <optional>
#include <tuple>

namespace gravo {

namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// A number through its picture. A number wider than its picture is printed whole: these pages
// are read by people, and a number cut on the left would be a wrong one.
QString Numero(const char* figura, double valore) {
    return FormattaRiga(U(figura), TestoNumero(valore), NumeroLargo::Intero).riga;
}

// The text counterpart of Numero: the value is placed in a picture that may also hold fixed words,
// such as a label before the field.
QString Figura(const char* figura, const QString& valore) {
    return FormattaRiga(U(figura), valore, NumeroLargo::Intero).riga;
}

QString NumeroPagina(int numero) {
    return U("Pag. n.") + Str(static_cast<double>(numero));
}

// The register's vertical rules, from the template of its columns.
constexpr std::array<float, 9> ColonneRegistro{6, 23, 34, 45, 56, 78, 91, 113, 126};

// A reversed circle reading: the opposite direction on the circle.
double Opposta(double lettura) {
    // Keeps a reading of 0 to 400 gon within that range: 350 gives 150 and 50 gives 250. Exactly
    // 200 goes through the second branch and gives 400, not 0.
    return lettura > 200 ? lettura - 200 : lettura + 200;
}

// Draws on the print job at the report's running row R.
class Pagina {
public:
    // Only a reference to the job is kept, so the job must outlive this object.
    Pagina(LavoroStampa& lavoro) : lavoro_(lavoro) {}

    // Moves the running row without drawing anything. Since L, D and H read R at the moment of the
    // call, moving an advance across a drawing call shifts that text or rule and everything below
    // it.
    void avanza(float passo) { Incrementa(R, passo); }

    void L(float colonna, const QString& testo) {
        StampaTestoSinistra(lavoro_, R, colonna, 0, testo);
    }
    void Lr(float riga, float colonna, const QString& testo) {
        StampaTestoSinistra(lavoro_, riga, colonna, 0, testo);
    }
    void D(float colonna, const QString& testo) {
        StampaTestoDestra(lavoro_, R, colonna, 0, testo);
    }
    void C(float riga, float colonna, const QString& testo) {
        StampaTestoCentro(lavoro_, riga, colonna, 0, testo);
    }
    // A horizontal rule through the middle of the running row.
    void H(float da, float a, float spessore = 3) {
        // Half a row is added here, so a vertical rule meant to touch this one has to end at R +
        // 0.5 as well.
        StampaLineaOrizzontale(lavoro_, R + 0.5f, da, a, spessore);
    }
    // Unlike H, this takes its rows as given and ignores R; callers pass R-based ends themselves.
    void V(float colonna, float da, float a) { StampaLineaVerticale(lavoro_, colonna, da, a, 3); }

    // The settings go to the job, not to this object, so a section that changes them for one title
    // has to set them back before its ordinary text.
    void carattere(const char* nome, float dimensione, bool grassetto) {
        ImpostaCarattere(lavoro_, U(nome));
        ImpostaDimensione(lavoro_, dimensione);
        ImpostaGrassetto(lavoro_, grassetto ? -1 : 0);
    }

    LavoroStampa& lavoro() { return lavoro_; }

    // Public because callers compute rows from it and reset it. The tie-in page starts from this
    // 0; the register and the vertex sheets set it to 1 at the head of their pages.
    float R = 0;

private:
    LavoroStampa& lavoro_;
};

// The ruling groups of the register's rows.
void GruppoA(Pagina& p) {
    // Rules off one vertex from the next in the name, angle and two absolute-coordinate columns.
    // The azimuth, length and partial columns stay open, because their values belong to the leg
    // between two vertices and straddle this line.
    p.H(6, 34);
    p.H(78, 91);
    p.H(113, 126);
}
void GruppoB(Pagina& p) {
    // Short strokes under the values of the row above: one in the azimuth column and one in each
    // half of the two partial columns.
    for (const auto& [da, a] : {std::pair{38, 45}, {60, 67}, {71, 78}, {95, 102}, {106, 113}}) {
        p.H(static_cast<float>(da), static_cast<float>(a));
    }
}
void GruppoC(Pagina& p) {
    p.H(23, 34);
}
void GruppoD(Pagina& p) {
    // The counterpart of GruppoA: it closes the azimuth, length and partial columns below a leg's
    // values, three rows further down, which gives the register its staggered boxes.
    p.H(34, 78);
    p.H(91, 113);
}

// The partials' columns are split at their middle: a negative value ends left of the drawn
// minus sign, a zero or positive one left of the plus sign.
void InMeta(Pagina& p, bool asseX, double segno, const QString& testo) {
    // The side is chosen by segno, not by the text, so a compensation can be printed in the half
    // of its partial while keeping its own sign. Partials are passed without sign: an X partial of
    // -12.345 prints as 12.345 ending at column 66, under the minus.
    const float colonna = asseX ? (segno < 0 ? 66.f : 77.f) : (segno < 0 ? 101.f : 112.f);
    p.D(colonna, testo);
}

// The tie-in sheets: one block for each tie-in, both on one page.
class SchedeFuoriCentro {
public:
    SchedeFuoriCentro(Pagina& p, const PagineRapporto& pagine, const QString& percorsoLavoro)
        : p_(p), pagine_(pagine), percorsoLavoro_(percorsoLavoro) {}

    // Starts at whatever row the previous block left. From row 0 the opening block ends at row 32,
    // one row of which is the user's name, and the closing block then runs from 32 to 63. A row
    // added to any of the parts therefore moves the whole second block.
    void blocco(const EstremoFuoriCentro& e, bool apertura) {
        Pagina& p = p_;
        p.H(1, 129, 6);
        p.avanza(1);
        p.carattere("Times New Roman", 11, true);
        p.Lr(p.R - 0.2f, 1.5f, apertura ? U("APERTURA A TERRA") : U("CHIUSURA A TERRA"));
        p.carattere("Times New Roman", 9, false);
        if (apertura) {
            p.D(128, U("Allegato al tipo pr. n. ") + NumeroPratica(pagine_.NomeLavoro));
        }
        p.avanza(1);
        p.L(5, U("CALCOLO DEL DEV'ESSERE E DELLA DISTANZA, CON IL MEZZO DELLE COORDINATE "
                 "ORTOGONALI PIANE."));
        p.avanza(1);
        monografia(apertura);
        p.avanza(1);
        // The two captions sit half a row above and below the running row, centred in the picture
        // box, over the picture that starts two and a half rows below the box's top.
        p.C(p.R - 0.5f, 99, Figura("MONOGRAFIA : stralcio planimetria fg. n. ####", e.Foglio));
        // Trimmed because blanks left at either end would count in the centring and push the name
        // off the middle.
        p.C(p.R + 0.5f, 99, Figura("Comune di \\                    \\", e.Comune).trimmed());
        p.avanza(1);
        p.L(5, U("Nome dei punti :"));
        p.L(23, Figura("TRIG. \\                           \\        ", e.Trig));
        p.avanza(1);
        p.L(23, Figura("P.F.  \\                           \\        ", e.PF));
        calcoloDx(e);
        calcoloDy(e);
        riduzione(e);
        if (apertura) {
            p.L(2, pagine_.NomeUtente);
            p.avanza(1);
        }
    }

private:
    void monografia(bool apertura) {
        Pagina& p = p_;
        // The box is 18 rows high: it begins on this row and ends on the row of the rule that
        // closes calcoloDy. It is drawn without advancing, so the calculations fill the left side
        // of the same rows.
        StampaRiquadro(p.lavoro(), p.R, 70, p.R + 18, 127, 3, 0);
        const QString immagine =
            FileCompagno(percorsoLavoro_, apertura ? U("_apertura.bmp") : U("_chiusura.bmp"));
        // A picture not yet made leaves the box empty.
        if (QFileInfo(immagine).isFile()) {
            StampaImmagine(p.lavoro(), p.R + 2.5f, 70.5f, 56, 15.25f, immagine);
        }
    }

    void calcoloDx(const EstremoFuoriCentro& e) {
        Pagina& p = p_;
        p.avanza(2);
        p.L(5, U("Calcolo Dx"));
        p.L(32, U("Dev'essere"));
        // The divider runs 13 rows down, through the rest of this part and all of calcoloDy, to
        // the row of its closing rule. The length must follow if either part gains or loses a row.
        p.V(30, p.R, p.R + 13);
        p.avanza(1);
        p.L(5, U("x TRIG."));
        p.D(25, Numero("#######0.000", e.XTrig));
        p.L(27, U("-"));
        // The formula is set as a fraction over three rows: Dy here, the bar on the next row and
        // Dx on the one after, while the subtraction for Dx goes on at the left in the same rows.
        // With Dx 400 and Dy 300 the azimuth below is 40.9666 gon.
        p.L(32, U("Dy"));
        p.D(51, Numero("#######0.000", e.DeltaY));
        p.avanza(1);
        p.L(5, U("x P.F."));
        p.D(25, Numero("#######0.000", e.XPF));
        p.L(27, U("="));
        p.H(32, 36);
        p.L(37, U("="));
        p.H(39, 54);
        p.avanza(1);
        p.H(4, 28);
        p.L(32, U("Dx"));
        p.D(51, Numero("#######0.000", e.DeltaX));
        p.avanza(1);
        p.L(10, U("Dx"));
        p.D(25, Numero("#######0.000", e.DeltaX));
        p.avanza(1);
        p.L(32, U("d. e.  ="));
        p.D(51, Numero("####0.0000", e.AzimutPFTrig));
        p.avanza(1);
        p.H(30, 61);
    }

    void calcoloDy(const EstremoFuoriCentro& e) {
        Pagina& p = p_;
        p.avanza(1);
        p.L(5, U("Calcolo Dy                  "));
        p.L(32, U("Distanza"));
        p.avanza(1);
        p.L(5, U("y TRIG."));
        p.D(25, Numero("#######0.000", e.YTrig));
        p.L(27, U("-"));
        p.L(32, U("Dy"));
        p.D(58, Numero("#######0.000", e.DeltaY));
        p.avanza(1);
        p.L(5, U("y P.F."));
        p.D(25, Numero("#######0.000", e.YPF));
        p.L(27, U("="));
        p.H(32, 41);
        p.L(42, U("="));
        p.H(44, 61);
        p.avanza(1);
        p.H(4, 28);
        p.L(32, U("sen. Hz."));
        // The angle itself is printed after the label, not its sine. The distance follows as Dy
        // over that sine: with Dy 300 and 40.9666 gon, whose sine is 0.6, it is 500.
        p.D(58, Numero("#######0.0000", e.AzimutPFTrig));
        p.avanza(1);
        p.L(10, U("Dy"));
        p.D(25, Numero("#######0.000", e.DeltaY));
        p.avanza(1);
        p.L(32, U("D.  =  m."));
        p.D(51, Numero("####0.000", e.DistanzaPFTrig));
        p.avanza(1);
        p.H(1, 129);
    }

    // Lays out the sine rule for the small angle at the trig point, first in letters and then with
    // its numbers: e is DistanzaPF, V is DifferenzaHz, D is DistanzaPFTrig and the result is Alfa.
    // The letters and the numbers share rows with the readings at the left and the notes at the
    // right, so the calls go row by row and not formula by formula.
    void riduzione(const EstremoFuoriCentro& e) {
        Pagina& p = p_;
        p.avanza(1);
        // Only the size changes for this title, and it goes back to 9 right after, since the rows
        // below rely on it.
        ImpostaDimensione(p.lavoro(), 11);
        p.C(p.R - 0.2f, 65, U("CALCOLO DELLA RIDUZIONE AL CENTRO"));
        ImpostaDimensione(p.lavoro(), 9);
        p.avanza(1);
        p.L(3, U("Lettura di cerchio H.  "));
        p.L(25, U("Distanza stazione - P.F."));
        p.L(51, U("Soluzione del triangolo"));
        p.L(105, U("Annotazioni"));
        for (const float colonna : {24.f, 50.f, 104.f}) {
            // Seven rows down is the row of the heavy rule that ends the block.
            p.V(colonna, p.R, p.R + 7);
        }
        p.avanza(1);
        p.L(61, U("e  sen. V"));
        p.avanza(1);
        p.L(52, U("Eps. =  -"));
        p.L(106, U("TRIG."));
        p.D(122, Numero("#####0.0000", e.HzTrig));
        p.H(60, 72);
        p.avanza(1);
        p.L(3, U("P.F."));
        p.D(20, Numero("######0.0000", e.HzPF));
        p.L(61, U("D  sen. 1\""));
        p.L(106, U("Eps."));
        // The notes column is set out as a sum: the trig reading, Alfa under it, a rule, and Beta
        // as the result two rows below.
        p.D(122, Numero("#####0.0000", e.Alfa));
        p.avanza(1);
        p.L(3, U("TRIG."));
        p.D(20, Numero("######0.0000", e.HzTrig));
        p.L(27, U("e  =  m."));
        p.D(44, Numero("#####0.000", e.DistanzaPF));
        p.D(71, Numero("#####0.000", e.DistanzaPF));
        p.L(74, U("sen."));
        p.D(89, Numero("#####0.0000", e.DifferenzaHz));
        p.H(106, 125);
        p.avanza(1);
        p.H(2, 23);
        p.L(52, U("Eps. =  -"));
        p.H(60, 92);
        p.L(93, U("="));
        p.D(103, Numero("#####0.0000", e.Alfa));
        p.D(122, Numero("#####0.0000", e.Beta));
        p.avanza(1);
        p.L(3, U("V"));
        p.D(20, Numero("######0.0000", e.DifferenzaHz));
        p.D(71, Numero("#####0.000", e.DistanzaPFTrig));
        p.L(74, U("sen. 1\""));
        p.avanza(1);
        p.H(1, 129, 6);
        p.avanza(1);
    }

    Pagina& p_;
    const PagineRapporto& pagine_;
    QString percorsoLavoro_;
};

// The column headings of the register and of the isolated-vertex sheets; the first heading
// row is the row after the running one. Returns the table's top.
float Intestazioni(Pagina& p, const PagineRapporto& pagine) {
    // Takes six rows. The top rule falls on the second and the bottom rule on the sixth, which is
    // why the verticals at the end span from R - 3.5 to R + 0.5. The value returned is the bottom
    // rule of the headings, from which the body's verticals go on.
    p.avanza(1);
    p.L(7, pagine.NomeUtente);
    p.avanza(1);
    p.H(6, 126);
    p.avanza(1);
    p.L(8, U("NOME O"));
    p.L(24, U("ANGOLO"));
    p.L(36, U("AZIMUT"));
    p.L(47, U("LATO"));
    p.C(p.R, 67, U("PARZIALE X"));
    p.C(p.R, 84.5f, U("ASSOLUTA"));
    p.C(p.R, 102, U("PARZIALE Y"));
    p.C(p.R, 119.5f, U("ASSOLUTA"));
    p.avanza(1);
    p.L(8, U("NUMERO DEI"));
    p.L(24, U("DEL"));
    p.L(36, U("PIANO"));
    p.L(47, U("DEL"));
    p.C(p.R, 84.5f, U("X"));
    p.C(p.R, 119.5f, U("Y"));
    // The formulas a point smaller: at the headings' size they fill their column from rule to
    // rule and reach down into the row of the signs.
    p.carattere("Times New Roman", 8, false);
    p.C(p.R, 67, U("(L. x cos. AZIMUT)"));
    p.C(p.R, 102, U("(L. x sen. AZIMUT)"));
    p.carattere("Times New Roman", 9, false);
    p.avanza(1);
    p.L(8, U("VERTICI"));
    p.L(24, U("POLIG."));
    p.L(47, U("POLIG."));
    // The halves of the partial columns are headed by a drawn minus and plus sign.
    p.H(60, 63);
    p.H(95, 98);
    p.H(71, 74);
    p.V(72.5f, p.R, p.R + 1);
    p.H(106, 109);
    p.V(107.5f, p.R, p.R + 1);
    p.avanza(1);
    p.H(6, 126);
    for (const float colonna : ColonneRegistro) {
        p.V(colonna, p.R - 3.5f, p.R + 0.5f);
    }
    // The rules that split the partial columns start only at the row of the signs, so they do not
    // cut through the headings above.
    p.V(67, p.R - 1, p.R + 0.5f);
    p.V(102, p.R - 1, p.R + 0.5f);
    return p.R + 0.5f;
}

void ChiudiTabella(Pagina& p, float alto) {
    // The body's verticals can be drawn only now, when its last row is known. R must be on the row
    // of the last horizontal rule, and the call must come before the page changes or alto is
    // replaced.
    for (const float colonna : ColonneRegistro) {
        p.V(colonna, alto, p.R + 0.5f);
    }
    p.V(67, alto, p.R + 0.5f);
    p.V(102, alto, p.R + 0.5f);
}

// A name in the register's first column.
QString Nome(const QString& nome) {
    return Figura("\\              \\", nome);
}

class Registro {
public:
    Registro(Pagina& p, const StatoPoligonale& pol, PagineRapporto& pagine)
        : p_(p), pol_(pol), pagine_(pagine) {}

    // Prints the opening rows, one block of six rows for each leg, and the closure rows, on as
    // many pages as the legs need.
    void stampa() {
        Pagina& p = p_;
        const EstremoFuoriCentro& apertura = pol_.FuoriCentro[0];
        const EstremoFuoriCentro& chiusura = pol_.FuoriCentro[1];
        p.carattere("Times New Roman", 9, false);
        p.lavoro().AltezzaRiga = 180;
        p.lavoro().LarghezzaColonna = 84;
        IntestazionePagina(p.lavoro());
        testaPagina();
        p.avanza(1);
        p.L(7, U("TRIG. d. e."));
        p.D(44, Numero("###0.0000", apertura.AzimutPFTrig));
        p.avanza(1);
        p.H(6, 23);
        p.H(34, 45);
        p.avanza(1);
        p.L(7, U("TRIG."));
        p.D(33, Numero("###0.0000", apertura.Beta));
        p.avanza(1);
        p.H(6, 34);
        p.avanza(1);
        p.L(7, U("P.F. apertura"));
        p.D(33, Numero("###0.0000", apertura.CorrezioneOrientamento));
        p.D(90, Numero("#######.000", apertura.XPF));
        p.D(125, Numero("######0.000", apertura.YPF));
        const int n = pol_.NumStazioni();
        // Worked out once before the loop, because both the last leg and the closure rows print
        // from it.
        const ChiusuraCerchio cerchio = CorrezioneCerchioChiusura(pol_);
        // Leg i arrives at station i, so the n stations take n + 1 legs, the last one arriving at
        // the closing PF held in entry n + 1.
        for (int i = 1; i <= n + 1; ++i) {
            lato(i, cerchio);
            // A new page is opened when another six-row leg would pass row 70. The opening rows
            // end at row 21 on the first page, which takes 8 legs and ends at row 69; later pages
            // start from row 16 and take 9. After the last leg there is no break, so the closure
            // rows follow on the same page.
            if (p.R + 6 > 70 && i < n + 1) {
                p.avanza(1);
                GruppoA(p);
                p.avanza(1);
                ChiudiTabella(p, alto_);
                NuovaPagina(p.lavoro());
                testaPagina();
            }
        }
        chiusuraRighe(chiusura, cerchio.azimut, n);
        // Leaves the job on a fresh page for the section that comes next.
        NuovaPagina(p.lavoro());
    }

private:
    void testaPagina() {
        Pagina& p = p_;
        const EstremoFuoriCentro& apertura = pol_.FuoriCentro[0];
        const EstremoFuoriCentro& chiusura = pol_.FuoriCentro[1];
        ++pagine_.NumPagina;
        // The box below uses absolute rows, and it matches the text only because the running row
        // restarts at 1 here.
        p.R = 1;
        p.avanza(1);
        // The box of the coordinates of the two PFs.
        for (const float riga : {2.5f, 4.5f, 6.5f, 8.5f, 10.5f}) {
            StampaLineaOrizzontale(p.lavoro(), riga, 79, 103, 3);
        }
        for (const float colonna : {79.f, 91.f, 103.f}) {
            p.V(colonna, 2.5f, 10.5f);
        }
        p.avanza(1);
        p.carattere("Arial", 16, true);
        p.Lr(p.R - 1, 6, U(" POLIGONALE"));
        p.carattere("Times New Roman", 9, false);
        p.L(39, U("TRA I PUNTI :"));
        p.C(p.R, 85, U("X"));
        p.C(p.R, 97, U("Y"));
        p.avanza(1);
        p.L(113, NumeroPagina(pagine_.NumPagina));
        for (const EstremoFuoriCentro* e : {&apertura, &chiusura}) {
            // Puts the opening PF on row 5 and the closing PF on row 7, in the middle of the box's
            // second and third bands; the differences then fall on row 9, in the last band.
            p.avanza(e == &apertura ? 1 : 2);
            p.L(39, e->PF);
            p.D(90.5f, Numero("######0.000", e->XPF));
            p.D(102.5f, Numero("######0.000", e->YPF));
        }
        p.avanza(1);
        p.L(110, U("allegato tipo"));
        p.avanza(1);
        // Opening minus closing, so a closing PF further north gives a negative X difference.
        p.D(90.5f, Numero("######0.000", apertura.XPF - chiusura.XPF));
        p.D(102.5f, Numero("######0.000", apertura.YPF - chiusura.YPF));
        p.avanza(1);
        p.L(110, U("pr. n. ") + NumeroPratica(pagine_.NomeLavoro));
        alto_ = Intestazioni(p, pagine_);
    }

    // The back reading B and the forward reading F of leg i, as the circle read them.
    std::pair<double, double> Letture(int i) const {
        // For an inner leg the first value is read at station i - 1 towards i, and the second at
        // station i back towards i - 1. The outer legs have a PF at one end and a single reading,
        // taken at the station, so the PF's end gets the opposite direction: HzPF 50 gives 250 and
        // 50 on leg 1, but 50 and 250 on leg n + 1.
        const int n = pol_.NumStazioni();
        if (i == 1) {
            const double hz = pol_.FuoriCentro[0].HzPF;
            return {Opposta(hz), hz};
        }
        if (i <= n) {
            return {LeggiMisura(pol_.Stazioni[i - 1].A_Azimut),
                    LeggiMisura(pol_.Stazioni[i].I_Azimut)};
        }
        const double hz = pol_.FuoriCentro[1].HzPF;
        return {hz, Opposta(hz)};
    }

    // Takes exactly six rows, a number the page test in stampa relies on. The corrections stand on
    // the first row, above the uncorrected azimuth and partials on the third, the two readings on
    // the second and fourth, and the vertex reached on the sixth.
    void lato(int i, const ChiusuraCerchio& cerchio) {
        Pagina& p = p_;
        const StazionePoligonale& s = pol_.Stazioni[i];
        const auto [indietro, avanti] = Letture(i);
        p.avanza(1);
        GruppoA(p);
        // The correction builds up along the traverse: with CorrezioneAngolare 0.0010, leg 3 shows
        // -0.0030.
        p.D(44, Numero("#0.0000", -pol_.CorrezioneAngolare * i));
        InMeta(p, true, s.ParzialeX, Numero("#0.000", s.CompensazioneX));
        InMeta(p, false, s.ParzialeY, Numero("#0.000", s.CompensazioneY));
        p.avanza(1);
        GruppoB(p);
        p.D(33, Numero("###0.0000", indietro));
        p.avanza(1);
        GruppoC(p);
        p.D(44, Numero("###0.0000", s.AzimutLato));
        p.D(55, Numero("####0.000", s.LatoMedio));
        InMeta(p, true, s.ParzialeX, Numero("####0.000", std::abs(s.ParzialeX)));
        InMeta(p, false, s.ParzialeY, Numero("####0.000", std::abs(s.ParzialeY)));
        p.avanza(1);
        GruppoD(p);
        p.D(33, Numero("###0.0000", avanti));
        p.avanza(1);
        GruppoC(p);
        p.avanza(1);
        p.L(7, Nome(s.Vertice));
        const bool pfChiusura = i == pol_.NumStazioni() + 1;
        // The closing PF takes the correction derived from its own tie-in rather than the one
        // stored in its station entry.
        p.D(33, Numero("###0.0000", pfChiusura ? cerchio.correzione : s.CorrezioneCerchio));
        p.D(90, Numero("######0.000", s.CoordX));
        p.D(125, Numero("######0.000", s.CoordY));
    }

    void chiusuraRighe(const EstremoFuoriCentro& chiusura, double t, int n) {
        Pagina& p = p_;
        p.avanza(1);
        GruppoA(p);
        // The direction from the closing PF to the trig point comes one step after leg n + 1,
        // hence n + 2: with 4 stations the legs carry 1 to 5 times the correction and this row 6
        // times.
        p.D(44, Numero("#0.0000", -pol_.CorrezioneAngolare * (n + 2)));
        p.avanza(1);
        GruppoB(p);
        p.D(33, Numero("###0.0000", chiusura.Beta));
        p.avanza(1);
        GruppoC(p);
        p.D(44, Numero("###0.0000", t));
        p.avanza(1);
        GruppoD(p);
        p.avanza(1);
        GruppoC(p);
        p.avanza(1);
        p.L(7, U("TRIG."));
        p.avanza(1);
        p.H(6, 34);
        p.avanza(1);
        p.L(7, U("TRIG. d. e."));
        p.avanza(1);
        GruppoC(p);
        p.D(44, Numero("###0.0000 ", chiusura.AzimutPFTrig));
        p.avanza(1);
        GruppoD(p);
        p.avanza(1);
        GruppoC(p);
        // The azimuth carried by the traverse less the one computed from the coordinates: the
        // angular misclosure, before compensation. The column totals share its row, with the
        // negative and positive sums ending where InMeta ends its values.
        p.D(44, Numero("###0.0000", t - chiusura.AzimutPFTrig));
        p.D(55, Numero("####0.000", pol_.SommaLati));
        p.D(66, Numero("####0.000", pol_.SommaNegativeX));
        p.D(77, Numero("####0.000", pol_.SommaPositiveX));
        p.D(101, Numero("####0.000", pol_.SommaNegativeY));
        p.D(112, Numero("####0.000", pol_.SommaPositiveY));
        p.avanza(2);
        ChiudiTabella(p, alto_);
        p.avanza(2);
        // The four values are joined by tabs in the order of the four numeric fields of the
        // picture, so a field added or moved there needs the same change in the list.
        p.L(6, FormattaRiga(U(" Differenza X = #0.000   Differenza Y = #0.000   Errore lineare = "
                              "#0.000  Tolleranza = #0.000"),
                            QStringList{TestoNumero(pol_.ErroreX), TestoNumero(pol_.ErroreY),
                                        TestoNumero(pol_.ErroreLineare),
                                        TestoNumero(pol_.TolleranzaLineare)}
                                .join(u'\t'),
                            NumeroLargo::Intero)
                   .riga);
    }

    Pagina& p_;
    const StatoPoligonale& pol_;
    PagineRapporto& pagine_;
    float alto_ = 0;
};

// One sheet per isolated vertex launched from a station or from a vertex other than the one
// printed just before it; a vertex launched from the one just before goes on in its table, and
// the chain opens a new sheet only when the page is full.
class VerticiIsolati {
public:
    VerticiIsolati(Pagina& p, const StatoPoligonale& pol, PagineRapporto& pagine)
        : p_(p), pol_(pol), pagine_(pagine) {}

    void stampa() {
        Pagina& p = p_;
        p.carattere("Times New Roman", 9, false);
        p.lavoro().AltezzaRiga = 180;
        p.lavoro().LarghezzaColonna = 84;
        IntestazionePagina(p.lavoro());
        int schede = 0;
        for (int k = 0; k < pol_.NumIsolati(); ++k) {
            // Lanci may be shorter than Isolati; a vertex without an entry counts as launched from
            // an unknown point.
            const std::optional<LancioVertice> lancio = k < static_cast<int>(pol_.Lanci.size())
                                                            ? std::optional(pol_.Lanci[k])
                                                            : std::nullopt;
            // Being launched from some earlier vertex is not enough: it must be the one just
            // printed, because its row, with name, correction and coordinates, serves as the
            // starting row of the new leg. The first vertex would need index -1, so it opens a
            // sheet.
            const bool inCatena = lancio && lancio->daVertice && lancio->indice == k - 1;
            // The launching point stands on row 14 and a vertex takes six rows, so a sheet holds
            // 11 vertices: after the tenth R is 74 and 74 + 6 still fits, after the eleventh it is
            // 80. A chain cut here starts its new sheet by repeating its launching point.
            if (!inCatena || p.R + 6 > 80) {
                ++schede;
                nuovaScheda(k, schede, lancio);
            }
            vertice(pol_.Isolati[k]);
        }
        // With no vertices there is no table to close, alto_ is still 0 and no page change is
        // made.
        if (pol_.NumIsolati() > 0) {
            p.avanza(1);
            GruppoA(p);
            p.avanza(1);
            ChiudiTabella(p, alto_);
            if (schede > 0) {
                NuovaPagina(p.lavoro());
            }
        }
    }

private:
    void nuovaScheda(int k, int schede, const std::optional<LancioVertice>& lancio) {
        Pagina& p = p_;
        // The table of the previous sheet is closed first, while R and alto_ still refer to it;
        // both are replaced further down.
        if (k > 0) {
            p.avanza(1);
            GruppoA(p);
            p.avanza(1);
            ChiudiTabella(p, alto_);
        }
        // The first sheet uses the page already open, so no blank page precedes it.
        if (schede > 1) {
            NuovaPagina(p.lavoro());
        }
        ++pagine_.NumPagina;
        p.R = 1;
        p.avanza(2);
        p.carattere("Arial", 16, true);
        p.L(6, U(" VERTICE ISOLATO"));
        p.carattere("Times New Roman", 9, false);
        p.avanza(2);
        p.L(113, NumeroPagina(pagine_.NumPagina));
        p.avanza(2);
        p.L(110, U("pr. n. ") + NumeroPratica(pagine_.NomeLavoro));
        alto_ = Intestazioni(p, pagine_);
        p.avanza(1);
        p.L(7, Nome(pol_.Isolati[k].Lanciato_da));
        // A launching point the computation did not place shows its name alone.
        if (!lancio) {
            return;
        }
        const auto [correzione, x, y] = DatiLancio(*lancio);
        p.D(33, Numero("###0.0000", correzione));
        p.D(90, Numero("######0.000", x));
        p.D(125, Numero("######0.000", y));
    }

    // The launching point's circle correction and position: a station's or a vertex's.
    std::tuple<double, double, double> DatiLancio(const LancioVertice& lancio) const {
        // The index has a different meaning in each case: a place in Isolati counted from 0, or a
        // station number from 1. It is used without a range check, so the computation must have
        // filled it correctly.
        if (lancio.daVertice) {
            const VerticeIsolato& v = pol_.Isolati[lancio.indice];
            return {v.CorrezioneCerchio, v.CoordX, v.CoordY};
        }
        const StazionePoligonale& s = pol_.Stazioni[lancio.indice];
        return {s.CorrezioneCerchio, s.CoordX, s.CoordY};
    }

    void vertice(const VerticeIsolato& v) {
        Pagina& p = p_;
        // The partials are not stored in the vertex, so they are worked out again from azimuth and
        // length. X points north and takes the cosine: 100 m at 150 gon gives X -70.711, printed
        // under the minus, and Y 70.711, printed under the plus.
        const double angolo = Radianti(v.AzimutLato);
        const double px = v.LatoMedio * std::cos(angolo);
        const double py = v.LatoMedio * std::sin(angolo);
        p.avanza(1);
        // Keeps the six-row rhythm of the register's legs, but this first row holds rules only, as
        // an isolated vertex has no compensation to show.
        GruppoA(p);
        p.avanza(1);
        GruppoB(p);
        p.D(33, Numero("###0.0000", LeggiMisura(v.A_Azimut)));
        p.avanza(1);
        GruppoC(p);
        p.D(44, Numero("###0.0000", v.AzimutLato));
        p.D(55, Numero("###0.000", v.LatoMedio));
        InMeta(p, true, px, Numero("####0.000", std::abs(px)));
        InMeta(p, false, py, Numero("####0.000", std::abs(py)));
        p.avanza(1);
        GruppoD(p);
        p.D(33, Numero("###0.0000", LeggiMisura(v.I_Azimut)));
        p.avanza(1);
        GruppoC(p);
        p.avanza(1);
        p.L(7, Nome(v.Vertice));
        p.D(33, Numero("###0.0000", v.CorrezioneCerchio));
        p.D(90, Numero("######0.000", v.CoordX));
        p.D(125, Numero("######0.000", v.CoordY));
    }

    Pagina& p_;
    const StatoPoligonale& pol_;
    PagineRapporto& pagine_;
    float alto_ = 0;
};

} // namespace

ChiusuraCerchio CorrezioneCerchioChiusura(const StatoPoligonale& pol) {
    const EstremoFuoriCentro& chiusura = pol.FuoriCentro[1];
    const StazionePoligonale& pf = pol.Stazioni[pol.NumStazioni() + 1];
    // Turns Beta, a circle reading, into an azimuth through the last leg. With Beta 120, HzPF 50
    // and leg azimuth 300 this is 120 - 250 + 300 = 170; the half turn below makes it 370, and the
    // correction 370 - 120 = 250 folds to -150. That agrees with the station's own reading: 50 -
    // 150 is -100, the same direction as 300.
    double t = chiusura.Beta - Opposta(chiusura.HzPF) + pf.AzimutLato;
    // Above 600 the sum would still exceed 400 after losing the half turn, so a whole turn goes
    // first: 650 becomes 250 and then 50.
    if (t > 600) {
        t -= 400;
    }
    t = t < 200 ? t + 200 : t - 200;
    double correzione = t - chiusura.Beta;
    // Brings the difference to the shorter way round, between -200 and 200. The azimuth t is
    // returned as it stands, without this fold.
    if (correzione > 200) {
        correzione -= 400;
    } else if (correzione < -200) {
        correzione += 400;
    }
    return {correzione, t};
}

void StampaRisultatiPoligonale(const StatoPoligonale& poligonale, const QString& opzioni,
                               const DatiRisultati& dati, LavoroStampa& lavoro,
                               PagineRapporto& pagine, Interazione& interazione) {
    // One Pagina serves all the sections drawn here. The tie-in sheets must come first, since they
    // do not reset the row and count on its initial 0.
    Pagina p(lavoro);
    if (OpzioneScelta(opzioni, 3)) {
        MessaggioStato(interazione, U("Stampa apertura e chiusura a terra"), true);
        p.carattere("Times New Roman", 9, false);
        lavoro.AltezzaRiga = 240;
        lavoro.LarghezzaColonna = 84;
        IntestazionePagina(lavoro);
        // Both blocks count as one page. Its number is not printed on the sheet, but the
        // register's first page takes the next one.
        ++pagine.NumPagina;
        SchedeFuoriCentro schede(p, pagine, dati.percorsoLavoro);
        schede.blocco(poligonale.FuoriCentro[0], true);
        schede.blocco(poligonale.FuoriCentro[1], false);
        NuovaPagina(lavoro);
    }
    if (OpzioneScelta(opzioni, 4)) {
        MessaggioStato(interazione, U("Stampa poligonale"), true);
        Registro(p, poligonale, pagine).stampa();
    }
    if (OpzioneScelta(opzioni, 5)) {
        MessaggioStato(interazione, U("Stampa vertici isolati"), true);
        VerticiIsolati(p, poligonale, pagine).stampa();
    }
    if (OpzioneScelta(opzioni, 6)) {
        MessaggioStato(interazione, U("Stampa punti battuti"), true);
        // The radiated points are laid out elsewhere, on the same job and with the same page data
        // as the sections before.
        StampaPuntiBattuti(dati.puntiBattuti, false, dati.modoI, lavoro, pagine);
    }
}

} // namespace gravo
