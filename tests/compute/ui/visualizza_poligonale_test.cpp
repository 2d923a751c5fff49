// "Visualizza Poligonale" on the fixture job: the listing is written and the text viewer shows
// it; without a traverse station the viewer is not shown.
#include "app/core/stato_programma.h"
#include "compute/core/lavoro_poligonale_prova.h"
#include "compute/core/testi_poligonale.h"
#include "compute/ui/visualizza_poligonale.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "print/ui/mostra.h"
#include "support/cartella_prova.h"
#include "support/finestra_modale.h"
#include "support/stampa_qt.h"

#include <QDir>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

// The state is filled by hand instead of through the File menu, and the job gets no traverse here:
// each test decides whether to write one.
class VisualizzaPoligonaleTest : public ::testing::Test {
protected:
    VisualizzaPoligonaleTest() {
        QDir().mkpath(cartella.cartellaProgramma());
        stato.CartellaProgramma = cartella.cartellaProgramma();
        stato.CartellaLavoro = cartella.percorso();
        stato.NomeLavoro = QStringLiteral("rilievo");
        stato.PercorsoLavoro = cartella.file("rilievo.mdb");
        stato.DbLavoro = CreaLavoroProva(stato.PercorsoLavoro);
        stato.ModoCalcolo = QStringLiteral("I");
        stato.Tolleranza = 0.03f;
        stato.Separatori = {u',', u'.'};
    }

    // Members are destroyed in reverse order, so the state holding the open database goes before
    // the folder that contains its file.
    CartellaProva cartella;
    StatoProgramma stato;
    InterazioneScritta ui;
};

TEST_F(VisualizzaPoligonaleTest, IlVisualizzatoreMostraIlListato) {
    ScriviLavoroPoligonale(*stato.DbLavoro);
    // The stored listing is read as separate lines, so the comparison does not depend on the line
    // endings in the fixture file.
    QStringList attese;
    for (const RigaTesto& r : LeggiFileTesto(fixture("compute/poligonale.out"))) {
        attese.append(r.testo);
    }
    QString titolo;
    QString testo;
    const auto chiudi = QuandoModale<Mostra>([&](Mostra* mostra) {
        titolo = mostra->windowTitle();
        testo = mostra->findChild<QPlainTextEdit*>(QStringLiteral("Dati"))->toPlainText();
        mostra->reject();
    });
    VisualizzaPoligonale(stato, ui, nullptr);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(titolo, QStringLiteral("VISUALIZZAZIONE POLIGONALE"));
    // The join puts a newline only between lines, and the last one needs its own: lines a and b
    // must show as "a\nb\n".
    EXPECT_EQ(testo, attese.join(u'\n') + u'\n');
    EXPECT_EQ(ui.ultimoStato(), QStringLiteral("Pronto"));
}

TEST_F(VisualizzaPoligonaleTest, SenzaStazioniNessunVisualizzatore) {
    bool mostrato = false;
    // Armed although no viewer is expected: if one did open, it would be recorded and closed
    // instead of blocking the test.
    const auto chiudi = QuandoModale<Mostra>([&](Mostra* mostra) {
        mostrato = true;
        mostra->reject();
    });
    // The two messages are scripted in the order in which the command is to show them.
    ui.attendiMessaggio(QString::fromUtf8(testi_poligonale::VerificareApertura));
    ui.attendiMessaggio(QString::fromUtf8(testi_poligonale::StazioniInsufficienti));
    VisualizzaPoligonale(stato, ui, nullptr);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_FALSE(mostrato);
    // The listing file is written even without stations, and holds just two empty lines, four
    // bytes in all.
    EXPECT_EQ(cartella.leggi("rilievo.out"), "\r\n\r\n");
}

} // namespace
} // namespace gravo
