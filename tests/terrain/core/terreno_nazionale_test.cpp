// A terrain in national-grid coordinates (E 1 500 000, N 5 000 000) through every terrain
// command: the mesh builder on its points (its drawing audited), then the model drawn on TRI
// with volumes, contours, sections and profiles, each drawing audited by ezdxf and its numbers
// checked against the plane the points lie on.
#include "dxf/core/globali_dxf.h"
#include "dxf/core/tabelle_font.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/strumento_ezdxf.h"
#include "terrain/core/calcolo_volumi.h"
#include "terrain/core/costruisci_maglia.h"
#include "terrain/core/curve_livello.h"
#include "terrain/core/elabora_sezioni.h"
#include "terrain/core/modello_terreno.h"
#include "terrain/core/taglio_sezioni.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

// The lower-left point; the points stand every 10 m on a 5 × 5 grid, on the plane
// z = 100 + 0.1 (x − E0): 100 m on the west side, 104 m on the east one. Neither coordinate
// has a single-precision value (those at 5 000 000 are half a metre apart).
constexpr double E0 = 1500000.35;
constexpr double N0 = 5000000.74;

double Quota(double est) {
    return 100.0 + 0.1 * (est - E0);
}

// The grid's points on layer PT, for the mesh builder.
const char* const ScriptPunti = R"(
import sys, ezdxf
e0, n0 = float(sys.argv[2]), float(sys.argv[3])
d = ezdxf.new("R2000")
d.layers.add("PT")
m = d.modelspace()
for i in range(5):
    for j in range(5):
        m.add_point((e0 + 10 * i, n0 + 10 * j, 100 + i), dxfattribs={"layer": "PT"})
d.saveas(sys.argv[1])
)";

// The job drawing: on layer TRI the grid's squares, each halved by its diagonal from the lower
// left (32 triangles); on layer SEZ a section from west to east at N0 + 15 and a profile from
// the south-west corner to the north-east one.
const char* const ScriptModello = R"(
import sys, ezdxf
e0, n0 = float(sys.argv[2]), float(sys.argv[3])
d = ezdxf.new("R2000")
d.layers.add("TRI")
d.layers.add("SEZ")
m = d.modelspace()
def p(i, j):
    return (e0 + 10 * i, n0 + 10 * j, 100 + i)
for i in range(5):
    for j in range(5):
        for di, dj in ((1, 0), (0, 1), (1, 1)):
            if i + di <= 4 and j + dj <= 4:
                m.add_line(p(i, j), p(i + di, j + dj), dxfattribs={"layer": "TRI"})
m.add_line((e0 - 5, n0 + 15), (e0 + 45, n0 + 15), dxfattribs={"layer": "SEZ"})
m.add_lwpolyline([(e0, n0), (e0 + 40, n0 + 40)], dxfattribs={"layer": "SEZ"})
d.saveas(sys.argv[1])
)";

// Every drawing given passes ezdxf's audit; then, one a line, "x y z" of each vertex of the
// POLYLINEs of curve.dxf.
const char* const ScriptVerifica = R"(
import sys, ezdxf
for nome in sys.argv[1:]:
    d = ezdxf.readfile(nome)
    a = d.audit()
    assert not a.has_errors, (nome, [str(e) for e in a.errors])
    if nome.endswith("curve.dxf"):
        for p in d.modelspace().query("POLYLINE"):
            for x, y, z in p.points():
                print(f"{x:.4f} {y:.4f} {p.dxf.elevation.z:.4f}")
)";

QString Numero(double valore) {
    return QString::number(valore, 'f', 4);
}

TEST(TerrenoNazionale, MagliaVolumiCurveESezioni) {
    CartellaProva cartella;
    QDir().mkpath(cartella.cartellaProgramma());
    const QString punti = cartella.file(QStringLiteral("punti.dxf"));
    ASSERT_TRUE(EseguiEzdxf(ScriptPunti, {punti, Numero(E0), Numero(N0)}));
    GlobaliDxf globali;
    globali.DxfScalaTipiLinea = 1.0f;
    const EsitoMaglia maglia =
        CostruisciMaglia(punti, cartella.percorso(), cartella.percorso(), {}, globali);
    ASSERT_EQ(maglia.punti, 25u);

    LavoroSezioni lavoro;
    lavoro.percorsoDisegno = cartella.file(QStringLiteral("LAVORO.dxf"));
    lavoro.cartellaLavoro = cartella.percorso();
    lavoro.percorsoIndice = cartella.file(QStringLiteral("LAVORO.ord"));
    lavoro.cartellaElenco = cartella.percorso();
    lavoro.cartellaScambio = cartella.percorso();
    lavoro.scalaLunghezze = QStringLiteral("200");
    lavoro.scalaAltezze = QStringLiteral("100");
    ASSERT_TRUE(EseguiEzdxf(ScriptModello, {lavoro.percorsoDisegno, Numero(E0), Numero(N0)}));

    // The model: 32 triangles covering the 40 × 40 m square once. Above 100 m the plane
    // holds 0.1 × (40² / 2) × 40 = 3200 m³, all of it fill.
    InterazioneScritta ui;
    struct : VisoreGrafica {
        void MostraGrafica(int) override {}
    } visore;
    const ModelloTerreno modello = CostruisciModelloTerreno(
        lavoro.percorsoDisegno, cartella.percorso(), cartella.percorso(), globali, ui, visore);
    EXPECT_EQ(modello.triangoli.size(), 32u);
    EXPECT_TRUE(modello.sovrapposizioni.empty());
    EXPECT_TRUE(modello.esclusi.empty());
    const CalcoloVolumi volumi = CalcolaVolumi(modello.triangoli, 100.0);
    EXPECT_NEAR(volumi.totali.area, 1600.0, 1e-6);
    EXPECT_NEAR(volumi.totali.volume, 3200.0, 1e-6);
    EXPECT_NEAR(volumi.totali.sterro, 3200.0, 1e-6);
    const QString volumeDxf = cartella.file(QStringLiteral("VOLUME.DXF"));
    ScriviVolumeDXF(volumi, volumeDxf, globali, QStringLiteral("STANDARD"));

    // Contours every metre: 101, 102, 103 and 104 (the east side), each along x = E0 + 10 k.
    const EsitoCurve curve = ElaboraCurveLivello(
        modello.triangoli, *LeggiEquidistanza(QStringLiteral("1")),
        PercorsiCurveLivello(cartella.percorso(), cartella.cartellaProgramma()), ui);
    EXPECT_EQ(curve.curve, 4);

    // The section runs from the west side at 100 m to the east side at 104 m, every point on
    // the plane; the profile climbs the diagonal from 100 to 104 m.
    ui.attendiMessaggio(QStringLiteral("Creati 2 file di interscambio: da sez0.dxf a sez1.dxf"));
    const EsitoSezioni sezioni = ElaboraSezioni(lavoro, globali, TabelleFont{}, ui, visore);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join(u'\n').toStdString();
    EXPECT_EQ(sezioni.sezioni, 1);
    EXPECT_EQ(sezioni.profili, 1);
    const auto righe = LeggiFileTesto(FileScambio(lavoro.cartellaScambio, "SEZIONI"));
    ASSERT_EQ(righe.size(), 1u);
    const QString& catena = righe.front().testo;
    const int n = PuntiCatena(catena);
    ASSERT_GE(n, 5);
    // Counted from the whole metres below the lower-left corner: 0.35 east, 0.74 north.
    EXPECT_EQ(catena.left(LunghezzaPuntoSezione), PuntoSezione(0.35, 15.74, 100));
    EXPECT_EQ(catena.right(LunghezzaPuntoSezione), PuntoSezione(40.35, 15.74, 104));
    for (int p = 0; p < n; ++p)
        EXPECT_NEAR(CoordinataSezione(catena, p, 2),
                    Quota(std::floor(E0) + CoordinataSezione(catena, p, 0)), 1.5e-4);
    const QByteArray foglio = cartella.leggi(QStringLiteral("sez0.dxf"));
    EXPECT_TRUE(foglio.contains("( 1499995.35; 5000015.74) ( 1500045.35; 5000015.74)"));

    QString uscita;
    ASSERT_TRUE(EseguiEzdxf(ScriptVerifica,
                            {cartella.file(QStringLiteral("linee.dxf")), lavoro.percorsoDisegno,
                             volumeDxf, cartella.file(QStringLiteral("curve.dxf")),
                             cartella.file(QStringLiteral("sez0.dxf")),
                             cartella.file(QStringLiteral("sez1.dxf"))},
                            &uscita));
    // linee.dxf and VOLUME.DXF are framed on the edges, to the millimetre and beyond.
    for (const QString& disegno : {cartella.file(QStringLiteral("linee.dxf")), volumeDxf}) {
        SCOPED_TRACE(disegno.toStdString());
        QString estensione;
        ASSERT_TRUE(EseguiEzdxf(QStringLiteral(R"(
import sys, ezdxf
h = ezdxf.readfile(sys.argv[1]).header
print(*(f"{v:.6f}" for v in (*h["$EXTMIN"][:2], *h["$EXTMAX"][:2], *h["$LIMMIN"][:2], *h["$LIMMAX"][:2])))
)"),
                                {disegno}, &estensione));
        const QStringList estremi = estensione.trimmed().split(u' ');
        ASSERT_EQ(estremi.size(), 8);
        const double attesi[] = {E0, N0, E0 + 40, N0 + 40};
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(estremi[k].toDouble(), attesi[k % 4], 1e-6) << k;
    }

    const QStringList vertici = uscita.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_GE(vertici.size(), 4 * 5);
    for (const QString& vertice : vertici) {
        const QStringList v = vertice.split(u' ');
        const double livello = v.value(2).toDouble();
        EXPECT_NEAR(v.value(0).toDouble(), E0 + 10.0 * (livello - 100.0), 1e-4)
            << vertice.toStdString();
        EXPECT_GE(v.value(1).toDouble(), N0 - 1e-4);
        EXPECT_LE(v.value(1).toDouble(), N0 + 40 + 1e-4);
    }
}

} // namespace
} // namespace gravo
