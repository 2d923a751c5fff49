#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/riscrittura_lavoro.h"
#include "platform/file/temporanei_file.h"
#include "support/cartella_prova.h"
#include "support/lavoro_prova.h"

#include <QFile>
#include <QProcess>
#include <unistd.h>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::CartellaProva;

// One commit of another program on the job, which gives up at once where the job is locked.
QString CommitEsterno(const QString& lavoro) {
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3, sys\n"
                                 "c = sqlite3.connect(sys.argv[1], timeout=0, "
                                 "isolation_level=None)\n"
                                 "try:\n"
                                 "    c.execute('BEGIN IMMEDIATE')\n"
                                 "    c.execute(\"INSERT INTO Punti_battuti (Chiave) VALUES "
                                 "('E')\")\n"
                                 "    c.execute('COMMIT')\n"
                                 "    print('confermata')\n"
                                 "except sqlite3.OperationalError as e:\n"
                                 "    print('rifiutata', e)\n"),
                  lavoro});
    EXPECT_TRUE(python.waitForFinished(60000));
    return QString::fromUtf8(python.readAll());
}

// The job held for a command, and a second name of it made by another program where a dead
// write of the job's backup would have left its temporary: the backup is written, and another
// program's commit is still refused while the command holds the job, not taken in the middle
// of it (to be lost at the command's next step). The second name stays.
TEST(RiservaLavoroTenuto, UnSecondoNomeDelLavoroNonFaCadereIlBlocco) {
    CartellaProva cartella;
    const QString lavoro = cartella.file("LAVORO.MDB");
    prova::CreaLavoroProva(lavoro);
    const QString secondoNome = cartella.file("LAVORO.BAK.000000.tmp");
    {
        db::EsclusivaLavoro esclusiva(lavoro);
        ASSERT_TRUE(esclusiva.Presa());
        ASSERT_EQ(::link(QFile::encodeName(lavoro).constData(),
                         QFile::encodeName(secondoNome).constData()),
                  0);
        db::CopiaRiservaLavoro(esclusiva, cartella.file("LAVORO.BAK"));
        const QString esito = CommitEsterno(lavoro);
        EXPECT_TRUE(esito.startsWith(QStringLiteral("rifiutata"))) << esito.toStdString();
        EXPECT_TRUE(StessoFile(lavoro, secondoNome));
    }
    EXPECT_TRUE(CommitEsterno(lavoro).startsWith(QStringLiteral("confermata")));
}

} // namespace
} // namespace gravo
