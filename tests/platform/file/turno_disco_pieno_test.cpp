// The turn's lock file on a file system whose table of files is full: a tmpfs of 64 inodes
// that support/disco_piccolo.sh mounts for these tests alone and names in GRAVO_DISCO_PICCOLO.
// Both ways a lock file is made are tried: without a name, and, as where the system makes no
// nameless file, under a provisional name of its own.
#include "platform/errore.h"
#include "platform/file/posa_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/turno_file.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

namespace gravo {
namespace {

// A drawing with no room left for its turn's lock file: the replacement is refused as a full
// disk, naming the lock file that could not be made, and nothing is left behind.
TEST(TurnoDiscoPieno, IlFileDiTurnoSenzaSpazioEIlDiscoPieno) {
    const QString disco = qEnvironmentVariable("GRAVO_DISCO_PICCOLO");
    if (disco.isEmpty())
        GTEST_SKIP() << "solo sul file system di prova di support/disco_piccolo.sh";
    for (const bool soloNomeProprio : {false, true}) {
        SCOPED_TRACE(soloNomeProprio ? "con un nome provvisorio" : "senza nome");
        const QString cartella = QDir(disco).filePath(QStringLiteral("turno"));
        QDir(cartella).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(cartella));
        const QString disegno = QDir(cartella).filePath("LAVORO.dxf");
        {
            QFile file(disegno);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        for (int fatti = 0;; ++fatti) {
            QFile riempitivo(QDir(cartella).filePath("riempitivo.") + QString::number(fatti));
            if (!riempitivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                break;
        }
        struct statvfs volume {};
        ASSERT_EQ(::statvfs(QFile::encodeName(cartella).constData(), &volume), 0);
        ASSERT_EQ(volume.f_ffree, 0U) << "the table of files is full";
        prova::SimulaSenzaFileSenzaNome(soloNomeProprio);
        try {
            const TurnoFile turno(disegno, QStringLiteral("occupato %1"));
            ADD_FAILURE() << "turno preso senza file di turno";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), ErroreDiscoPieno);
            EXPECT_EQ(e.descrizione(), QString::fromUtf8(TestoDiscoPieno) +
                                           QDir::toNativeSeparators(disegno + ".lock"));
        }
        prova::SimulaSenzaFileSenzaNome(false);
        QStringList rimasti = QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        rimasti.removeIf([](const QString& nome) { return nome.startsWith("riempitivo."); });
        EXPECT_EQ(rimasti, QStringList{"LAVORO.dxf"});
        QDir(cartella).removeRecursively();
    }
}

} // namespace
} // namespace gravo
