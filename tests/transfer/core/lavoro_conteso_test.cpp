// The import into a job that another copy of the program writes meanwhile (the sqlite3 tool
// holding the job's write transaction, a process of its own): it waits its turn and lands
// whole; held past the wait, or on a job this account may only read, it is refused naming the
// job, never a line of the file, and the job keeps its rows.
#include "app/core/mostra_errore.h"
#include "lettura_prova.h"
#include "platform/db/errore_db.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/lavoro_immutabile.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"
#include "transfer/core/leggi_registratore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::LavoroProva;

constexpr int CodiceLeica = 5;
// The rows the GSI fixture stores into an empty job: stations 101 and S102 and their readings
// (the case table of LeggiRegistratore counts them).
constexpr auto RigheFixture = "6";

// The other copy: the sqlite3 tool, which takes the job's write lock, writes a row of its own
// and keeps the transaction for `secondi`, then ends it with `fine` (COMMIT or ROLLBACK).
class AltraCopiaScrive {
public:
    AltraCopiaScrive(const QString& lavoro, const QString& cartella, int secondi, const char* fine)
        : segnale_(cartella + QStringLiteral("/preso")) {
        processo_.start(prova::ProgrammaSqlite3(), {lavoro});
        processo_.write(QStringLiteral("BEGIN IMMEDIATE;\n"
                                       "INSERT INTO Punti_battuti (Chiave) VALUES ('ALTRA');\n"
                                       ".shell touch '%1' && sleep %2\n"
                                       "%3;\n")
                            .arg(segnale_)
                            .arg(secondi)
                            .arg(QLatin1String(fine))
                            .toUtf8());
        // No event loop runs here: the script is handed over before the wait.
        EXPECT_TRUE(processo_.waitForStarted(30000));
        processo_.waitForBytesWritten(30000);
        processo_.closeWriteChannel();
        for (int i = 0; i < 3000 && !QFile::exists(segnale_); ++i)
            QThread::msleep(10);
        preso_ = QFile::exists(segnale_);
    }
    // The tool's end: its transaction ended without a failure of its own.
    ~AltraCopiaScrive() {
        if (processo_.state() != QProcess::NotRunning) {
            EXPECT_TRUE(processo_.waitForFinished(30000));
        }
        EXPECT_EQ(processo_.exitCode(), 0);
        EXPECT_EQ(processo_.readAllStandardError(), QByteArray());
    }
    AltraCopiaScrive(const AltraCopiaScrive&) = delete;
    AltraCopiaScrive& operator=(const AltraCopiaScrive&) = delete;

    bool Preso() const { return preso_; }

private:
    QString segnale_;
    QProcess processo_;
    bool preso_ = false;
};

// Runs the import command of the GSI fixture and expects `messaggi`.
InterazioneScritta Importa(LavoroProva& lavoro, const QStringList& messaggi = {}) {
    const QString percorso = prova::FixtureTrasferimento("rilievo.gsi");
    InterazioneScritta interazione;
    interazione.attendiFile(percorso);
    interazione.attendiDomanda(DomandaRegistratore(percorso, lavoro.stato.PercorsoLavoro), true);
    for (const QString& messaggio : messaggi)
        interazione.attendiMessaggio(messaggio);
    LeggiRegistratore(lavoro.stato, interazione, CodiceLeica);
    EXPECT_EQ(interazione.errori(), QStringList());
    EXPECT_EQ(interazione.attesePendenti(), 0);
    return interazione;
}

QString Dump(const QString& lavoro) {
    return prova::Sqlite3(lavoro, QStringLiteral(".dump Punti_battuti")).value_or(QString());
}

// The job named as the refusal names it, then that nothing of the file was imported.
QString Rifiuto(db::ErroreDb::Numero numero, const QString& lavoro) {
    return TestoErrore(numero, db::ErroreDb::Descrizione(numero, QDir::toNativeSeparators(lavoro)) +
                                   QStringLiteral("\r\n") +
                                   QString::fromUtf8(TestoNienteImportato));
}

// Copy B's import starts while copy A writes the job and holds it for a second: B waits for A
// to commit, then adds every row of the file; A's own row is kept beside them. The rows are
// those the same import stores into a job nobody else writes.
TEST(LavoroConteso, LImportazioneAttendeLAltraCopiaEAggiungeTutteLeRighe) {
    LavoroProva riferimento(QStringLiteral("I"));
    Importa(riferimento);
    LavoroProva lavoro(QStringLiteral("I"));
    const QString& percorso = lavoro.stato.PercorsoLavoro;
    {
        AltraCopiaScrive altra(percorso, lavoro.cartella.percorso(), 1, "COMMIT");
        ASSERT_TRUE(altra.Preso());
        Importa(lavoro);
    }
    EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT count(*) FROM Punti_battuti "
                                                      "WHERE Chiave <> 'ALTRA';")),
              QString::fromLatin1(RigheFixture) + QStringLiteral("\n"));
    EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT Chiave FROM Punti_battuti "
                                                      "WHERE Chiave = 'ALTRA';")),
              QStringLiteral("ALTRA\n"));
    lavoro.stato.DbLavoro->Execute(QStringLiteral("DELETE FROM Punti_battuti WHERE Chiave = ?"),
                                   {QStringLiteral("ALTRA")});
    EXPECT_EQ(Dump(percorso), Dump(riferimento.stato.PercorsoLavoro));
}

// Copy A holds the job past the wait: B's import is refused naming the job, not a line of the
// file, and the job has the rows it had (A's transaction is undone in the end).
TEST(LavoroConteso, LImportazioneOltreLAttesaERifiutataNominandoIlLavoro) {
    LavoroProva lavoro(QStringLiteral("I"));
    const QString& percorso = lavoro.stato.PercorsoLavoro;
    Importa(lavoro);
    const QString prima = Dump(percorso);
    ASSERT_TRUE(prima.contains(QStringLiteral("INSERT INTO")));
    {
        AltraCopiaScrive altra(percorso, lavoro.cartella.percorso(), 8, "ROLLBACK");
        ASSERT_TRUE(altra.Preso());
        Importa(lavoro, {Rifiuto(db::ErroreDb::Bloccato, percorso)});
    }
    EXPECT_EQ(Dump(percorso), prima);
}

// A job this account may only read, as another account's: the import is refused naming the
// job, and so is a single write outside any transaction; nothing is written.
TEST(LavoroConteso, UnLavoroDiSolaLetturaRifiutaLeScrittureNominandolo) {
    LavoroProva lavoro(QStringLiteral("I"));
    const QString& percorso = lavoro.stato.PercorsoLavoro;
    Importa(lavoro);
    lavoro.stato.DbLavoro->Close();
    const QString prima = Dump(percorso);
    prova::LavoroImmutabile immutabile(percorso);
    if (immutabile.Scrivibile())
        GTEST_SKIP() << "nessun modo di rendere il lavoro di sola lettura (chattr)";
    lavoro.stato.DbLavoro = db::OpenDatabase(percorso);

    Importa(lavoro, {Rifiuto(db::ErroreDb::SolaLettura, percorso)});
    try {
        lavoro.stato.DbLavoro->Execute(QStringLiteral("DELETE FROM Punti_battuti"));
        ADD_FAILURE() << "a write into a read-only job";
    } catch (const db::ErroreDb& errore) {
        EXPECT_EQ(errore.numero(), db::ErroreDb::SolaLettura);
        EXPECT_EQ(errore.descrizione(),
                  db::ErroreDb::Descrizione(db::ErroreDb::SolaLettura,
                                            QDir::toNativeSeparators(percorso)));
    }
    EXPECT_EQ(Dump(percorso), prima);
}

} // namespace
} // namespace gravo
