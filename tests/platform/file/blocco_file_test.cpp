// The guard of a database file: holders beside each other, a holder alone, and a holder that
// ended without letting go.
#include "platform/file/blocco_file.h"

#include "support/cartella_prova.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>

namespace gravo {
namespace {

using Modo = BloccoFile::Modo;
using Esito = BloccoFile::Esito;

QStringList FileIn(const prova::CartellaProva& cartella) {
    return QDir(cartella.percorso()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Holders in one process see each other as another copy of the program would: a command that
// needs the file alone waits for the last of them, and the last one removes the lock file.
TEST(BloccoFile, TitolariCondivisiEDaSolo) {
    prova::CartellaProva cartella;
    cartella.scrivi("rilievo.MDB", "lavoro");
    const QString lavoro = cartella.file("rilievo.MDB");

    BloccoFile primo(lavoro, Modo::Condiviso);
    ASSERT_TRUE(primo.Preso());
    EXPECT_FALSE(primo.AltriAllaPresa());
    EXPECT_FALSE(primo.AltriUtenti());
    BloccoFile secondo(lavoro, Modo::Condiviso);
    ASSERT_TRUE(secondo.Preso());
    EXPECT_TRUE(secondo.AltriAllaPresa());
    EXPECT_TRUE(primo.AltriUtenti());
    EXPECT_TRUE(primo.AltriUtenti()) << "asking keeps the guard as it was";
    EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Occupato);

    secondo.Rilascia();
    EXPECT_FALSE(primo.AltriUtenti());
    EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Occupato);
    EXPECT_EQ(FileIn(cartella), QStringList({"rilievo.MDB", "rilievo.MDB.lock"}));
    primo.Rilascia();
    EXPECT_EQ(FileIn(cartella), QStringList({"rilievo.MDB"}));

    BloccoFile solo(lavoro, Modo::Esclusivo);
    ASSERT_TRUE(solo.Preso());
    EXPECT_EQ(BloccoFile(lavoro, Modo::Condiviso).esito(), Esito::Occupato);
    // The same file spelled another way is the same guard.
    const QString altroModo =
        cartella.file("./../" + QDir(cartella.percorso()).dirName() + "/rilievo.MDB");
    EXPECT_EQ(BloccoFile(altroModo, Modo::Condiviso).esito(), Esito::Occupato);
    solo.Rilascia();
    EXPECT_EQ(FileIn(cartella), QStringList({"rilievo.MDB"}));
    EXPECT_EQ(BloccoFile(lavoro, Modo::Condiviso).esito(), Esito::Preso);
}

// The child's part of the next test: it takes the guard of the file that GRAVO_BLOCCO_FIGLIO
// names, says so, and waits to be killed.
TEST(BloccoFileFiglio, TieneLaGuardiaFinoAllaFine) {
    const QString percorso = qEnvironmentVariable("GRAVO_BLOCCO_FIGLIO");
    if (percorso.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di BloccoFile.UnProcessoFinitoMale...";
    const BloccoFile guardia(percorso, Modo::Condiviso);
    std::cout << (guardia.Preso() ? "preso" : "non preso") << std::endl;
    QThread::sleep(60);
}

// A copy of the program killed while it held the job: its guard goes with it, and the lock
// file it leaves behind holds nothing.
TEST(BloccoFile, UnProcessoFinitoMaleNonTrattieneIlFile) {
    prova::CartellaProva cartella;
    cartella.scrivi("rilievo.MDB", "lavoro");
    const QString lavoro = cartella.file("rilievo.MDB");
    QProcess figlio;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("GRAVO_BLOCCO_FIGLIO", lavoro);
    figlio.setProcessEnvironment(ambiente);
    figlio.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BloccoFileFiglio.*"});
    QByteArray uscita;
    while (!uscita.contains("preso") && figlio.waitForReadyRead(30000))
        uscita += figlio.readAllStandardOutput();
    ASSERT_TRUE(uscita.contains("\npreso")) << uscita.toStdString();

    EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Occupato);
    figlio.kill();
    ASSERT_TRUE(figlio.waitForFinished(30000));
    EXPECT_TRUE(QFileInfo::exists(lavoro + ".lock"));
    BloccoFile solo(lavoro, Modo::Esclusivo);
    EXPECT_TRUE(solo.Preso());
}

} // namespace
} // namespace gravo
