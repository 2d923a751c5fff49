// The calculators open from the Utilities menu with no job open, and close with Esc.
#include "app/ui/programma_prova.h"
#include "calculators/ui/gauss.h"
#include "calculators/ui/pothenot.h"
#include "calculators/ui/risoluzione_triangoli.h"
#include "support/finestra_modale.h"

#include <QTest>

namespace gravo {
namespace {

class ComandiCalcolatoriTest : public prova::ProgrammaProva {
protected:
    // Chooses the item; returns the caption of the window that opened, closed by Esc.
    template <class Finestra> QString Apri(int indice) {
        QString titolo;
        auto timer = prova::QuandoModale<Finestra>([&titolo](Finestra* finestra) {
            titolo = finestra->windowTitle();
            QTest::keyClick(finestra, Qt::Key_Escape);
        });
        scegli(Menu::Utilita, indice);
        return titolo;
    }
};

TEST_F(ComandiCalcolatoriTest, SiApronoSenzaLavoro) {
    ASSERT_TRUE(stato().PercorsoLavoro.isEmpty());
    EXPECT_EQ(Apri<Gauss>(6), "Conversione coordinate Gauss-Boaga <---> Catastali");
    EXPECT_EQ(Apri<RisoluzioneTriangoli>(7), "Risoluzione triangoli");
    EXPECT_EQ(Apri<Pothenot>(8), "POTHENOT");
    EXPECT_TRUE(stato().PercorsoLavoro.isEmpty()) << "no job was asked for";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no hourglass left over the window";
}

} // namespace
} // namespace gravo
