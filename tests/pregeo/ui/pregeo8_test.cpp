// The field-book workspace window on a job of the test folder: what it shows and restores at
// opening, the settings and the workspace it stores at closing, the themes' folder, the
// splitter, the row popup, and the window opened from the main window's menu.
#include "pregeo/ui/pregeo8.h"

#include "app/ui/menu_popup.h"
#include "app/ui/programma_prova.h"
#include "app/ui/vid_arch.h"
#include "platform/griglia/griglia.h"
#include "platform/ini/file_ini.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/mappa/mappa.h"
#include "platform/twips.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/core/stato_pregeo.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"
#include "support/testi_tagliati.h"

#include <QAction>
#include <QDir>
#include <QFile>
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
    interazione.attendiMessaggio(
        prova::TestoErroreAtteso(3027, U("Impossibile aggiornare. Il database o l'oggetto è di "
                                         "sola lettura. (il database è di sola lettura)")));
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

// The right press shows the shared popup without moving the current row; the chosen item runs
// on the selected rows.
TEST_F(Pregeo8Test, RightPressPopupCopiesTheCurrentRow) {
    QWidget principale;
    MenuPopup menu(stato(), &principale);
    popup = &menu;
    Apri();
    Scrivi({U("0||"), U("9||"), U("1|S1||"), U("6|nota|"), U("6|altra|")});
    Libro().setRow(3);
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
        menu.Zzpregeo(VoceCopia)->trigger();
        menu.menu()->close();
    });
    scegli.start();
    QTest::mousePress(finestra->Lavori()->viewport(), Qt::RightButton, {},
                      finestra->Lavori()->visualRect(Libro().index(5, 1)).center());
    EXPECT_EQ(didascalie,
              (QStringList{U("Elimina riga"), U("-"), U("Copia"), U("Taglia"), U("Incolla (off)"),
                           U("-"), U("Inserisci riga 1"), U("Inserisci riga 2"),
                           U("Inserisci riga 6"), U("Inserisci riga 8")}));
    EXPECT_EQ(Libro().Row(), 3);
    EXPECT_EQ(PregeoDi(stato()).RigheCopiate, U("1\tS1||"));
    EXPECT_TRUE(menu.Zzpregeo(0)->isVisible());
    EXPECT_FALSE(menu.Zzpregeo(3)->isVisible());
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
