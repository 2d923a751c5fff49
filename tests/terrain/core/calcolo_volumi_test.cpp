#include "terrain/core/calcolo_volumi.h"

#include "compute/core/pagine_registrate.h"
#include "dxf/core/globali_dxf.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/strumento_ezdxf.h"
#include "terrain/core/costruisci_maglia.h"
#include "terrain/core/modello_terreno.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace gravo {
namespace {

using namespace prova;
using Vertici = std::array<std::array<double, 3>, 3>;

QString Chiave(const Vertici& v) {
    return ChiaveVertice(v[0][0], v[0][1], v[0][2]) + ChiaveVertice(v[1][0], v[1][1], v[1][2]) +
           ChiaveVertice(v[2][0], v[2][1], v[2][2]);
}

// A square pyramid: base 10 x 10 at height 0 around (5, 5), apex 6 high, as its four faces.
std::vector<QString> Piramide(double x0 = 0, double y0 = 0) {
    const std::array<double, 3> apice{x0 + 5, y0 + 5, 6};
    const std::array<std::array<double, 3>, 4> base = {
        {{x0, y0, 0}, {x0 + 10, y0, 0}, {x0 + 10, y0 + 10, 0}, {x0, y0 + 10, 0}}};
    std::vector<QString> facce;
    for (std::size_t k = 0; k < 4; ++k)
        facce.push_back(Chiave({base[k], base[(k + 1) % 4], apice}));
    return facce;
}

TEST(CalcolaVolumi, PiramideEPrismaDiVolumeNoto) {
    struct Caso {
        const char* nome;
        std::vector<QString> triangoli;
        double quota;
        TotaliVolumi attesi;
    } casi[] = {
        // V = base × height / 3 = 100 × 6 / 3.
        {"piramide", Piramide(), 0, {100, 200, 200, 0}},
        // The pyramid's top above level 3 is a pyramid of half the size: 200 / 8.
        {"piramide tagliata", Piramide(), 3, {100, -100, 25, -125}},
        // Far from the origin the millimetres stay: a single would have lost them.
        {"piramide in Gauss-Boaga", Piramide(1500000.125, 5000000.125), 0, {100, 200, 200, 0}},
        // A prism of a right triangle 3 × 4 (area 6), 2.5 above the reference and 1 below it.
        {"prisma sopra",
         {Chiave({{{0, 0, 12.5}, {3, 0, 12.5}, {0, 4, 12.5}}})},
         10,
         {6, 15, 15, 0}},
        {"prisma sotto", {Chiave({{{0, 0, 9}, {0, 4, 9}, {3, 0, 9}}})}, 10, {6, -6, 0, -6}},
        {"vertici allineati", {Chiave({{{0, 0, 5}, {5, 5, 5}, {10, 10, 5}}})}, 0, {0, 0, 0, 0}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const CalcoloVolumi calcolo = CalcolaVolumi(caso.triangoli, caso.quota);
        EXPECT_NEAR(calcolo.totali.area, caso.attesi.area, 1e-9);
        EXPECT_NEAR(calcolo.totali.volume, caso.attesi.volume, 1e-9);
        EXPECT_NEAR(calcolo.totali.sterro, caso.attesi.sterro, 1e-9);
        EXPECT_NEAR(calcolo.totali.riporto, caso.attesi.riporto, 1e-9);
    }
    const CalcoloVolumi piramide = CalcolaVolumi(Piramide(), 0);
    EXPECT_DOUBLE_EQ(piramide.triangoli[0].altezza, 2.0);
    EXPECT_DOUBLE_EQ(piramide.triangoli[0].cx, 5.0);
    EXPECT_DOUBLE_EQ(piramide.triangoli[0].cy, 5.0 / 3.0);
}

// Cut and fill of triangles that the plane crosses, against a fine subdivision of each.
TEST(VolumeDiTriangolo, SterroERiportoControSuddivisione) {
    std::mt19937 caso(7);
    std::uniform_real_distribution<double> piano(-20, 20), quota(-5, 5);
    for (int prova = 0; prova < 20; ++prova) {
        Vertici v;
        for (auto& p : v)
            p = {piano(caso), piano(caso), quota(caso)};
        const VolumeTriangolo t = VolumeDiTriangolo(v, 0.0);
        // The triangle split into n² small ones, each taken at its centroid.
        constexpr int n = 300;
        double sopra = 0;
        auto punto = [&](double i, double j, int c) {
            return v[0][c] + (v[1][c] - v[0][c]) * i / n + (v[2][c] - v[0][c]) * j / n;
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; i + j < n; ++j) {
                sopra += std::max(punto(i + 1.0 / 3, j + 1.0 / 3, 2), 0.0);
                if (i + j + 1 < n)
                    sopra += std::max(punto(i + 2.0 / 3, j + 2.0 / 3, 2), 0.0);
            }
        sopra *= t.area / (static_cast<double>(n) * n);
        EXPECT_NEAR(t.sterro, sopra, 1e-3 * (1 + t.area)) << prova;
        EXPECT_NEAR(t.sterro + t.riporto, t.volume, 1e-9 * (1 + t.area));
        EXPECT_GE(t.sterro, 0);
        EXPECT_LE(t.riporto, 0);
    }
}

// The points of a survey ("x y z" a line, read from argv[2]): "punti" writes them as POINTs on
// layer PT of the drawing argv[3], with the fixed lines of argv[4] ("x y z x y z" a line) on
// CONTORNO; "volumi" reads the model's triangles (nine numbers a line, argv[4]) and prints, for
// scipy's Delaunay triangulation of the points and then for the model's triangles, the area,
// volume, cut and fill against the level argv[3], each triangle's part above the level worked
// out on its own by splitting it where the plane crosses.
const char* const ScriptDelaunay = R"py(
import sys
try:
    import numpy, scipy.spatial
except ImportError:
    sys.exit("scipy assente: installare il pacchetto python3-scipy (scripts/install-deps.sh)")
punti = numpy.loadtxt(sys.argv[2])
if sys.argv[1] == "punti":
    import ezdxf
    d = ezdxf.new("R2000")
    d.layers.add("PT")
    d.layers.add("CONTORNO")
    m = d.modelspace()
    for x, y, z in punti:
        m.add_point((x, y, z), dxfattribs={"layer": "PT"})
    for l in numpy.loadtxt(sys.argv[4], ndmin=2):
        m.add_line(l[:3], l[3:], dxfattribs={"layer": "CONTORNO"})
    d.saveas(sys.argv[3])
    sys.exit()
quota = float(sys.argv[3])
origine = punti[:, :2].min(axis=0)

def area(a, b, c):
    return abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2

def sopra(v):
    # The part of the prism over the triangle v above the level (v holds heights above it).
    v = sorted(v, key=lambda p: p[2])
    h = [p[2] for p in v]
    tutta = area(*v) * sum(h) / 3
    if h[0] >= 0:
        return tutta
    if h[2] <= 0:
        return 0.0
    taglio = lambda p, q: p + (q - p) * (-p[2] / (q[2] - p[2]))
    if h[1] >= 0:
        # One corner below: the whole less the tetrahedron below the plane.
        a, b = taglio(v[0], v[1]), taglio(v[0], v[2])
        return tutta - area(v[0], a, b) * h[0] / 3
    # One corner above: the tetrahedron over the corner the plane cuts off.
    a, b = taglio(v[2], v[0]), taglio(v[2], v[1])
    return area(v[2], a, b) * h[2] / 3

def totali(triangoli):
    superficie = volume = taglio_sopra = 0.0
    for t in triangoli:
        v = [numpy.array([x - origine[0], y - origine[1], z - quota]) for x, y, z in t]
        superficie += area(*v)
        volume += area(*v) * sum(p[2] for p in v) / 3
        taglio_sopra += sopra(v)
    return f"{superficie:.6f} {volume:.6f} {taglio_sopra:.6f} {volume - taglio_sopra:.6f}"

delaunay = scipy.spatial.Delaunay(punti[:, :2] - origine)
print(totali([punti[s] for s in delaunay.simplices]))
print(totali([r.reshape(3, 3) for r in numpy.loadtxt(sys.argv[4], ndmin=2)]))
)py";

// A survey of n × n points `passo` apart from (e0, n0) over a square, bounded on CONTORNO by
// its sides: the points inside jittered in both directions, those on the sides along them.
struct Rilievo {
    std::vector<std::array<double, 3>> punti;
    std::vector<std::array<std::array<double, 3>, 2>> contorno;
};

template <class Quota>
Rilievo RilievoInUnQuadrato(int n, double passo, double e0, double n0, unsigned seme, Quota quota) {
    std::mt19937 caso(seme);
    std::uniform_real_distribution<double> scarto(-0.3 * passo, 0.3 * passo);
    std::vector<std::vector<std::array<double, 3>>> griglia(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double di = scarto(caso), dj = scarto(caso);
            const bool bordoI = i == 0 || i == n - 1, bordoJ = j == 0 || j == n - 1;
            // Whole millimetres, as the drawing and the model hold them.
            const double x = std::round((passo * i + (bordoI ? 0.0 : di)) * 1000) / 1000;
            const double y = std::round((passo * j + (bordoJ ? 0.0 : dj)) * 1000) / 1000;
            griglia[i].push_back({e0 + x, n0 + y, quota(x, y)});
        }
    Rilievo r;
    for (const auto& colonna : griglia)
        r.punti.insert(r.punti.end(), colonna.begin(), colonna.end());
    for (int k = 0; k + 1 < n; ++k) {
        r.contorno.push_back({griglia[k][0], griglia[k + 1][0]});
        r.contorno.push_back({griglia[k][n - 1], griglia[k + 1][n - 1]});
        r.contorno.push_back({griglia[0][k], griglia[0][k + 1]});
        r.contorno.push_back({griglia[n - 1][k], griglia[n - 1][k + 1]});
    }
    return r;
}

QString TestoNumeri(const std::vector<double>& numeri) {
    QStringList testi;
    for (double v : numeri)
        testi << QString::number(v, 'f', 4);
    return testi.join(u' ') + u'\n';
}

// The mesh builder on the survey, the model from its linee.dxf and its volumes against the
// level `quota`; beside them the volumes of scipy's Delaunay triangulation of the points and
// those that scipy's side works out on the model's own triangles.
struct VolumiAConfronto {
    TotaliVolumi nostri;
    TotaliVolumi delaunay;
    TotaliVolumi rifatti;
};

VolumiAConfronto ConfrontaConDelaunay(const Rilievo& rilievo, double quota) {
    CartellaProva cartella;
    QString punti, contorno;
    for (const auto& [x, y, z] : rilievo.punti)
        punti += TestoNumeri({x, y, z});
    for (const auto& [a, b] : rilievo.contorno)
        contorno += TestoNumeri({a[0], a[1], a[2], b[0], b[1], b[2]});
    cartella.scrivi("punti.txt", punti.toLatin1());
    cartella.scrivi("contorno.txt", contorno.toLatin1());
    const QString disegno = cartella.file(QStringLiteral("PUNTI.dxf"));
    VolumiAConfronto esito;
    if (!EseguiEzdxf(ScriptDelaunay,
                     {"punti", cartella.file("punti.txt"), disegno, cartella.file("contorno.txt")}))
        return esito;
    GlobaliDxf globali;
    globali.DxfScalaTipiLinea = 1.0f;
    ParametriMaglia parametri;
    parametri.NumeroPassaggi = 4; // no edge left unvisited on these points
    CostruisciMaglia(disegno, cartella.percorso(), cartella.percorso(), parametri, globali);
    InterazioneScritta ui;
    struct : VisoreGrafica {
        void MostraGrafica(int) override {}
    } visore;
    const ModelloTerreno modello =
        CostruisciModelloTerreno(cartella.file(QStringLiteral("linee.dxf")), cartella.percorso(),
                                 cartella.percorso(), globali, ui, visore);
    EXPECT_TRUE(modello.sovrapposizioni.empty()) << "no ground covered twice";
    EXPECT_TRUE(modello.esclusi.empty());
    esito.nostri = CalcolaVolumi(modello.triangoli, quota).totali;
    QString triangoli;
    for (const QString& t : modello.triangoli) {
        std::vector<double> angoli;
        for (int v = 0; v < 3; ++v)
            for (int c = 0; c < 3; ++c)
                angoli.push_back(CoordinataChiave(t, v, c));
        triangoli += TestoNumeri(angoli);
    }
    cartella.scrivi("triangoli.txt", triangoli.toLatin1());
    QString uscita;
    if (!EseguiEzdxf(ScriptDelaunay,
                     {"volumi", cartella.file("punti.txt"), QString::number(quota, 'f', 4),
                      cartella.file("triangoli.txt")},
                     &uscita))
        return esito;
    const QStringList numeri = uscita.simplified().split(u' ');
    EXPECT_EQ(numeri.size(), 8);
    const auto totali = [&](int k) {
        return TotaliVolumi{numeri.value(k).toDouble(), numeri.value(k + 1).toDouble(),
                            numeri.value(k + 2).toDouble(), numeri.value(k + 3).toDouble()};
    };
    esito.delaunay = totali(0);
    esito.rifatti = totali(4);
    return esito;
}

void VerificaUguali(const TotaliVolumi& nostri, const TotaliVolumi& attesi, double tolleranza) {
    EXPECT_NEAR(nostri.area, attesi.area, 1e-6);
    EXPECT_NEAR(nostri.volume, attesi.volume, tolleranza);
    EXPECT_NEAR(nostri.sterro, attesi.sterro, tolleranza);
    EXPECT_NEAR(nostri.riporto, attesi.riporto, tolleranza);
}

// The 144 points of a jittered 12 × 12 grid bounded by its sides, on a tilted plane that the
// reference level crosses (heights whole tenths of a millimetre, as the model holds them). The
// mesh is complete (its area is the square's, Delaunay's), and any triangulation of the same
// ground on a plane holds the same volume, cut and fill: the model's must be Delaunay's; and
// scipy's side, working out the model's own triangles, finds the same numbers.
TEST(CalcolaVolumi, ComeDelaunaySullaGrigliaDi144Punti) {
    const Rilievo rilievo = RilievoInUnQuadrato(
        12, 10.0, 0.0, 0.0, 12345, [](double x, double y) { return 100.0 + 0.1 * x - 0.1 * y; });
    const VolumiAConfronto v = ConfrontaConDelaunay(rilievo, 101.0);
    EXPECT_NEAR(v.delaunay.area, 110.0 * 110.0, 1e-6);
    VerificaUguali(v.nostri, v.delaunay, 1e-6);
    VerificaUguali(v.nostri, v.rifatti, 1e-6);
}

// A generated terrain at national-grid coordinates, a slope with rolling ground: the complete
// mesh and Delaunay's differ only in how some quadrilaterals are split, a few parts in ten
// thousand of the earth moved; ground counted twice or left out would be whole triangles of
// 12 m² and a metre or two high.
TEST(CalcolaVolumi, ComeDelaunaySuUnTerrenoGenerato) {
    const Rilievo rilievo =
        RilievoInUnQuadrato(15, 5.0, 1520000.0, 5030000.0, 20261215, [](double x, double y) {
            return 120.0 + 0.03 * x - 0.02 * y + 2.0 * std::sin(x / 7.0) * std::cos(y / 9.0);
        });
    const VolumiAConfronto v = ConfrontaConDelaunay(rilievo, 121.0);
    EXPECT_NEAR(v.delaunay.area, 70.0 * 70.0, 1e-6);
    VerificaUguali(v.nostri, v.delaunay, 1e-3 * (v.delaunay.sterro - v.delaunay.riporto));
    VerificaUguali(v.nostri, v.rifatti, 1e-6);
}

// VOLUME.DXF read back by ezdxf: audit, the sides and the numbers at the centroids.
TEST(ScriviVolumeDXF, LettoDaEzdxf) {
    CartellaProva cartella;
    GlobaliDxf globali;
    globali.DxfXMax = 10;
    globali.DxfYMax = 10;
    globali.DxfScalaTipiLinea = 1;
    const QString percorso = cartella.file(QStringLiteral("VOLUME.DXF"));
    ScriviVolumeDXF(CalcolaVolumi(Piramide(1500000, 5000000), 0), percorso, globali,
                    QStringLiteral("romans"));
    QString uscita;
    ASSERT_TRUE(EseguiEzdxf(R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
a = d.audit()
assert not a.has_errors, a.errors
m = d.modelspace()
linee = m.query("LINE")
print(len(linee), all(e.dxf.layer == "0" for e in linee))
p = linee[0]
print("%.3f %.3f %.3f %.3f" % (p.dxf.start.x, p.dxf.start.y, p.dxf.end.x, p.dxf.end.y))
for t in m.query("TEXT"):
    print(t.dxf.text, "%.4f %.4f" % (t.dxf.insert.x, t.dxf.insert.y), t.dxf.height, t.dxf.style)
print(d.header["$EXTMAX"][0])
)",
                            {percorso}, &uscita));
    EXPECT_EQ(uscita.trimmed().split(QLatin1Char('\n')),
              QStringList({"12 True", "1500000.000 5000000.000 1500010.000 5000000.000",
                           "1 1500005.0000 5000001.6667 3.0 TESTO",
                           "2 1500008.3333 5000005.0000 3.0 TESTO",
                           "3 1500005.0000 5000008.3333 3.0 TESTO",
                           "4 1500001.6667 5000005.0000 3.0 TESTO", "10.0"}));
}

TEST(StampaVolumi, CinquantaTriangoliAPagina) {
    std::vector<QString> triangoli;
    for (int k = 0; k < 51; ++k)
        triangoli.push_back(Chiave({{{0, 10.0 * k, 1}, {2, 10.0 * k, 1}, {0, 10.0 * k + 1, 1}}}));
    PagineRegistrate registrate;
    StampaVolumi(CalcolaVolumi(triangoli, -0.5), registrate.lavoro);
    const std::vector<QStringList> pagine = registrate.fine();
    ASSERT_EQ(pagine.size(), 2u);
    const QStringList prima = TestiPagina(pagine[0]);
    EXPECT_EQ(prima.mid(0, 6),
              QStringList({"CALCOLO VOLUME        Q. rif. =     -0.5000", "Pag. n.  1",
                           "N.TRIANGOLO", "SUPERFICIE", "H. MEDIA", "VOLUME"}));
    EXPECT_EQ(prima.mid(6, 4), QStringList({"1", "1.0000", "1.5000", "1.5000"}));
    EXPECT_EQ(prima.size(), 6 + 50 * 4);
    // The first triangle row is row 8, the fiftieth row 57; the page closes with a rule.
    EXPECT_TRUE(pagine[0].filter(QStringLiteral("destra(8|9|")).size() == 1);
    EXPECT_TRUE(pagine[0].filter(QStringLiteral("destra(57|9|")).size() == 1);
    EXPECT_TRUE(pagine[0].last().startsWith(QStringLiteral("orizzontale(58.5|4|65|")));
    const QStringList seconda = TestiPagina(pagine[1]);
    EXPECT_EQ(seconda.mid(0, 2),
              QStringList({"CALCOLO VOLUME        Q. rif. =     -0.5000", "Pag. n.  2"}));
    EXPECT_EQ(seconda.mid(6),
              QStringList({"51", "1.0000", "1.5000", "1.5000", "TOTALI", "51.0000", "76.5000",
                           "di cui sopra la quota di riferimento (sterro)", "76.5000",
                           "di cui sotto la quota di riferimento (riporto)", "0.0000"}));
}

TEST(TestoTotaliVolumi, QuattroRighe) {
    EXPECT_EQ(TestoTotaliVolumi({100, -100, 25, -125}),
              QStringLiteral("Superf. calcolata ...:      100.0000\r\n"
                             "Volume calcolato ....:     -100.0000\r\n"
                             "di cui sterro .......:       25.0000\r\n"
                             "di cui riporto ......:     -125.0000"));
}

} // namespace
} // namespace gravo
