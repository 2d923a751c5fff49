// "Elaborazione Curve di Livello" from the Grafica menu, as the user meets it: the model shown
// twice in the graphic window, then the contour lines in it, the closing message and the files.
#include "terrain/ui/curve_livello.h"

#include "app/core/stato_programma.h"
#include "app/ui/programma_prova.h"
#include "support/finestra_modale.h"
#include "support/strumento_ezdxf.h"
#include "terrain/core/curve_livello.h"
#include "terrain/core/disegno_grafica.h"
#include "terrain/core/modello_terreno.h"
#include "terrain/ui/copia_terreno.h"
#include "terrain/ui/grafica.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>

namespace gravo {
namespace {

class CurveLivelloFinestraTest : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        ProgrammaProva::SetUp();
        apri(lavoro(QStringLiteral("LAVORO.mdb")));
        // Every showing of the graphic window is looked at and closed.
        QObject::connect(&osservatore, &QTimer::timeout, [this] {
            // Not called again while it runs: another copy's windows are closed by their own.
            if (auto* g = qobject_cast<Grafica*>(QApplication::activeModalWidget())) {
                titoli << g->windowTitle();
                clessidre << ui->attesePendenti();
                rossi = 0;
                for (const ElementoGrafica& e : g->Disegno().elementi)
                    rossi += e.colore == ColoreCatene;
                disegni.push_back(g->Disegno());
                if (allaGrafica)
                    allaGrafica(*g);
                g->Chiudi()->trigger();
            }
        });
        osservatore.start(10);
    }
    // The job drawing: a square pyramid on TRI (base 10 x 10 at 0, apex 6 high), or nothing
    // on TRI; in `nome`, moved east by `est` metres.
    void Disegno(bool piramide, const char* nome = "LAVORO.dxf", double est = 0) {
        ASSERT_TRUE(prova::EseguiEzdxf(R"(
import sys, ezdxf
d = ezdxf.new("R12")
d.layers.add("TRI")
m = d.modelspace()
de = float(sys.argv[3])
if sys.argv[2] == "1":
    base = [(de, 0, 0), (de + 10, 0, 0), (de + 10, 10, 0), (de, 10, 0)]
    for k in range(4):
        m.add_line(base[k], base[(k + 1) % 4], dxfattribs={"layer": "TRI"})
        m.add_line(base[k], (de + 5, 5, 6), dxfattribs={"layer": "TRI"})
m.add_line((0, 0), (50, 50))
d.saveas(sys.argv[1])
)",
                                       {cartella.file(QString::fromLatin1(nome)),
                                        piramide ? "1" : "0", QString::number(est)}));
    }
    void Elabora(const QString& equidistanza, bool restaAperta = false) {
        bool aperta = false;
        auto timer = prova::QuandoModale<CurveLivello>([&](CurveLivello* c) {
            aperta = true;
            EXPECT_EQ(c->windowTitle(), QStringLiteral("Elaborazione curve di livello"));
            qobject_cast<QLineEdit*>(c->Dati(0))->setText(equidistanza);
            c->Stampa()->click();
            EXPECT_EQ(c->isVisible(), restaAperta);
            if (restaAperta)
                c->Chiudi()->click();
        });
        scegli(Menu::Grafica, 2);
        EXPECT_TRUE(aperta);
    }

    QTimer osservatore;
    QStringList titoli;
    QList<int> clessidre;                // hourglass calls pending at each showing
    int rossi = 0;                       // contour segments drawn at the last showing
    std::vector<DisegnoGrafica> disegni; // what each showing drew
    // What the user does in each graphic window, before closing it.
    std::function<void(Grafica&)> allaGrafica;
};

// Every 2 m around the pyramid: squares at 2 and 4 (6 only touches the apex), shown in the
// graphic window's third showing, then the message with the counts.
TEST_F(CurveLivelloFinestraTest, CurveDellaPiramide) {
    Disegno(true);
    EsitoCurve esito;
    esito.curve = 2;
    esito.quote = 2;
    ui->attendiMessaggio(TestoCurveCreate(esito, *LeggiEquidistanza(QStringLiteral("2"))));
    const int beep = ui->contaBeep();
    Elabora(QStringLiteral("2"));
    EXPECT_EQ(titoli, QStringList({" - RICERCA LINEE - ", " - INDIVIDUAZIONE TRIANGOLI - ",
                                   " - CURVE DI LIVELLO - "}));
    EXPECT_EQ(rossi, 8);
    // The user looks at every showing, the contour lines' too, with the pointer as normal as
    // the command leaves it.
    const int normale = ui->attesePendenti();
    EXPECT_EQ(clessidre, QList<int>({normale, normale, normale}));
    EXPECT_EQ(ui->contaBeep(), beep + 1);
    EXPECT_EQ(stato().ModoGrafica, -1);
    for (const char* nome : {"curve.dxf", "fit.scr", "spline.scr", "decurve.scr"})
        EXPECT_TRUE(QFileInfo::exists(cartella.file(QString::fromLatin1(nome)))) << nome;
    EXPECT_EQ(ui->ultimoStato(), QStringLiteral("Pronto"));
}

// Two copies of the program, each on its own job in one folder and both on one program folder,
// draw contours at once: while the first shows its contour lines, the second draws those of its
// pyramid, 100 m further east; then the first opens a drawing under its model, which reads the
// window's files again. Each window draws its own edges and contour lines only, and neither
// the folder of the jobs nor the program folder keeps a file the windows read, nor do their own
// folders stay.
TEST_F(CurveLivelloFinestraTest, DueCopieInsiemeVedonoCiascunaLeProprieCurve) {
    Disegno(true);
    Disegno(true, "ALTRO.dxf", 100);
    EsitoCurve esito;
    esito.curve = 2;
    esito.quote = 2;
    const QString create = TestoCurveCreate(esito, *LeggiEquidistanza(QStringLiteral("2")));
    prova::CopiaTerreno altra(stato(), cartella.file(QStringLiteral("ALTRO.mdb")));
    std::optional<DisegnoGrafica> riletto;
    QStringList cartelle;
    allaGrafica = [&](Grafica& g) {
        cartelle << g.CartellaScambio();
        if (g.Modo() != 2)
            return;
        altra.ui.attendiMessaggio(create);
        altra.Esegui<CurveLivello>({QStringLiteral("2")});
        ui->attendiFile(cartella.file(QStringLiteral("LAVORO.dxf")));
        ui->attendiMessaggio(create);
        g.ApriFile()->trigger();
        riletto = g.Disegno();
    };
    Elabora(QStringLiteral("2"));
    EXPECT_TRUE(altra.ui.errori().isEmpty()) << altra.ui.errori().join('\n').toStdString();

    // The pyramid's eight edges and its two squares of contour lines, west of x = 50 for the
    // first copy and east of it for the second, at every showing of the contours.
    ASSERT_EQ(disegni.size(), 3u);
    EXPECT_EQ(prova::ContaSegmenti(disegni[2], 50), (std::vector<int>{16, 0, 8, 0}));
    ASSERT_TRUE(riletto.has_value());
    EXPECT_EQ(prova::ContaSegmenti(*riletto, 50), (std::vector<int>{16, 0, 8, 0}));
    ASSERT_EQ(altra.disegni.size(), 3u);
    EXPECT_EQ(prova::ContaSegmenti(altra.disegni[2], 50), (std::vector<int>{0, 16, 8, 0}));
    for (const QString& cartellaFile : {cartella.percorso(), stato().CartellaProgramma})
        EXPECT_EQ(QDir(cartellaFile)
                      .entryList({QStringLiteral("LINEE"), QStringLiteral("TRIANG"),
                                  QStringLiteral("CATENA")},
                                 QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList())
            << cartellaFile.toStdString();
    // Each command's files went with its window's folder.
    for (const QString& usata : cartelle + altra.cartelle)
        EXPECT_FALSE(QFileInfo::exists(usata)) << usata.toStdString();
}

// An interval not above 0 beeps and keeps the window; a drawing without TRI lines says so and
// shows no graphic window.
TEST_F(CurveLivelloFinestraTest, EquidistanzaNullaELineeInsufficienti) {
    Disegno(false);
    const int beep = ui->contaBeep();
    Elabora(QStringLiteral("0"), true);
    Elabora(QString(), true);
    EXPECT_EQ(ui->contaBeep(), beep + 2);
    ui->attendiMessaggio(QStringLiteral("Linee insufficenti"));
    Elabora(QStringLiteral("1"));
    EXPECT_TRUE(titoli.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(cartella.file(QStringLiteral("curve.dxf"))));
}

// An interval too fine for the model is refused after the model was shown, with the window
// kept for another interval and no file written.
TEST_F(CurveLivelloFinestraTest, TroppiLivelliRifiutati) {
    Disegno(true);
    EsitoCurve esito;
    esito.livelli = 60000;
    esito.zMax = 6;
    ui->attendiMessaggio(TestoTroppiLivelli(esito, *LeggiEquidistanza(QStringLiteral("0.0001"))));
    Elabora(QStringLiteral("0.0001"), true);
    EXPECT_EQ(titoli, QStringList({" - RICERCA LINEE - ", " - INDIVIDUAZIONE TRIANGOLI - "}));
    EXPECT_FALSE(QFileInfo::exists(cartella.file(QStringLiteral("curve.dxf"))));
    EXPECT_EQ(ui->ultimoStato(), QStringLiteral("Pronto"));
}

} // namespace
} // namespace gravo
