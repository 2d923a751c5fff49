// "Calcolo Profili e Sezioni" and "Calcolo Profili di Progetto" from the Grafica menu, as the
// user meets them.
#include "terrain/ui/sezioni.h"

#include "app/core/stato_programma.h"
#include "app/ui/programma_prova.h"
#include "support/finestra_modale.h"
#include "support/strumento_ezdxf.h"
#include "terrain/core/elabora_sezioni.h"
#include "terrain/ui/grafica.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace gravo {
namespace {

// The job drawing: a square on the plane z = x in two triangles on TRI; on SEZ a section
// across it and a 3D polyline along its diagonal.
const char* const ScriptDisegno = R"(
import sys, ezdxf
d = ezdxf.new("R12")
d.layers.add("TRI")
d.layers.add("SEZ")
m = d.modelspace()
a, b, c, e = (0, 0, 0), (10, 0, 10), (10, 10, 10), (0, 10, 0)
for p, q in ((a, b), (b, c), (c, e), (e, a), (a, c)):
    m.add_line(p, q, dxfattribs={"layer": "TRI"})
m.add_line((-1, 5), (11, 5), dxfattribs={"layer": "SEZ"})
m.add_polyline3d([(0, 0, 0), (10, 10, 10)], dxfattribs={"layer": "SEZ"})
d.saveas(sys.argv[1])
)";

class SezioniTest : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        ProgrammaProva::SetUp();
        apri(lavoro(QStringLiteral("LAVORO.mdb")));
        ASSERT_TRUE(prova::EseguiEzdxf(QString::fromLatin1(ScriptDisegno),
                                       {cartella.file(QStringLiteral("LAVORO.dxf"))}));
        QObject::connect(&osservatore, &QTimer::timeout, [this] {
            if (auto* g = qobject_cast<Grafica*>(QApplication::activeModalWidget())) {
                modi.push_back(g->Modo());
                g->Chiudi()->trigger();
            }
        });
        osservatore.start(10);
    }

    // Opens the window from its menu item, fills the fields and runs it.
    template <class Finestra>
    void Elabora(int voce, const QStringList& valori, bool restaAperta = false,
                 int fuocoAtteso = -1) {
        bool aperta = false;
        auto timer = prova::QuandoModale<Finestra>([&](Finestra* f) {
            aperta = true;
            for (int i = 0; i < 3; ++i)
                qobject_cast<QLineEdit*>(f->Dati(i))->setText(valori.value(i));
            titolo = f->windowTitle();
            spiegazione = f->template findChild<QLabel*>(QStringLiteral("Label1"))->text();
            f->Stampa()->click();
            EXPECT_EQ(f->isVisible(), restaAperta);
            if (fuocoAtteso >= 0) {
                // The window's focus child: the window need not be the active one.
                EXPECT_EQ(f->focusWidget(), f->Dati(fuocoAtteso));
            }
            if (restaAperta)
                f->Chiudi()->click();
        });
        scegli(Menu::Grafica, voce);
        EXPECT_TRUE(aperta);
    }

    QTimer osservatore;
    std::vector<int> modi;
    QString titolo;
    QString spiegazione;
};

TEST_F(SezioniTest, SezioniDalMenu) {
    cartella.scrivi(QStringLiteral("sezione_x.dxf"), "mio");
    ui->attendiMessaggio(QStringLiteral("Creati 2 file di interscambio: da sez0.dxf a sez1.dxf"));
    Elabora<Sezioni>(3, {QStringLiteral("0"), QStringLiteral("200"), QStringLiteral("100")});
    EXPECT_EQ(titolo, QStringLiteral("Elaborazione profili e sezioni"));
    EXPECT_TRUE(spiegazione.contains(QStringLiteral("\"SEZ\".            N.B. Le tratte")));
    EXPECT_EQ(modi, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(stato().ModoGrafica, -1);
    for (const char* nome : {"sez0.dxf", "sez1.dxf"})
        EXPECT_TRUE(QFileInfo::exists(cartella.file(QString::fromLatin1(nome)))) << nome;
    EXPECT_EQ(cartella.leggi(QStringLiteral("sezione_x.dxf")), "mio");
    const QDir programma(stato().CartellaProgramma);
    EXPECT_EQ(QFileInfo(programma.filePath(QStringLiteral("SEZIONI"))).size(), 3 * 30 + 2);
    EXPECT_EQ(QFileInfo(programma.filePath(QStringLiteral("QProg"))).size(), 60 + 2);
    EXPECT_EQ(ui->ultimoStato(), QStringLiteral("Pronto"));
}

// A scale that is not above 0, or a section without reference level, beeps, takes the focus
// and keeps the window; the design profiles take an empty level as 0.
TEST_F(SezioniTest, ScalaNonValida) {
    const int beep = ui->contaBeep();
    Elabora<Sezioni>(3, {QString(), QStringLiteral("200"), QStringLiteral("100")}, true, 0);
    Elabora<Sezioni>(3, {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("100")}, true, 1);
    Elabora<ProfiliDiProgetto>(4, {QString(), QStringLiteral("500"), QString()}, true, 2);
    EXPECT_EQ(ui->contaBeep(), beep + 3);
    EXPECT_TRUE(modi.empty());
    EXPECT_FALSE(QFileInfo::exists(cartella.file(QStringLiteral("sez0.dxf"))));
}

TEST_F(SezioniTest, ProfiliDiProgettoDalMenu) {
    cartella.scrivi(QStringLiteral("sez5.dxf"), "vecchio");
    ui->attendiMessaggio(QStringLiteral("Creato 1 file di interscambio: sez0.dxf"));
    Elabora<ProfiliDiProgetto>(
        4, {QStringLiteral("-1.5"), QStringLiteral("500"), QStringLiteral("50")});
    EXPECT_EQ(titolo, QStringLiteral("Elaborazione profili di progetto"));
    EXPECT_TRUE(modi.empty()) << "the terrain model is not consulted";
    EXPECT_TRUE(QFileInfo::exists(cartella.file(QStringLiteral("sez0.dxf"))));
    EXPECT_FALSE(QFileInfo::exists(cartella.file(QStringLiteral("sez5.dxf"))));
    EXPECT_TRUE(cartella.leggi(QStringLiteral("sez0.dxf")).contains("SCALA ALTEZZE  1:50"));
}

} // namespace
} // namespace gravo
