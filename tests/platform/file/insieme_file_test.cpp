// The journal of a set of files replaced as one, found in a folder that other accounts may
// write: only a regular file of its own name, holding the lines the program writes for that
// set, is played back; anything else is refused at once, in words that name it, with every
// file as it was and the journal kept.
//
// The accounts are child processes under "daemon" (the user) and "nobody" (the other account);
// skipped where the tests do not run as root.
#include "platform/file/insieme_file.h"

#include "app/ui/processo_figlio.h"
#include "platform/errore.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

using prova::CartellaProva;

const char* const VariabileCartella = "GRAVO_INSIEME_CARTELLA";

// The contours' set, as its files are named in a job folder.
QRegularExpression Forma() {
    return QRegularExpression(
        QStringLiteral("^(curve\\.dxf|fit\\.scr|spline\\.scr|decurve\\.scr)$"),
        QRegularExpression::CaseInsensitiveOption);
}

// The planted journals: each in a shared folder of its own, "casoN/curve.dxf.insieme", with the
// number of the line at fault (0: a journal of the program's shape, which daemon could not
// remove once played).
struct Piantato {
    const char* cartella;
    QByteArray giornale;
    int riga;
};
const Piantato Piantati[] = {
    // Removal of a file of the user's private folder.
    {"caso1", "\t../privato/importante.MDB\t\n", 1},
    // One file of the user's renamed over another, both in the shared folder.
    {"caso2", "lavoro.MDB\timportante.MDB\t\n", 1},
    // A line the program would write, then one it would not: not even the first is acted on.
    {"caso3", "curve.dxf.000000.tmp\tcurve.dxf\t\n/tmp/x\tcurve.dxf\t\n", 2},
    // Lines the program would write, in a journal that would stay to be played again.
    {"caso4", "curve.dxf.000000.tmp\tcurve.dxf\t\n", 0},
};

// The child's part, as daemon: the next holder of each set's turn refuses its journal.
TEST(InsiemeFileFiglio, GiornaliPiantati) {
    const QString base = qEnvironmentVariable(VariabileCartella);
    if (base.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di InsiemeFile.GiornaleAltruiNonEseguito";
    prova::DiventaUtente(prova::UtenteDaemon);
    for (const Piantato& caso : Piantati) {
        SCOPED_TRACE(caso.cartella);
        const QString primo =
            QDir(base).filePath(QString::fromLatin1(caso.cartella)) + QStringLiteral("/curve.dxf");
        try {
            RiprendiInsieme(primo, Forma(), {primo});
            ADD_FAILURE() << "journal acted on";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 75);
            const QString atteso =
                caso.riga > 0
                    ? QStringLiteral("Il file \"%1.insieme\" non è un registro di sostituzione "
                                     "scritto dal programma: la sua riga %2 ")
                          .arg(primo)
                          .arg(caso.riga)
                    : QStringLiteral("Il file \"%1.insieme\" ha la forma di un registro di "
                                     "sostituzione del programma, ma è dell'utente \"nobody\" e "
                                     "questo utente non può eliminarlo (")
                          .arg(primo);
            EXPECT_TRUE(e.descrizione().startsWith(atteso)) << e.descrizione().toStdString();
            EXPECT_TRUE(e.descrizione().contains(QStringLiteral("l'utente \"nobody\"")))
                << e.descrizione().toStdString();
        }
    }
}

class InsiemeFile : public ::testing::Test {
protected:
    CartellaProva cartella;
};

// nobody's journals in shared folders (1777) name daemon's files outside the folder, and
// daemon's files of other shapes, or are of the program's shape but daemon could not remove
// them once played: daemon's next holder of the set's turn removes and renames nothing, keeps
// the journal, and says what it is and who can remove it.
TEST_F(InsiemeFile, GiornaleAltruiNonEseguito) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    const QString privato = prova::CartellaComune(cartella.percorso(), "privato", 0700);
    cartella.scrivi("privato/importante.MDB", "importante di daemon");
    prova::Cedi(privato + "/importante.MDB", prova::UtenteDaemon, 0600);
    prova::Cedi(privato, prova::UtenteDaemon, 0700);
    for (const Piantato& caso : Piantati) {
        const QString nome = QString::fromLatin1(caso.cartella);
        const QString comune = prova::CartellaComune(cartella.percorso(), nome);
        const auto scrivi = [&](const char* file, const QByteArray& testo, uid_t utente) {
            cartella.scrivi(nome + u'/' + QString::fromLatin1(file), testo);
            prova::Cedi(comune + u'/' + QString::fromLatin1(file), utente, 0644);
        };
        scrivi("lavoro.MDB", "lavoro", prova::UtenteDaemon);
        scrivi("importante.MDB", "importante", prova::UtenteDaemon);
        scrivi("curve.dxf", "curve", prova::UtenteDaemon);
        scrivi("curve.dxf.000000.tmp", "nuove curve", prova::UtenteNobody);
        scrivi("curve.dxf.insieme", caso.giornale, prova::UtenteNobody);
    }

    QProcess figlio;
    figlio.setWorkingDirectory(QStringLiteral("/"));
    prova::AvviaFiglio(figlio, "InsiemeFileFiglio.GiornaliPiantati",
                       {{VariabileCartella, cartella.percorso()}});
    prova::AttendiFine(figlio);

    EXPECT_EQ(cartella.leggi("privato/importante.MDB"), "importante di daemon");
    for (const Piantato& caso : Piantati) {
        SCOPED_TRACE(caso.cartella);
        const QString nome = QString::fromLatin1(caso.cartella) + u'/';
        EXPECT_EQ(QDir(cartella.file(nome)).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{"curve.dxf", "curve.dxf.000000.tmp", "curve.dxf.insieme",
                               "importante.MDB", "lavoro.MDB"}));
        EXPECT_EQ(cartella.leggi(nome + "lavoro.MDB"), "lavoro");
        EXPECT_EQ(cartella.leggi(nome + "importante.MDB"), "importante");
        EXPECT_EQ(cartella.leggi(nome + "curve.dxf"), "curve");
        EXPECT_EQ(cartella.leggi(nome + "curve.dxf.insieme"), caso.giornale);
    }
}

// What stands at a journal's name and is no regular file: a FIFO, or a link to one, to an
// endless device, to a file. Each is refused at once, in words that say what it is, and kept.
// (A FIFO waited on would hold the test: after a while a writer opens it, so that a wait ends
// with the test failing.)
TEST_F(InsiemeFile, GiornaleNonFileNormaleRifiutatoSubito) {
    const QString primo = cartella.file("curve.dxf");
    const QString giornale = GiornaleInsieme(primo);
    const QString tubo = cartella.file("tubo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0644), 0);
    cartella.scrivi("curve.dxf", "curve");
    cartella.scrivi("giornale.txt", "curve.dxf.000000.tmp\tcurve.dxf\t\n");
    const struct {
        const char* caso;
        std::function<void()> pianta;
        QString parole;
    } casi[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(giornale).constData(), 0644), 0); },
         QStringLiteral("c'è una FIFO (pipe con nome) dell'utente ")},
        {"collegamento a una fifo", [&] { ASSERT_TRUE(QFile::link(tubo, giornale)); },
         QStringLiteral("c'è un collegamento simbolico che porta a \"%1\"").arg(tubo)},
        {"collegamento a /dev/zero",
         [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), giornale)); },
         QStringLiteral("c'è un collegamento simbolico che porta a \"/dev/zero\"")},
        {"collegamento a un file",
         [&] { ASSERT_TRUE(QFile::link(cartella.file("giornale.txt"), giornale)); },
         QStringLiteral("c'è un collegamento simbolico che porta a \"%1\"")
             .arg(cartella.file("giornale.txt"))},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        QFile::remove(giornale);
        caso.pianta();
        struct stat prima {};
        ASSERT_EQ(::lstat(QFile::encodeName(giornale).constData(), &prima), 0);

        std::atomic<bool> finito = false;
        std::thread sblocca([&] {
            for (int i = 0; i < 200 && !finito; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            for (const QString& voce : {giornale, tubo}) {
                const int fd = ::open(QFile::encodeName(voce).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        });
        QElapsedTimer tempo;
        tempo.start();
        try {
            RiprendiInsieme(primo, Forma(), {primo});
            ADD_FAILURE() << "no refusal";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 75);
            EXPECT_TRUE(e.descrizione().startsWith(
                QStringLiteral("Al posto del file \"%1\" %2").arg(giornale, caso.parole)))
                << e.descrizione().toStdString();
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "read without end";
        }
        EXPECT_LT(tempo.elapsed(), 5000);
        finito = true;
        sblocca.join();

        struct stat dopo {};
        EXPECT_EQ(::lstat(QFile::encodeName(giornale).constData(), &dopo), 0);
        EXPECT_EQ(dopo.st_ino, prima.st_ino);
        EXPECT_EQ(cartella.leggi("curve.dxf"), "curve");
        EXPECT_EQ(cartella.leggi("giornale.txt"), "curve.dxf.000000.tmp\tcurve.dxf\t\n");
    }
}

} // namespace
} // namespace gravo
