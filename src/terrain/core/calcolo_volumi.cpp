/*
 * Computes the volume between a surface made of triangles and a horizontal reference height, split
 * into the part above (sterro) and the part below (riporto), and puts the result out as a DXF
 * drawing, a printed table and a text summary. CalcolaVolumi comes first: it reads the corners
 * from each triangle key, has VolumeDiTriangolo measure them and adds up the totals. The outputs
 * only read that result. Drawing and table both number the triangles from 1 in list order, so
 * their numbers match. Volumes carry a sign, negative below the reference.
 */
#include "terrain/core/calcolo_volumi.h"

#include "app/core/formatta_riga.h"
#include "dxf/core/globali_dxf.h"
#include "dxf/core/scrittori_dxf.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/primitive_stampa.h"
#include "terrain/core/modello_terreno.h"

#include <QStringList>
#include <cmath>

namespace gravo {

namespace {

// A full page ends at row 57 and the totals may follow on it down to row 61, so raising this needs
// paper for four more rows than the table.
constexpr int RighePerPagina = 50;
constexpr float TestoTriangolo = 3.0f;

// Fixed notation keeps exponents out of the text handed to the picture formatter, however large or
// small the value.
QString Numero(double valore) {
    return QString::number(valore, 'f', 12);
}

// Report lines are read by people: a number wider than its picture is printed whole.
QString Riga(const char* figura, const QStringList& valori) {
    return FormattaRiga(QString::fromUtf8(figura), valori.join(u'\t'), NumeroLargo::Intero).riga;
}

// The part of ∫ h over the triangle that lies on the side of the lone corner k, whose height
// has the opposite sign of the other two (or they are 0): a smaller triangle's pyramid.
double ParteIsolata(double area, const std::array<double, 3>& h, int k) {
    // The surface crosses zero at the fraction hk / (hk - a) of one edge and hk / (hk - b) of the
    // other. The product of the two scales the area, and the mean height of the small triangle is
    // hk / 3. With area 12 and heights 2, -2, -2 both fractions are 1/2, so the area is 3, the
    // mean 2/3 and the result 2. The result has the sign of hk.
    const double hk = h[static_cast<std::size_t>(k)];
    const double a = h[static_cast<std::size_t>((k + 1) % 3)];
    const double b = h[static_cast<std::size_t>((k + 2) % 3)];
    return area * hk * hk * hk / (3.0 * (hk - a) * (hk - b));
}

void DividiSterroRiporto(VolumeTriangolo& t, const std::array<double, 3>& h) {
    int positivi = 0, negativi = 0, soloPositivo = 0, soloNegativo = 0;
    for (int k = 0; k < 3; ++k) {
        if (h[static_cast<std::size_t>(k)] > 0) {
            ++positivi;
            soloPositivo = k;
        } else if (h[static_cast<std::size_t>(k)] < 0) {
            ++negativi;
            soloNegativo = k;
        }
    }
    // Corners exactly at the reference count for neither side, so a triangle that only touches it
    // is not split.
    if (negativi == 0) {
        t.sterro = t.volume;
    } else if (positivi == 0) {
        t.riporto = t.volume;
    } else if (positivi == 1) {
        // The other part is found by subtraction, so the two add up to the volume. Area 12 with
        // heights 2, -2, -2 gives volume -8, sterro 2 and riporto -10.
        t.sterro = ParteIsolata(t.area, h, soloPositivo);
        t.riporto = t.volume - t.sterro;
    } else {
        // Two corners are above and one below here, so the lower one is cut off instead.
        t.riporto = ParteIsolata(t.area, h, soloNegativo);
        t.sterro = t.volume - t.riporto;
    }
}

void IniziaPagina(const CalcoloVolumi& calcolo, LavoroStampa& lavoro, int& pagina, float& riga) {
    // Page 0 means nothing has been printed yet, so there is no table to close and no page to
    // leave.
    if (pagina != 0) {
        Incrementa(riga, 1);
        StampaLineaOrizzontale(lavoro, riga + 0.5f, 4, 65, 3);
        NuovaPagina(lavoro);
        riga = 0;
    }
    ++pagina;
    ImpostaGrassetto(lavoro, -1);
    StampaTestoSinistra(
        lavoro, 4, 5, 0,
        Riga("CALCOLO VOLUME        Q. rif. = #####0.0000", {Numero(calcolo.quota)}));
    StampaTestoDestra(lavoro, 4, 64, 0, Riga("Pag. n. ##", {QString::number(pagina)}));
    StampaLineaOrizzontale(lavoro, 5.5f, 4, 65, 3);
    StampaTestoSinistra(lavoro, 6, 5, 0, QStringLiteral("N.TRIANGOLO"));
    StampaTestoDestra(lavoro, 6, 28, 0, QStringLiteral("SUPERFICIE"));
    StampaTestoDestra(lavoro, 6, 43, 0, QStringLiteral("H. MEDIA"));
    StampaTestoDestra(lavoro, 6, 58, 0, QStringLiteral("VOLUME"));
    StampaLineaOrizzontale(lavoro, 7.5f, 4, 65, 3);
    ImpostaGrassetto(lavoro, 0);
    // Rows are stepped before printing, so the first triangle lands on row 8, just under the rule
    // at 7.5.
    riga = 7;
}

void StampaTotali(const TotaliVolumi& totali, LavoroStampa& lavoro, float& riga) {
    ImpostaGrassetto(lavoro, -1);
    Incrementa(riga, 1);
    StampaLineaOrizzontale(lavoro, riga + 0.5f, 4, 65, 3);
    Incrementa(riga, 1);
    StampaTestoSinistra(lavoro, riga, 5, 0, QStringLiteral("TOTALI"));
    StampaTestoDestra(lavoro, riga, 28, 0, Riga("#######0.0000", {Numero(totali.area)}));
    StampaTestoDestra(lavoro, riga, 58, 0, Riga("#######0.0000", {Numero(totali.volume)}));
    const std::pair<const char*, double> parti[] = {
        {"di cui sopra la quota di riferimento (sterro)", totali.sterro},
        {"di cui sotto la quota di riferimento (riporto)", totali.riporto}};
    for (const auto& [testo, valore] : parti) {
        Incrementa(riga, 1);
        StampaTestoSinistra(lavoro, riga, 5, 0, QString::fromUtf8(testo));
        StampaTestoDestra(lavoro, riga, 58, 0, Riga("#######0.0000", {Numero(valore)}));
    }
    ImpostaGrassetto(lavoro, 0);
}

} // namespace

VolumeTriangolo VolumeDiTriangolo(const std::array<std::array<double, 3>, 3>& v, double quota) {
    VolumeTriangolo t;
    t.vertici = v;
    // Twice the plan area, signed by the corners' turning direction; the absolute value below
    // makes their order irrelevant. Corners (0,0), (4,0), (0,3) give 12, hence area 6.
    const double doppia =
        (v[1][0] - v[0][0]) * (v[2][1] - v[0][1]) - (v[2][0] - v[0][0]) * (v[1][1] - v[0][1]);
    t.area = std::abs(doppia) / 2.0;
    t.cx = (v[0][0] + v[1][0] + v[2][0]) / 3.0;
    t.cy = (v[0][1] + v[1][1] + v[2][1]) / 3.0;
    const std::array<double, 3> h = {v[0][2] - quota, v[1][2] - quota, v[2][2] - quota};
    // Height varies linearly over a flat triangle, so the mean of the corners times the plan area
    // is the exact volume.
    t.altezza = (h[0] + h[1] + h[2]) / 3.0;
    t.volume = t.altezza * t.area;
    // Must follow area and volume, which it reads.
    DividiSterroRiporto(t, h);
    return t;
}

CalcoloVolumi CalcolaVolumi(const std::vector<QString>& triangoli, double quota) {
    CalcoloVolumi calcolo;
    calcolo.quota = quota;
    for (const QString& chiave : triangoli) {
        std::array<std::array<double, 3>, 3> v{};
        for (int i = 0; i < 3; ++i)
            for (int c = 0; c < 3; ++c)
                v[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] =
                    CoordinataChiave(chiave, i, c);
        const VolumeTriangolo t = VolumeDiTriangolo(v, quota);
        calcolo.totali.area += t.area;
        calcolo.totali.volume += t.volume;
        // Summed apart from the net volume, where they can cancel: triangles of 5 and -5 give
        // volume 0, sterro 5 and riporto -5.
        calcolo.totali.sterro += t.sterro;
        calcolo.totali.riporto += t.riporto;
        calcolo.triangoli.push_back(t);
    }
    return calcolo;
}

void ScriviVolumeDXF(const CalcoloVolumi& calcolo, const QString& percorso,
                     const GlobaliDxf& globali, const QString& nomeFontDxf) {
    ScritturaTesto canale(percorso);
    ScriviIntestazioneDXF(globali, canale);
    ScriviTabellaTipiLinea(canale);
    ScriviTabellaStili(nomeFontDxf, canale);
    // DXF text alternates a group code line with its value line, so these strings must stay in
    // pairs.
    for (const char* riga : {"  0", "SECTION", "  2", "ENTITIES"})
        canale.scriviRiga(QString::fromLatin1(riga));
    const QString layer = QStringLiteral("0");
    int numero = 0;
    for (const VolumeTriangolo& t : calcolo.triangoli) {
        ++numero;
        for (int s = 0; s < 3; ++s) {
            const auto& a = t.vertici[static_cast<std::size_t>(s)];
            // The modulo joins the last corner back to the first. An edge shared by two triangles
            // is written once for each.
            const auto& b = t.vertici[static_cast<std::size_t>((s + 1) % 3)];
            ScriviLineaDXF(layer, a[0], a[1], b[0], b[1], {}, {}, canale);
        }
        ScriviTestoDXF(layer, t.cx, t.cy, TestoTriangolo, QString::number(numero),
                       QStringLiteral("0.8"), {}, {}, canale);
    }
    for (const char* riga : {"  0", "ENDSEC", "  0", "EOF"})
        canale.scriviRiga(QString::fromLatin1(riga));
    canale.conferma();
}

void StampaVolumi(const CalcoloVolumi& calcolo, LavoroStampa& lavoro) {
    ImpostaCarattere(lavoro, QStringLiteral("Arial"));
    ImpostaDimensione(lavoro, 10);
    // Row height and column width are measured in the current font, so font and size must be set
    // first.
    lavoro.AltezzaRiga = static_cast<float>(AltezzaTesto(lavoro) * 1.1);
    lavoro.LarghezzaColonna = static_cast<float>(LarghezzaTesto(lavoro, QStringLiteral("M")));
    IntestazionePagina(lavoro);
    int pagina = 0;
    // Starts past the limit so that the first triangle opens page 1.
    int righePagina = RighePerPagina + 1;
    float riga = 0;
    int numero = 0;
    for (const VolumeTriangolo& t : calcolo.triangoli) {
        ++numero;
        // Checked before a row, not after it: 50 triangles fill one page and only the 51st starts
        // another.
        if (righePagina >= RighePerPagina) {
            IniziaPagina(calcolo, lavoro, pagina, riga);
            righePagina = 0;
        }
        Incrementa(riga, 1);
        StampaTestoDestra(lavoro, riga, 9, 0, Str(static_cast<double>(numero)));
        StampaTestoDestra(lavoro, riga, 28, 0, Riga("#######0.0000", {Numero(t.area)}));
        StampaTestoDestra(lavoro, riga, 43, 0, Riga("####0.0000", {Numero(t.altezza)}));
        StampaTestoDestra(lavoro, riga, 58, 0, Riga("#######0.0000", {Numero(t.volume)}));
        ++righePagina;
    }
    StampaTotali(calcolo.totali, lavoro, riga);
}

QString TestoTotaliVolumi(const TotaliVolumi& totali) {
    // The labels are dotted to equal length, which lines the figures up in a fixed-pitch font.
    return QStringList{Riga("Superf. calcolata ...: #######0.0000", {Numero(totali.area)}),
                       Riga("Volume calcolato ....: #######0.0000", {Numero(totali.volume)}),
                       Riga("di cui sterro .......: #######0.0000", {Numero(totali.sterro)}),
                       Riga("di cui riporto ......: #######0.0000", {Numero(totali.riporto)})}
        .join(QStringLiteral("\r\n"));
}

} // namespace gravo
