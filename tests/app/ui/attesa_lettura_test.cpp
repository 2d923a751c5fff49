// The program's own view of a read that waits for another program's commit, itself waiting for
// a third program's read: File > Apri of the job shows the real window, as the start-up
// installs it, naming the job; its button gives the opening up, which is refused in the usual
// words and opens nothing; a commit that lands meanwhile lets the opening go on, and the window
// goes with the wait.
#include "app/core/mostra_errore.h"
#include "platform/db/errore_db.h"
#include "programma_prova.h"
#include "support/lettore_esterno.h"
#include "support/strumento_sqlite3.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>


namespace gravo {
namespace {

QProgressDialog* AttesaMostrata() {
    for (QWidget* finestra : QApplication::topLevelWidgets())
        if (auto* attesa = qobject_cast<QProgressDialog*>(finestra); attesa && attesa->isVisible())
            return attesa;
    return nullptr;
}

class AttesaLetturaFinestra : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        ProgrammaProva::SetUp();
        percorso = lavoro(QStringLiteral("LAVORO.mdb"), {{"S1", "stazione"}});
        lettore = std::make_unique<prova::LettoreEsterno>(percorso);
        // Another program adds a reading and commits: its commit waits for the reader.
        commit.start(QStandardPaths::findExecutable(QStringLiteral("python3")),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sqlite3, sys\n"
                                     "c = sqlite3.connect(sys.argv[1], isolation_level=None, "
                                     "timeout=60)\n"
                                     "c.execute('BEGIN IMMEDIATE')\n"
                                     "c.execute(\"INSERT INTO Punti_battuti (Chiave) VALUES "
                                     "('ALTRA')\")\n"
                                     "c.execute('COMMIT')\n"),
                      percorso});
        ASSERT_TRUE(commit.waitForStarted(30000));
        for (int i = 0; i < 3000 && !prova::CommitInCorso(percorso); ++i)
            QThread::msleep(10);
        ASSERT_TRUE(prova::CommitInCorso(percorso)) << "its commit waits for the reader";
    }
    void TearDown() override {
        lettore.reset();
        if (commit.state() != QProcess::NotRunning) {
            EXPECT_TRUE(commit.waitForFinished(30000));
        }
        EXPECT_EQ(commit.exitCode(), 0) << commit.readAllStandardError().toStdString();
        ProgrammaProva::TearDown();
    }

    // File > Apri of the job; `inAttesa` acts on the wait's window once it shows.
    void Apri(const std::function<void(QProgressDialog*)>& inAttesa,
              const QStringList& messaggi = {}) {
        // Each window that shows is counted and acted on once.
        QPointer<QProgressDialog> vista;
        QTimer guarda;
        QObject::connect(&guarda, &QTimer::timeout, [&] {
            QProgressDialog* attesa = AttesaMostrata();
            if (attesa != nullptr && attesa != vista.data()) {
                vista = attesa;
                ++finestre;
                inAttesa(attesa);
            }
        });
        guarda.start(20);
        ui->attendiFile(percorso);
        for (const QString& m : messaggi)
            ui->attendiMessaggio(m);
        scegli(Menu::File, 1);
        EXPECT_EQ(AttesaMostrata(), nullptr) << "the window goes with the wait";
    }

    QString percorso;
    std::unique_ptr<prova::LettoreEsterno> lettore;
    QProcess commit;
    int finestre = 0;
};

TEST_F(AttesaLetturaFinestra, MostraLAttesaNominandoIlLavoroERinunciaSenzaAprirlo) {
    QString testo;
    bool modale = false;
    Apri(
        [&](QProgressDialog* attesa) {
            testo = attesa->labelText();
            modale = attesa->windowModality() == Qt::ApplicationModal;
            QPushButton* rinuncia = attesa->findChild<QPushButton*>();
            ASSERT_NE(rinuncia, nullptr);
            EXPECT_EQ(rinuncia->text(), QStringLiteral("&Rinuncia"));
            rinuncia->click();
        },
        {db::ErroreDb::Descrizione(db::ErroreDb::Bloccato, QDir::toNativeSeparators(percorso))});
    EXPECT_EQ(finestre, 1) << "the opening asks once";
    EXPECT_TRUE(testo.startsWith(QStringLiteral("Il database '%1' è in corso di scrittura")
                                     .arg(QDir::toNativeSeparators(percorso))))
        << testo.toStdString();
    EXPECT_TRUE(modale);
    EXPECT_TRUE(stato().PercorsoLavoro.isEmpty()) << "no job opened";
}

TEST_F(AttesaLetturaFinestra, UnCommitCheArrivaDuranteLAttesaLasciaAprireIlLavoro) {
    Apri([&](QProgressDialog*) { lettore.reset(); });
    EXPECT_EQ(stato().PercorsoLavoro, percorso);
    EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT count(*) FROM Punti_battuti WHERE "
                                                      "Chiave = 'ALTRA';")),
              QStringLiteral("1\n"));
}

} // namespace
} // namespace gravo
