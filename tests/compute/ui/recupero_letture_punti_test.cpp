// "Recupero Letture Punti" chosen from the Grafica menu on a job opened through the File menu:
// the report in the text viewer, then the question (and the one on the stars without
// orientation), and Yes adds the readings.
#include "app/ui/programma_prova.h"
#include "app/ui/vid_arch.h"
#include "compute/core/disegno_recupero_prova.h"
#include "compute/core/lavoro_recupero_prova.h"
#include "print/ui/mostra.h"
#include "support/finestra_modale.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

class RecuperoLetturePuntiTest : public ProgrammaProva {};

TEST_F(RecuperoLetturePuntiTest, DalMenuRapportoEDomanda) {
    // The inner block ends the test's own handle on the job before the program opens the same file
    // from its menu.
    const QString percorso = lavoro(QStringLiteral("rilievo.mdb"));
    {
        db::Database db = db::OpenDatabase(percorso);
        ScriviLavoroRecupero(db);
    }
    // The drawing takes the job's base name in the job's folder and must exist before the command
    // runs.
    ASSERT_TRUE(ScriviDisegnoRecupero(cartella.file(QStringLiteral("rilievo.dxf"))));
    apri(percorso);
    QString titolo;
    QString testo;
    bool browserSulRapporto = false;
    std::unique_ptr<QTimer> browser;
    // Armed before the menu command, because a modal viewer holds that call until it is closed;
    // the texts are copied out while the window still exists.
    const auto chiudi = QuandoModale<Mostra>([&](Mostra* mostra) {
        titolo = mostra->windowTitle();
        auto* dati = mostra->findChild<QPlainTextEdit*>(QStringLiteral("Dati"));
        testo = dati->toPlainText();
        // Armed before F3 is sent, since the key press opens a second modal window that has to be
        // dismissed from inside. The cast gives null for a parent of another type, so the flag
        // turns true only when the browser sits over the report.
        browser = QuandoModale<VidArch>([&](VidArch* tabelle) {
            browserSulRapporto = qobject_cast<Mostra*>(tabelle->parentWidget()) != nullptr;
            tabelle->reject();
        });
        QTest::keyClick(dati, Qt::Key_F3);
        mostra->reject();
    });
    // Both answers are scripted before the command that asks for them: Yes to the update, then Yes
    // for Q9 and V1.
    ui->attendiDomanda(QStringLiteral("Aggiornamento letture?"), true);
    ui->attendiDomanda(QStringLiteral("Le stazioni Q9, V1 non hanno una lettura già presente su "
                                      "cui orientare le nuove: aggiungere anche le loro letture, "
                                      "con correzione 0?"),
                       true);
    scegli(Menu::Grafica, 7);
    EXPECT_EQ(titolo, QStringLiteral("RECUPERO LETTURE PUNTI"));
    EXPECT_TRUE(browserSulRapporto) << "F3 in the report opens the table browser, as elsewhere";
    EXPECT_TRUE(testo.startsWith(QStringLiteral(" Stazione S               \n")))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("* P2                206.8900    56.923\n")));
    EXPECT_EQ(stato().DbLavoro->OpenRecordset(QStringLiteral("Punti_battuti")).RecordCount(), 10);
    EXPECT_EQ(ui->ultimoStato(), QStringLiteral("Pronto"));
}

} // namespace
} // namespace gravo
