// "Calcolo Profili e Sezioni" and "Calcolo Profili di Progetto" from the Grafica menu, as the
// user meets them.
#include "terrain/ui/sezioni.h"

#include "app/core/stato_programma.h"
#include "app/ui/programma_prova.h"
#include "support/finestra_modale.h"
#include "support/strumento_ezdxf.h"
#include "terrain/core/elabora_sezioni.h"
#include "terrain/ui/copia_terreno.h"
#include "terrain/ui/grafica.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>

namespace gravo {
namespace {

// The job drawing: a square on the plane z = x in two triangles on TRI; on SEZ a section
// across it and a 3D polyline along its diagonal; everything moved east by the metres of the
// optional second argument.
const char* const ScriptDisegno = R"(
import sys, ezdxf
d = ezdxf.new("R12")
d.layers.add("TRI")
d.layers.add("SEZ")
m = d.modelspace()
de = float(sys.argv[2]) if len(sys.argv) > 2 else 0.0
def s(x, y, z=0):
    return (x + de, y, z)
a, b, c, e = s(0, 0, 0), s(10, 0, 10), s(10, 10, 10), s(0, 10, 0)
for p, q in ((a, b), (b, c), (c, e), (e, a), (a, c)):
    m.add_line(p, q, dxfattribs={"layer": "TRI"})
m.add_line(s(-1, 5), s(11, 5), dxfattribs={"layer": "SEZ"})
m.add_polyline3d([s(0, 0, 0), s(10, 10, 10)], dxfattribs={"layer": "SEZ"})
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
            // Not called again while it runs: another copy's windows are closed by their own.
            if (auto* g = qobject_cast<Grafica*>(QApplication::activeModalWidget())) {
                modi.push_back(g->Modo());
                disegni.push_back(g->Disegno());
                if (allaGrafica)
                    allaGrafica(*g);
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
    std::vector<DisegnoGrafica> disegni; // what each showing drew
    // What the user does in each graphic window, before closing it.
    std::function<void(Grafica&)> allaGrafica;
    QString titolo;
    QString spiegazione;
};

TEST_F(SezioniTest, SezioniDalMenu) {
    cartella.scrivi(QStringLiteral("sezione_x.dxf"), "mio");
    // QProg is the run's own, beside the files the window shows.
    qint64 qprog = -1;
    allaGrafica = [&](Grafica& g) {
        if (g.Modo() == 3)
            qprog = QFileInfo(QDir(g.CartellaScambio()).filePath(QStringLiteral("QProg"))).size();
    };
    ui->attendiMessaggio(QStringLiteral("Creati 2 file di interscambio: da sez0.dxf a sez1.dxf"));
    Elabora<Sezioni>(3, {QStringLiteral("0"), QStringLiteral("200"), QStringLiteral("100")});
    EXPECT_EQ(titolo, QStringLiteral("Elaborazione profili e sezioni"));
    EXPECT_TRUE(spiegazione.contains(QStringLiteral("\"SEZ\".            N.B. Le tratte")));
    EXPECT_EQ(modi, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(stato().ModoGrafica, -1);
    // The section's three points are two red segments; the design line is a profile too.
    ASSERT_EQ(disegni.size(), 3u);
    EXPECT_EQ(prova::ContaSegmenti(disegni[2], 50), (std::vector<int>{5 + 2 + 1, 0, 2, 1}));
    for (const char* nome : {"sez0.dxf", "sez1.dxf"})
        EXPECT_TRUE(QFileInfo::exists(cartella.file(QString::fromLatin1(nome)))) << nome;
    EXPECT_EQ(cartella.leggi(QStringLiteral("sezione_x.dxf")), "mio");
    EXPECT_EQ(qprog, 60 + 2);
    EXPECT_FALSE(QFileInfo::exists(QDir(stato().CartellaProgramma).filePath("QProg")));
    EXPECT_EQ(ui->ultimoStato(), QStringLiteral("Pronto"));
}

// The names of the files through which a terrain command hands its model and sections to the
// graphic window, found in `cartella` in any letter case.
QStringList FileScambioIn(const QString& cartella) {
    return QDir(cartella).entryList({QStringLiteral("LINEE"), QStringLiteral("TRIANG"),
                                     QStringLiteral("SEZIONI"), QStringLiteral("PROFILI"),
                                     QStringLiteral("CATENA")},
                                    QDir::AllEntries | QDir::NoDotAndDotDot);
}

// Two copies of the program, each on its own job in one folder and both on one program folder,
// run the sections at once: while the first shows its sections, the second runs the command on
// its drawing, 100 m further east; then the first opens a drawing under its model, which reads
// the window's files again. Each window draws its own model and section lines only, and neither
// the folder of the jobs nor the program folder keeps a file the windows read, nor do their own
// folders stay.
TEST_F(SezioniTest, DueCopieInsiemeVedonoCiascunaLeProprieSezioni) {
    ASSERT_TRUE(prova::EseguiEzdxf(QString::fromLatin1(ScriptDisegno),
                                   {cartella.file(QStringLiteral("ALTRO.dxf")), "100"}));
    prova::CopiaTerreno altra(stato(), cartella.file(QStringLiteral("ALTRO.mdb")));
    const QString creati = QStringLiteral("Creati 2 file di interscambio: da sez0.dxf a sez1.dxf");
    std::optional<DisegnoGrafica> riletto;
    QStringList cartelle;
    allaGrafica = [&](Grafica& g) {
        cartelle << g.CartellaScambio();
        if (g.Modo() != 3)
            return;
        altra.ui.attendiMessaggio(creati);
        altra.Esegui<Sezioni>({QStringLiteral("0"), QStringLiteral("200"), QStringLiteral("100")});
        ui->attendiFile(cartella.file(QStringLiteral("LAVORO.dxf")));
        ui->attendiMessaggio(creati);
        g.ApriFile()->trigger();
        riletto = g.Disegno();
    };
    Elabora<Sezioni>(3, {QStringLiteral("0"), QStringLiteral("200"), QStringLiteral("100")});
    EXPECT_TRUE(altra.ui.errori().isEmpty()) << altra.ui.errori().join('\n').toStdString();

    // The model's five edges, the section's two red segments and the profile's green one, all
    // west of x = 50 for the first copy and east of it for the second, at every showing of
    // the sections.
    ASSERT_EQ(disegni.size(), 3u);
    EXPECT_EQ(prova::ContaSegmenti(disegni[2], 50), (std::vector<int>{8, 0, 2, 1}));
    ASSERT_TRUE(riletto.has_value());
    EXPECT_EQ(prova::ContaSegmenti(*riletto, 50), (std::vector<int>{8, 0, 2, 1}));
    ASSERT_EQ(altra.disegni.size(), 3u);
    EXPECT_EQ(prova::ContaSegmenti(altra.disegni[2], 50), (std::vector<int>{0, 8, 2, 1}));
    EXPECT_EQ(FileScambioIn(cartella.percorso()), QStringList());
    EXPECT_EQ(FileScambioIn(stato().CartellaProgramma), QStringList());
    // Each command's files went with its window's folder.
    for (const QString& usata : cartelle + altra.cartelle)
        EXPECT_FALSE(QFileInfo::exists(usata)) << usata.toStdString();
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
