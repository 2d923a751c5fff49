// The windows at their first size, before the user has stored a size of their own, as they open
// on a screen of 1280 x 800: every grid shows all its columns without scrolling, every caption
// is whole, the window lies within the screen (an editor within the main window's area), and
// the listing of fixed columns is shown in a fixed-pitch font.
#include "app/core/stato_programma.h"
#include "editors/ui/edit_polig.h"
#include "editors/ui/edit_punti.h"
#include "fiducial/ui/catalogo_fiduciali.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/ui/pregeo8.h"
#include "support/archivio_prova.h"
#include "support/finestra_attiva.h"
#include "support/lavoro_prova.h"
#include "support/testi_tagliati.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace gravo {
namespace {

// The screen, and the main window's area for its child windows at the main window's first
// size on that screen (1024 x 720 less its menu, toolbar and status bar).
constexpr QSize Schermo(1280, 800);
constexpr QSize AreaFinestre(1024, 620);

// The columns of a shown grid that the user would have to scroll to, as "name: first column
// cut"; a hidden column (width 0) does not count.
QStringList ColonneFuoriVista(QWidget* finestra) {
    QStringList fuori;
    for (Griglia* griglia : finestra->findChildren<Griglia*>()) {
        if (!griglia->isVisible())
            continue;
        for (int c = 0; c < griglia->modello().Cols(); ++c) {
            const int fine = griglia->columnViewportPosition(c) + griglia->columnWidth(c);
            if (griglia->columnWidth(c) > 0 && fine > griglia->viewport()->width()) {
                fuori.append(griglia->objectName() + QStringLiteral(": ") +
                             griglia->modello().TextMatrix(0, c));
                break;
            }
        }
    }
    return fuori;
}

struct Aperta {
    QWidget* finestra = nullptr; // what the checks look into
    QWidget* cornice = nullptr;  // what lies on the screen or in the area
    QSize limite;
    QTabBar* schede = nullptr; // each tab is looked at in turn
};

class PrimaMisuraTest : public ::testing::Test {
protected:
    PrimaMisuraTest() {
        archivio.ApriLavoro(0.03f, QStringLiteral("I"));
        db::Database& db = *archivio.stato.DbLavoro;
        // A traverse and a station's readings as a job holds them: national-grid distances,
        // angles to the tenth of a milligon, a description as long as its field.
        for (const char* vertice : {"PF01/0012/A123", "S2", "PF02/0012/A123"})
            prova::AggiungiStazione(db, QString::fromLatin1(vertice),
                                    {"1.550", "1.300", "1234.567", "99.8765", "123.4567", "1.300",
                                     "1234.567", "100.1235", "323.4567"});
        // The station the points editor opens on, the first in alphabetical order.
        const QString stazione = QStringLiteral("PF01/0012/A123");
        prova::AggiungiLettura(db, stazione, {}, {}, {"1.550"});
        prova::AggiungiLettura(db, stazione, QStringLiteral("101"),
                               QStringLiteral("SPIGOLO FABBRICATO LATO NORD SU STRADA"),
                               {"1.300", "1234.567", "99.8765", "323.4567"});
        area.resize(AreaFinestre);
        area.show();
    }
    void TearDown() override { EXPECT_EQ(ui.errori(), QStringList()); }

    // An editor opened by its menu command as a child window of the main window's area.
    Aperta Editor(const std::function<void()>& comando) {
        comando();
        QMdiSubWindow* sotto = area.subWindowList().value(0);
        EXPECT_NE(sotto, nullptr);
        return {sotto ? sotto->widget() : nullptr, sotto, AreaFinestre, nullptr};
    }

    prova::ArchivioProva archivio;
    InterazioneScritta ui;
    QMdiArea area;
    std::unique_ptr<QWidget> propria; // a top-level window of the case
};

TEST_F(PrimaMisuraTest, OgniGrigliaEOgniDidascaliaIntereAllaPrimaMisura) {
    StatoProgramma& stato = archivio.stato;
    const struct {
        const char* nome;
        std::function<Aperta()> apri;
    } casi[] = {
        {"traverse, slope distances",
         [&] {
             stato.ModoCalcolo = QStringLiteral("I");
             return Editor([&] { ApriEditPolig(stato, ui, &area); });
         }},
        {"traverse, reduced distances",
         [&] {
             stato.ModoCalcolo = QStringLiteral("R");
             return Editor([&] { ApriEditPolig(stato, ui, &area); });
         }},
        {"readings of a station",
         [&] {
             stato.TabellaSorgente = 4;
             return Editor([&] { ApriEditPunti(stato, ui, nullptr, &area); });
         }},
        {"field-book workspace",
         [&] {
             auto* finestra = new Pregeo8(stato, ui, nullptr, nullptr);
             propria.reset(finestra);
             return Aperta{finestra, finestra, Schermo, finestra->TabStrip1()};
         }},
        {"catalogue of fiducial points",
         [&] {
             auto* modulo = new CatalogoFiduciali(stato, ui, nullptr, nullptr);
             propria.reset(modulo);
             EXPECT_TRUE(modulo->Carica());
             return Aperta{modulo, modulo, Schermo, modulo->findChild<QTabBar*>()};
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(stato.FileIni()); // no size of the user's: the first size
        const Aperta aperta = caso.apri();
        ASSERT_NE(aperta.finestra, nullptr);
        aperta.cornice->show();
        prova::Riattiva(aperta.cornice->window());
        QCoreApplication::processEvents(); // the grids widen to their texts
        QCoreApplication::processEvents();
        EXPECT_LE(aperta.cornice->frameGeometry().width(), aperta.limite.width());
        EXPECT_LE(aperta.cornice->frameGeometry().height(), aperta.limite.height());
        for (int scheda = 0; scheda < (aperta.schede ? aperta.schede->count() : 1); ++scheda) {
            if (aperta.schede) {
                aperta.schede->setCurrentIndex(scheda);
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(ColonneFuoriVista(aperta.finestra), QStringList()) << scheda;
            EXPECT_EQ(prova::TestiTagliati(aperta.finestra), QStringList()) << scheda;
        }
        // A title bar shows the caption in a bold face beside the window's icon and close
        // button, which take some 120 pixels with their margins.
        QFont titolo = aperta.finestra->font();
        titolo.setBold(true);
        EXPECT_GE(aperta.cornice->width(),
                  QFontMetrics(titolo).horizontalAdvance(aperta.finestra->windowTitle()) + 120);
        for (QMdiSubWindow* sotto : area.subWindowList()) {
            sotto->widget()->close();
            delete sotto;
        }
        if (propria) {
            propria->hide();
            propria.reset();
        }
    }
}

// PREGEO's listing lines its values up in fixed columns: its box shows them in a fixed-pitch
// font.
TEST_F(PrimaMisuraTest, ListatoDiPregeoInCaratterePassoFisso) {
    Pregeo8 finestra(archivio.stato, ui, nullptr, nullptr);
    EXPECT_TRUE(QFontInfo(finestra.DatiElab()->font()).fixedPitch())
        << QFontInfo(finestra.DatiElab()->font()).family().toStdString();
}

} // namespace
} // namespace gravo
