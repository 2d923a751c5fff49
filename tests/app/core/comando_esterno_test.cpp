/*
 * Exercises the launch of an external program from one typed command line, with a fresh folder for
 * each test. A launch that cannot start must surface as an Errore whose text depends on whether
 * the line was blank. A successful launch is observed only through the file the started script
 * writes, so that test has to poll for it.
 */
#include "app/core/comando_esterno.h"
#include "platform/errore.h"
#include "support/cartella_prova.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace gravo {
namespace {

TEST(ComandoEsterno, ComandoCheNonPuoPartireDaErrore) {
    prova::CartellaProva cartella;
    for (const char* riga : {"PREGEO.PIF", "", "  ", "\"C:\\ACLTWIN\\ACLT.EXE\""}) {
        try {
            AvviaComandoEsterno(QString::fromLatin1(riga), cartella.percorso(),
                                QStringLiteral("Attivazione CAD"));
            ADD_FAILURE() << "started: " << riga;
        } catch (const Errore& errore) {
            EXPECT_EQ(errore.numero(), ErroreComandoEsterno) << riga;
            // The two blank lines get the fixed text naming the setting to fill in; the other two
            // must appear in the message exactly as typed, quotation marks included.
            if (QString::fromLatin1(riga).trimmed().isEmpty())
                EXPECT_EQ(errore.descrizione(),
                          "Il comando da avviare non è impostato: indicarlo nella casella "
                          "\"Attivazione CAD\" di Utilità > Parametri Operativi.");
            else
                EXPECT_TRUE(errore.descrizione().contains(QString::fromLatin1(riga)));
        }
    }
}

TEST(ComandoEsterno, SoloUnFileEseguibileEUnProgramma) {
    prova::CartellaProva cartella;
    cartella.scrivi("cad", "#!/bin/sh\n");
    cartella.scrivi("disegno.dxf", "0\nEOF\n");
    QFile::setPermissions(cartella.file("cad"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(ProgrammaEseguibile(cartella.file("cad")));
    EXPECT_FALSE(ProgrammaEseguibile(cartella.file("disegno.dxf")));
    // On POSIX a folder normally carries the execute bit too, so a check of permissions alone
    // would accept it.
    EXPECT_FALSE(ProgrammaEseguibile(cartella.percorso())) << "a folder is no program";
    EXPECT_FALSE(ProgrammaEseguibile(cartella.file("manca")));
}

// A program named without folder is found in the program folder; quoted words stay one
// argument, and no shell reads the line.
TEST(ComandoEsterno, ProgrammaDellaCartellaConArgomenti) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the script is a POSIX shell script";
#endif
    prova::CartellaProva cartella;
    cartella.scrivi("avvia.sh", "#!/bin/sh\necho \"$#\" > \"$1\"\n");
    QFile::setPermissions(cartella.file("avvia.sh"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The script receives two arguments, "segno con spazi.txt" and the literal "$HOME;rm", so it
    // writes 2; a shell would have expanded the variable and cut the line at the semicolon.
    AvviaComandoEsterno("avvia.sh \"segno con spazi.txt\" $HOME;rm", cartella.percorso(),
                        QStringLiteral("Attivazione PREGEO"));
    // The script gets a relative name, so finding the file here also shows that it ran with this
    // folder as its working folder.
    const QString segno = cartella.file("segno con spazi.txt");
    QDeadlineTimer limite(5000);
    // The redirection creates the file before echo fills it, so waiting for mere existence could
    // read it empty; a missing file also has size 0.
    while (QFileInfo(segno).size() == 0 && !limite.hasExpired())
        QThread::msleep(10);
    EXPECT_EQ(cartella.leggi("segno con spazi.txt").trimmed(), "2");
}

} // namespace
} // namespace gravo
