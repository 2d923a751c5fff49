// The independent readers the tests rely on: a reader missing from the machine is a broken
// set-up, so the test that needs it must fail rather than pass without checking anything.
#include "support/cartella_prova.h"
#include "support/lettore_pdf.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace gravo::prova {
namespace {

// PATH pointing at an empty folder for the life of the object: no tool can be found.
class SenzaStrumenti {
public:
    explicit SenzaStrumenti(const QString& vuota) : precedente_(qgetenv("PATH")) {
        qputenv("PATH", vuota.toLocal8Bit());
    }
    ~SenzaStrumenti() { qputenv("PATH", precedente_); }
    SenzaStrumenti(const SenzaStrumenti&) = delete;
    SenzaStrumenti& operator=(const SenzaStrumenti&) = delete;

private:
    QByteArray precedente_;
};

TEST(StrumentiVerifica, UnLettoreAssenteFaFallireIlTestNominandoIlPacchetto) {
    CartellaProva cartella;
    const QString vuota = cartella.file(QStringLiteral("nessuno_strumento"));
    ASSERT_TRUE(QDir().mkpath(vuota));
    const QString database = cartella.file(QStringLiteral("qualsiasi.mdb"));
    SenzaStrumenti senza(vuota);
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(Sqlite3(database, QStringLiteral("select 1;"))),
                            "installare il pacchetto sqlite3");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(LettorePdfPresente()),
                            "installare il pacchetto poppler-utils");
}

TEST(StrumentiVerifica, ConGliStrumentiPresentiSqlite3LeggeIlDatabase) {
    CartellaProva cartella;
    const QString database = cartella.file(QStringLiteral("uno.db"));
    QProcess crea;
    crea.start(ProgrammaSqlite3(), {database, QStringLiteral("create table t(a); insert into t "
                                                             "values (7);")});
    ASSERT_TRUE(crea.waitForFinished(30000));
    EXPECT_EQ(Sqlite3(database, QStringLiteral("select a from t;")), QStringLiteral("7\n"));
    EXPECT_TRUE(LettorePdfPresente());
}

} // namespace
} // namespace gravo::prova
