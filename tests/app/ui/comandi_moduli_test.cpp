// The record forms from the main window's menus and from the new-job command.
#include "app/ui/comandi_moduli.h"
#include "app/ui/dati_generali.h"
#include "programma_prova.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/stampa_qt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace gravo {
namespace {

using prova::QuandoModale;

class ComandiModuliTest : public prova::ProgrammaProva {
protected:
    QVariant Campo(const QString& percorso, const char* nome) {
        db::Database lavoro = db::OpenDatabase(percorso);
        return lavoro.OpenRecordset("Dati_generali").Fields(QString::fromLatin1(nome)).Value();
    }
    QList<DatiGenerali*> moduliAperti() {
        return finestra().findChildren<DatiGenerali*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

TEST_F(ComandiModuliTest, NuovoLavoroFinisceSuiParametriOperativi) {
    for (const IdVoce id : {IdVoce{Menu::File, 9}, IdVoce{Menu::Poligonale, 0},
                            IdVoce{Menu::Utilita, 0}, IdVoce{Menu::Utilita, 1}})
        EXPECT_TRUE(voce(id.menu, id.indice)->isEnabled()) << id.indice;
    int scheda = -1;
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
    ui->attendiFile(cartella.file("rilievo"));
    scegli(Menu::File, 0);
    const QString percorso = cartella.file("rilievo.MDB");
    ASSERT_EQ(stato().PercorsoLavoro, percorso);
    EXPECT_EQ(scheda, 2) << "Parametri operativi";
    EXPECT_EQ(stato().ModoCalcolo, "I");
    EXPECT_FLOAT_EQ(stato().Tolleranza, 0.05f);
    EXPECT_TRUE(stato().ValoreScambio.isEmpty());
    EXPECT_FALSE(stato().Tabelle[0].has_value());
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
    ui->attendiFile(secondo);
    ui->attendiDomanda("Vuoi salvare i cambiamenti?", true);
    scegli(Menu::File, 1);
    EXPECT_EQ(stato().PercorsoLavoro, secondo);
    QCoreApplication::processEvents();
    EXPECT_TRUE(moduliAperti().isEmpty());
    EXPECT_EQ(Campo(primo, "Modo calcolo"), "R");
    EXPECT_EQ(stato().ModoCalcolo, "I") << "the second job's own mode";
}

} // namespace
} // namespace gravo
