#include "terrain/core/elabora_sezioni.h"

#include "app/ui/processo_figlio.h"
#include "compute/core/coppie_dxf.h"
#include "dxf/core/globali_dxf.h"
#include "dxf/core/indice_punti.h"
#include "dxf/core/tabelle_font.h"
#include "platform/errore.h"
#include "platform/file/insieme_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/turno_file.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"
#include "support/registro_strace.h"
#include "support/strumento_ezdxf.h"
#include "terrain/core/disegno_grafica.h"
#include "terrain/core/modello_terreno.h"
#include "terrain/core/taglio_sezioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <optional>

namespace gravo {
namespace {

using namespace prova;

QString P(double x, double y, double z) {
    return PuntoSezione(x, y, z);
}

// The closing message of a run of the "sezioni" drawing moved by (est, nord): five sheets; the
// section across the gap gives two lines, the one east of the squares none.
QString MessaggioSezioni(double est, double nord) {
    const auto titolo = [&](double x1, double y1, double x2, double y2) {
        return QString::asprintf("(%11.2f;%11.2f) (%11.2f;%11.2f)", x1 + est, y1 + nord, x2 + est,
                                 y2 + nord);
    };
    return QStringLiteral("Creati 5 file di interscambio: da sez0.dxf a sez4.dxf\n"
                          "Linee del layer \"SEZ\" divise in più sezioni (escono dai triangoli o "
                          "ne toccano uno in un punto solo):\n") +
           titolo(-1, 5, 31, 5) +
           QStringLiteral("\nLinee del layer \"SEZ\" che non attraversano i triangoli:\n") +
           titolo(50, 0, 60, 0);
}

class Visore : public VisoreGrafica {
public:
    void MostraGrafica(int modo) override { modi.push_back(modo); }
    std::vector<int> modi;
};

// The job drawing. TRI: square A (0..10, on the plane z = x) and square B (20..30, flat at
// 5), each in two triangles over its diagonal from the lower left corner; a gap between them.
// SEZ, by variant:
//   sezioni: a section across both squares; a 2D profile along A's diagonal; a section
//            outside the mesh; a 3D design polyline across A (also cut as a profile); a
//            section drawn from east to west;
//   esteso: two triangles 300 km apart;
//   progetto: an LWPOLYLINE, a flat 3D polyline and two design polylines;
//   piatte: an LWPOLYLINE only; vuoto: no SEZ entity (a text only);
//   unalinea: the SEZ entities of "sezioni", and a single line on TRI.
// Every plan coordinate is moved by the optional offsets (east, north) that follow.
const char* const ScriptDisegno = R"(
import sys, ezdxf
d = ezdxf.new("R2000")
d.layers.add("TRI")
d.layers.add("SEZ")
m = d.modelspace()
variante = sys.argv[2]
de, dn = (float(v) for v in sys.argv[3:5]) if len(sys.argv) > 3 else (0.0, 0.0)
def s(p):
    return (p[0] + de, p[1] + dn) + tuple(p[2:])
def tri(punti):
    a, b, c, e = (s(p) for p in punti)
    for p, q in ((a, b), (b, c), (c, e), (e, a), (a, c)):
        m.add_line(p, q, dxfattribs={"layer": "TRI"})
if variante == "unalinea":
    m.add_line((0, 0, 0), (10, 0, 0), dxfattribs={"layer": "TRI"})
elif variante == "esteso":
    tri([(0, 0, 0), (10, 0, 10), (10, 10, 10), (0, 10, 0)])
    tri([(300000, 0, 5), (300010, 0, 5), (300010, 10, 5), (300000, 10, 5)])
elif variante != "progetto":
    tri([(0, 0, 0), (10, 0, 10), (10, 10, 10), (0, 10, 0)])
    tri([(20, 0, 5), (30, 0, 5), (30, 10, 5), (20, 10, 5)])
sez = {"layer": "SEZ"}
if variante in ("sezioni", "unalinea"):
    m.add_line(s((-1, 5)), s((31, 5)), dxfattribs=sez)
    m.add_lwpolyline([s((0, 0)), s((10, 10))], dxfattribs=sez)
    m.add_line(s((50, 0)), s((60, 0)), dxfattribs=sez)
    m.add_polyline3d([s((5, -5, 100)), s((5, 15, 102))], dxfattribs=sez)
    m.add_line(s((10, 7)), s((0, 7)), dxfattribs=sez)
if variante == "esteso":
    m.add_line((1, 5), (300005, 5), dxfattribs=sez)
if variante == "progetto":
    m.add_lwpolyline([s((0, 0)), s((10, 10))], dxfattribs=sez)
    m.add_polyline3d([s((0, 0, 7)), s((5, 5, 7))], dxfattribs=sez)
    m.add_polyline3d([s((0, 0, 1)), s((3, 4, 2)), s((3, 10, 0))], dxfattribs=sez)
    m.add_polyline3d([s((100, 0, 4)), s((100, 20, 4)), s((110, 20, 3))], dxfattribs=sez)
if variante == "piatte":
    m.add_lwpolyline([(0, 0), (10, 10)], dxfattribs=sez)
if variante in ("vuoto", "blocchi"):
    m.add_text("SEZ", dxfattribs=sez)
if variante == "blocchi":
    blocco = d.blocks.new("SEZIONE")
    blocco.add_line((0, 0), (10, 0), dxfattribs=sez)
    m.add_blockref("SEZIONE", (0, 0), dxfattribs=sez)
    m.add_blockref("SEZIONE", (0, 5), dxfattribs=sez)
d.saveas(sys.argv[1])
)";

class ElaboraSezioniTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(cartella.file(QStringLiteral("programma"))));
        ASSERT_TRUE(QDir().mkpath(cartella.file(QStringLiteral("scambio"))));
        lavoro.percorsoDisegno = cartella.file(QStringLiteral("LAVORO.dxf"));
        lavoro.cartellaLavoro = cartella.percorso();
        lavoro.percorsoIndice = cartella.file(QStringLiteral("LAVORO.ord"));
        lavoro.cartellaElenco = cartella.percorso();
        lavoro.cartellaScambio = cartella.file(QStringLiteral("scambio"));
        lavoro.quotaRiferimento = -2.0f;
        lavoro.scalaLunghezze = QStringLiteral("200");
        lavoro.scalaAltezze = QStringLiteral("100");
        globali.DxfScalaTipiLinea = 1.0f;
        // Sheets of an earlier run, and the user's own drawing beside them.
        for (const char* nome : {"sez0.dxf", "sez7.dxf", "SEZ12.DXF", "sezione_x.dxf"})
            cartella.scrivi(QString::fromLatin1(nome), "vecchio");
    }
    void Disegno(const char* variante, double est = 0.0, double nord = 0.0) {
        ASSERT_TRUE(EseguiEzdxf(QString::fromLatin1(ScriptDisegno),
                                {lavoro.percorsoDisegno, QString::fromLatin1(variante),
                                 QString::number(est, 'f', 4), QString::number(nord, 'f', 4)}));
    }
    // The lines of a file of the test folder, `nome` its path in it.
    QStringList Righe(const char* nome) {
        return QString::fromLatin1(cartella.leggi(QString::fromLatin1(nome)))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QStringList Fogli() {
        return QDir(cartella.percorso())
            .entryList({QStringLiteral("*.dxf"), QStringLiteral("*.DXF")}, QDir::Files, QDir::Name);
    }

    CartellaProva cartella;
    LavoroSezioni lavoro;
    InterazioneScritta ui;
    Visore visore;
    GlobaliDxf globali;
    TabelleFont font;
};

// Sheet numbers run over sections and profiles in drawing order; a section across the gap
// gives two lines, one outside the mesh none (both named at the end); each line starts at the end
// nearer to the entity's first point; the design polyline is both a profile and the sections'
// design line.
TEST_F(ElaboraSezioniTest, SezioniEProfiliDelDisegno) {
    Disegno("sezioni");
    cartella.scrivi(
        QStringLiteral("LAVORO.ord"),
        CodificaIndice({{QStringLiteral("P1"), 0, 0}, {QStringLiteral("P2"), 1000, 1000}}));
    ui.attendiMessaggio(MessaggioSezioni(0, 0));
    const EsitoSezioni esito = ElaboraSezioni(lavoro, globali, font, ui, visore);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join(u'\n').toStdString();
    EXPECT_EQ(esito.sezioni, 3);
    EXPECT_EQ(esito.profili, 2);
    EXPECT_EQ(Righe("scambio/SEZIONI"), QStringList({P(0, 5, 0) + P(5, 5, 5) + P(10, 5, 10),
                                                     P(20, 5, 5) + P(25, 5, 5) + P(30, 5, 5),
                                                     P(10, 7, 10) + P(7, 7, 7) + P(0, 7, 0)}));
    EXPECT_EQ(Righe("scambio/PROFILI"),
              QStringList({P(0, 0, 0) + P(10, 10, 10), P(5, 0, 5) + P(5, 5, 5) + P(5, 10, 5)}));
    EXPECT_EQ(Righe("scambio/QProg"), QStringList({P(5, -5, 100) + P(5, 15, 102)}));
    EXPECT_EQ(Fogli(), QStringList({"LAVORO.dxf", "sez0.dxf", "sez1.dxf", "sez2.dxf", "sez3.dxf",
                                    "sez4.dxf", "sezione_x.dxf"}));
    EXPECT_EQ(cartella.leggi(QStringLiteral("sezione_x.dxf")), "vecchio");
    EXPECT_EQ(visore.modi, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(ui.contaBeep(), 1);
    EXPECT_EQ(ui.ultimoStato(), QStringLiteral("Pronto"));

    // Both sheets of the first section carry its design level, 102 + 10/20 × (100 − 102).
    for (const char* foglio : {"sez0.dxf", "sez1.dxf"}) {
        const QByteArray testo = cartella.leggi(QString::fromLatin1(foglio));
        EXPECT_TRUE(testo.contains("\r\n  101.00\r\n")) << foglio;
        EXPECT_TRUE(testo.contains("(      -1.00;       5.00) (      31.00;       5.00)"));
    }
    // The section drawn from east to west crosses the design line at y = 7.
    EXPECT_TRUE(cartella.leggi(QStringLiteral("sez4.dxf")).contains("\r\n  101.20\r\n"));
    // The profile's ends lie on the surveyed points P1 and P2.
    const QByteArray profilo = cartella.leggi(QStringLiteral("sez2.dxf"));
    EXPECT_TRUE(profilo.contains("\r\nP1\r\n"));
    EXPECT_TRUE(profilo.contains("\r\nP2\r\n"));
    EXPECT_FALSE(cartella.leggi(QStringLiteral("sez3.dxf")).contains("\r\nP1\r\n"));

    QString uscita;
    ASSERT_TRUE(EseguiEzdxf(QStringLiteral(R"(
import sys, ezdxf
for nome in sys.argv[1:]:
    d = ezdxf.readfile(nome)
    print(len(d.audit().errors), len(d.modelspace().query('LINE[layer=="PROFILO"]')))
)"),
                            {cartella.file("sez0.dxf"), cartella.file("sez2.dxf")}, &uscita));
    EXPECT_EQ(uscita, QStringLiteral("0 2\n0 1\n"));
}

// Without the point index every name is empty and no index is made.
TEST_F(ElaboraSezioniTest, SenzaIndiceNessunNome) {
    Disegno("sezioni");
    ui.attendiMessaggio(MessaggioSezioni(0, 0));
    ElaboraSezioni(lavoro, globali, font, ui, visore);
    EXPECT_FALSE(QFileInfo::exists(lavoro.percorsoIndice));
}

// The drawing of SezioniEProfiliDelDisegno moved far east and north: the section lines,
// counted from the triangles' lower-left corner, are those of the drawing at the origin point
// for point (east-west sections included); the titles carry the coordinates as drawn, the
// names come from the index at the true centimetres, and the graphic window draws the lines
// where the model is.
TEST_F(ElaboraSezioniTest, SezioniInCoordinateNazionali) {
    struct Caso {
        double est, nord;
        const char* titolo;
    };
    for (const Caso& caso :
         {Caso{150000, 150000, "(  149999.00;  150005.00) (  150031.00;  150005.00)"},
          Caso{1500000, 5000000, "( 1499999.00; 5000005.00) ( 1500031.00; 5000005.00)"},
          Caso{1512345.6789, 4987654.3211,
               "( 1512344.68; 4987659.32) ( 1512376.68; 4987659.32)"}}) {
        SCOPED_TRACE(caso.titolo);
        Disegno("sezioni", caso.est, caso.nord);
        const auto cm = [](double metri) { return static_cast<std::int32_t>(metri * 100.0 + 0.5); };
        cartella.scrivi(
            QStringLiteral("LAVORO.ord"),
            CodificaIndice({{QStringLiteral("P1"), cm(caso.est), cm(caso.nord)},
                            {QStringLiteral("P2"), cm(caso.est + 10), cm(caso.nord + 10)}}));
        ui.attendiMessaggio(MessaggioSezioni(caso.est, caso.nord));
        const EsitoSezioni esito = ElaboraSezioni(lavoro, globali, font, ui, visore);
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join(u'\n').toStdString();
        EXPECT_EQ(esito.Fogli(), 5);
        // The origin is the whole metres below the lower-left corner: the drawing's (0, 0)
        // lies at the offsets' fractions from it.
        const double fe = caso.est - std::floor(caso.est);
        const double fn = caso.nord - std::floor(caso.nord);
        EXPECT_EQ(
            Righe("scambio/SEZIONI"),
            QStringList({P(fe, 5 + fn, 0) + P(5 + fe, 5 + fn, 5) + P(10 + fe, 5 + fn, 10),
                         P(20 + fe, 5 + fn, 5) + P(25 + fe, 5 + fn, 5) + P(30 + fe, 5 + fn, 5),
                         P(10 + fe, 7 + fn, 10) + P(7 + fe, 7 + fn, 7) + P(fe, 7 + fn, 0)}));
        EXPECT_EQ(Righe("scambio/PROFILI").size(), 2);
        EXPECT_EQ(Righe("scambio/QProg"),
                  QStringList({P(5 + fe, -5 + fn, 100) + P(5 + fe, 15 + fn, 102)}));
        const QByteArray sezione = cartella.leggi(QStringLiteral("sez0.dxf"));
        EXPECT_TRUE(sezione.contains(caso.titolo));
        EXPECT_TRUE(sezione.contains("\r\n  101.00\r\n"));
        const QByteArray profilo = cartella.leggi(QStringLiteral("sez2.dxf"));
        EXPECT_TRUE(profilo.contains("\r\nP1\r\n"));
        EXPECT_TRUE(profilo.contains("\r\nP2\r\n"));

        // The first red segment of the window: from (0, 5) to (5, 5) of the drawing.
        const DisegnoGrafica grafica = CaricaGrafica(3, lavoro.cartellaScambio);
        const auto rosso =
            std::find_if(grafica.elementi.begin(), grafica.elementi.end(),
                         [](const ElementoGrafica& e) { return e.colore == ColoreCatene; });
        ASSERT_NE(rosso, grafica.elementi.end());
        EXPECT_NEAR(rosso->x1, caso.est, 1e-6);
        EXPECT_NEAR(rosso->y1, caso.nord + 5, 1e-6);
        EXPECT_NEAR(rosso->x2, caso.est + 5, 1e-6);
    }
}

// A model wider than a section point's field stops the run before any sheet changes.
TEST_F(ElaboraSezioniTest, ModelloTroppoEstesoRifiutato) {
    Disegno("esteso");
    try {
        ElaboraSezioni(lavoro, globali, font, ui, visore);
        ADD_FAILURE() << "accettato";
    } catch (const Errore& errore) {
        EXPECT_TRUE(errore.descrizione().contains(QStringLiteral("214748.3647")));
        EXPECT_TRUE(errore.descrizione().contains(QStringLiteral("300000.0000")));
    }
    EXPECT_EQ(cartella.leggi(QStringLiteral("sez7.dxf")), "vecchio");
    EXPECT_FALSE(QFileInfo::exists(cartella.file(QStringLiteral("scambio/QProg"))));
}

// No SEZ line changes nothing (blocks passed over are said); no TRI line rebuilds QProg only; no
// triangle also removes the sheets of the earlier run, and leaves its SEZIONI.
TEST_F(ElaboraSezioniTest, MancanoLineeOTriangoli) {
    cartella.scrivi(QStringLiteral("scambio/SEZIONI"), "prima\r\n");
    Disegno("vuoto");
    ui.attendiMessaggio(QString::fromUtf8(testi_sezioni::NessunaLinea));
    ElaboraSezioni(lavoro, globali, font, ui, visore);
    EXPECT_FALSE(QFileInfo::exists(cartella.file(QStringLiteral("scambio/QProg"))));
    EXPECT_EQ(ui.contaBeep(), 0);

    // Section lines drawn inside blocks are not read, and the user is told.
    Disegno("blocchi");
    ui.attendiMessaggio(TestoBlocchiNonLetti(2, lavoro.percorsoDisegno));
    ui.attendiMessaggio(QString::fromUtf8(testi_sezioni::NessunaLinea));
    ElaboraSezioni(lavoro, globali, font, ui, visore);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join(u'\n').toStdString();

    Disegno("unalinea");
    ui.attendiMessaggio(QString::fromUtf8(testi_sezioni::TriangoliInsufficienti));
    ElaboraSezioni(lavoro, globali, font, ui, visore);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join(u'\n').toStdString();
    EXPECT_EQ(ui.contaBeep(), 1);
    EXPECT_EQ(visore.modi, (std::vector<int>{0, 1}));
    EXPECT_EQ(Fogli(), QStringList({"LAVORO.dxf", "sezione_x.dxf"}));
    EXPECT_EQ(Righe("scambio/SEZIONI"), QStringList({"prima"}));
    EXPECT_EQ(Righe("scambio/QProg").size(), 1);
}

// Every 3D polyline of SEZ is a sheet of its own vertices, named where a vertex lies on a
// surveyed point to the centimetre; LWPOLYLINEs and flat polylines give none.
TEST_F(ElaboraSezioniTest, ProfiliDiProgetto) {
    Disegno("progetto");
    cartella.scrivi(QStringLiteral("LAVORO.ord"),
                    CodificaIndice({{QStringLiteral("VICINO"), 0, 1},
                                    {QStringLiteral("P2"), 300, 400},
                                    {QStringLiteral("DOPPIO"), 300, 400}}));
    ui.attendiMessaggio(QStringLiteral("Creati 2 file di interscambio: da sez0.dxf a sez1.dxf"));
    const EsitoSezioni esito = ElaboraProfiliProgetto(lavoro, globali, font, ui);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join(u'\n').toStdString();
    EXPECT_EQ(esito.Fogli(), 2);
    EXPECT_EQ(Fogli(), QStringList({"LAVORO.dxf", "sez0.dxf", "sez1.dxf", "sezione_x.dxf"}));
    const QByteArray primo = cartella.leggi(QStringLiteral("sez0.dxf"));
    EXPECT_TRUE(primo.contains("\r\nP2\r\n"));
    EXPECT_FALSE(primo.contains("VICINO"));
    EXPECT_FALSE(primo.contains("DOPPIO"));
    EXPECT_TRUE(primo.contains("COORDINATE DELLA LINEA DI SEZIONE : (0.00;0.00) (3.00;10.00)"));
    EXPECT_TRUE(primo.contains("\r\nPROFILO\r\n"));
    EXPECT_FALSE(ui.stati().filter(QString::fromUtf8(testi_sezioni::RicercaProfili)).isEmpty());
    EXPECT_EQ(ui.ultimoStato(), QStringLiteral("Pronto"));
    EXPECT_EQ(ui.contaBeep(), 1);
}

// No polyline on SEZ touches no sheet, nor do polylines without heights: the message says that
// none was made and the old sheets stay.
TEST_F(ElaboraSezioniTest, ProfiliDiProgettoSenzaPolilinee3D) {
    Disegno("vuoto");
    ui.attendiMessaggio(QString::fromUtf8(testi_sezioni::NessunaLinea));
    ElaboraProfiliProgetto(lavoro, globali, font, ui);
    EXPECT_EQ(Fogli().size(), 5);

    Disegno("piatte");
    ui.attendiMessaggio(
        QStringLiteral("Nessuna polilinea tridimensionale sul layer \"SEZ\": nessun file sez.dxf "
                       "creato, quelli esistenti restano"));
    ElaboraProfiliProgetto(lavoro, globali, font, ui);
    EXPECT_EQ(Fogli().size(), 5);
    EXPECT_EQ(cartella.leggi(QStringLiteral("sez7.dxf")), "vecchio");
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join(u'\n').toStdString();
    EXPECT_EQ(MessaggioFogli(1, false), QStringLiteral("Creato 1 file di interscambio: sez0.dxf"));
}

// The sheets are one set, removed and written within one turn, for the sections and for the
// design profiles alike. While another copy holds the turn, a run whose wait is over is refused
// and leaves every earlier sheet as it was; a run that waits until the turn is let go finds the
// earlier sheets still there when it takes the turn, and has written its whole set by the time it
// lets the turn go.
TEST_F(ElaboraSezioniTest, FogliScrittiInUnTurno) {
    struct Caso {
        const char* variante;
        QString messaggio;
        std::function<void()> esegui;
        QStringList fogli;
    };
    const std::vector<Caso> casi = {
        {"sezioni",
         MessaggioSezioni(0, 0),
         [&] { ElaboraSezioni(lavoro, globali, font, ui, visore); },
         {"LAVORO.dxf", "sez0.dxf", "sez1.dxf", "sez2.dxf", "sez3.dxf", "sez4.dxf",
          "sezione_x.dxf"}},
        {"progetto",
         QStringLiteral("Creati 2 file di interscambio: da sez0.dxf a sez1.dxf"),
         [&] { ElaboraProfiliProgetto(lavoro, globali, font, ui); },
         {"LAVORO.dxf", "sez0.dxf", "sez1.dxf", "sezione_x.dxf"}},
    };
    const QString primo = cartella.file(QStringLiteral("sez0.dxf"));
    const QStringList vecchi = {"LAVORO.dxf", "SEZ12.DXF", "sez0.dxf", "sez7.dxf", "sezione_x.dxf"};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.variante);
        for (const QString& nome : Fogli())
            if (nome.startsWith(QStringLiteral("sez")) && nome != QStringLiteral("sezione_x.dxf")) {
                EXPECT_TRUE(QFile::remove(cartella.file(nome)));
            }
        for (const char* nome : {"sez0.dxf", "sez7.dxf", "SEZ12.DXF"})
            cartella.scrivi(QString::fromLatin1(nome), "vecchio");
        Disegno(caso.variante);
        std::optional<TurnoFile> altro;
        altro.emplace(primo, QStringLiteral("occupato %1"));

        prova::AttesaTurno(std::chrono::milliseconds(0));
        try {
            caso.esegui();
            ADD_FAILURE() << "run without the turn";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 75);
            EXPECT_EQ(e.descrizione(), QString::fromUtf8(testi_sezioni::FogliOccupati)
                                           .arg(QDir::toNativeSeparators(primo)));
        }
        EXPECT_EQ(Fogli(), vecchi);
        EXPECT_EQ(cartella.leggi(QStringLiteral("sez0.dxf")), "vecchio");

        std::vector<QStringList> nelTurno;
        prova::AttesaTurno(std::chrono::milliseconds(-1));
        prova::SeguiAttesaTurno([&] {
            altro.reset();
            prova::SeguiTurno([&](bool) { nelTurno.push_back(Fogli()); });
        });
        ui.attendiMessaggio(caso.messaggio);
        caso.esegui();
        prova::SeguiAttesaTurno({});
        prova::SeguiTurno({});
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join(u'\n').toStdString();
        EXPECT_EQ(nelTurno, (std::vector<QStringList>{vecchi, caso.fogli}));
        EXPECT_EQ(Fogli(), caso.fogli);
        EXPECT_FALSE(QFileInfo::exists(TurnoFile::PercorsoTurno(primo)));
    }
}

// The child's part of the next test: the sections of the job drawing of the folder
// GRAVO_SEZ_FIGLIO, its sheets written there.
class ElaboraSezioniFiglio : public ElaboraSezioniTest {};

TEST_F(ElaboraSezioniFiglio, Elabora) {
    const QString cartellaLavoro = qEnvironmentVariable("GRAVO_SEZ_FIGLIO");
    if (cartellaLavoro.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di ElaboraSezioniTest.UccisaTraLeRinomine...";
    lavoro.cartellaLavoro = cartellaLavoro;
    lavoro.percorsoDisegno = QDir(cartellaLavoro).filePath(QStringLiteral("LAVORO.dxf"));
    lavoro.percorsoIndice = QDir(cartellaLavoro).filePath(QStringLiteral("LAVORO.ord"));
    ui.attendiMessaggio(MessaggioSezioni(0, 0));
    ElaboraSezioni(lavoro, globali, font, ui, visore);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join(u'\n').toStdString();
}

// A run of five sheets over three of an earlier run, killed at each call that changes the name
// of a sheet, each kill checked to fall on the call it was aimed at; then what the next run
// does first within the set's turn, every other time after the next run's own sheets were
// begun (its writers remove what the killed run left of them). The sheets are then the earlier
// three, as they were, or the new five, each as a run not killed writes it; the user's
// sez-named drawing stays, and nothing of the replacement is left.
TEST_F(ElaboraSezioniTest, UccisaTraLeRinomineLasciaIFogliDiUnaElaborazione) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace assente: installare il pacchetto strace "
                                      "(scripts/install-deps.sh)";
    Disegno("sezioni");
    const QString registro = cartella.file(QStringLiteral("strace.log"));
    const auto Esegui = [&](const QString& colpo, QProcess& figlio) {
        QFile::remove(registro);
        const QStringList davanti = prova::StraceNomi(strace, registro, colpo);
        prova::AvviaFiglio(figlio, "ElaboraSezioniFiglio.Elabora",
                           {{"GRAVO_SEZ_FIGLIO", cartella.percorso()}}, davanti);
        EXPECT_TRUE(figlio.waitForFinished(120000));
        QFile log(registro);
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        static const QRegularExpression casuale(QStringLiteral("\\.[0-9a-f]{6}\\.(tmp|riserva)"));
        return prova::ChiamateStrace(log.readAll(), casuale, QStringLiteral(".X"));
    };
    const auto Vecchi = [&] {
        for (const QString& nome : QDir(cartella.percorso()).entryList(QDir::Files | QDir::Hidden))
            if (nome.startsWith(QStringLiteral("sez"), Qt::CaseInsensitive) &&
                nome != QStringLiteral("sezione_x.dxf"))
                QFile::remove(cartella.file(nome));
        for (const char* nome : {"sez0.dxf", "sez7.dxf", "SEZ12.DXF"})
            cartella.scrivi(QString::fromLatin1(nome), "vecchio");
    };
    const QStringList vecchi = {"LAVORO.dxf", "SEZ12.DXF", "sez0.dxf", "sez7.dxf", "sezione_x.dxf"};
    const QStringList nuovi = {"LAVORO.dxf", "sez0.dxf", "sez1.dxf",     "sez2.dxf",
                               "sez3.dxf",   "sez4.dxf", "sezione_x.dxf"};

    // A clean run: its sheets, and its calls that name a sheet, each with its number among the
    // calls of its name.
    std::vector<prova::ChiamataStrace> mirate;
    std::vector<int> numeri;
    QHash<QString, QByteArray> fogliNuovi;
    {
        QProcess figlio;
        const auto chiamate = Esegui({}, figlio);
        EXPECT_EQ(figlio.exitCode(), 0) << figlio.readAll().toStdString();
        ASSERT_EQ(Fogli(), nuovi);
        for (const QString& nome : nuovi)
            fogliNuovi[nome] = cartella.leggi(nome);
        static const QRegularExpression foglio(QStringLiteral("/sez[0-9]+\\.dxf"),
                                               QRegularExpression::CaseInsensitiveOption);
        QHash<QString, int> contati;
        for (const prova::ChiamataStrace& chiamata : chiamate) {
            const int numero = ++contati[chiamata.nome];
            // The child's own test folder goes at its end: only the job folder's sheets count.
            if (chiamata.testo.contains(cartella.percorso()) && chiamata.testo.contains(foglio)) {
                mirate.push_back(chiamata);
                numeri.push_back(numero);
            }
        }
    }
    ASSERT_GE(mirate.size(), 8u);
    std::cout << mirate.size() << " chiamate sui fogli" << std::endl;

    const QString primo = cartella.file(QStringLiteral("sez0.dxf"));
    QStringList nomi;
    for (const char* nome :
         {"sez0.dxf", "sez1.dxf", "sez2.dxf", "sez3.dxf", "sez4.dxf", "sez7.dxf", "SEZ12.DXF"})
        nomi.append(cartella.file(QString::fromLatin1(nome)));
    int fogliDiNuovi = 0;
    for (std::size_t i = 0; i < mirate.size(); ++i) {
        SCOPED_TRACE(mirate[i].testo.toStdString());
        Vecchi();
        QProcess figlio;
        const auto fatte = Esegui(
            QStringLiteral("%1:signal=KILL:when=%2").arg(mirate[i].nome).arg(numeri[i]), figlio);
        EXPECT_EQ(figlio.exitStatus(), QProcess::CrashExit) << figlio.readAll().toStdString();
        ASSERT_FALSE(fatte.empty());
        EXPECT_TRUE(fatte.back().testo.startsWith(
            mirate[i].testo.left(mirate[i].testo.lastIndexOf(QStringLiteral(") = ")))))
            << fatte.back().testo.toStdString();
        EXPECT_TRUE(fatte.back().testo.endsWith(QStringLiteral(" = ?")))
            << fatte.back().testo.toStdString();
        {
            std::vector<std::unique_ptr<ScritturaFile>> prossima;
            if (i % 2 == 1)
                for (int n = 0; n < 5; ++n)
                    prossima.push_back(std::make_unique<ScritturaFile>(nomi[n]));
            const TurnoFile turno(primo, QStringLiteral("occupato"));
            RiprendiInsieme(primo, NomiFogliSezione(), nomi);
        }
        const QStringList fogli = Fogli();
        EXPECT_TRUE(fogli == vecchi || fogli == nuovi) << fogli.join(u' ').toStdString();
        if (fogli == vecchi) {
            for (const char* nome : {"sez0.dxf", "sez7.dxf", "SEZ12.DXF"})
                EXPECT_EQ(cartella.leggi(QString::fromLatin1(nome)), "vecchio") << nome;
        }
        if (fogli == nuovi) {
            ++fogliDiNuovi;
            for (const QString& nome : nuovi)
                EXPECT_EQ(cartella.leggi(nome), fogliNuovi[nome]) << nome.toStdString();
        }
        EXPECT_EQ(cartella.leggi(QStringLiteral("sezione_x.dxf")), "vecchio");
        EXPECT_EQ(QDir(cartella.percorso())
                      .entryList({"*.tmp", "*.riserva", "*.insieme"}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
    EXPECT_GE(fogliDiNuovi, 1);
    EXPECT_LT(fogliDiNuovi, static_cast<int>(mirate.size()));
}

// A sheet of nobody's in a shared folder (1777), where daemon may neither replace nor remove
// it, beside daemon's job and its earlier sheet: a run of the design profiles (two sheets, so
// that nobody's sez3.dxf is one it would remove) and a run of the sections (five, sez3.dxf
// among those it would write).
struct FoglioAltrui {
    const char* cartella;
    const char* variante;
    bool profili;
};
const FoglioAltrui FogliAltrui[] = {
    {"profili", "progetto", true},
    {"sezioni", "sezioni", false},
};

LavoroSezioni LavoroComune(const QString& base, const FoglioAltrui& caso) {
    LavoroSezioni lavoro;
    lavoro.cartellaLavoro = QDir(base).filePath(QString::fromLatin1(caso.cartella));
    lavoro.percorsoDisegno = QDir(lavoro.cartellaLavoro).filePath(QStringLiteral("LAVORO.dxf"));
    lavoro.percorsoIndice = QDir(lavoro.cartellaLavoro).filePath(QStringLiteral("LAVORO.ord"));
    lavoro.cartellaScambio = QDir(base).filePath(QStringLiteral("propria/scambio"));
    lavoro.cartellaElenco = QDir(base).filePath(QStringLiteral("propria"));
    lavoro.quotaRiferimento = -2.0f;
    lavoro.scalaLunghezze = QStringLiteral("200");
    lavoro.scalaAltezze = QStringLiteral("100");
    return lavoro;
}

// The child's part of the next test, as daemon: each run is refused, naming nobody's sheet,
// its owner and who can remove it.
TEST(ElaboraSezioniAltrui, Elabora) {
    const QString base = qEnvironmentVariable("GRAVO_SEZ_ALTRUI");
    if (base.isEmpty())
        GTEST_SKIP()
            << "solo come processo figlio di ElaboraSezioniTest.FoglioAltruiInCartellaComune";
    prova::DiventaUtente(prova::UtenteDaemon);
    GlobaliDxf globali;
    globali.DxfScalaTipiLinea = 1.0f;
    TabelleFont font;
    InterazioneScritta ui;
    Visore visore;
    for (const FoglioAltrui& caso : FogliAltrui) {
        SCOPED_TRACE(caso.cartella);
        const LavoroSezioni lavoro = LavoroComune(base, caso);
        const QString foglio = QDir(lavoro.cartellaLavoro).filePath(QStringLiteral("sez3.dxf"));
        try {
            if (caso.profili)
                ElaboraProfiliProgetto(lavoro, globali, font, ui);
            else
                ElaboraSezioni(lavoro, globali, font, ui, visore);
            ADD_FAILURE() << "sheets written beside nobody's";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 75);
            const QString parole = e.descrizione();
            EXPECT_TRUE(parole.startsWith(QStringLiteral("Il file \"%1\" è dell'utente \"nobody\" "
                                                         "e questo utente non può sostituirlo né "
                                                         "eliminarlo (")
                                              .arg(foglio)))
                << parole.toStdString();
            EXPECT_TRUE(parole.endsWith(
                QStringLiteral("Può eliminarlo l'utente \"nobody\", o chi gestisce la cartella.")))
                << parole.toStdString();
        }
    }
}

// nobody's sez3.dxf in the shared job folder: every run of daemon's is refused in words that
// name that sheet and nobody, and leaves the folder as it was, with no journal, second name or
// temporary file of its own behind.
TEST_F(ElaboraSezioniTest, FoglioAltruiInCartellaComune) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    const QString base = cartella.percorso();
    const QString propria = prova::CartellaComune(base, "propria", 0700);
    ASSERT_TRUE(QDir().mkpath(propria + "/scambio"));
    prova::Cedi(propria + "/scambio", prova::UtenteDaemon, 0700);
    prova::Cedi(propria, prova::UtenteDaemon, 0700);
    for (const FoglioAltrui& caso : FogliAltrui) {
        const QString comune = prova::CartellaComune(base, caso.cartella);
        lavoro.percorsoDisegno = comune + "/LAVORO.dxf";
        Disegno(caso.variante);
        prova::Cedi(lavoro.percorsoDisegno, prova::UtenteDaemon, 0644);
        cartella.scrivi(QString::fromLatin1(caso.cartella) + "/sez0.dxf", "vecchio di daemon");
        prova::Cedi(comune + "/sez0.dxf", prova::UtenteDaemon, 0644);
        cartella.scrivi(QString::fromLatin1(caso.cartella) + "/sez3.dxf", "di nobody");
        prova::Cedi(comune + "/sez3.dxf", prova::UtenteNobody, 0644);
    }

    QProcess figlio;
    figlio.setWorkingDirectory(QStringLiteral("/"));
    prova::AvviaFiglio(figlio, "ElaboraSezioniAltrui.Elabora", {{"GRAVO_SEZ_ALTRUI", base}});
    prova::AttendiFine(figlio);

    for (const FoglioAltrui& caso : FogliAltrui) {
        SCOPED_TRACE(caso.cartella);
        const QString nome = QString::fromLatin1(caso.cartella);
        EXPECT_EQ(
            QDir(cartella.file(nome))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name),
            (QStringList{"LAVORO.dxf", "sez0.dxf", "sez3.dxf"}));
        EXPECT_EQ(cartella.leggi(nome + "/sez0.dxf"), "vecchio di daemon");
        EXPECT_EQ(cartella.leggi(nome + "/sez3.dxf"), "di nobody");
    }
}

} // namespace
} // namespace gravo
