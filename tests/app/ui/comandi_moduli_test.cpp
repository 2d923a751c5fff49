// The record forms from the main window's menus and from the new-job command.
#include "app/ui/comandi_moduli.h"
#include "app/ui/dati_generali.h"
#include "programma_prova.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/stampa_qt.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace gravo {
namespace {

using prova::QuandoModale;

// Adds a reading of a job file and a count of the open general-data forms. Campo opens a
// connection that lasts for the call, so it returns what the file holds and not what the form or
// the program state shows.
class ComandiModuliTest : public prova::ProgrammaProva {
protected:
    QVariant Campo(const QString& percorso, const char* nome) {
        db::Database lavoro = db::OpenDatabase(percorso);
        return lavoro.OpenRecordset("Dati_generali").Fields(QString::fromLatin1(nome)).Value();
    }
    // Looks among the window's direct children, so a form that is hidden but not yet destroyed is
    // still counted.
    QList<DatiGenerali*> moduliAperti() {
        return finestra().findChildren<DatiGenerali*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

TEST_F(ComandiModuliTest, NuovoLavoroFinisceSuiParametriOperativi) {
    for (const IdVoce id : {IdVoce{Menu::File, 9}, IdVoce{Menu::Poligonale, 0},
                            IdVoce{Menu::Utilita, 0}, IdVoce{Menu::Utilita, 1}})
        EXPECT_TRUE(voce(id.menu, id.indice)->isEnabled()) << id.indice;
    int scheda = -1;
    // Set up before the menu command, which runs the form modally and returns once it is closed;
    // the box is filled and the form left from inside this callback.
    auto timer = QuandoModale<DatiGenerali>([&](DatiGenerali* modulo) {
        prova::Riattiva(modulo);
        scheda = modulo->TabStrip1()->currentIndex();
        modulo->Inclinata()->click();
        auto* tolleranza = qobject_cast<QLineEdit*>(modulo->Dati(6));
        tolleranza->setFocus(Qt::TabFocusReason);
        tolleranza->selectAll();
        QTest::keyClicks(tolleranza, "0.05");
        ui->attendiDomanda("Vuoi salvare i cambiamenti?", true);
        QTest::mouseClick(modulo->BtUscita(), Qt::LeftButton);
    });
    stato().ModoCalcolo = "R";
    // The name is given without an extension; the job is made as rilievo.MDB.
    ui->attendiFile(cartella.file("rilievo"));
    scegli(Menu::File, 0);
    const QString percorso = cartella.file("rilievo.MDB");
    ASSERT_EQ(stato().PercorsoLavoro, percorso);
    EXPECT_EQ(scheda, 2) << "Parametri operativi";
    EXPECT_EQ(stato().ModoCalcolo, "I");
    EXPECT_FLOAT_EQ(stato().Tolleranza, 0.05f);
    EXPECT_TRUE(stato().ValoreScambio.isEmpty());
    EXPECT_FALSE(stato().Tabelle[0].has_value());
    // The program's own connection is dropped before Campo opens the same file.
    stato().DbLavoro.reset();
    EXPECT_EQ(Campo(percorso, "Modo calcolo"), "I");
    EXPECT_FLOAT_EQ(Campo(percorso, "Tolleranza").toFloat(), 0.05f);
}

// The modeless form: one at a time, and closed through its own closing step when the job is.
TEST_F(ComandiModuliTest, DatiGeneraliUnoSoloEChiusiConIlLavoro) {
    const QString primo = lavoro("primo.MDB");
    apri(primo);
    scegli(Menu::Poligonale, 0);
    scegli(Menu::Poligonale, 0);
    ASSERT_EQ(moduliAperti().size(), 1);
    DatiGenerali* modulo = moduliAperti().front();
    EXPECT_TRUE(modulo->isVisible());
    EXPECT_EQ(modulo->TabStrip1()->currentIndex(), 0);
    EXPECT_TRUE(modulo->Inclinata()->isChecked());
    modulo->Ridotta()->click();

    const QString secondo = lavoro("secondo.MDB");
    // The second job's file is queued first, then the answer about the changed mode. That answer
    // must act on the job being closed: primo.MDB gets "R", while the state takes the second job's
    // "I".
    ui->attendiFile(secondo);
    ui->attendiDomanda("Vuoi salvare i cambiamenti?", true);
    scegli(Menu::File, 1);
    EXPECT_EQ(stato().PercorsoLavoro, secondo);
    QCoreApplication::processEvents();
    EXPECT_TRUE(moduliAperti().isEmpty());
    EXPECT_EQ(Campo(primo, "Modo calcolo"), "R");
    EXPECT_EQ(stato().ModoCalcolo, "I") << "the second job's own mode";
}

// Every way that closes the modeless form, with the job, with the program or by itself, asks
// first whether to store the text being typed; a box that fails its check on a closing that
// cannot wait gets back its old text and the rest is stored.
TEST_F(ComandiModuliTest, OgniChiusuraChiedeDiSalvareIDatiGenerali) {
    // Apri and Nuovo run twice and need a new file name for each run: altro1, altro2, nuovo3,
    // nuovo4.
    int altri = 0;
    const auto nessunFile = [] {};
    // Six ways run with a valid and with a refused tolerance, except the form's own closing, which
    // is skipped for the refused one: eleven rounds.
    const struct {
        const char* via;
        bool puoAttendere;                // the form may stay open on a refused box
        std::function<void()> sceltaFile; // announced before the question, which comes after
        std::function<void()> chiudi;
    } vie[] = {
        {"Uscita", false, nessunFile, [&] { scegli(Menu::File, 16); }},
        {"Ctrl+U", false, nessunFile,
         [&] {
             prova::Riattiva(&finestra());
             QTest::keyClick(&finestra(), Qt::Key_U, Qt::ControlModifier);
         }},
        {"la casella di chiusura del programma", false, nessunFile, [&] { finestra().close(); }},
        {"Apri", false,
         [&] { ui->attendiFile(lavoro(QStringLiteral("altro%1.MDB").arg(++altri))); },
         [&] { scegli(Menu::File, 1); }},
        {"Nuovo", false,
         [&] { ui->attendiFile(cartella.file(QStringLiteral("nuovo%1.MDB").arg(++altri))); },
         [&] {
             // A new job brings up its own modal form; it is closed at once so that the menu
             // command can return.
             auto timer = QuandoModale<DatiGenerali>([](DatiGenerali* modulo) { modulo->close(); });
             scegli(Menu::File, 0);
         }},
        {"la casella di chiusura del modulo", true, nessunFile,
         [&] { moduliAperti().front()->close(); }},
    };
    for (const auto& v : vie) {
        for (const bool valido : {true, false}) {
            if (!valido && v.puoAttendere)
                continue; // the form stays open: the form's own tests show it
            SCOPED_TRACE(std::string(v.via) + (valido ? "" : ", tolleranza rifiutata"));
            const QString percorso = lavoro("rilievo.MDB");
            // An earlier round may have closed the main window, so it is shown again before the
            // next job opens.
            if (!finestra().isVisible())
                finestra().Mostra();
            apri(percorso);
            scegli(Menu::Poligonale, 0);
            ASSERT_EQ(moduliAperti().size(), 1);
            DatiGenerali* modulo = moduliAperti().front();
            prova::Riattiva(modulo);
            auto* descrizione = qobject_cast<QLineEdit*>(modulo->Dati(0));
            descrizione->setFocus(Qt::MouseFocusReason);
            // No Tab follows in the valid round, so the closing meets text still being typed. In
            // the other round Tab takes the description in first and the refused 0 is what is
            // being typed; the file must then hold Rilievo and the old 0.03.
            QTest::keyClicks(descrizione, "Rilievo");
            if (!valido) {
                QTest::keyClick(descrizione, Qt::Key_Tab);
                modulo->TabStrip1()->setCurrentIndex(2);
                auto* tolleranza = qobject_cast<QLineEdit*>(modulo->Dati(6));
                tolleranza->setFocus(Qt::MouseFocusReason);
                tolleranza->selectAll();
                QTest::keyClicks(tolleranza, "0");
            }
            v.sceltaFile();
            ui->attendiDomanda("Vuoi salvare i cambiamenti?", true);
            v.chiudi();
            QCoreApplication::processEvents();
            EXPECT_TRUE(moduliAperti().isEmpty());
            EXPECT_TRUE(ui->errori().isEmpty()) << ui->errori().join('\n').toStdString();
            // Where this job is still the current one, its connection is dropped before the file
            // is read and removed. After Apri or Nuovo the state belongs to another job and keeps
            // its connection.
            if (stato().PercorsoLavoro == percorso)
                stato().DbLavoro.reset();
            EXPECT_EQ(Campo(percorso, "Descrizione"), "Rilievo");
            EXPECT_FLOAT_EQ(Campo(percorso, "Tolleranza").toFloat(), 0.03f);
            // The next round makes rilievo.MDB afresh, so neither the file nor its path may carry
            // over.
            QFile::remove(percorso);
            stato().PercorsoLavoro.clear();
        }
    }
}

} // namespace
} // namespace gravo
