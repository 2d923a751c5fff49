// The fiducial-points window over a seeded archive and GRAVO.INI: what it restores at
// opening, the browse by municipality and sheet, the toolbar and what it writes on closing.
#include "fiducial/ui/elenco_pf.h"

#include "app/core/messaggio_stato.h"
#include "app/core/schema_tabella.h"
#include "fiducial/core/elenco_pf_dati.h"
#include "fiducial/core/righe_catasto_prova.h"
#include "map/core/scrittore_shp.h"
#include "map/core/verifica_db_pf.h"
#include "map/ui/elenco_temi.h"
#include "map/ui/strumenti_mappa.h"
#include "platform/griglia/griglia.h"
#include "platform/ini/file_ini.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/mappa/mappa.h"
#include "platform/testo/file_testo.h"
#include "support/archivio_prova.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/mappa_prova.h"
#include "support/strumento_sqlite3.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <gtest/gtest.h>

namespace gravo {
namespace {

const QString Sezione = QString::fromLatin1(SezionePFCatasto);
const QString DomandaGrafica = QStringLiteral("Memorizzare modifiche impostazioni grafica?");

class ElencoPFTest : public ::testing::Test {
protected:
    void SetUp() override {
        Comune("A001", "ABANO TERME", "A001");
        Comune("H501", "ROMA", "h501"); // codes are compared in upper case
        Comune("M100", "MONTE", "M100");
        Punto("A001", "2", 7, "Vertice");
        Punto("A001", "10", 1, "Campanile");
        Punto("A001", "1", 3, "Spigolo");
        Punto("H501", "5", 12, "Cippo");
        Punto("H501", "5", 4, "Palo");
        Punto("H501", "1", 1, "Croce");
    }
    void TearDown() override {
        // A map the test left as it opened asks nothing at the closing.
        if (finestra && finestra->isVisible())
            finestra->close();
        finestra.reset();
        EXPECT_EQ(interazione.errori(), QStringList());
    }

    void Comune(const char* chiave, const char* nome, const char* codice) {
        prova::AggiungiRiga(*archivio.stato.DbArchivio, "Codici Comuni",
                            {chiave, chiave, nome, "XX", codice});
    }
    void Punto(const char* comune, const char* foglio, int numero, const char* descrizione,
               const char* x = "5012345.67", const char* y = "1523456.78") {
        const QString chiave = QString::fromLatin1(comune) +
                               QString::fromLatin1(foglio).rightJustified(7) +
                               QString::number(numero).rightJustified(5);
        prova::AggiungiRiga(*archivio.stato.DbArchivio, "PF_Catasto",
                            {chiave, comune, foglio, numero, "PF", descrizione, x, y, "1", 12,
                             123456, "24/03/05", "", "", "", "123.4"});
    }
    void Ini(const char* chiave, const QString& valore) {
        ScriviIni(Sezione, QString::fromLatin1(chiave), archivio.stato.FileIni(), valore);
    }
    QString LettoIni(const char* chiave) {
        return LeggiIni(Sezione, QString::fromLatin1(chiave), archivio.stato.FileIni())
            .value_or(QStringLiteral("<assente>"));
    }

    void Apri() {
        finestra = std::make_unique<ElencoPF>(archivio.stato, interazione, nullptr);
        finestra->show();
        prova::Riattiva(finestra.get());
    }
    // Closing answers the question on the map's layers.
    void Chiudi(bool memorizza) {
        interazione.attendiDomanda(DomandaGrafica, memorizza);
        finestra->close();
    }
    // A user's choice in a drop-down list.
    static void Scegli(QComboBox* elenco, const QString& testo) {
        const int voce = elenco->findText(testo);
        ASSERT_GE(voce, 0) << testo.toStdString();
        elenco->setCurrentIndex(voce);
        emit elenco->activated(voce);
        QCoreApplication::processEvents();
    }
    static QStringList Voci(const QComboBox* elenco) {
        QStringList voci;
        for (int i = 0; i < elenco->count(); ++i)
            voci.append(elenco->itemText(i));
        return voci;
    }
    // Column `colonna` of the grid's rows below the header.
    QStringList Colonna(int colonna) const {
        const ModelloGriglia& m = finestra->Lavori()->modello();
        QStringList celle;
        for (int r = 1; r < m.Rows(); ++r)
            celle.append(m.TextMatrix(r, colonna));
        return celle;
    }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
    std::unique_ptr<ElencoPF> finestra;
};

TEST_F(ElencoPFTest, OpensOnTheLastMunicipalityAndSheetWithTheGridsAsLeft) {
    Ini("UltimoComune", QStringLiteral("ROMA"));
    Ini("UltimoFoglio", QStringLiteral("5"));
    Ini("Colonna4", QStringLiteral("2505"));
    Ini("Col_mis11", QStringLiteral("1695"));
    Apri();
    EXPECT_EQ(finestra->windowTitle(), "Elenco Punti Fiduciali Catasto");
    EXPECT_EQ(Voci(finestra->Comune()), QStringList({"ABANO TERME", "MONTE", "ROMA"}));
    EXPECT_EQ(Voci(finestra->Combo1()), Voci(finestra->Comune()));
    EXPECT_EQ(finestra->Combo1()->currentIndex(), -1);
    EXPECT_EQ(finestra->Comune()->currentText(), "ROMA");
    EXPECT_EQ(finestra->CodiceCatastale(finestra->Comune()->currentData().toInt()), "H501");
    EXPECT_EQ(Voci(finestra->Foglio()), QStringList({"1", "5"}));
    EXPECT_EQ(finestra->Foglio()->currentText(), "5");
    const ModelloGriglia& lavori = finestra->Lavori()->modello();
    ASSERT_EQ(lavori.Rows(), 3);
    EXPECT_EQ(lavori.FixedRows(), 1);
    EXPECT_EQ(lavori.FixedCols(), 0);
    EXPECT_EQ(lavori.TextMatrix(0, 2), "Numero");
    EXPECT_EQ(Colonna(2), QStringList({"4", "12"})) << "in key order";
    EXPECT_EQ(Colonna(4), QStringList({"Palo", "Cippo"}));
    EXPECT_EQ(Colonna(9), QStringList({"123456", "123456"}));
    EXPECT_EQ(lavori.Row(), 1);
    EXPECT_EQ(lavori.Col(), 0);
    EXPECT_EQ(lavori.ColWidth(4), 2505);
    EXPECT_EQ(finestra->Flex1()->modello().ColWidth(11), 1695);
    EXPECT_EQ(finestra->Flex1()->modello().TextMatrix(0, 12), "Misurata");
    EXPECT_EQ(finestra->Testo(ElencoPF::AltezzaTesti), "10");
    EXPECT_FALSE(finestra->ProgrBar()->isVisible());
    // The layer-style table of the map is there from the first opening.
    EXPECT_TRUE(HaTabella(*archivio.stato.DbArchivio, QString::fromLatin1(TabellaPFLayer)));
}

TEST_F(ElencoPFTest, OpeningWithoutOrWithAStaleLastMunicipalityOrSheet) {
    const struct {
        const char* comune; // nullptr: absent
        const char* foglio;
        const char* comuneMostrato;
        QStringList fogli;
        QStringList punti;
    } casi[] = {
        {nullptr, nullptr, "ABANO TERME", {"1", "2", "10"}, {"3"}},
        {"PARIGI", "5", "ABANO TERME", {}, {}},
        {"ROMA", "99", "ROMA", {"1", "5"}, {"1"}},
        {"ROMA", nullptr, "ROMA", {"1", "5"}, {"1"}},
        // Stored by its code: of two municipalities named ROMA, the one of that code.
        {"H501", "5", "ROMA", {"1", "5"}, {"4", "12"}},
        {"z999", nullptr, "ROMA", {}, {""}},
    };
    Comune("Z999", "ROMA", "Z999");
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.comune ? caso.comune : "assente");
        Ini("UltimoComune", caso.comune ? QString::fromLatin1(caso.comune) : QString());
        Ini("UltimoFoglio", caso.foglio ? QString::fromLatin1(caso.foglio) : QString());
        Apri();
        EXPECT_EQ(finestra->Comune()->currentText(), caso.comuneMostrato);
        EXPECT_EQ(Voci(finestra->Foglio()), caso.fogli);
        // No municipality matched: the grid holds only its header.
        EXPECT_EQ(Colonna(2), caso.punti);
        // The sheet drawn as the program draws it: nothing to ask at the closing.
        finestra->close();
        finestra.reset();
    }
}

TEST_F(ElencoPFTest, ListClicksLoadOnlyWhatChanged) {
    Ini("UltimoComune", QStringLiteral("ROMA"));
    Ini("UltimoFoglio", QStringLiteral("5"));
    Apri();
    ModelloGriglia& lavori = finestra->Lavori()->modello();
    // The sheet shown: a click on it loads nothing (the mark in the grid stays).
    lavori.setTextMatrix(1, 4, QStringLiteral("segno"));
    Scegli(finestra->Foglio(), QStringLiteral("5"));
    EXPECT_EQ(lavori.TextMatrix(1, 4), "segno");
    Scegli(finestra->Foglio(), QStringLiteral("1"));
    EXPECT_EQ(Colonna(4), QStringList({"Croce"}));

    // A municipality: its sheets in numeric order and the first sheet's points.
    Scegli(finestra->Comune(), QStringLiteral("ABANO TERME"));
    EXPECT_EQ(Voci(finestra->Foglio()), QStringList({"1", "2", "10"}));
    EXPECT_EQ(Colonna(4), QStringList({"Spigolo"}));
    lavori.setTextMatrix(1, 4, QStringLiteral("segno"));
    Scegli(finestra->Comune(), QStringLiteral("ABANO TERME"));
    EXPECT_EQ(lavori.TextMatrix(1, 4), "segno") << "the municipality just loaded";

    // Back to ROMA, whose first sheet "1" has the name of the sheet shown before.
    Scegli(finestra->Foglio(), QStringLiteral("10"));
    Scegli(finestra->Comune(), QStringLiteral("ROMA"));
    EXPECT_EQ(Colonna(4), QStringList({"Croce"}));
    Scegli(finestra->Foglio(), QStringLiteral("5"));
    EXPECT_EQ(Colonna(4), QStringList({"Palo", "Cippo"}));

    // A municipality without points: no sheet, the header and one empty row.
    Scegli(finestra->Comune(), QStringLiteral("MONTE"));
    EXPECT_EQ(finestra->Foglio()->count(), 0);
    EXPECT_EQ(lavori.Rows(), 2);
    EXPECT_EQ(Colonna(4), QStringList({""}));
}

TEST_F(ElencoPFTest, CopyPutsTheWholeGridOnTheClipboard) {
    Ini("UltimoComune", QStringLiteral("ROMA"));
    Ini("UltimoFoglio", QStringLiteral("1"));
    Apri();
    finestra->Pulsante(QStringLiteral("Copia"))->trigger();
    const QString intestazione = QStringLiteral(
        "Comune\tFoglio\tNumero\tSigla\tDescrizione\tCoord.X\tCoord.Y\tAtt\tNum.1\tNum.2\tData\t"
        "Note\tDescr_Quota\tAtt_Quota\tQuota\r\n");
    EXPECT_EQ(QApplication::clipboard()->text(),
              intestazione + QStringLiteral("H501\t1\t1\tPF\tCroce\t5012345.67\t1523456.78\t1\t"
                                            "12\t123456\t24/03/05\t\t\t\t123.4\r\n"));
    Scegli(finestra->Comune(), QStringLiteral("MONTE"));
    finestra->Pulsante(QStringLiteral("Copia"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), intestazione + QString(14, u'\t') + "\r\n");
    // On "Misurate" the measured distances' grid.
    finestra->TabStrip()->setCurrentIndex(ElencoPF::Misurate);
    finestra->Pulsante(QStringLiteral("Copia"))->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
        QStringLiteral("\tCom_1\tSez_1\tFg_1\tAll_1\tPF_1\tCom_2\t")));
}

TEST_F(ElencoPFTest, TabsShowTheirFramesAndToolbar) {
    Apri();
    const struct {
        ElencoPF::Scheda scheda;
        bool lavori;
        bool toolbar;
        bool cerca;
    } casi[] = {
        {ElencoPF::Generale, true, true, false},      {ElencoPF::Grafica, false, false, true},
        {ElencoPF::RicercaPF, true, true, true},      {ElencoPF::Misurate, false, true, true},
        {ElencoPF::Impostazioni, false, false, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.scheda);
        finestra->TabStrip()->setCurrentIndex(caso.scheda);
        QCoreApplication::processEvents();
        EXPECT_EQ(finestra->Lavori()->isVisible(), caso.lavori);
        EXPECT_EQ(finestra->Toolbar2()->isVisible(), caso.toolbar);
        EXPECT_EQ(finestra->Pulsante(QStringLiteral("Cerca"))->isVisible(), caso.cerca);
        EXPECT_EQ(finestra->AreaMappa()->isVisible(), caso.scheda == ElencoPF::Grafica);
        EXPECT_EQ(finestra->Flex1()->isVisible(), caso.scheda == ElencoPF::Misurate);
        EXPECT_EQ(finestra->Comune()->isVisible(),
                  caso.scheda == ElencoPF::Generale || caso.scheda == ElencoPF::Grafica);
    }
    EXPECT_TRUE(finestra->Pulsante(QStringLiteral("Cerca"))->isEnabled());
    EXPECT_TRUE(finestra->Pulsante(QStringLiteral("Stampa"))->isEnabled());
    EXPECT_EQ(finestra->Pulsante(QStringLiteral("Comuni"))->toolTip(), "Archivio Codici Comuni");
}

TEST_F(ElencoPFTest, ApriImportsCataloguesOrMeasuredDistancesByTab) {
    Apri();
    interazione.attendiFiles({});
    finestra->Pulsante(QStringLiteral("Apri"))->trigger();
    finestra->TabStrip()->setCurrentIndex(ElencoPF::Misurate);
    interazione.attendiFiles({});
    finestra->Pulsante(QStringLiteral("Apri"))->trigger();
    ASSERT_EQ(interazione.richiesteFile().size(), 2);
    EXPECT_EQ(interazione.richiesteFile()[0].filtro, QString::fromUtf8(FiltroPFCatasto));
    EXPECT_EQ(interazione.richiesteFile()[1].filtro, QString::fromUtf8(FiltroMisurate));

    // A file imported on "Misurate": the bar is hidden again and the window usable.
    const prova::CartellaProva& dati = archivio.cartella;
    dati.scrivi(QStringLiteral("m.dis"),
                "A001 A  12     34 A001    13 B   35 2005/123456        123.456        0.012\r\n");
    interazione.attendiFiles({dati.file(QStringLiteral("m.dis"))});
    finestra->Pulsante(QStringLiteral("Apri"))->trigger();
    EXPECT_FALSE(finestra->ProgrBar()->isVisible());
    EXPECT_TRUE(finestra->Chiudi()->isEnabled());
    EXPECT_EQ(archivio.stato.DbArchivio->OpenRecordset(QStringLiteral("Misurate")).RecordCount(),
              1);
}

// Points imported for the municipality on show can be browsed at once: its sheets are read
// again (MONTE had none before).
TEST_F(ElencoPFTest, ImportedCatalogueShowsItsSheetsAtOnce) {
    Ini("UltimoComune", QStringLiteral("M100"));
    Apri();
    ASSERT_EQ(finestra->Comune()->currentText(), "MONTE");
    EXPECT_EQ(Voci(finestra->Foglio()), QStringList());
    const prova::CartellaProva& dati = archivio.cartella;
    dati.scrivi(QStringLiteral("c.taf"),
                (prova::RigaTaf(QStringLiteral("M100"), QStringLiteral("   0007"),
                                QStringLiteral("    3")) +
                 QStringLiteral("\r\n"))
                    .toLatin1());
    interazione.attendiFiles({dati.file(QStringLiteral("c.taf"))});
    finestra->Pulsante(QStringLiteral("Apri"))->trigger();
    EXPECT_EQ(Voci(finestra->Foglio()), QStringList{QStringLiteral("7")});
    EXPECT_EQ(Colonna(2), QStringList{QStringLiteral("3")});
}

// What an import wrote stays in the status bar while the window is open; the closing puts
// back "Pronto", and a reopening finds it so.
TEST_F(ElencoPFTest, AnImportsCountLastsUntilTheWindowCloses) {
    Apri();
    const prova::CartellaProva& dati = archivio.cartella;
    dati.scrivi(QStringLiteral("c.taf"),
                (prova::RigaTaf(QStringLiteral("M100"), QStringLiteral("      7"),
                                QStringLiteral("    3")) +
                 QStringLiteral("\r\n"))
                    .toLatin1());
    interazione.attendiFiles({dati.file(QStringLiteral("c.taf"))});
    finestra->Pulsante(QStringLiteral("Apri"))->trigger();
    EXPECT_EQ(interazione.ultimoStato(), QStringLiteral("1 punto fiduciale importato da 1 file"));
    finestra->close();
    EXPECT_EQ(interazione.ultimoStato(), QString::fromUtf8(TestoPronto));
    finestra.reset();
    Apri();
    EXPECT_EQ(interazione.ultimoStato(), QString::fromUtf8(TestoPronto));
}

TEST_F(ElencoPFTest, ClosingWritesTheSettings) {
    Ini("UltimoComune", QStringLiteral("ROMA"));
    Apri();
    Scegli(finestra->Foglio(), QStringLiteral("5"));
    finestra->Lavori()->modello().setColWidth(3, 1995);
    finestra->resize(900, 600);
    QTest::keyClick(finestra.get(), Qt::Key_Escape);
    EXPECT_FALSE(finestra->isVisible());
    // The municipality by its code: two can share a name.
    EXPECT_EQ(LettoIni("UltimoComune"), "H501");
    EXPECT_EQ(LettoIni("UltimoFoglio"), "5");
    EXPECT_EQ(LettoIni("Stato"), "0");
    EXPECT_EQ(LettoIni("Larghezza"), "13500");
    EXPECT_EQ(LettoIni("Altezza"), "9000");
    EXPECT_EQ(LettoIni("Colonna3"), "1995");
    EXPECT_NE(LettoIni("Colonna14"), "<assente>");
    EXPECT_NE(LettoIni("Col_mis13"), "<assente>");
    // A municipality without sheets leaves the sheet empty.
    Apri();
    Scegli(finestra->Comune(), QStringLiteral("MONTE"));
    finestra->Chiudi()->click();
    EXPECT_EQ(LettoIni("UltimoComune"), "M100");
    EXPECT_EQ(LettoIni("UltimoFoglio"), "<assente>");
}

TEST_F(ElencoPFTest, AnEmptyMunicipalityTableOpensEmptyWithANote) {
    archivio.stato.DbArchivio->Execute(QStringLiteral("DELETE FROM \"Codici Comuni\""));
    Apri();
    EXPECT_EQ(finestra->Comune()->count(), 0);
    EXPECT_EQ(finestra->Foglio()->count(), 0);
    EXPECT_EQ(finestra->Lavori()->modello().Rows(), 2);
    EXPECT_TRUE(interazione.ultimoStato().contains(QStringLiteral("Codici Comuni")));
    // No layer on the map and none stored: nothing to ask at the closing.
    finestra->close();
    finestra.reset();
}

// The closing asks about the map only when the user changed its layers: a first opening left
// as the program drew it closes without the question, though nothing is stored yet; a changed
// colour asks, and once stored a reopening left as it was asks nothing again.
TEST_F(ElencoPFTest, TheClosingAsksOnlyWhenTheMapChanged) {
    Ini("UltimoComune", QStringLiteral("ROMA"));
    Apri();
    ASSERT_GT(finestra->AreaMappa()->NumeroLayer(), 0);
    finestra->close();
    finestra.reset();
    EXPECT_TRUE(interazione.errori().isEmpty()) << interazione.errori().join(u'\n').toStdString();
    Apri();
    auto* punti =
        dynamic_cast<LayerVettoriale*>(finestra->AreaMappa()->Layer(QStringLiteral("punti")));
    ASSERT_NE(punti, nullptr);
    punti->Symbol.Color = 65280;
    Chiudi(true);
    finestra.reset();
    const QString tabella = PercorsoArchivio(archivio.stato.CartellaProgramma);
    const QString colore =
        QStringLiteral("SELECT Symbol_Color FROM PF_LAYER WHERE Layer = 'punti';");
    EXPECT_EQ(prova::Sqlite3(tabella, colore), "65280\n");
    Apri();
    finestra->close();
    finestra.reset();
    EXPECT_EQ(prova::Sqlite3(tabella, colore), "65280\n");
}

// A style set on the points (as "Temi" sets it) stays when another sheet is shown, also after
// a sheet without coordinates, which shows no theme; stored on closing, it comes back at the
// next opening.
TEST_F(ElencoPFTest, APointStyleStaysAcrossSheetsAndAReopening) {
    for (const char* foglio : {"3", "4"}) {
        Punto("M100", foglio, 1, "Chiesa", "5010.00", "1230.00");
        Punto("M100", foglio, 2, "Torre", "5060.00", "1290.00");
    }
    Punto("M100", "7", 1, "Senza coordinate", "", "");
    Punto("M100", "7", 2, "Senza coordinate", "", "");
    Ini("UltimoComune", QStringLiteral("MONTE"));
    Ini("UltimoFoglio", QStringLiteral("3"));
    Apri();
    const auto punti = [this] {
        return dynamic_cast<LayerVettoriale*>(
            finestra->AreaMappa()->Layer(QStringLiteral("punti")));
    };
    ASSERT_NE(punti(), nullptr);
    punti()->Symbol.Style = 1;
    punti()->Symbol.Size = 12;
    for (const char* foglio : {"4", "7", "3"}) {
        SCOPED_TRACE(foglio);
        Scegli(finestra->Foglio(), QString::fromLatin1(foglio));
        if (QLatin1String(foglio) == QLatin1String("7"))
            continue;
        ASSERT_NE(punti(), nullptr);
        EXPECT_EQ(punti()->Symbol.Style, 1);
        EXPECT_EQ(punti()->Symbol.Size, 12);
    }
    Chiudi(true);
    finestra.reset();
    Apri();
    ASSERT_NE(punti(), nullptr);
    EXPECT_EQ(punti()->Symbol.Style, 1);
    EXPECT_EQ(punti()->Symbol.Size, 12);
    finestra->close(); // as stored: nothing to ask
}

// Whether a dark pixel shows in the zone: a one-pixel black line that falls between two pixel
// columns is smoothed into two grey ones.
bool HaScuro(const QImage& immagine, const QRect& zona) {
    const QRect dentro = zona.intersected(immagine.rect());
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x) {
            const QColor c = immagine.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) < 170)
                return true;
        }
    return false;
}

// The sheet shown at opening is drawn: red points with their names, the black frames and the
// blue coordinates between them; nothing outside the outer frame.
TEST_F(ElencoPFTest, TheSheetShownIsDrawnWithItsFrameAndLabels) {
    Punto("M100", "3", 1, "Chiesa", "5010.00", "1230.00");
    Punto("M100", "3", 2, "Torre", "5060.00", "1290.00");
    Ini("UltimoComune", QStringLiteral("MONTE"));
    Ini("UltimoFoglio", QStringLiteral("3"));
    Apri();
    finestra->TabStrip()->setCurrentIndex(ElencoPF::Grafica);
    QCoreApplication::processEvents();
    Mappa* mappa = finestra->AreaMappa();
    ASSERT_EQ(mappa->NumeroLayer(), 3);
    const QImage immagine = mappa->Immagine(mappa->size(), 1);
    const auto zona = [mappa](double e1, double n1, double e2, double n2) {
        return QRectF(mappa->PuntoControllo({e1, n1}), mappa->PuntoControllo({e2, n2}))
            .normalized()
            .adjusted(-2, -2, 2, 2)
            .toAlignedRect();
    };
    EXPECT_TRUE(prova::ZonaConColore(immagine, zona(1230, 5010, 1230, 5010), Qt::red)) << "point 1";
    EXPECT_TRUE(prova::ZonaConColore(immagine, zona(1290, 5060, 1290, 5060), Qt::red)) << "point 2";
    // The name of point 2 from its lower-left corner.
    EXPECT_TRUE(prova::ZonaConColore(immagine, zona(1292, 5062, 1298, 5068), Qt::red));
    // Inner frame at E 1200, outer at E 1180.
    EXPECT_TRUE(HaScuro(immagine, zona(1200, 5040, 1200, 5040)));
    EXPECT_TRUE(HaScuro(immagine, zona(1180, 5040, 1180, 5040)));
    EXPECT_FALSE(HaScuro(immagine, zona(1190, 5030, 1190, 5030)));
    // "1200" below the frame, "5000" on its left side.
    EXPECT_TRUE(prova::ZonaConColore(immagine, zona(1206, 4986, 1215, 4994), Qt::blue));
    EXPECT_TRUE(prova::ZonaConColore(immagine, zona(1186, 5006, 1194, 5015), Qt::blue));
    EXPECT_FALSE(HaScuro(immagine, zona(1205, 4985, 1205, 4985)))
        << "the labels' anchor points are not drawn";
    EXPECT_FALSE(HaScuro(immagine, zona(1330, 5130, 1334, 5134)));
    EXPECT_FALSE(prova::ZonaConColore(immagine, zona(1250, 5030, 1260, 5040), Qt::blue));
}

// Backgrounds added by the user are stored on closing with Yes, one row per layer with the
// fields of its shape type, and come back at the next opening in the order of their names;
// No leaves the table as it was.
TEST_F(ElencoPFTest, BackgroundsAreStoredOnYesAndComeBackAtOpening) {
    const QString cartella = archivio.cartella.file(QStringLiteral("sfondi"));
    QDir().mkpath(cartella);
    for (const char* base : {"strade", "alfa"}) {
        ScriviFileTesto(QDir(cartella).filePath(QString::fromLatin1(base) + ".txt"),
                        {"0\t0\t 0\t 0\t0\t 50\t 50\t0"});
        ScriviShpLinee(cartella, QString::fromLatin1(base) + ".txt", QString::fromLatin1(base));
    }
    const QString strade = QDir(cartella).filePath("strade.shp");
    Ini("UltimoComune", QStringLiteral("ROMA"));
    Ini("UltimoFoglio", QStringLiteral("5"));
    Apri();
    interazione.attendiFile(QString()); // a cancel changes nothing
    finestra->ImportaSfondo();
    for (const QString& scelto : {strade, strade, QDir(cartella).filePath("alfa.shp")}) {
        interazione.attendiFile(scelto);
        finestra->ImportaSfondo();
    }
    ASSERT_EQ(interazione.richiesteFile().size(), 4);
    EXPECT_EQ(interazione.richiesteFile()[0].titolo, "Disegno di sfondo");
    EXPECT_EQ(interazione.richiesteFile()[0].filtro,
              "Shapefile (*.SHP)|*.shp|Disegno CAD (*.DWG;*.DXF)|*.dwg;*.dxf");
    Mappa* mappa = finestra->AreaMappa();
    ASSERT_EQ(mappa->NumeroLayer(), 6);
    EXPECT_EQ(mappa->Layer(4)->Name, "strade_1");
    EXPECT_EQ(mappa->Layer(5)->Name, "alfa") << "each background under the others";
    Chiudi(true);

    const QString tabella = PercorsoArchivio(archivio.stato.CartellaProgramma);
    const QString righe = QStringLiteral("alfa|Sfondo|8421504|1.0|NULL|NULL\n"
                                         "linee|Base|16711935|1.0|NULL|NULL\n"
                                         "punti|Base|255|5.0|1|0\n"
                                         "strade|Sfondo|8421504|1.0|NULL|NULL\n"
                                         "strade_1|Sfondo|8421504|1.0|NULL|NULL\n"
                                         "testi|Base|16777215|0.0|1|0\n");
    const QString interrogazione = QStringLiteral(
        "SELECT Layer, Nome, Symbol_Color, quote(Symbol_Size), quote(Symbol_Outline), "
        "quote(Symbol_OutlineColor) FROM PF_LAYER ORDER BY Layer;");
    EXPECT_EQ(prova::Sqlite3(tabella, interrogazione), righe);

    const QString alfa = QDir(cartella).filePath("alfa.shp");
    QFile::remove(alfa); // gone since: left out and named
    Apri();
    QStringList nomi;
    for (int i = 0; i < finestra->AreaMappa()->NumeroLayer(); ++i)
        nomi.append(finestra->AreaMappa()->Layer(i)->Name);
    EXPECT_EQ(nomi, QStringList({"strade_1", "strade", "testi", "linee", "punti"}));
    EXPECT_EQ(interazione.ultimoStato(), "Sfondi non trovati: " + QDir::toNativeSeparators(alfa));
    finestra->AreaMappa()->RimuoviLayer(0);
    Chiudi(false);
    EXPECT_EQ(prova::Sqlite3(tabella, interrogazione), righe);
}

// A background whose file name passes the table's 50 characters is added under a name cut to
// fit and stored; one the table cannot keep (a path beyond its 250 characters) is named and
// left out, and every other layer is stored.
TEST_F(ElencoPFTest, WhatTheTableCanKeepIsStored) {
    const QString base(51, u'x');
    const QString cartella = archivio.cartella.percorso();
    ScriviFileTesto(QDir(cartella).filePath("lungo.txt"), {"0\t0\t 0\t 0\t0\t 50\t 50\t0"});
    ScriviShpLinee(cartella, "lungo.txt", base);
    const QString profonda =
        QDir(cartella).filePath(QString(120, u'a') + QLatin1Char('/') + QString(120, u'b'));
    ASSERT_TRUE(QDir().mkpath(profonda));
    ScriviFileTesto(QDir(profonda).filePath("fondo.txt"), {"0\t0\t 0\t 0\t0\t 50\t 50\t0"});
    ScriviShpLinee(profonda, "fondo.txt", "fondo");
    Apri();
    finestra->close(); // the map as drawn: nothing asked, nothing stored
    const QString tabella = PercorsoArchivio(archivio.stato.CartellaProgramma);
    const QString interrogazione = QStringLiteral("SELECT Layer FROM PF_LAYER ORDER BY Layer;");
    EXPECT_EQ(prova::Sqlite3(tabella, interrogazione), "");

    Apri();
    interazione.attendiFile(QDir(cartella).filePath(base + ".shp"));
    finestra->ImportaSfondo();
    interazione.attendiFile(QDir(profonda).filePath("fondo.shp"));
    finestra->ImportaSfondo();
    interazione.attendiDomanda(DomandaGrafica, true);
    interazione.attendiMessaggio("Il layer \"fondo\" non si può memorizzare: il percorso supera i "
                                 "250 caratteri.\nLe impostazioni grafica degli altri layer sono "
                                 "state memorizzate.");
    finestra->close();
    EXPECT_EQ(prova::Sqlite3(tabella, interrogazione),
              "linee\npunti\ntesti\n" + QString(50, u'x') + "\n");
}

// The tab "Grafica" shows the map between its toolbar and its status bar; "Prop" opens the
// theme dialog on that map.
TEST_F(ElencoPFTest, TheMapHasItsToolsAndThemeDialog) {
    Apri();
    finestra->TabStrip()->setCurrentIndex(ElencoPF::Grafica);
    StrumentiMappa* strumenti = finestra->Strumenti();
    ASSERT_NE(strumenti, nullptr);
    EXPECT_TRUE(strumenti->Toolbar1()->isVisible());
    EXPECT_TRUE(strumenti->StatusBar1()->isVisible());
    EXPECT_GT(strumenti->StatusBar1()->y(), finestra->AreaMappa()->y());
    QString titolo;
    auto timer = prova::QuandoModale<ElencoTemi>([&](ElencoTemi* dialogo) {
        titolo = dialogo->windowTitle();
        dialogo->close();
    });
    strumenti->Pulsante(QStringLiteral("Prop"))->trigger();
    EXPECT_EQ(titolo, "Elenco temi");
}

// The toolbar reaches the window's own commands: the build presses "Etichette"; "Aggiorna"
// draws the listed sheet again, or, with no point listed, says so and keeps the themes;
// "Sfondo" asks for a background.
TEST_F(ElencoPFTest, TheToolbarRunsTheWindowsCommands) {
    Punto("M100", "3", 1, "Chiesa", "5010.00", "1230.00");
    Ini("UltimoComune", QStringLiteral("MONTE"));
    Ini("UltimoFoglio", QStringLiteral("3"));
    Apri();
    StrumentiMappa* strumenti = finestra->Strumenti();
    Mappa* mappa = finestra->AreaMappa();
    EXPECT_TRUE(strumenti->Pulsante(QStringLiteral("Label"))->isChecked());

    strumenti->Pulsante(QStringLiteral("Label"))->trigger(); // labels off, then a rebuild
    strumenti->Pulsante(QStringLiteral("Aggiorna"))->trigger();
    EXPECT_EQ(mappa->NumeroLayer(), 3);
    EXPECT_TRUE(strumenti->Pulsante(QStringLiteral("Label"))->isChecked());

    finestra->Lavori()->modello().setFixedRows(0); // the header alone, as before any sheet
    finestra->Lavori()->modello().setRows(1);
    interazione.attendiMessaggio(
        QStringLiteral("Nessun punto fiduciale nell'elenco: la mappa non è stata aggiornata."));
    strumenti->Pulsante(QStringLiteral("Aggiorna"))->trigger();
    EXPECT_EQ(mappa->NumeroLayer(), 3);

    interazione.attendiFile(QString());
    strumenti->Pulsante(QStringLiteral("Sfondo"))->trigger();
    ASSERT_EQ(interazione.richiesteFile().size(), 1);
    EXPECT_EQ(interazione.richiesteFile()[0].titolo, "Disegno di sfondo");
    Chiudi(false);
}

} // namespace
} // namespace gravo
