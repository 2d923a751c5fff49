/*
 * Works InterazioneQt through the real Qt dialogs, without a person at the screen. A dialog call
 * does not return until its window closes, so each test first arms a QuandoModale handler and only
 * then makes the call. The handler runs while the dialog is open, copies what it needs into the
 * test's locals, and must close the dialog by a click, a key or reject(). The checks after the
 * call then compare those copies with the value returned.
 */
#include "platform/interazione/qt/interazione_qt.h"
#include "support/cartella_prova.h"
#include "support/finestra_modale.h"

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::QuandoModale;

// Declaration order matters: pannello is built as a child of finestra, which deletes it, and ui is
// made last from both, so it is destroyed before them.
class InterazioneQtTest : public ::testing::Test {
protected:
    QWidget finestra;
    QLabel* pannello = new QLabel(&finestra);
    InterazioneQt ui{pannello, &finestra};
};

// No event loop runs between the call and the check, so the text must be set during the call
// itself.
TEST_F(InterazioneQtTest, StatoNelPannelloSubito) {
    ui.stato("Recupero letture punti, Prego attendere...");
    EXPECT_EQ(pannello->text(), "Recupero letture punti, Prego attendere...");
}

TEST_F(InterazioneQtTest, MessaggioSoloOkSenzaTitoloInTestoSemplice) {
    QString testo, titolo;
    int tasti = 0;
    // Armed before messaggio, which blocks; the handler could not be set up once the box is open.
    auto timer = QuandoModale<QMessageBox>([&](QMessageBox* box) {
        testo = box->text();
        titolo = box->windowTitle();
        tasti = static_cast<int>(box->buttons().size());
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        box->button(QMessageBox::Ok)->click();
    });
    ui.messaggio("Campo <Quota> non valido\r\nNumber: 13");
    // CRLF becomes a single line feed, and <Quota> stays readable because the box shows plain
    // text; as rich text it would be taken for a tag.
    EXPECT_EQ(testo, "Campo <Quota> non valido\nNumber: 13");
    EXPECT_EQ(titolo, "");
    EXPECT_EQ(tasti, 1);
}

TEST_F(InterazioneQtTest, DomandaVeraSoloSuSi) {
    struct Caso {
        QMessageBox::StandardButton tasto;
        bool risposta;
    } casi[] = {{QMessageBox::Yes, true}, {QMessageBox::No, false}};
    for (const Caso& c : casi) {
        // The handler serves one dialog, so each round arms its own with the button to press.
        auto timer =
            QuandoModale<QMessageBox>([&](QMessageBox* box) { box->button(c.tasto)->click(); });
        EXPECT_EQ(ui.domanda("Vuoi salvare i cambiamenti?"), c.risposta);
    }
    auto timer = QuandoModale<QMessageBox>([](QMessageBox* box) {
        QTest::keyClick(box, Qt::Key_Escape); // Esc is No
    });
    EXPECT_FALSE(ui.domanda("Confermi eliminazione dati?"));
}

TEST_F(InterazioneQtTest, ClessidraComeImpostazioneECodaDiEventi) {
    bool eseguito = false;
    // A queued call waits for the event queue, so it can only have run by the check below if
    // cursoreAttesa processed the events itself.
    QMetaObject::invokeMethod(
        &finestra, [&] { eseguito = true; }, Qt::QueuedConnection);
    ui.cursoreAttesa();
    EXPECT_TRUE(eseguito); // pending events ran as the command started
    // Qt stacks override cursors. The repeated call checks that two waits do not need two calls to
    // restore the pointer.
    ui.cursoreAttesa();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.cursoreNormale(); // one normal pointer ends both
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The file chooser on a job folder holding Rilievo1.mdb and an instrument file in upper case.
class SceltaFileTest : public InterazioneQtTest {
protected:
    // One file for each filter used below and a text file that neither takes; empty files will do,
    // as the filters go by name.
    void SetUp() override {
        cartella.scrivi("Rilievo1.mdb", "");
        cartella.scrivi("STAZ1.GSI", "");
        cartella.scrivi("note.txt", "");
    }
    prova::CartellaProva cartella;
};

TEST_F(SceltaFileTest, PercorsoComeSceltoConLeMaiuscoleOVuoto) {
    QString cartellaIniziale, filtro;
    auto timer = QuandoModale<QFileDialog>([&](QFileDialog* dialogo) {
        cartellaIniziale = dialogo->directory().absolutePath();
        filtro = dialogo->selectedNameFilter();
        // This is the object name of the name field in Qt's own dialog; a native system dialog
        // would have no such child.
        auto* nome = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nome, nullptr);
        QTest::keyClicks(nome, "Rilievo1.mdb");
        QTest::keyClick(nome, Qt::Key_Return);
    });
    const QString scelto =
        ui.scegliFile({"Selezionare Lavoro da Aprire", "Formato Access (*.MDB)|*.mdb",
                       cartella.percorso(), false});
    // The path comes back with the system's separators, hence the conversion of the expected one.
    EXPECT_EQ(scelto, QDir::toNativeSeparators(cartella.file("Rilievo1.mdb")));
    EXPECT_EQ(cartellaIniziale, QDir(cartella.percorso()).absolutePath());
    // The description already shows the pattern, though in capitals, so it serves as the Qt filter
    // as it stands, with no second "(*.mdb)" added.
    EXPECT_EQ(filtro, "Formato Access (*.MDB)");

    // A cancelled dialog gives an empty string, which is how the caller knows that nothing was
    // chosen.
    auto annulla = QuandoModale<QFileDialog>([](QFileDialog* dialogo) { dialogo->reject(); });
    // Without a folder the dialog opens where the previous choice was made.
    EXPECT_EQ(ui.scegliFile({"Indicare il nome di file di uscita", "", "", true}), "");
}

// A name with no file behind it must be accepted, as for a job about to be created; a dialog
// limited to existing files would refuse to close on it.
TEST_F(SceltaFileTest, NomeNuovoAmmesso) {
    auto timer = QuandoModale<QFileDialog>([](QFileDialog* dialogo) {
        auto* nome = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nome, nullptr);
        QTest::keyClicks(nome, "Nuovo Lavoro.mdb");
        QTest::keyClick(nome, Qt::Key_Return);
    });
    EXPECT_EQ(ui.scegliFile({"Indicare Nome del Nuovo Lavoro", "Formato Access (*.MDB)|*.mdb",
                             cartella.percorso(), false}),
              QDir::toNativeSeparators(cartella.file("Nuovo Lavoro.mdb")));
}

TEST_F(SceltaFileTest, ModelliSenzaRiguardoAlleMaiuscole) {
    QStringList visti;
    auto timer = QuandoModale<QFileDialog>([&](QFileDialog* dialogo) {
        auto* modello = dialogo->findChild<QFileSystemModel*>();
        ASSERT_NE(modello, nullptr);
        const QModelIndex radice = modello->index(cartella.percorso());
        // QFileSystemModel reads the folder in the background, so its rows appear only after a
        // while; the wait keeps events running for up to 5 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return modello->rowCount(radice) > 0; }, 5000));
        for (int i = 0; i < modello->rowCount(radice); ++i)
            visti.append(modello->index(i, 0, radice).data().toString());
        dialogo->reject();
    });
    ui.scegliFile({"Indicare il nome di file di PREGEO", "Formato Leica TPS 1100 (*.GSI)|*.gsi",
                   cartella.percorso(), false});
    // The pattern *.gsi has to find STAZ1.GSI even where file names are case sensitive, and to
    // hide the other two files.
    EXPECT_EQ(visti, QStringList{"STAZ1.GSI"});
}

// The dialog draws files from their names: two files without an extension, one a PDF and one
// a text, show the same type and icon, so their contents were never read (a special file would
// block the program on that read).
TEST_F(SceltaFileTest, IconeETipiDalNomeSenzaLeggereIFile) {
    // The first bytes are a PDF signature, so a type detected from content would differ from that
    // of the plain text.
    cartella.scrivi("scansione", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    cartella.scrivi("appunti", "testo semplice\n");
    QStringList tipi;
    bool iconeUguali = false;
    bool opzione = false;
    auto timer = QuandoModale<QFileDialog>([&](QFileDialog* dialogo) {
        opzione = dialogo->testOption(QFileDialog::DontUseCustomDirectoryIcons);
        auto* modello = dialogo->findChild<QFileSystemModel*>();
        ASSERT_NE(modello, nullptr);
        const QModelIndex radice = modello->index(cartella.percorso());
        // Five rows are the three files from SetUp and the two added here; the empty filter hides
        // none of them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return modello->rowCount(radice) >= 5; }, 5000));
        const QModelIndex pdf = modello->index(cartella.file("scansione"));
        const QModelIndex testo = modello->index(cartella.file("appunti"));
        tipi << modello->type(pdf) << modello->type(testo);
        // Equal cache keys mean that both files got the very same icon.
        iconeUguali = modello->fileIcon(pdf).cacheKey() == modello->fileIcon(testo).cacheKey();
        dialogo->reject();
    });
    ui.scegliFile({"Selezionare file da convertire", "", cartella.percorso(), false});
    EXPECT_TRUE(opzione);
    EXPECT_EQ(tipi, QStringList({"File", "File"}));
    EXPECT_TRUE(iconeUguali);
}

// Size and date as an Italian reads them, whatever the system's language (the tests run in
// the C locale, which would write "1.5 KiB" and "12/3/26 9:05 AM").
TEST_F(SceltaFileTest, DimensioneEDataInItaliano) {
    // 1536 bytes are 1.5 times 1024, which makes the decimal comma show in the expected "1,5 kB".
    cartella.scrivi("rilievo.gsi", QByteArray(1536, 'x'));
    QFile file(cartella.file("rilievo.gsi"));
    // The time can be set only on an open file, and ReadWrite does not truncate it, so the size
    // stays 1536.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 3, 12), QTime(9, 5)),
                                 QFileDevice::FileModificationTime));
    file.close();
    QStringList colonne;
    auto timer = QuandoModale<QFileDialog>([&](QFileDialog* dialogo) {
        auto* modello = dialogo->findChild<QFileSystemModel*>();
        const QModelIndex radice = modello->index(cartella.percorso());
        EXPECT_TRUE(QTest::qWaitFor([&] { return modello->rowCount(radice) >= 1; }, 5000));
        const QModelIndex nome = modello->index(cartella.file("rilievo.gsi"));
        // What the dialog's view shows: through its proxy when it has one.
        const QAbstractProxyModel* vista = dialogo->proxyModel();
        // In QFileSystemModel column 1 is the size and column 3 the date of last change.
        for (int colonna : {1, 3}) {
            const QModelIndex cella = nome.siblingAtColumn(colonna);
            // The cell's index belongs to the source model, so it must be mapped before the proxy
            // can be asked for its text.
            colonne << (vista ? vista->data(vista->mapFromSource(cella)) : cella.data()).toString();
        }
        dialogo->reject();
    });
    ui.scegliFile({"Selezionare file da convertire", "", cartella.percorso(), false});
    // 12 March 2026 at 9:05 reads day first, with zeros filling month and hour and no AM or PM.
    EXPECT_EQ(colonne, QStringList({"1,5 kB", "12/03/26 09:05"}));
}

} // namespace
} // namespace gravo
