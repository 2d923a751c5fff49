// The field-book workspace window on a job of the test folder: what it shows and restores at
// opening, the settings and the workspace it stores at closing, the themes' folder, the
// splitter, the row popup, and the window opened from the main window's menu.
#include "pregeo/ui/pregeo8.h"

#include "app/ui/menu_popup.h"
#include "app/ui/programma_prova.h"
#include "app/ui/vid_arch.h"
#include "platform/db/errore_db.h"
#include "platform/griglia/griglia.h"
#include "platform/ini/file_ini.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/mappa/mappa.h"
#include "platform/twips.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/core/punti_navig.h"
#include "pregeo/core/stato_pregeo.h"
#include "pregeo/ui/frm_punti.h"
#include "pregeo/ui/griglia_punti.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/lavoro_prova.h"
#include "support/scrivi_casella.h"
#include "support/strumento_esterno.h"
#include "support/strumento_sqlite3.h"
#include "support/testi_tagliati.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

const QString Domanda = U(DomandaSalvaAreaLavoro);

class Pregeo8Test : public ::testing::Test {
protected:
    Pregeo8Test() : lavoro(QStringLiteral("I")) {
        lavoro.stato.CartellaProgramma = lavoro.cartella.cartellaProgramma();
        QDir().mkpath(lavoro.stato.CartellaProgramma);
    }
    void TearDown() override {
        if (finestra && finestra->isVisible())
            Chiudi(false);
        finestra.reset();
        EXPECT_EQ(interazione.errori(), QStringList());
    }

    StatoProgramma& stato() { return lavoro.stato; }
    QString ini(const char* sezione, const char* chiave) {
        return LeggiIni(U(sezione), U(chiave), stato().FileIni()).value_or(U("<assente>"));
    }
    QString Sql(const char* comandi) {
        return prova::Sqlite3(stato().PercorsoLavoro, U(comandi)).value_or(QString());
    }
    void Apri() {
        finestra = std::make_unique<Pregeo8>(stato(), interazione, nullptr, popup);
        finestra->show();
        prova::Riattiva(finestra.get());
    }
    void Chiudi(bool salva) {
        interazione.attendiDomanda(Domanda, salva);
        finestra->close();
    }
    ModelloGriglia& Libro() { return finestra->Lavori()->modello(); }
    // The book rows as "T|fields".
    QStringList Righe() {
        QStringList righe;
        for (int r = 1; r < Libro().Rows(); ++r)
            righe.append(Libro().TextMatrix(r, 0) + U("|") + Libro().TextMatrix(r, 1));
        return righe;
    }
    void Scrivi(const QStringList& righe) {
        for (const QString& riga : righe)
            Libro().AddItem(riga.left(1) + U("\t") + riga.mid(2));
        Libro().RemoveItem(1); // the empty row of a new book
    }

    ModelloGriglia& Punti() { return finestra->Navig()->modello(); }
    // The points grid's rows, cells joined by ";".
    QStringList RighePunti() {
        QStringList righe;
        for (int r = 1; r < Punti().Rows(); ++r) {
            QStringList celle;
            for (int c = 0; c < Punti().Cols(); ++c)
                celle.append(Punti().TextMatrix(r, c));
            righe.append(celle.join(u';'));
        }
        return righe;
    }
    void Voce(int voce) { EseguiVoceNavig(*finestra, stato(), interazione, voce); }

    prova::LavoroProva lavoro;
    InterazioneScritta interazione;
    MenuPopup* popup = nullptr;
    std::unique_ptr<Pregeo8> finestra;
};

TEST_F(Pregeo8Test, FirstOpeningAsDesignedAndClosingWritesTheSettings) {
    Apri();
    EXPECT_EQ(finestra->windowTitle(), U("Pregeo 10"));
    EXPECT_FALSE(finestra->isMaximized());
    EXPECT_EQ(finestra->TabStrip1()->currentIndex(), Pregeo8::Libretto);
    EXPECT_TRUE(finestra->Frame1(Pregeo8::Libretto)->isVisible());
    EXPECT_FALSE(finestra->Frame1(Pregeo8::Dxf)->isVisible());
    for (Griglia* g :
         {finestra->Lavori(), finestra->CoordPreg(), finestra->Navig(), finestra->Flex1()}) {
        SCOPED_TRACE(g->objectName().toStdString());
        EXPECT_EQ(g->modello().Rows(), 2);
        EXPECT_EQ(g->modello().FixedRows(), 1);
        EXPECT_EQ(g->modello().FixedCols(), 1);
    }
    EXPECT_EQ(finestra->Lavori()->modello().TextMatrix(0, 1), U("Dettaglio"));
    // The fields column shows a record line of eighty characters whole.
    EXPECT_GE(finestra->Lavori()->columnWidth(1),
              finestra->Lavori()->fontMetrics().horizontalAdvance(QString(80, u'0')));
    EXPECT_EQ(finestra->CoordPreg()->modello().Cols(), 5);
    EXPECT_EQ(finestra->Navig()->modello().Cols(), 10);
    EXPECT_EQ(finestra->Flex1()->modello().Cols(), 14);
    EXPECT_EQ(finestra->Flex1()->modello().TextMatrix(0, 13), U("Scarto"));
    EXPECT_FALSE(finestra->Navig()->isVisible());
    EXPECT_FALSE(finestra->ProgrBar()->isVisible());
    // The commands of later parts are shown, disabled.
    EXPECT_FALSE(finestra->Pulsante(U("due"))->isEnabled());
    for (const char* chiave :
         {"Letture", "Apri", "Salva", "Comuni", "Elab", "Appunti", "Punti", "Scrivi"})
        EXPECT_TRUE(finestra->Pulsante(U(chiave))->isEnabled()) << chiave;
    EXPECT_TRUE(finestra->Stampa()->isEnabled());
    // The four tables of the workspace, none holding a row yet.
    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE "
                  "type = 'table' AND name LIKE 'Pregeo8%' ORDER BY name);"),
              U("Pregeo8_ENT,Pregeo8_LAYER,Pregeo8_ORD,Pregeo8_WRK\n"));

    finestra->resize(PixelDaTwips(9000), PixelDaTwips(7000));
    Libro().setColWidth(1, 6000);
    Chiudi(false);
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_EQ(ini("Pregeo8", "Stato"), U("0"));
    EXPECT_EQ(ini("Pregeo8", "Larghezza"), QString::number(TwipsDaPixel(PixelDaTwips(9000))));
    EXPECT_EQ(ini("Pregeo8", "Altezza"), QString::number(TwipsDaPixel(PixelDaTwips(7000))));
    EXPECT_EQ(ini("Pregeo8", "Colonna1"), QString::number(Libro().ColWidth(1)));
    EXPECT_NE(ini("CoordPreg", "Colonna4"), U("<assente>"));
    EXPECT_NE(ini("Navig", "Colonna9"), U("<assente>"));
    EXPECT_NE(ini("PregeoMisurate", "Col_mis13"), U("<assente>"));
    EXPECT_EQ(Sql("SELECT count(*) FROM Pregeo8_WRK;"), U("0\n")); // No stores nothing
}

TEST_F(Pregeo8Test, MaximisedKeepsTheNormalSizeStoredBefore) {
    ScriviIni(U("Pregeo8"), U("Stato"), stato().FileIni(), U("2"));
    ScriviIni(U("Pregeo8"), U("Altezza"), stato().FileIni(), U("7005"));
    ScriviIni(U("Pregeo8"), U("Colonna1"), stato().FileIni(), U("4500"));
    Apri();
    EXPECT_TRUE(finestra->isMaximized());
    EXPECT_EQ(Libro().ColWidth(1), 4500);
    Chiudi(false);
    EXPECT_EQ(ini("Pregeo8", "Stato"), U("2"));
    EXPECT_EQ(ini("Pregeo8", "Altezza"), U("7005"));
}

TEST_F(Pregeo8Test, DrawingParametersStartFromTheirTextsAtEveryOpening) {
    Apri();
    auto* scala = qobject_cast<QLineEdit*>(finestra->Dati(Pregeo8::Scala));
    ASSERT_NE(scala, nullptr);
    scala->setText(U("500"));
    Chiudi(false);
    Apri();
    QStringList testi;
    for (int i = Pregeo8::Scala; i <= Pregeo8::DistanzaTesto; ++i)
        testi.append(finestra->Testo(i));
    EXPECT_EQ(testi, (QStringList{U("2000"), U(""), U("0.4"), U("0.7"), U("3"), U("3")}));
    EXPECT_EQ(finestra->MaxLength(Pregeo8::Comune), 30);
}

TEST_F(Pregeo8Test, YesStoresTheWorkspaceAndTheNextOpeningShowsItUnchanged) {
    Apri();
    const QStringList libro{U("0|||A123|0000|||||"), U("9||||||||"), U("1|S1|1.550|CHIODO|"),
                            U("6|nota finale |")};
    Scrivi(libro);
    finestra->DatiElab()->setPlainText(U("LISTATO\nRIGA 2"));
    Chiudi(true);
    EXPECT_EQ(Sql("SELECT count(*), length(Libretto), Coordinate IS NULL FROM Pregeo8_WRK;"),
              U("1|") +
                  QString::number(QStringLiteral("0\t||A123|0000|||||\r\n9\t|||||||\r\n1\tS1|1."
                                                 "550|CHIODO|\r\n6\tnota finale |\r\n")
                                      .size()) +
                  U("|0\n"));

    Apri();
    EXPECT_EQ(Righe(), libro);
    EXPECT_EQ(finestra->DatiElab()->toPlainText(), U("LISTATO\nRIGA 2"));
    const QString prima = Sql("SELECT quote(Libretto) FROM Pregeo8_WRK;");
    Chiudi(true); // saved again: no blank grows at the rows' ends
    EXPECT_EQ(Sql("SELECT quote(Libretto) FROM Pregeo8_WRK;"), prima);

    // No keeps the stored row, whatever the book shows.
    Apri();
    Libro().setTextMatrix(3, 1, U("S9|||"));
    Chiudi(false);
    EXPECT_EQ(Sql("SELECT quote(Libretto) FROM Pregeo8_WRK;"), prima);
}

TEST_F(Pregeo8Test, AFailedSaveKeepsTheWindowOpenWithTheError) {
    Apri();
    Scrivi({U("0||"), U("9||"), U("6|da non perdere|")});
    stato().DbLavoro->Execute(U("PRAGMA query_only = 1;")); // a job the user may not write
    interazione.attendiDomanda(Domanda, true);
    interazione.attendiMessaggio(prova::TestoErroreAtteso(
        3027, db::ErroreDb::Descrizione(db::ErroreDb::SolaLettura,
                                        QDir::toNativeSeparators(stato().PercorsoLavoro))));
    finestra->close();
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(Righe().last(), U("6|da non perdere|"));
    EXPECT_EQ(interazione.errori(), QStringList());
    Chiudi(false);
    EXPECT_FALSE(finestra->isVisible());
}

TEST_F(Pregeo8Test, EscAsksTheQuestionAndCloses) {
    Apri();
    interazione.attendiDomanda(Domanda, false);
    QTest::keyClick(finestra->Lavori(), Qt::Key_Escape);
    EXPECT_FALSE(finestra->isVisible());
}

// F3 anywhere in the window, the book grid included, opens the table browser of the job.
TEST_F(Pregeo8Test, F3OpensTheTableBrowser) {
    Apri();
    bool aperto = false;
    auto browser = prova::QuandoModale<VidArch>([&](VidArch* tabelle) {
        aperto = true;
        tabelle->reject();
    });
    QTest::keyClick(finestra->Lavori(), Qt::Key_F3);
    EXPECT_TRUE(aperto);
    EXPECT_TRUE(finestra->isVisible());
}

TEST_F(Pregeo8Test, ThemesFolderEmptiedOfItsOwnFilesOnlyWithAShapefile) {
    const QString shape = QDir(stato().CartellaProgramma).filePath(U("shape"));
    QDir().mkpath(shape);
    const auto crea = [&shape](const char* nome) {
        QFile file(QDir(shape).filePath(U(nome)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    const auto presenti = [&shape] { return QDir(shape).entryList(QDir::Files, QDir::Name); };
    crea("punti.txt");
    crea("ln.txt");
    Apri();
    Chiudi(false);
    EXPECT_EQ(presenti(), (QStringList{U("ln.txt"), U("punti.txt")})); // no shapefile: untouched

    for (const char* nome :
         {"punti.shp", "punti.shx", "punti.dbf", "linee.cpg", "mio.txt", "sfondo.shp"})
        crea(nome);
    Apri();
    EXPECT_EQ(presenti(), (QStringList{U("mio.txt"), U("sfondo.shp")}));
}

TEST_F(Pregeo8Test, SplitterMovesTheBorderAndKeepsBothSides) {
    Apri();
    finestra->TabStrip1()->setCurrentIndex(Pregeo8::Grafica);
    finestra->MostraNavig(true);
    QCoreApplication::processEvents();
    QSplitter* fr = finestra->FR();
    const int navig = finestra->Navig()->width();
    const int mappa = finestra->Map1()->width();
    const int destra = finestra->Map1()->geometry().right();
    // A drag of the splitter's handle by 40 pixels to the right.
    QWidget* maniglia = fr->handle(1);
    const QPoint centro = maniglia->rect().center();
    const auto invia = [maniglia](QEvent::Type tipo, QPoint punto, Qt::MouseButtons pulsanti) {
        QMouseEvent evento(tipo, punto, maniglia->mapToGlobal(punto), Qt::LeftButton, pulsanti,
                           Qt::NoModifier);
        QApplication::sendEvent(maniglia, &evento);
    };
    invia(QEvent::MouseButtonPress, centro, Qt::LeftButton);
    invia(QEvent::MouseMove, centro + QPoint(40, 0), Qt::LeftButton);
    invia(QEvent::MouseButtonRelease, centro + QPoint(40, 0), Qt::NoButton);
    // The handle follows the mouse to the pixel the splitter's own rounding allows.
    EXPECT_NEAR(finestra->Navig()->width(), navig + 40, 1);
    EXPECT_EQ(finestra->Navig()->width() + finestra->Map1()->width(), navig + mappa);
    EXPECT_EQ(finestra->Map1()->geometry().right(), destra);
    // Dragged far past the map, the map keeps its room.
    invia(QEvent::MouseButtonPress, centro, Qt::LeftButton);
    invia(QEvent::MouseMove, centro + QPoint(5000, 0), Qt::LeftButton);
    invia(QEvent::MouseButtonRelease, centro + QPoint(5000, 0), Qt::NoButton);
    EXPECT_GT(finestra->Map1()->width(), 0);
    EXPECT_TRUE(finestra->Map1()->isVisible());
    EXPECT_FALSE(fr->sizes().contains(0));
}

TEST_F(Pregeo8Test, NoTextCutOnAnyTab) {
    Apri();
    finestra->MostraNavig(true);
    for (int scheda = 0; scheda < 5; ++scheda) {
        finestra->TabStrip1()->setCurrentIndex(scheda);
        QCoreApplication::processEvents();
        EXPECT_EQ(prova::TestiTagliati(finestra.get()), QStringList()) << scheda;
    }
}

TEST_F(Pregeo8Test, RowBufferLastsAcrossOpenings) {
    Apri();
    Scrivi({U("0||"), U("9||"), U("1|S1||"), U("6|nota|")});
    Libro().setRow(4);
    finestra->EseguiVoceLibretto(VoceCopia);
    Chiudi(false);
    EXPECT_EQ(PregeoDi(stato()).RigheCopiate, U("6\tnota|"));
    Apri();
    Libro().setRow(1);
    finestra->EseguiVoceLibretto(VoceIncolla); // a new book: pasted above its one empty row
    EXPECT_EQ(Righe(), (QStringList{U("6|nota|"), U("|")}));
    EXPECT_TRUE(finestra->LibrettoModificato());
}

// A TAB inside a record (a note read from a book file) stays in it, with the rest of the record,
// through "Copia" and "Incolla" and through the workspace stored and restored.
TEST_F(Pregeo8Test, TabInARecordKeptThroughCopyPasteAndTheWorkspace) {
    const QString lettura = U("2|101|123.4560|45.678|nota\tcon tab|");
    Apri();
    Scrivi({U("0||"), U("9||"), U("1|S1||"), U("2|")});
    Libro().setTextMatrix(4, 1, lettura.mid(2));
    Libro().setRow(4);
    finestra->EseguiVoceLibretto(VoceCopia);
    Libro().setRow(3);
    finestra->EseguiVoceLibretto(VoceIncolla);
    const QStringList attese{U("0||"), U("9||"), lettura, U("1|S1||"), lettura};
    EXPECT_EQ(Righe(), attese);
    Chiudi(true);
    Apri();
    EXPECT_EQ(Righe(), attese);
    Chiudi(true);
    Apri();
    EXPECT_EQ(Righe(), attese);
}

TEST_F(Pregeo8Test, ClickOnAReadingPressesItsFormButton) {
    Apri();
    Scrivi({U("0||"), U("9||"), U("1|S1||"), U("2|101|1.0000|2.0000|3.000|palo|")});
    finestra->Lavori()->show();
    const auto clic = [this](int riga) {
        QTest::mouseClick(finestra->Lavori()->viewport(), Qt::LeftButton, {},
                          finestra->Lavori()->visualRect(Libro().index(riga, 1)).center());
    };
    clic(4);
    EXPECT_TRUE(finestra->Pulsante(U("tre"))->isEnabled());
    EXPECT_TRUE(finestra->Pulsante(U("tre"))->isChecked());
    EXPECT_FALSE(finestra->Pulsante(U("due"))->isChecked());
    clic(3);
    EXPECT_FALSE(finestra->Pulsante(U("tre"))->isEnabled());
    EXPECT_FALSE(finestra->Pulsante(U("tre"))->isChecked());
}

// A right press on `cella` of `griglia`: the shared popup's visible items as it shows them ("-"
// a separator, " (off)" after a disabled item), then item `voce` chosen.
QStringList VociAllaPressioneDestra(MenuPopup& menu, int voce, Griglia& griglia,
                                    const QModelIndex& cella) {
    QStringList didascalie;
    QTimer scegli;
    scegli.setInterval(10);
    QObject::connect(&scegli, &QTimer::timeout, [&] {
        if (QApplication::activePopupWidget() != menu.menu())
            return;
        scegli.stop();
        for (int i = 0; i < MenuPopup::NumeroVoci; ++i)
            if (menu.Zzpregeo(i)->isVisible())
                didascalie.append(
                    (menu.Zzpregeo(i)->isSeparator() ? U("-") : menu.Zzpregeo(i)->text()) +
                    (menu.Zzpregeo(i)->isEnabled() ? U("") : U(" (off)")));
        menu.Zzpregeo(voce)->trigger();
        menu.menu()->close();
    });
    scegli.start();
    QTest::mousePress(griglia.viewport(), Qt::RightButton, {}, griglia.visualRect(cella).center());
    return didascalie;
}

// The right press acts on the row under the pointer: pressed on a row outside the selection it
// selects that row and the chosen item runs on it; pressed inside a selection of several rows
// it keeps them all.
TEST_F(Pregeo8Test, RightPressPopupActsOnTheRowUnderThePointer) {
    QWidget principale;
    MenuPopup menu(stato(), &principale);
    popup = &menu;
    Apri();
    Scrivi({U("0||"), U("9||"), U("1|S1||"), U("6|nota|"), U("6|altra|")});
    Libro().setRow(3);
    const QStringList didascalie =
        VociAllaPressioneDestra(menu, VoceCopia, *finestra->Lavori(), Libro().index(4, 1));
    EXPECT_EQ(didascalie,
              (QStringList{U("Elimina riga"), U("-"), U("Copia"), U("Taglia"), U("Incolla (off)"),
                           U("-"), U("Inserisci riga 1"), U("Inserisci riga 2"),
                           U("Inserisci riga 6"), U("Inserisci riga 8")}));
    EXPECT_EQ(Libro().Row(), 4);
    EXPECT_EQ(PregeoDi(stato()).RigheCopiate, U("6\tnota|"));
    EXPECT_TRUE(menu.Zzpregeo(0)->isVisible());
    EXPECT_FALSE(menu.Zzpregeo(3)->isVisible());

    Libro().setRow(3);
    finestra->Lavori()->selectionModel()->select(
        QItemSelection(Libro().index(3, 0), Libro().index(4, 1)),
        QItemSelectionModel::ClearAndSelect);
    VociAllaPressioneDestra(menu, VoceCopia, *finestra->Lavori(), Libro().index(4, 1));
    EXPECT_EQ(PregeoDi(stato()).RigheCopiate, U("1\tS1||\r\n6\tnota|\r\n"));
    EXPECT_EQ(Libro().Row(), 3);

    // On the type code of a row outside the selection, too.
    VociAllaPressioneDestra(menu, VoceCopia, *finestra->Lavori(), Libro().index(5, 0));
    EXPECT_EQ(PregeoDi(stato()).RigheCopiate, U("6\taltra|"));
    EXPECT_EQ(Libro().Row(), 5);
}

// The points grid's popup at a right press: the sixteen items with their enabling, the chosen
// one run, the rows numbered afterwards and the shared menu reset.
TEST_F(Pregeo8Test, PointsGridPopupAtRightPress) {
    QWidget principale;
    MenuPopup menu(stato(), &principale);
    popup = &menu;
    Apri();
    finestra->TabStrip1()->setCurrentIndex(Pregeo8::Grafica);
    finestra->MostraNavig(true);
    const QStringList didascalie =
        VociAllaPressioneDestra(menu, VoceAggiungiPunto, *finestra->Navig(), Punti().index(1, 2));
    EXPECT_EQ(didascalie,
              (QStringList{U("Aggiungi riga"), U("Elimina riga (off)"), U("-"), U("Copia"),
                           U("Taglia (off)"), U("Incolla (off)"), U("-"), U("Incolla ID,X,Y,Z"),
                           U("Incolla X,Y,Z"), U("-"), U("Importa ID,X,Y,Z"), U("Importa X,Y,Z"),
                           U("Importa da DXF"), U("-"), U("Graficizza nuovi punti"),
                           U("Calcola letture")}));
    EXPECT_EQ(RighePunti(), (QStringList{U("1;;;;;;;;;"), U("2;;;;;;;;;")}));
    EXPECT_TRUE(menu.Zzpregeo(0)->isVisible());
    EXPECT_FALSE(menu.Zzpregeo(15)->isVisible());
}

// Points from the clipboard (its last line without a line end), from a file chosen by the user
// and from the texts of layer "LN" of a drawing; lines that give no point said in one message.
TEST_F(Pregeo8Test, PointsPastedAndImported) {
    Apri();
    QGuiApplication::clipboard()->setText(U("P1\t100,5\t200\t10\r\nP2\t1\r\nP3\t7\t8\t9"));
    interazione.attendiMessaggio(U("Righe non importate dagli appunti:\ncampi mancanti alla "
                                   "riga 2"));
    Voce(VoceIncollaIdXYZ);
    EXPECT_EQ(RighePunti(), (QStringList{U(";;P1;100.5;200;10;;;;"), U(";;P3;7;8;9;;;;")}));

    lavoro.cartella.scrivi(U("xyz.txt"), "1;2;3\r\n4\t5\t6\r\n");
    interazione.attendiFile(QString()); // cancelled: nothing happens
    Voce(VoceImportaXYZ);
    interazione.attendiFile(lavoro.cartella.file(U("xyz.txt")));
    Voce(VoceImportaXYZ);
    EXPECT_EQ(RighePunti().mid(2), (QStringList{U(";;;1;2;3;;;;"), U(";;;4;5;6;;;;")}));

    // Two texts of "LN" (one without height), one of another layer, a line of "LN".
    const char* dxf[] = {
        "0",  "SECTION",    "2",  "TABLES",   "0",  "TABLE", "2",  "LAYER",  "70", "2",
        "0",  "LAYER",      "2",  "LN",       "70", "0",     "62", "7",      "0",  "LAYER",
        "2",  "ALTRO",      "70", "0",        "62", "7",     "0",  "ENDTAB", "0",  "ENDSEC",
        "0",  "SECTION",    "2",  "ENTITIES", "0",  "TEXT",  "8",  "LN",     "10", "1512345.5",
        "20", "5034567.25", "30", "12.5",     "40", "1",     "1",  "101",    "0",  "TEXT",
        "8",  "ALTRO",      "10", "1",        "20", "2",     "30", "0",      "40", "1",
        "1",  "X",          "0",  "LINE",     "8",  "LN",    "10", "0",      "20", "0",
        "30", "0",          "11", "1",        "21", "1",     "31", "0",      "0",  "TEXT",
        "8",  "LN",         "10", "100",      "20", "200",   "40", "1",      "1",  "102",
        "0",  "ENDSEC",     "0",  "EOF"};
    QByteArray disegno;
    for (const char* riga : dxf)
        disegno += QByteArray(riga) + "\r\n";
    lavoro.cartella.scrivi(U("punti.dxf"), disegno);
    interazione.attendiFile(lavoro.cartella.file(U("punti.dxf")));
    Voce(VoceImportaDxf);
    EXPECT_EQ(RighePunti().mid(4),
              (QStringList{U(";;101;1512345.5;5034567.25;12.5;;;;"), U(";;102;100;200;;;;;")}));
    // The entity list is the run's own, not a file of the themes' folder.
    EXPECT_FALSE(QFile::exists(QDir(stato().CartellaProgramma).filePath(U("shape/ln.txt"))));
}

// The run's one row buffer: a book row copied into the points grid and back comes back whole.
TEST_F(Pregeo8Test, BookRowPastedIntoThePointsGridAndBack) {
    Apri();
    Scrivi({U("0||"), U("9||"), U("1|S1|1.550||"), U("2|101|12.3456|98.7654|45.678|x|")});
    Libro().setRow(4);
    finestra->EseguiVoceLibretto(VoceCopia);
    Voce(VoceIncollaPunto);
    EXPECT_EQ(RighePunti().first(), U(";2;101|12.3456|98.7654|45.678|x|;;;;;;;"));
    Punti().setRow(1);
    Voce(VoceCopiaPunto);
    Libro().setRow(3);
    finestra->EseguiVoceLibretto(VoceIncolla);
    EXPECT_EQ(Righe().mid(2, 2),
              (QStringList{U("2|101|12.3456|98.7654|45.678|x|"), U("1|S1|1.550||")}));
}

// "Graficizza nuovi punti": the theme `letture` written and on the map, read back by ogrinfo.
TEST_F(Pregeo8Test, NewPointsDrawnOnTheMap) {
    Apri();
    AggiungiPuntiNavig(Punti(), {{U("P1"), U("1512345.5"), U("5034567.25"), U("12.5")},
                                 {U("P2"), U("1512350"), U("5034570"), U("")}});
    Voce(VoceAggiungiPunto); // an empty row: no point at the origin
    Voce(VoceGraficizza);
    const QString shape = QDir(stato().CartellaProgramma).filePath(U("shape"));
    EXPECT_EQ(lavoro.cartella.leggi(U("programma/shape/letture.txt")),
              "P1\t1512345.5\t5034567.25\t12.5\t3\t\r\nP2\t1512350\t5034570\t\t3\t\r\n");
    bool letture = false;
    for (int i = 0; i < finestra->Map1()->NumeroLayer(); ++i)
        letture = letture || finestra->Map1()->Layer(i)->Name == U("letture");
    EXPECT_TRUE(letture);
    const auto ogr = prova::EseguiStrumento(U("ogrinfo"), "gdal-bin",
                                            {U("-al"), U("-q"), shape + U("/letture.shp")});
    ASSERT_TRUE(ogr);
    EXPECT_TRUE(ogr->testo.contains(U("Punto (String) = P1"))) << ogr->testo.toStdString();
    // Labelled as large as the sketch's own points: the drawing's text size, 3 unless changed.
    EXPECT_EQ(ogr->testo.count(U("H_Txt (Real) = 3")), 2);
    EXPECT_TRUE(ogr->testo.contains(U("POINT (1512345.5 5034567.25)")));
    EXPECT_TRUE(ogr->testo.contains(U("POINT (1512350 5034570)")));
    EXPECT_EQ(ogr->testo.count(U("POINT (")), 2);
}

// The point editor from a double click: the book's stations listed (repeats kept), the row's
// own station kept when the book has no such station, a decimal comma typed as a point, and the
// row written back at "&Chiudi"; the close box leaves the row as it was.
TEST_F(Pregeo8Test, PointEditorOnADoubleClick) {
    Apri();
    Scrivi({U("0||"), U("9||"), U("1|S1|1.5||"), U("1|S2|1.5||"), U("1|S1|1.6||")});
    Punti().setTextMatrix(1, NavigStazione, U("S9"));
    Punti().setTextMatrix(1, NavigPunto, U("P1"));
    Punti().setTextMatrix(1, NavigEst, U("1512345.123456789012")); // longer than the box
    finestra->TabStrip1()->setCurrentIndex(Pregeo8::Grafica);
    finestra->MostraNavig(true);
    const auto doppioClic = [this] {
        const QPoint centro = finestra->Navig()->visualRect(Punti().index(1, 2)).center();
        QTest::mouseDClick(finestra->Navig()->viewport(), Qt::LeftButton, {}, centro);
    };
    QStringList voci;
    QString scelta;
    auto modifica = prova::QuandoModale<FrmPunti>([&](FrmPunti* editor) {
        EXPECT_EQ(editor->windowTitle(), U(TitoloFrmPunti));
        for (int i = 0; i < editor->Stazione()->count(); ++i)
            voci.append(editor->Stazione()->itemText(i));
        scelta = editor->Stazione()->currentText();
        prova::Scrivi(editor->Dati(FrmPunti::Quota), U("12,5"));
        editor->Stazione()->setCurrentIndex(1);
        editor->BtUscita()->click();
    });
    doppioClic();
    EXPECT_EQ(voci, (QStringList{U("S1"), U("S2"), U("S1"), U("S9")}));
    EXPECT_EQ(scelta, U("S9"));
    EXPECT_EQ(RighePunti().first().section(u';', 1), U("S2;P1;1512345.123456789012;;12.5;;;;"));

    auto chiudi = prova::QuandoModale<FrmPunti>([&](FrmPunti* editor) {
        prova::Scrivi(editor->Dati(FrmPunti::Punto), U("P7"));
        editor->close();
    });
    doppioClic();
    EXPECT_EQ(RighePunti().first().section(u';', 1), U("S2;P1;1512345.123456789012;;12.5;;;;"));
}

class Pregeo8MenuTest : public prova::ProgrammaProva {};

// From the menu on a job whose name holds dots: the job's name by its base name, the window
// modal over the main window.
TEST_F(Pregeo8MenuTest, MenuItemOpensTheWorkspaceOnTheOpenJob) {
    apri(lavoro(U("rilievo.2024.mdb")));
    EXPECT_TRUE(voce(Menu::Pregeo, 0)->isEnabled());
    bool aperta = false;
    auto chiudi = prova::QuandoModale<Pregeo8>([&](Pregeo8* finestra) {
        aperta = true;
        EXPECT_EQ(finestra->windowTitle(), U("Pregeo 10"));
        ui->attendiDomanda(Domanda, false);
        finestra->close();
    });
    scegli(Menu::Pregeo, 0);
    EXPECT_TRUE(aperta);
    EXPECT_EQ(stato().NomeLavoro, U("rilievo.2024"));
}

} // namespace
} // namespace gravo
