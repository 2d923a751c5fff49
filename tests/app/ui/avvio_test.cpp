#include "app/core/archivio.h"
#include "app/core/cartella_programma.h"
#include "app/ui/applicazione.h"
#include "app/ui/finestra_principale.h"
#include "dxf/core/carica_font.h"
#include "dxf/core/stato_dxf.h"
#include "main/composizione.h"
#include "platform/ini/file_ini.h"
#include "support/cartella_bloccata.h"
#include "support/cartella_prova.h"
#include "support/finestra_modale.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace gravo {
namespace {

QString Valore(const QString& ini, const char* chiave) {
    return LeggiIni(QStringLiteral("Gravo"), QString::fromLatin1(chiave), ini)
        .value_or("<assente>");
}

TEST(Avvio, PrimoAvvioCreaLaCartellaEMostraLaFinestraMassimizzata) {
    prova::CartellaProva cartella;
    Applicazione app(cartella.percorso(), ComponiGravo);
    ASSERT_TRUE(app.Avvia());
    EXPECT_TRUE(QFileInfo(cartella.cartellaProgramma()).isDir());
    FinestraPrincipale& main = app.finestra();
    EXPECT_EQ(main.windowTitle(), "Gravo");
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.isMaximized());
    EXPECT_EQ(main.statusBar()->findChildren<QLabel*>().size(), 3);
    EXPECT_EQ(app.stato().ModoCalcolo, "I");
    EXPECT_GT(app.stato().LimiteDestro, 0.0f);

    main.close();
    const QString ini = app.stato().FileIni();
    EXPECT_EQ(Valore(ini, "Stato"), "2");
    EXPECT_EQ(Valore(ini, "Altezza"), "<assente>") << "no normal geometry yet";
    EXPECT_EQ(Valore(ini, "File1"), "<assente>") << "free places are written empty";
}

TEST(Avvio, GeometriaNormaleSalvataAllaChiusuraERipristinataAlRiavvio) {
    prova::CartellaProva cartella;
    QString ini;
    {
        Applicazione app(cartella.percorso(), ComponiGravo);
        ASSERT_TRUE(app.Avvia());
        app.finestra().showNormal();
        app.finestra().setGeometry(40, 50, 640, 480);
        app.finestra().close();
        ini = app.stato().FileIni();
    }
    EXPECT_EQ(Valore(ini, "Stato"), "0");
    EXPECT_EQ(Valore(ini, "Larghezza"), QString::number(640 * 15));

    Applicazione riavvio(cartella.percorso(), ComponiGravo);
    ASSERT_TRUE(riavvio.Avvia());
    EXPECT_FALSE(riavvio.finestra().isMaximized());
    EXPECT_EQ(riavvio.finestra().width(), 640);
    EXPECT_EQ(riavvio.finestra().height(), 480);
    riavvio.finestra().close();
}

// The installer's part of a first start: GRAVO.MDB with every archive table, which a second
// start leaves byte for byte as it was.
TEST(Avvio, PrimoAvvioCreaLArchivioCheIlSecondoNonTocca) {
    prova::CartellaProva cartella;
    const QString archivio = QDir(cartella.cartellaProgramma()).filePath("GRAVO.MDB");
    {
        Applicazione app(cartella.percorso(), ComponiGravo);
        ASSERT_TRUE(app.Avvia());
        ASSERT_TRUE(app.stato().DbArchivio.has_value());
        EXPECT_EQ(app.stato().DbArchivio->TableDefs().Count(), 6);
    }
    if (const auto tabelle = prova::Sqlite3(archivio, ".tables")) {
        for (const char* tabella :
             {"Codici Comuni", "Misurate", "PF_Catasto", "PuntiFiduciali", "Relazioni", "Stampa"})
            EXPECT_TRUE(tabelle->contains(QString::fromLatin1(tabella))) << tabella;
        EXPECT_EQ(prova::Sqlite3(archivio, "PRAGMA integrity_check;")->trimmed(), "ok");
    }
    const QByteArray prima = cartella.leggi(archivio);
    {
        Applicazione app(cartella.percorso(), ComponiGravo);
        ASSERT_TRUE(app.Avvia());
    }
    EXPECT_EQ(cartella.leggi(archivio), prima);
}

// A folder the user made for the program (or a new GRAVO_HOME) is a first start too.
TEST(Avvio, CartellaEsistenteMaVuotaEUnPrimoAvvio) {
    prova::CartellaProva cartella;
    ASSERT_TRUE(QDir().mkpath(cartella.cartellaProgramma()));
    {
        // The program beside the shipped data, as installed, so every file of data/ is copied.
        Applicazione app(QFileInfo(QStringLiteral(GRAVO_DATA)).path(), ComponiGravo);
        ASSERT_TRUE(app.Avvia());
        EXPECT_TRUE(app.finestra().isVisible());
        EXPECT_EQ(app.stato().DbArchivio->TableDefs().Count(), 6);
        app.finestra().close();
    }
    const QDir programma(cartella.cartellaProgramma());
    EXPECT_TRUE(programma.exists("GRAVO.MDB"));
    for (const QString& dato : QDir(QStringLiteral(GRAVO_DATA)).entryList(QDir::Files))
        EXPECT_TRUE(programma.exists(dato)) << dato.toStdString();
    EXPECT_FALSE(QFileInfo::exists(cartella.cartellaProgramma() + ".nuova"));
}

// The start-up, the text of the message box it shows (if any) read and the box closed.
bool AvviaLeggendoIlMessaggio(Applicazione& app, QString& testo) {
    auto timer = prova::QuandoModale<QMessageBox>([&testo](QMessageBox* box) {
        testo = box->text();
        box->accept();
    });
    return app.Avvia();
}

// GRAVO_HOME the user's own empty folder inside one only whoever set up the machine may write:
// the folder is filled where it is and nothing is made beside it.
TEST(Avvio, CartellaVuotaInUnaCartellaNonScrivibileRiempitaSulPosto) {
    prova::CartellaProva cartella;
    ASSERT_TRUE(QDir().mkpath(cartella.cartellaProgramma()));
    const prova::CartellaBloccata bloccata(cartella.percorso());
    if (bloccata.Scrivibile())
        GTEST_SKIP() << "la cartella non si pu\u00F2 bloccare su questa macchina";
    QString testo;
    {
        Applicazione app(QFileInfo(QStringLiteral(GRAVO_DATA)).path(), ComponiGravo);
        ASSERT_TRUE(AvviaLeggendoIlMessaggio(app, testo)) << testo.toStdString();
        EXPECT_EQ(app.stato().DbArchivio->TableDefs().Count(), 6);
        app.finestra().close();
    }
    EXPECT_EQ(testo, "");
    const QDir programma(cartella.cartellaProgramma());
    for (const QString& dato : QDir(QStringLiteral(GRAVO_DATA)).entryList(QDir::Files))
        EXPECT_EQ(cartella.leggi(programma.filePath(dato)),
                  cartella.leggi(QDir(QStringLiteral(GRAVO_DATA)).filePath(dato)))
            << dato.toStdString();
    EXPECT_TRUE(programma.exists("GRAVO.MDB"));
    EXPECT_FALSE(programma.exists(FileInstallazioneInCorso)) << "the filling was finished";
    EXPECT_EQ(QDir(cartella.percorso()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"programma"});
}

// A program folder nothing can be written into: the start-up says which and ends, and leaves
// nothing there or beside it.
TEST(Avvio, CartellaDelProgrammaNonScrivibileLoDiceEFinisce) {
    prova::CartellaProva cartella;
    ASSERT_TRUE(QDir().mkpath(cartella.cartellaProgramma()));
    const prova::CartellaBloccata bloccata(cartella.cartellaProgramma());
    if (bloccata.Scrivibile())
        GTEST_SKIP() << "la cartella non si pu\u00F2 bloccare su questa macchina";
    QString testo;
    Applicazione app(QFileInfo(QStringLiteral(GRAVO_DATA)).path(), ComponiGravo);
    EXPECT_FALSE(AvviaLeggendoIlMessaggio(app, testo));
    EXPECT_EQ(testo, "Impossibile preparare la cartella del programma \"" +
                         QDir::toNativeSeparators(cartella.cartellaProgramma()) + "\".");
    EXPECT_EQ(QDir(cartella.cartellaProgramma())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(QDir(cartella.percorso()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"programma"});
}

// The folder of an earlier version, which lacks the files shipped since: complete as it is,
// nothing is added to it and its archive is not touched.
TEST(Avvio, CartellaDiUnaVersionePrecedenteRestaComEra) {
    prova::CartellaProva cartella;
    ASSERT_TRUE(QDir().mkpath(cartella.cartellaProgramma()));
    const QString archivio = PercorsoArchivio(cartella.cartellaProgramma());
    CreaArchivio(archivio);
    cartella.scrivi("programma/appunti.txt", "miei");
    const QByteArray prima = cartella.leggi(archivio);
    {
        Applicazione app(QFileInfo(QStringLiteral(GRAVO_DATA)).path(), ComponiGravo);
        ASSERT_TRUE(app.Avvia());
        app.finestra().close();
    }
    const QDir programma(cartella.cartellaProgramma());
    for (const QString& dato : QDir(QStringLiteral(GRAVO_DATA)).entryList(QDir::Files))
        EXPECT_FALSE(programma.exists(dato)) << dato.toStdString();
    EXPECT_EQ(cartella.leggi(archivio), prima);
    EXPECT_EQ(cartella.leggi("programma/appunti.txt"), QByteArray("miei"));
}

// The program as installed: the first start copies the shipped font files into the program
// folder and loads them; a width of the DXF font and a screen glyph are there.
TEST(Avvio, CaricaICaratteriVettoriali) {
    prova::CartellaProva cartella;
    Applicazione app(QFileInfo(QStringLiteral(GRAVO_DATA)).path(), ComponiGravo);
    ASSERT_TRUE(app.Avvia());
    for (const char* nome : {FileFontDxf, FileFontBit, FileFontVideo})
        EXPECT_TRUE(QFileInfo::exists(QDir(cartella.cartellaProgramma()).filePath(nome))) << nome;
    const TabelleFont& font = FontDi(app.stato());
    EXPECT_TRUE(font.NomeFontDxf.startsWith("ARIAL"));
    EXPECT_GT(font.TabellaLarghezzeDxf['A'][1], 0.9f);
    EXPECT_EQ(font.NumTrattiFontVideo['A'], 3);
    EXPECT_EQ(font.TrattiFontVideo['A'][1][0], 100) << "the apex at the capitals' height";
    EXPECT_EQ(app.finestra().pannello(1)->text(), "Pronto") << "the program is idle";
}

// A program folder without the font files starts all the same, and says what it lacks.
TEST(Avvio, SenzaCaratteriVettorialiLoDiceNellaBarraDiStato) {
    prova::CartellaProva cartella;
    Applicazione app(cartella.percorso(), ComponiGravo);
    ASSERT_TRUE(app.Avvia());
    EXPECT_TRUE(app.finestra().isVisible());
    EXPECT_EQ(app.finestra().pannello(1)->text(),
              "Caratteri vettoriali: manca fontdxf.def; manca fontbit.def (testi della "
              "finestra grafica non caricati)");
    EXPECT_EQ(FontDi(app.stato()).NumTrattiFontVideo['A'], 0);
}

// A folder holding files of its own but no archive is not taken for an empty one: the error
// names the folder and the missing archive, and nothing is added to the folder.
TEST(Avvio, SenzaArchivioMostraLErroreEFinisce) {
    prova::CartellaProva cartella;
    ASSERT_TRUE(QDir().mkpath(cartella.cartellaProgramma()));
    cartella.scrivi("programma/appunti.txt", "miei");
    Applicazione app(cartella.percorso(), ComponiGravo);
    QString testo;
    auto timer = prova::QuandoModale<QMessageBox>([&](QMessageBox* box) {
        testo = box->text();
        box->accept();
    });
    EXPECT_FALSE(app.Avvia());
    EXPECT_TRUE(testo.startsWith("The following Error occurred:")) << testo.toStdString();
    EXPECT_TRUE(testo.endsWith("Number: 3024")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Nella cartella del programma \"" +
                               QDir::toNativeSeparators(cartella.cartellaProgramma()) +
                               "\" manca l'archivio GRAVO.MDB"))
        << testo.toStdString();
    EXPECT_EQ(QDir(cartella.cartellaProgramma()).entryList(QDir::Files),
              QStringList{"appunti.txt"});
    EXPECT_FALSE(app.finestra().isVisible());
    EXPECT_FALSE(QFileInfo::exists(app.stato().FileIni()));
    EXPECT_FALSE(QFileInfo::exists(QDir(cartella.cartellaProgramma()).filePath("GRAVO.MDB")));
}

} // namespace
} // namespace gravo
