// The mesh builder's window opened from the Grafica menu, as the user meets it.
#include "terrain/ui/triangoli.h"

#include "app/core/stato_programma.h"
#include "app/ui/programma_prova.h"
#include "support/finestra_modale.h"
#include "support/strumento_ezdxf.h"
#include "terrain/core/costruisci_maglia.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>
#include <random>

namespace gravo {
namespace {

class TriangoliTest : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        ProgrammaProva::SetUp();
        apri(lavoro(QStringLiteral("LAVORO.mdb")));
    }
    void Apri(const std::function<void(Triangoli*)>& azione) {
        bool aperto = false;
        auto timer = prova::QuandoModale<Triangoli>([&](Triangoli* finestra) {
            aperto = true;
            azione(finestra);
        });
        scegli(Menu::Grafica, 1);
        EXPECT_TRUE(aperto);
    }
    // The job drawing: a triangle of points on PT and its base on LINEE_FISSE, or only a point
    // on another layer.
    void Disegno(bool conPunti) {
        ASSERT_TRUE(prova::EseguiEzdxf(R"(
import sys, ezdxf
d = ezdxf.new("R12")
for nome in ("PT", "QT", "LINEE_FISSE"):
    d.layers.add(nome)
m = d.modelspace()
layer = "PT" if sys.argv[2] == "1" else "QT"
for p in ((0, 0, 1), (10, 0, 2), (5, 4, 3)):
    m.add_point(p, dxfattribs={"layer": layer})
m.add_line((0, 0), (10, 0), dxfattribs={"layer": "LINEE_FISSE"})
d.saveas(sys.argv[1])
)",
                                       {cartella.file("LAVORO.dxf"), conPunti ? "1" : "0"}));
    }
};

TEST_F(TriangoliTest, PredefinitiEdElaborazioneFinoALineeDxf) {
    Disegno(true);
    Apri([&](Triangoli* t) {
        EXPECT_EQ(t->windowTitle(), QStringLiteral("Costruzione Triangoli"));
        const QStringList predefiniti = {"5000", "1.02", "10", "0.01", "2"};
        for (int i = 0; i < predefiniti.size(); ++i)
            EXPECT_EQ(t->Testo(i), predefiniti[i]) << i;
        EXPECT_TRUE(
            t->findChild<QLabel*>(QStringLiteral("Label1"))
                ->text()
                .endsWith(QStringLiteral("(n.b.=le linee rosse rappresentano triangoli da gestire "
                                         "manualmente).")));
        t->Stampa()->click();
        EXPECT_FALSE(t->isVisible());
    });
    const QByteArray linee = cartella.leggi(QStringLiteral("linee.dxf"));
    EXPECT_EQ(linee.count("LINE\r\n"), 3);
    EXPECT_EQ(linee.count(" 62\r\n5\r\n"), 1);
    // One triangle: its two free sides border one triangle only, the third is the fixed line.
    EXPECT_EQ(ui->ultimoStato(),
              QStringLiteral("Triangoli costruiti su 3 punti; lati: 0 completi, 2 incompleti, "
                             "0 dubbi, 1 fisso"));
}

TEST_F(TriangoliTest, SenzaPuntiSulLayerPT) {
    Disegno(false);
    Apri([&](Triangoli* t) {
        ui->attendiMessaggio(QString::fromUtf8(testi_maglia::NessunPunto));
        t->Stampa()->click();
        EXPECT_FALSE(t->isVisible());
    });
    EXPECT_FALSE(QFileInfo::exists(cartella.file(QStringLiteral("linee.dxf"))));
}

// Esc pressed while the mesh is being built stops it: nothing written, the window stays.
TEST_F(TriangoliTest, EscInterrompeSenzaScrivere) {
    Disegno(true);
    Apri([&](Triangoli* t) {
        QApplication::postEvent(t->Dati(0),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        ui->attendiMessaggio(QStringLiteral(
            "Costruzione dei triangoli interrotta: il file linee.dxf non \u00E8 stato scritto."));
        t->Stampa()->click();
        EXPECT_TRUE(t->isVisible());
        EXPECT_FALSE(t->InCorso());
        EXPECT_EQ(t->Avanzamento()->value(), 0);
        t->Chiudi()->click();
    });
    EXPECT_FALSE(QFileInfo::exists(cartella.file(QStringLiteral("linee.dxf"))));
}

// A jittered grid of 144 points built with 2 passes: the window says how many edges were left
// unvisited (the count the builder gives on the same points) and that more passes close the
// holes; with 4 passes nothing is said.
TEST_F(TriangoliTest, LatiNonVisitatiSegnalati) {
    std::mt19937 caso(12345);
    std::uniform_real_distribution<double> scarto(-2.0, 2.0);
    QStringList righe;
    ParametriMaglia parametri;
    MagliaTriangoli maglia(parametri);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            // Two decimals, so that the drawing holds the very numbers.
            const double x = std::round((10.0 * i + scarto(caso)) * 100) / 100;
            const double y = std::round((10.0 * j + scarto(caso)) * 100) / 100;
            maglia.AggiungiPunto({x, y, 0});
            righe << QString::number(x, 'f', 2) + u' ' + QString::number(y, 'f', 2);
        }
    maglia.Costruisci();
    ASSERT_GT(maglia.LatiNonVisitati(), 0u);
    cartella.scrivi(QStringLiteral("punti.txt"), righe.join(u'\n').toLatin1());
    ASSERT_TRUE(prova::EseguiEzdxf(R"(
import sys, ezdxf
d = ezdxf.new("R12")
d.layers.add("PT")
m = d.modelspace()
for riga in open(sys.argv[2]):
    x, y = map(float, riga.split())
    m.add_point((x, y, 0), dxfattribs={"layer": "PT"})
d.saveas(sys.argv[1])
)",
                                   {cartella.file("LAVORO.dxf"), cartella.file("punti.txt")}));
    Apri([&](Triangoli* t) {
        ui->attendiMessaggio(
            QString::fromUtf8(testi_maglia::LatiNonVisitati).arg(maglia.LatiNonVisitati()));
        t->Stampa()->click();
    });
    Apri([&](Triangoli* t) {
        qobject_cast<QLineEdit*>(t->Dati(4))->setText(QStringLiteral("4"));
        t->Stampa()->click();
    });
    EXPECT_TRUE(ui->errori().isEmpty()) << ui->errori().join(u'\n').toStdString();
}

} // namespace
} // namespace gravo
