// The graphic window shown offscreen: what it draws, where, and its zoom history.
#include "terrain/ui/grafica.h"

#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "dxf/core/stato_dxf.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/finestra_modale.h"
#include "support/strumento_ezdxf.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <new>

namespace gravo {
namespace {

using namespace prova;

QString Chiave(double x, double y) {
    return ChiaveVertice(x, y, 0);
}

class GraficaTest : public ::testing::Test {
protected:
    void SetUp() override {
        stato.CartellaLavoro = cartella.percorso();
        stato.CartellaProgramma = cartella.percorso();
        stato.Separatori = {u',', u'.'};
        stato.ModoGrafica = -1;
    }
    // A file of the window's own folder, where a terrain command writes what it shows.
    QString Scambio(const QString& nome) const {
        return QDir(grafica.CartellaScambio()).filePath(nome);
    }
    // Two edges: (0, 0)-(100, 0) and (100, 0)-(100, 50), for `finestra`.
    void ScriviLinee(const Grafica& finestra) {
        ScriviFileTesto(QDir(finestra.CartellaScambio()).filePath(QStringLiteral("LINEE")),
                        {Chiave(0, 0) + Chiave(100, 0), Chiave(100, 0) + Chiave(100, 50)});
    }
    // Shows the window in `modo`; `azione` runs while it is up, and closes it.
    void Mostra(double modo, const std::function<void(Grafica&)>& azione) {
        bool mostrata = false;
        auto timer = QuandoModale<Grafica>([&](Grafica* g) {
            mostrata = true;
            EXPECT_EQ(stato.ModoGrafica, static_cast<int>(modo + 0.5));
            azione(*g);
            g->Chiudi()->trigger();
        });
        MostraGrafica(grafica, modo);
        EXPECT_TRUE(mostrata);
        EXPECT_EQ(stato.ModoGrafica, -1);
    }
    // Whether the colour shows within a pixel of the drawing point.
    static bool Colorato(const Grafica& g, QPointF punto, QRgb colore) {
        const QPointF p = g.InPixel(punto);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QPoint q(static_cast<int>(p.x()) + dx, static_cast<int>(p.y()) + dy);
                if (g.Immagine().rect().contains(q) && (g.Immagine().pixel(q) & 0xFFFFFF) == colore)
                    return true;
            }
        return false;
    }
    static void Mouse(QWidget* area, QEvent::Type tipo, Qt::MouseButton pulsante, QPoint pixel,
                      Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
        QMouseEvent evento(tipo, QPointF(pixel), area->mapToGlobal(QPointF(pixel)), pulsante,
                           tipo == QEvent::MouseButtonRelease ? Qt::NoButton : pulsante,
                           modificatori);
        QApplication::sendEvent(area, &evento);
    }
    static void Trascina(Grafica& g, QPoint da, QPoint a,
                         Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
        Mouse(g.Area(), QEvent::MouseButtonPress, Qt::LeftButton, da);
        Mouse(g.Area(), QEvent::MouseMove, Qt::NoButton, a, modificatori);
        Mouse(g.Area(), QEvent::MouseButtonRelease, Qt::LeftButton, a);
    }

    CartellaProva cartella;
    StatoProgramma stato;
    InterazioneScritta ui;
    Grafica grafica{stato, ui, nullptr};
};

TEST_F(GraficaTest, LineeVistaCompletaEPixel) {
    ScriviLinee(grafica);
    Mostra(0.4, [&](Grafica& g) {
        EXPECT_EQ(g.windowTitle(), QStringLiteral(" - RICERCA LINEE - "));
        EXPECT_EQ(g.Coord()->text(), QStringLiteral(" 0 ; 0"));
        EXPECT_EQ(DxfDi(stato).DxfXMax, 100.0f);
        EXPECT_EQ(DxfDi(stato).DxfYMax, 50.0f);
        // Wider than the area: the view is 1.3 times the width high, one eighth of it over
        // the drawing's left and top.
        EXPECT_EQ(g.Livello(), 0);
        EXPECT_DOUBLE_EQ(g.Vista().H, 130.0);
        EXPECT_DOUBLE_EQ(g.Vista().X0, -16.25);
        EXPECT_DOUBLE_EQ(g.Vista().Y0, 66.25);
        EXPECT_TRUE(Colorato(g, {50, 0}, ColoreLinee));
        EXPECT_TRUE(Colorato(g, {100, 25}, ColoreLinee));
        EXPECT_FALSE(Colorato(g, {50, 25}, ColoreLinee));
        // The pointer's position in drawing units, with the locale's decimal separator.
        const QPoint pixel = g.InPixel({25.5, 10.25}).toPoint();
        Mouse(g.Area(), QEvent::MouseMove, Qt::NoButton, pixel);
        const QPointF sotto = g.InDisegno(pixel);
        EXPECT_EQ(g.Coord()->text(), QString::number(sotto.x(), 'f', 2).replace('.', ',') +
                                         QStringLiteral(" ; ") +
                                         QString::number(sotto.y(), 'f', 2).replace('.', ','));
    });
}

// Made larger, the window's drawing area grows with it and the view is drawn anew at its
// size: the edges are still where the view puts them.
TEST_F(GraficaTest, IlDisegnoSegueLaFinestra) {
    ScriviLinee(grafica);
    Mostra(0.4, [&](Grafica& g) {
        const QSize prima = g.Area()->size();
        g.resize(g.size() + QSize(300, 200));
        QCoreApplication::processEvents();
        EXPECT_EQ(g.Area()->size(), prima + QSize(300, 200));
        EXPECT_EQ(g.Immagine().size(), g.Area()->size());
        EXPECT_TRUE(Colorato(g, {50, 0}, ColoreLinee));
        EXPECT_TRUE(Colorato(g, {100, 25}, ColoreLinee));
        EXPECT_FALSE(Colorato(g, {50, 25}, ColoreLinee));
    });
}

TEST_F(GraficaTest, ZoomStoriaEdEstensione) {
    ScriviLinee(grafica);
    Mostra(0, [&](Grafica& g) {
        const VistaGrafica completa = g.Vista();
        // A click, and a flat drag narrower than the aspect, change nothing.
        Trascina(g, {100, 100}, {100, 100});
        Trascina(g, {100, 100}, {101, 100});
        EXPECT_EQ(g.Livello(), 0);
        EXPECT_EQ(g.Vista(), completa);

        // The files were read once: the zooms below draw without them.
        QFile::remove(Scambio(QStringLiteral("LINEE")));
        const QPointF a = g.InDisegno(QPointF(300, 40)), b = g.InDisegno(QPointF(400, 100));
        Trascina(g, {300, 40}, {400, 100});
        EXPECT_EQ(g.Livello(), 1);
        EXPECT_EQ(g.Vista(), *VistaRiquadro(a.x(), a.y(), b.x(), b.y(), g.Aspetto()));
        EXPECT_EQ(g.Coord()->text(), QStringLiteral("Ridisegno grafico"));
        EXPECT_TRUE(Colorato(g, {100, 25}, ColoreLinee));
        // A tall band: its height, from its top-left corner.
        const QPointF c = g.InDisegno(QPointF(10, 300)), d = g.InDisegno(QPointF(20, 10));
        Trascina(g, {10, 300}, {20, 10});
        EXPECT_EQ(g.Livello(), 2);
        EXPECT_NEAR(g.Vista().H, d.y() - c.y(), 1e-9);
        EXPECT_NEAR(g.Vista().X0, c.x(), 1e-9);
        EXPECT_NEAR(g.Vista().Y0, d.y(), 1e-9);

        Mouse(g.Area(), QEvent::MouseButtonPress, Qt::RightButton, {5, 5});
        EXPECT_EQ(g.Livello(), 1);
        g.ZoomEstensione()->trigger();
        EXPECT_EQ(g.Livello(), 0);
        EXPECT_EQ(g.Vista(), completa);
        Mouse(g.Area(), QEvent::MouseButtonPress, Qt::RightButton, {5, 5});
        EXPECT_EQ(g.Livello(), 0);
        EXPECT_EQ(g.Vista(), completa);
    });
    EXPECT_EQ(ui.attesePendenti(), 0);
}

// With Shift the band is a square of its larger side, the way the pointer went.
TEST_F(GraficaTest, RiquadroQuadratoConShift) {
    ScriviLinee(grafica);
    Mostra(0, [&](Grafica& g) {
        const QPointF a = g.InDisegno(QPointF(200, 200));
        const QPointF b = g.InDisegno(QPointF(230, 100)); // 30 right, 100 up
        Trascina(g, {200, 200}, {230, 100}, Qt::ShiftModifier);
        const double lato = b.y() - a.y();
        EXPECT_NEAR(g.Vista().H, lato, 1e-9);
        EXPECT_NEAR(g.Vista().X0, a.x(), 1e-9);
        EXPECT_NEAR(g.Vista().Y0, a.y() + lato, 1e-9);
    });
}

TEST(StoriaZoom, VentiLivelliPoiSiPerdeIlPiuVecchio) {
    StoriaZoom storia;
    storia.Azzera({100, 0, 0});
    for (int k = 1; k <= 21; ++k)
        storia.Ingrandisci({100.0 - k, 0, 0});
    EXPECT_EQ(storia.Livello(), 20);
    EXPECT_EQ(storia.Corrente().H, 79.0);
    for (int k = 0; k < 19; ++k)
        ASSERT_TRUE(storia.Indietro());
    EXPECT_EQ(storia.Corrente().H, 98.0); // level 1 went, level 2 is the oldest kept
    ASSERT_TRUE(storia.Indietro());
    EXPECT_EQ(storia.Corrente().H, 100.0);
    EXPECT_FALSE(storia.Indietro());
}

TEST(VistaCompleta, EstensioniDiMisuraNulla) {
    const double aspetto = 1.5;
    struct Caso {
        const char* nome;
        GlobaliDxf estensione;
        double h;
    } casi[] = {
        {"un punto", {5, 5, 7, 7}, 10},
        {"verticale", {5, 5, 0, 20}, 26},
        {"orizzontale lunga", {0, 2, 7, 7}, 2.6},
        {"orizzontale corta", {0, 1, 7, 7}, 10},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const VistaGrafica v = VistaCompleta(caso.estensione, aspetto);
        EXPECT_NEAR(v.H, caso.h, 1e-6);
        EXPECT_NEAR(v.X0, caso.estensione.DxfXMin - caso.h / 8, 1e-6);
        EXPECT_NEAR(v.Y0, caso.estensione.DxfYMax + caso.h / 8, 1e-6);
    }
}

// The band's own height, or its width itself when it is wider than the aspect (1.5 here),
// from its top-left corner; a flat band counts as 1 high.
TEST(VistaRiquadro, BandeLargheAlteEPiatte) {
    const struct {
        const char* nome;
        double x1, y1, x2, y2;
        std::optional<VistaGrafica> vista;
    } casi[] = {
        {"larga", 0, 0, 30, 5, VistaGrafica{30, 0, 5}},
        {"larga, dall'angolo opposto", 30, 5, 0, 0, VistaGrafica{30, 0, 5}},
        {"alta", 2, 10, 4, 0, VistaGrafica{10, 2, 10}},
        {"piatta larga quanto l'aspetto", 2, 7, 3.5, 7, VistaGrafica{1.5, 2, 7}},
        {"piatta più stretta", 2, 7, 3, 7, std::nullopt},
        {"un clic", 2, 7, 2, 7, std::nullopt},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(VistaRiquadro(c.x1, c.y1, c.x2, c.y2, 1.5), c.vista);
    }
}

// Mode 1 frames the view on the extents the edges left, and draws the triangle with its dot.
TEST_F(GraficaTest, TriangoliConPuntoAlBaricentro) {
    ScriviFileTesto(Scambio(QStringLiteral("TRIANG")),
                    {Chiave(0, 0) + Chiave(30, 0) + Chiave(0, 30)});
    DxfDi(stato) = {0, 40, 0, 40};
    Mostra(1, [&](Grafica& g) {
        EXPECT_EQ(g.windowTitle(), QStringLiteral(" - INDIVIDUAZIONE TRIANGOLI - "));
        EXPECT_DOUBLE_EQ(g.Vista().H, 52.0);
        const QPoint baricentro = g.InPixel({10, 10}).toPoint();
        int punti = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                punti +=
                    (g.Immagine().pixel(baricentro + QPoint(dx, dy)) & 0xFFFFFF) == ColoreLinee;
        EXPECT_EQ(punti, 1);
        EXPECT_TRUE(Colorato(g, {15, 15}, ColoreLinee));
    });
    EXPECT_EQ(DxfDi(stato).DxfXMax, 40.0f);
}

TEST_F(GraficaTest, CateneESezioniSopraLeLinee) {
    ScriviLinee(grafica);
    // One chain of two points, one of a single point; a section and a profile.
    ScriviFileTesto(Scambio(QStringLiteral("CATENA")),
                    {Chiave(0, 10) + Chiave(100, 10), Chiave(5, 5) + QStringLiteral("xx")});
    ScriviFileTesto(
        Scambio(QStringLiteral("SEZIONI")),
        {QStringLiteral("    200000    300000         0    800000    300000         0")});
    ScriviFileTesto(
        Scambio(QStringLiteral("PROFILI")),
        {QStringLiteral("    200000    400000         0    800000    400000         0")});
    DxfDi(stato) = {0, 100, 0, 50};
    Mostra(2, [&](Grafica& g) {
        EXPECT_EQ(g.windowTitle(), QStringLiteral(" - CURVE DI LIVELLO - "));
        EXPECT_EQ(g.Disegno().elementi.size(), 3u);
        EXPECT_TRUE(Colorato(g, {50, 10}, ColoreCatene));
        EXPECT_TRUE(Colorato(g, {50, 0}, ColoreLinee));
    });
    Mostra(3, [&](Grafica& g) {
        EXPECT_EQ(g.windowTitle(), QStringLiteral(" - SEZIONI INDIVIDUATE - "));
        EXPECT_TRUE(Colorato(g, {50, 30}, ColoreCatene));
        EXPECT_TRUE(Colorato(g, {50, 40}, ColoreProfili));
    });
}

// "Apri file DXF" draws the chosen drawing's lines under the model, in the same view; a
// cancelled choice changes nothing.
TEST_F(GraficaTest, ApriFileDxfSottoIlModello) {
    ScriviLinee(grafica);
    const QString dxf = cartella.file(QStringLiteral("altro.dxf"));
    ASSERT_TRUE(EseguiEzdxf(R"(
import sys, ezdxf
d = ezdxf.new("R2000")
d.modelspace().add_lwpolyline([(0, 40), (50, 40), (50, 20)])
d.saveas(sys.argv[1])
)",
                            {dxf}));
    Mostra(0, [&](Grafica& g) {
        ui.attendiFile(QString());
        g.ApriFile()->trigger();
        EXPECT_EQ(g.Disegno().elementi.size(), 2u);
        ui.attendiFile(dxf);
        Trascina(g, {300, 40}, {400, 100});
        g.ApriFile()->trigger();
        EXPECT_EQ(g.Livello(), 0);
        EXPECT_EQ(g.Disegno().elementi.size(), 4u);
        EXPECT_TRUE(Colorato(g, {25, 40}, ColoreSfondoDxf));
        EXPECT_TRUE(Colorato(g, {50, 0}, ColoreLinee));
    });
    ASSERT_EQ(ui.richiesteFile().size(), 2);
    EXPECT_EQ(ui.richiesteFile()[0].titolo, QStringLiteral("Selezionare file da visualizzare"));
    EXPECT_EQ(ui.richiesteFile()[0].filtro, QStringLiteral("Formato DXF (*.DXF)|*.dxf"));
    EXPECT_EQ(ui.richiesteFile()[0].cartella, cartella.percorso());
    // The next showing starts without it.
    Mostra(0, [&](Grafica& g) { EXPECT_EQ(g.Disegno().elementi.size(), 2u); });
}

// The memory running out while "Apri file DXF" works (a huge drawing) ends the action in the
// error box: the window stays open on what it showed and the program goes on.
TEST_F(GraficaTest, ApriFileDxfSenzaMemoriaMostraLErrore) {
    ScriviLinee(grafica);
    class SenzaMemoria : public InterazioneScritta {
    public:
        QString scegliFile(const RichiestaFile&) override { throw std::bad_alloc(); }
        void messaggio(const QString& testo) override { messaggi.append(testo); }
        QStringList messaggi;
    } interazione;
    Grafica finestra{stato, interazione, nullptr};
    ScriviLinee(finestra);
    bool aperta = false;
    auto timer = QuandoModale<Grafica>([&](Grafica* g) {
        g->ApriFile()->trigger();
        aperta = g->isVisible();
        EXPECT_EQ(g->Disegno().elementi.size(), 2u);
        g->Chiudi()->trigger();
    });
    MostraGrafica(finestra, 0);
    EXPECT_TRUE(aperta);
    EXPECT_EQ(interazione.messaggi,
              QStringList{TestoErrore(
                  7, QStringLiteral("Memoria insufficiente: l'operazione è stata interrotta"))});
    EXPECT_EQ(interazione.contaBeep(), 1);
}

// An edge list that cannot be read is the error box; the window still opens.
TEST_F(GraficaTest, LineeMancantiErrore) {
    QString atteso;
    try {
        LeggiFileTesto(Scambio(QStringLiteral("LINEE")));
    } catch (const Errore& e) {
        atteso = TestoErrore(e.numero(), e.descrizione());
    }
    ui.attendiMessaggio(atteso);
    Mostra(0, [&](Grafica& g) {
        QTest::qWait(20);
        EXPECT_TRUE(g.Disegno().elementi.empty());
    });
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
}

} // namespace
} // namespace gravo
