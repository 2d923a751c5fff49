// The temporary files beside a job that the commands holding the job alone remove: only the
// program's own temporary names, never a user's file of any other name, and never by opening
// the job itself under such a name, which would drop the engine's lock on it.
#include "platform/db/esclusiva_lavoro.h"
#include "platform/file/temporanei_file.h"
#include "support/cartella_prova.h"
#include "support/lavoro_prova.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

// What Python's sqlite3, another program, answers when it tries to write a row into the job at
// once.
QString ScritturaEsterna(const QString& percorso) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3, sys\n"
                                 "c = sqlite3.connect(sys.argv[1], timeout=0)\n"
                                 "try:\n"
                                 "    c.execute('BEGIN IMMEDIATE')\n"
                                 "    c.execute(\"INSERT INTO Punti_battuti (Chiave) "
                                 "VALUES ('E1')\")\n"
                                 "    c.execute('COMMIT')\n"
                                 "    print('scritto')\n"
                                 "except sqlite3.Error as e:\n"
                                 "    print(e)\n"),
                  percorso});
    EXPECT_TRUE(python.waitForFinished(60000));
    return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError())
        .trimmed();
}

// A job held by the engine's lock, with the job's second names among the files beside it: one
// under a name that looks like a temporary file of a copy tool, one under the program's own
// temporary name. Neither is opened, listed nor removed, and the lock holds throughout (a job
// with two names is held for reading: no other program commits into it).
TEST(TemporaneiLavoro, IlLavoroSottoUnAltroNomeNonVieneApertoNeTolto) {
    prova::CartellaProva cartella;
    const QString lavoro = cartella.file(QStringLiteral("rilievo.MDB"));
    prova::CreaLavoroProva(lavoro, {{"S1", "stazione"}}).Close();
    // Private to its owner, as a 077 mask makes a job.
    ASSERT_EQ(::chmod(QFile::encodeName(lavoro).constData(), 0600), 0);
    const QStringList collegamenti = {lavoro + QStringLiteral(".a1B2c3"),
                                      lavoro + QStringLiteral(".000000.tmp")};
    for (const QString& nome : collegamenti)
        ASSERT_EQ(
            ::link(QFile::encodeName(lavoro).constData(), QFile::encodeName(nome).constData()), 0);
    const db::EsclusivaLavoro esclusiva(lavoro);
    ASSERT_TRUE(esclusiva.Presa());
    ASSERT_EQ(ScritturaEsterna(lavoro), QStringLiteral("database is locked"));

    EXPECT_EQ(db::TemporaneiAbbandonati(lavoro), QStringList());
    db::RimuoviTemporaneiAbbandonati(lavoro);
    for (const QString& nome : collegamenti)
        EXPECT_TRUE(QFileInfo::exists(nome)) << nome.toStdString();
    EXPECT_EQ(ScritturaEsterna(lavoro), QStringLiteral("database is locked"));
}

// A killed command's temporary file (a database under the program's temporary name, and the
// journal beside it) goes; one that a living command holds stays, and so does every other file
// beside the job whatever its name, rights or content.
TEST(TemporaneiLavoro, SoloITemporaneiDelProgrammaCheNessunoTieneVanno) {
    prova::CartellaProva cartella;
    const QString lavoro = cartella.file(QStringLiteral("rilievo.MDB"));
    prova::CreaLavoroProva(lavoro, {{"S1", "stazione"}}).Close();
    const QByteArray database = cartella.leggi(lavoro);
    const QString abbandonato = lavoro + QStringLiteral(".000000.tmp");
    const QString vivo = lavoro + QStringLiteral(".000001.tmp");
    const QStringList utente = {lavoro + ".backup",         lavoro + ".marzo1",
                                lavoro + ".pxfNwW",         lavoro + ".copia1.copia2",
                                lavoro + ".prova1-journal", lavoro + ".000002.tmp.txt"};
    for (const QString& f : utente + QStringList{abbandonato, vivo})
        cartella.scrivi(f, database);
    cartella.scrivi(abbandonato + "-journal", QByteArray(512, 'j'));
    FileTrattenuto inCorso;
    ASSERT_TRUE(inCorso.trattieni(vivo));

    EXPECT_EQ(db::TemporaneiAbbandonati(lavoro),
              (QStringList{abbandonato, abbandonato + "-journal"}));
    db::RimuoviTemporaneiAbbandonati(lavoro);
    EXPECT_FALSE(QFileInfo::exists(abbandonato));
    EXPECT_FALSE(QFileInfo::exists(abbandonato + "-journal"));
    for (const QString& f : utente + QStringList{vivo, lavoro})
        EXPECT_EQ(cartella.leggi(f), database) << f.toStdString();
}

} // namespace
} // namespace gravo
