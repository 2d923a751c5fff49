/*
 * Drives the parameters dialog with key presses and mouse clicks, while the scripted interaction
 * supplies file choices and answers and counts beeps. Scrivi puts text in through a box and Valore
 * reads back what reached the INI file, so a check covers the whole path between them. Apri comes
 * before either touches the dialog; a test that wants an open job or another starting tolerance
 * sets it before Apri, which calls Carica.
 */
#include "app/ui/parametri_operativi.h"
#include "platform/ini/file_ini.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/archivio_prova.h"
#include "support/finestra_attiva.h"
#include "support/stampa_qt.h"
#include "support/testi_tagliati.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

class ParametriOperativiTest : public ::testing::Test {
protected:
    void Apri() {
        dialogo = std::make_unique<ParametriOperativi>(archivio.stato, interazione, nullptr);
        dialogo->Carica();
        dialogo->show();
        prova::Riattiva(dialogo.get());
    }
    // Errors gathered by the scripted interaction fail a test even where its body checks nothing
    // about them.
    void TearDown() override { EXPECT_EQ(interazione.errori(), QStringList()); }
    // Selects the old text so that the typed one replaces it, then leaves with Tab, because the
    // tests expect a value to be judged on leaving the box. The box must be a QLineEdit: the cast
    // is not checked.
    void Scrivi(int casella, const QString& testo) {
        QWidget* dati = dialogo->Dati(casella);
        dati->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        qobject_cast<QLineEdit*>(dati)->selectAll();
        QTest::keyClicks(dati, testo);
        QTest::keyClick(dati, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    QString Valore(const char* chiave) const {
        return LeggiIni("Parametri", chiave, archivio.stato.FileIni()).value_or("<assente>");
    }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
    // Declared last, so destroyed first, while the state and the interaction it was built on still
    // exist.
    std::unique_ptr<ParametriOperativi> dialogo;
};

TEST_F(ParametriOperativiTest, ApertoEChiusoSenzaToccareNonScriveNulla) {
    Apri();
    EXPECT_EQ(dialogo->Testo(0), "0.03");
    EXPECT_TRUE(dialogo->Inclinata()->isChecked());
    EXPECT_TRUE(dialogo->CadIta()->isChecked());
    // Typing the same tolerance again and clicking the button already checked are no changes:
    // Escape closes without a scripted question, and no INI file appears.
    Scrivi(0, "0.03");
    dialogo->Inclinata()->click();
    QTest::keyClick(dialogo->Dati(2), Qt::Key_Escape);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_FALSE(QFile::exists(archivio.stato.FileIni()));
}

TEST_F(ParametriOperativiTest, SalvatoScriveLeCinqueChiavi) {
    archivio.ApriLavoro(0.02f, "I");
    archivio.stato.Tolleranza = 0.02f;
    Apri();
    QTest::mouseClick(dialogo->Sfoglia(), Qt::LeftButton);
    EXPECT_EQ(interazione.contaBeep(), 1) << "no program box had the focus";
    Scrivi(0, "0");
    EXPECT_EQ(interazione.contaBeep(), 2) << "a tolerance of 0 is refused";
    // Scrivi ends with Tab, so focus here means that the refusal holds the user in the box.
    EXPECT_TRUE(dialogo->Dati(0)->hasFocus());
    Scrivi(0, "0.05");
    dialogo->Ridotta()->click();
    dialogo->CadIng()->click();
    EXPECT_TRUE(dialogo->Ridotta()->isChecked());
    EXPECT_TRUE(dialogo->CadIng()->isChecked());

    // Every file is offered; one that cannot run is refused with its name and the box keeps
    // its text; a program goes in by its path, blanks and all.
    prova::CartellaProva& cartella = archivio.cartella;
    cartella.scrivi("Programmi/Mio Cad/cad", "#!/bin/sh\n");
    // The execute permission sets this file apart from leggimi.txt, which is given none here.
    QFile::setPermissions(cartella.file("Programmi/Mio Cad/cad"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    cartella.scrivi("Programmi/leggimi.txt", "testo");
    const QString leggimi = cartella.file("Programmi/leggimi.txt");
    const QString cad = cartella.file("Programmi/Mio Cad/cad");
    // Answers are queued before the double click, which asks for them while it is being handled.
    interazione.attendiFile(leggimi);
    interazione.attendiMessaggio("Il file \"" + QDir::toNativeSeparators(leggimi) +
                                 "\" non è un programma eseguibile: scegliere il file che "
                                 "avvia il programma.");
    dialogo->Dati(2)->setFocus(Qt::TabFocusReason);
    QTest::mouseDClick(dialogo->Dati(2), Qt::LeftButton);
    EXPECT_EQ(dialogo->Testo(2), "");
    interazione.attendiFile(cad);
    QTest::mouseDClick(dialogo->Dati(2), Qt::LeftButton);
    EXPECT_EQ(dialogo->Testo(2), cad);
    // Stops the test here if a request is lacking, since the next lines index the list.
    ASSERT_EQ(interazione.richiesteFile().size(), 2);
    EXPECT_EQ(interazione.richiesteFile()[0].titolo, "Selezionare  Attivazione CAD");
#ifndef Q_OS_WIN
    EXPECT_EQ(interazione.richiesteFile()[0].filtro, "Programmi (*)|*");
#endif

    interazione.attendiDomanda("Vuoi salvare i cambiamenti?", true);
    QTest::mouseClick(dialogo->Chiudi(), Qt::LeftButton);
    EXPECT_FALSE(dialogo->isVisible());
    // The click on Ridotta is stored as "R", the one on CadIng as "E" under TipoCAD.
    EXPECT_EQ(Valore("TipoGRAVO"), "R");
    EXPECT_EQ(Valore("Tolleranza"), "0.05");
    EXPECT_EQ(Valore("AttivaPREGEO"), "<assente>") << "no command: an empty value";
    EXPECT_EQ(Valore("AttivaCAD"), cad);
    EXPECT_EQ(Valore("TipoCAD"), "E");
    EXPECT_EQ(archivio.stato.ModoCalcolo, "R") << "the open job works with the saved values";
    EXPECT_FLOAT_EQ(archivio.stato.Tolleranza, 0.05f);
}

TEST_F(ParametriOperativiTest, LeDidascalieSiLeggonoIntere) {
    Apri();
    EXPECT_EQ(prova::TestiTagliati(dialogo.get()), QStringList());
    dialogo->close();
}

} // namespace
} // namespace gravo
