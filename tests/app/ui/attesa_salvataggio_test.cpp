// The program's own view of a commit that waits for another program's read: the real window,
// as the start-up installs it, shows over the main window naming the job, keeps every other
// window from input, and its button gives the save up, so that nothing is written.
#include "platform/db/attesa_salvataggio.h"
#include "platform/db/transazione.h"
#include "programma_prova.h"
#include "support/lettore_esterno.h"
#include "support/strumento_sqlite3.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

namespace gravo {
namespace {

using namespace std::chrono_literals;

// Restores the save-wait limit after each test, because the limit is set through a free function
// and would otherwise carry over into later tests.
class AttesaSalvataggioFinestra : public prova::ProgrammaProva {
protected:
    void TearDown() override {
        db::ImpostaLimiteAttesaSalvataggio(limitePrima);
        ProgrammaProva::TearDown();
    }
    // Read while the fixture is being built, so it holds the value from before the test body
    // changes it.
    const std::chrono::milliseconds limitePrima = db::LimiteAttesaSalvataggio();
};

// Hidden dialogs are skipped, so null means both "not shown yet" while polling and "gone" after
// the commit.
QProgressDialog* AttesaMostrata() {
    for (QWidget* finestra : QApplication::topLevelWidgets())
        if (auto* attesa = qobject_cast<QProgressDialog*>(finestra); attesa && attesa->isVisible())
            return attesa;
    return nullptr;
}

TEST_F(AttesaSalvataggioFinestra, MostraLAttesaNominandoIlLavoroERinunciaSenzaScrivere) {
    db::ImpostaLimiteAttesaSalvataggio(20s);
    const QString percorso = lavoro(QStringLiteral("ATTESA.mdb"));
    apri(percorso);
    // Must be reading before the commit starts and until it ends: this read is what makes the
    // commit wait.
    prova::LettoreEsterno lettore(percorso);
    QString testo;
    bool modale = false;
    QTimer guarda;
    // Commit() does not return while it waits, so the window can only be reached from a timer slot
    // run during that wait.
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        QProgressDialog* attesa = AttesaMostrata();
        if (attesa == nullptr)
            return;
        // Stopped before the click, so no later tick handles the window twice. A failed ASSERT
        // below leaves only this lambda, not the test.
        guarda.stop();
        testo = attesa->labelText();
        modale = attesa->windowModality() == Qt::ApplicationModal;
        QPushButton* rinuncia = attesa->findChild<QPushButton*>();
        ASSERT_NE(rinuncia, nullptr);
        EXPECT_EQ(rinuncia->text(), QStringLiteral("&Rinuncia al salvataggio"));
        rinuncia->click();
    });
    guarda.start(50);
    QString errore;
    // Giving up must surface as an ErroreDb; without one, errore stays empty and the check on its
    // text fails.
    try {
        db::Transazione transazione(*stato().DbLavoro);
        stato().DbLavoro->Execute(QStringLiteral("CREATE TABLE Prova (x INTEGER)"));
        transazione.Commit();
    } catch (const db::ErroreDb& e) {
        errore = e.descrizione();
    }
    EXPECT_TRUE(testo.contains(QStringLiteral("Il database '%1' è letto").arg(percorso)))
        << testo.toStdString();
    EXPECT_TRUE(modale);
    EXPECT_TRUE(errore.contains(QStringLiteral("nel database non è stato scritto nulla")))
        << errore.toStdString();
    EXPECT_EQ(AttesaMostrata(), nullptr) << "the window goes with the wait";
    lettore.Rilascia();
    // Asked of the file through a separate tool, not the program's own connection: a count of 0
    // shows that the CREATE TABLE was not kept.
    EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE "
                                                      "name = 'Prova';")),
              QStringLiteral("0\n"));
}

} // namespace
} // namespace gravo
