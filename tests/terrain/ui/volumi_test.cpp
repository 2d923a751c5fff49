// "Calcolo Volumi" from the Grafica menu, as the user meets it: the model shown twice in the
// graphic window, then the totals or the printout, and VOLUME.DXF.
#include "terrain/ui/volumi.h"

#include "app/core/stato_programma.h"
#include "app/ui/programma_prova.h"
#include "compute/core/coppie_dxf.h"
#include "platform/testo/file_testo.h"
#include "print/ui/frm_preview.h"
#include "support/finestra_modale.h"
#include "support/strumento_ezdxf.h"
#include "terrain/core/calcolo_volumi.h"
#include "terrain/ui/grafica.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace gravo {
namespace {

class VolumiTest : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        ProgrammaProva::SetUp();
        apri(lavoro(QStringLiteral("LAVORO.mdb")));
        // Every showing of the graphic window is looked at and closed.
        QObject::connect(&osservatore, &QTimer::timeout, [this] {
            if (auto* g = qobject_cast<Grafica*>(QApplication::activeModalWidget())) {
                titoli << g->windowTitle();
                cartelle << g->CartellaScambio();
                if (alTriangoli)
                    alTriangoli();
                g->Chiudi()->trigger();
            }
        });
        osservatore.start(10);
    }
    // The job drawing: a square pyramid on TRI (base 10 x 10 at 0, apex 6 high), one line on
    // TRI, nothing on TRI, a triangle with a point inside joined to its corners, or the
    // pyramid's lines inside a block.
    enum class Tri { Piramide, UnaLinea, Niente, Ventaglio, InBlocco };
    static constexpr const char* Codici[] = {"1", "2", "0", "3", "4"};
    void Disegno(Tri tri) {
        ASSERT_TRUE(
            prova::EseguiEzdxf(R"(
import sys, ezdxf
d = ezdxf.new("R12")
d.layers.add("TRI")
m = d.modelspace()
if sys.argv[2] == "3":
    a, b, c, e = (0, 0, 0), (10, 0, 0), (5, 9, 0), (5, 3, 2)
    for p, q in ((a, b), (b, c), (c, a), (a, e), (b, e), (c, e)):
        m.add_line(p, q, dxfattribs={"layer": "TRI"})
if sys.argv[2] == "2":
    m.add_line((0, 0, 0), (10, 0, 0), dxfattribs={"layer": "TRI"})
if sys.argv[2] in ("1", "4"):
    dove = m if sys.argv[2] == "1" else d.blocks.new("PIRAMIDE")
    base = [(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0)]
    for k in range(4):
        dove.add_line(base[k], base[(k + 1) % 4], dxfattribs={"layer": "TRI"})
        dove.add_line(base[k], (5, 5, 6), dxfattribs={"layer": "TRI"})
    if sys.argv[2] == "4":
        m.add_blockref("PIRAMIDE", (0, 0), dxfattribs={"layer": "TRI"})
m.add_line((0, 0), (50, 50))
d.saveas(sys.argv[1])
)",
                               {cartella.file("LAVORO.dxf"), Codici[static_cast<int>(tri)]}));
    }
    void Elabora(const QString& quota, bool restaAperta = false) {
        bool aperta = false;
        auto timer = prova::QuandoModale<Volumi>([&](Volumi* v) {
            aperta = true;
            EXPECT_EQ(v->windowTitle(), QStringLiteral("Calcolo Volumi"));
            qobject_cast<QLineEdit*>(v->Dati(0))->setText(quota);
            v->Stampa()->click();
            EXPECT_EQ(v->isVisible(), restaAperta);
            if (restaAperta)
                v->Chiudi()->click();
        });
        scegli(Menu::Grafica, 5);
        EXPECT_TRUE(aperta);
    }

    QTimer osservatore;
    QStringList titoli;
    QStringList cartelle;              // the folder of the files each showing read
    std::function<void()> alTriangoli; // runs at every showing, TRIANG written at the second
};

TEST_F(VolumiTest, TotaliSenzaStampa) {
    Disegno(Tri::Piramide);
    ui->attendiDomanda(QString::fromUtf8(testi_volumi::DomandaStampa), false);
    ui->attendiMessaggio(TestoTotaliVolumi({100, 200, 200, 0}));
    Elabora(QStringLiteral("0"));
    EXPECT_EQ(titoli, QStringList({" - RICERCA LINEE - ", " - INDIVIDUAZIONE TRIANGOLI - "}));
    EXPECT_EQ(stato().ModoGrafica, -1);
    const QByteArray volume = cartella.leggi(QStringLiteral("VOLUME.DXF"));
    EXPECT_EQ(volume.count("\r\nLINE\r\n"), 12);
    EXPECT_EQ(volume.count("\r\nTEXT\r\n"), 4);
    // The model went to the window through the window's own folder, gone with the command,
    // and never through the job folder.
    ASSERT_EQ(cartelle.size(), 2);
    EXPECT_EQ(cartelle[0], cartelle[1]);
    EXPECT_FALSE(QFileInfo::exists(cartelle[0]));
    EXPECT_FALSE(QFileInfo::exists(cartella.file(QStringLiteral("LINEE"))));
    EXPECT_EQ(ui->ultimoStato(), QStringLiteral("Pronto"));
}

TEST_F(VolumiTest, ProspettoNellAnteprima) {
    Disegno(Tri::Piramide);
    ui->attendiDomanda(QString::fromUtf8(testi_volumi::DomandaStampa), true);
    int pagine = 0;
    auto anteprima = prova::QuandoModale<frmPreview>([&](frmPreview* finestra) {
        pagine = finestra->contaPagine();
        finestra->reject();
    });
    Elabora(QStringLiteral("3.5"));
    EXPECT_EQ(pagine, 1);
    EXPECT_TRUE(QFileInfo::exists(cartella.file(QStringLiteral("VOLUME.DXF"))));
}

// A triangle drawn around a fan of three holds the fan's centre (5, 3) inside: it is no face
// of the ground, so it is left out of TRIANG and of the volumes, and named by its centroid
// ((0 + 10 + 5) / 3, (0 + 0 + 9) / 3) before the question. The fan alone: area 10 × 9 / 2 = 45,
// each of its triangles with corners at 0, 0 and 2, so 45 × 2 / 3 = 30 above level 0.
TEST_F(VolumiTest, TriangoloAttornoAUnVentaglioEscluso) {
    Disegno(Tri::Ventaglio);
    alTriangoli = [this] {
        if (titoli.size() != 2)
            return;
        const auto righe = LeggiFileTesto(QDir(cartelle.last()).filePath(QStringLiteral("TRIANG")));
        EXPECT_EQ(righe.size(), 3u);
        ui->attendiMessaggio(
            QStringLiteral("1 triangolo del layer TRI contiene un vertice di un altro triangolo: "
                           "non è una faccia del terreno e resta fuori da volumi, curve di "
                           "livello e sezioni. Baricentro:\nX = 5.000  Y = 3.000"));
        ui->attendiDomanda(QString::fromUtf8(testi_volumi::DomandaStampa), false);
        ui->attendiMessaggio(TestoTotaliVolumi({45, 30, 30, 0}));
    };
    Elabora(QStringLiteral("0"));
}

// An empty level beeps and keeps the window; a drawing without TRI lines says so (and the
// blocks it could not read), shows no graphic window and writes no VOLUME.DXF.
TEST_F(VolumiTest, QuotaVuotaELineeInsufficienti) {
    Disegno(Tri::Niente);
    const int beep = ui->contaBeep();
    Elabora(QString(), true);
    EXPECT_EQ(ui->contaBeep(), beep + 1);
    ui->attendiMessaggio(QString::fromUtf8(testi_volumi::LineeInsufficienti));
    Elabora(QStringLiteral("0"));
    EXPECT_EQ(ui->contaBeep(), beep + 2);
    EXPECT_TRUE(titoli.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(cartella.file(QStringLiteral("VOLUME.DXF"))));

    Disegno(Tri::UnaLinea);
    ui->attendiMessaggio(QString::fromUtf8(testi_volumi::TriangoliInsufficienti));
    Elabora(QStringLiteral("0"));
    EXPECT_EQ(titoli, QStringList({" - RICERCA LINEE - ", " - INDIVIDUAZIONE TRIANGOLI - "}));
    EXPECT_FALSE(QFileInfo::exists(cartella.file(QStringLiteral("VOLUME.DXF"))));

    // The model drawn inside a block: the block that was not read is said first.
    Disegno(Tri::InBlocco);
    ui->attendiMessaggio(TestoBlocchiNonLetti(1, cartella.file(QStringLiteral("LAVORO.dxf"))));
    ui->attendiMessaggio(QString::fromUtf8(testi_volumi::LineeInsufficienti));
    Elabora(QStringLiteral("0"));
    EXPECT_FALSE(QFileInfo::exists(cartella.file(QStringLiteral("VOLUME.DXF"))));
}

} // namespace
} // namespace gravo
