#include "platform/file/cartella_comando.h"

#include "app/ui/processo_figlio.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <iostream>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>

namespace gravo {
namespace {

// The child's part of the next test: a command's folder made under the temporary folder it was
// given (TMPDIR), its path said; then the child waits for the parent's line, or its kill.
using prova::CartellaProva;

TEST(CartellaComandoFiglio, Fatta) {
    if (!qEnvironmentVariableIsSet("GRAVO_CARTELLA_COMANDO"))
        GTEST_SKIP() << "solo come processo figlio di CartellaComando.LeCartelle...";
    const CartellaComando cartella;
    std::cout << "fatta " << cartella.percorso().toStdString() << std::endl;
    prova::DiciEAttendi("attende");
}

// The path a child says it made its folder at.
QString CartellaDelFiglio(QProcess& figlio) {
    QByteArray uscita;
    while (!uscita.contains("attende\n") && figlio.waitForReadyRead(60000))
        uscita += figlio.readAll();
    const qsizetype inizio = uscita.indexOf("fatta ");
    EXPECT_GE(inizio, 0) << uscita.toStdString();
    return QString::fromUtf8(uscita.mid(inizio + 6, uscita.indexOf('\n', inizio) - inizio - 6));
}

// Two copies of the program each with a command's folder, one of them killed; this copy has one
// too. At a start the killed copy's folder goes, whatever it held; the living copies' folders
// stay, and so do a folder of that name pattern that the program did not make and a folder of
// another name.
TEST(CartellaComando, LeCartelleDelleCopieUcciseSiRimuovonoAllAvvio) {
    CartellaProva temporanea;
    const QByteArray primaTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporanea.percorso()));
    {
        QProcess uccisa;
        QProcess viva;
        for (QProcess* figlio : {&uccisa, &viva})
            prova::AvviaFiglio(*figlio, "CartellaComandoFiglio.Fatta",
                               {{"GRAVO_CARTELLA_COMANDO", QStringLiteral("1")},
                                {"TMPDIR", temporanea.percorso()}});
        const QString morta = CartellaDelFiglio(uccisa);
        const QString altrui = CartellaDelFiglio(viva);
        ASSERT_TRUE(QFileInfo(morta).isDir()) << morta.toStdString();
        temporanea.scrivi(QDir(temporanea.percorso()).relativeFilePath(morta) + "/LINEE", "x");
        uccisa.kill();
        ASSERT_TRUE(uccisa.waitForFinished(30000));
        const CartellaComando propria;
        for (const char* estranea : {"gravo-abc123", "altro"})
            temporanea.scrivi(QString::fromLatin1(estranea) + "/.gravo-comando.x", "utente");

        RimuoviCartelleComandoAbbandonate();
        EXPECT_FALSE(QFileInfo::exists(morta));
        EXPECT_TRUE(QFileInfo(altrui).isDir());
        EXPECT_TRUE(QFileInfo(propria.percorso()).isDir());
        for (const char* estranea : {"gravo-abc123", "altro"})
            EXPECT_TRUE(QFileInfo::exists(temporanea.file(QString::fromLatin1(estranea))));
        viva.write("\n");
        prova::AttendiFine(viva);
        EXPECT_FALSE(QFileInfo::exists(altrui));
    }
    if (primaTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", primaTmp);
}

// TMPDIR pointed at a folder of the test's while it lives.
class TemporaneaDiProva {
public:
    explicit TemporaneaDiProva(const QString& cartella) : prima_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(cartella));
    }
    ~TemporaneaDiProva() {
        if (prima_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", prima_);
    }
    TemporaneaDiProva(const TemporaneaDiProva&) = delete;
    TemporaneaDiProva& operator=(const TemporaneaDiProva&) = delete;

private:
    QByteArray prima_;
};

// The entries under a folder, a line each with its content ("/" for a folder) and rights.
std::string Contenuto(const QString& cartella) {
    QStringList voci;
    for (QDirIterator voce(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                           QDirIterator::Subdirectories);
         voce.hasNext();) {
        const QFileInfo info(voce.next());
        QFile file(info.filePath());
        const QByteArray contenuto = info.isDir()
                                         ? QByteArray("/")
                                         : (file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
        voci << QStringLiteral("%1 %2 %3")
                    .arg(QDir(cartella).relativeFilePath(info.filePath()),
                         QString::fromLatin1(contenuto),
                         QString::number(static_cast<int>(info.permissions()), 16));
    }
    voci.sort();
    return voci.join(u'\n').toStdString();
}

// The child's part of the next test: a command's folder being made, stopped with its mark made
// and held but not yet at its name; the child says so, then waits for the parent's line (or
// its kill), and then uses the folder made.
TEST(CartellaComandoFiglio, FermataSulSegno) {
    if (!qEnvironmentVariableIsSet("GRAVO_CARTELLA_FERMATA"))
        GTEST_SKIP() << "solo come processo figlio di CartellaComando.UnaCartellaAMeta...";
    prova::OsservaCartellaInCostruzione([] { prova::DiciEAttendi("fermata"); });
    const CartellaComando cartella;
    prova::OsservaCartellaInCostruzione({});
    QFile file(cartella.file(QStringLiteral("LINEE")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
}

// A copy killed while it made its command's folder leaves it half made: the next start removes
// it, though no mark stands at the mark's name. While its maker lives, it stays. A folder of the
// user's with that name pattern stays, also one holding a regular ".gravo-comando" that nobody
// holds, and an empty one.
TEST(CartellaComando, UnaCartellaAMetaVaSoloSeChiLaFacevaEMorto) {
    CartellaProva prova;
    const QString temporanea = prova.file(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(temporanea));
    const TemporaneaDiProva tmp(temporanea);
    prova.scrivi(QStringLiteral("tmp/gravo-user02/.gravo-comando"), "");
    prova.scrivi(QStringLiteral("tmp/gravo-user02/rilievo.MDB"), "lavoro");
    ASSERT_TRUE(QDir().mkdir(prova.file(QStringLiteral("tmp/gravo-vuota1"))));
    ASSERT_TRUE(QFile::setPermissions(prova.file(QStringLiteral("tmp/gravo-vuota1")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner));
    const std::string dellUtente = Contenuto(temporanea);

    QProcess figlio;
    prova::AvviaFiglio(figlio, "CartellaComandoFiglio.FermataSulSegno",
                       {{"GRAVO_CARTELLA_FERMATA", QStringLiteral("1")}, {"TMPDIR", temporanea}});
    prova::AttendiParola(figlio, "fermata");
    const std::string inCostruzione = Contenuto(temporanea);
    ASSERT_NE(inCostruzione, dellUtente) << "the child's folder is there";
    RimuoviCartelleComandoAbbandonate();
    EXPECT_EQ(Contenuto(temporanea), inCostruzione) << "its maker lives";
    figlio.kill();
    ASSERT_TRUE(figlio.waitForFinished(30000));

    RimuoviCartelleComandoAbbandonate();
    EXPECT_EQ(Contenuto(temporanea), dellUtente);
}

// The other account's part of the next test, in a child process of its own: its folder
// `cartella`, marked as a command's folder, and its link `collegamento` to the user's folder
// `privata` exchange their names as fast as they can; whichever goes is made again.
[[noreturn]] void ScambiaSenzaSosta(const QByteArray& cartella, const QByteArray& collegamento,
                                    const QByteArray& privata, int pronto) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(prova::UtenteNobody) != 0 ||
        ::setuid(prova::UtenteNobody) != 0)
        ::_exit(1);
    const auto rifai = [&](const QByteArray& nome, const QByteArray& altro) {
        struct stat voce {};
        if (::lstat(nome.constData(), &voce) == 0)
            return;
        if (::lstat(altro.constData(), &voce) == 0 && S_ISLNK(voce.st_mode)) {
            ::mkdir(nome.constData(), 0755);
            const QByteArray segno = nome + "/.gravo-comando";
            ::close(::open(segno.constData(), O_CREAT | O_WRONLY | O_NOFOLLOW, 0644));
        } else {
            ::symlink(privata.constData(), nome.constData());
        }
    };
    rifai(cartella, collegamento);
    rifai(collegamento, cartella);
    (void)::write(pronto, "x", 1);
    for (;;) {
        if (::syscall(SYS_renameat2, AT_FDCWD, cartella.constData(), AT_FDCWD,
                      collegamento.constData(), 2 /* RENAME_EXCHANGE */) != 0) {
            rifai(cartella, collegamento);
            rifai(collegamento, cartella);
        }
    }
}

// Another account's folder, marked as a command's folder nobody holds, exchanged over and over
// with its link to the user's own folder in the shared temporary folder, while the user's
// starts remove the abandoned command folders: nothing of the user's folder is removed, or
// changed, whatever instant the exchange meets.
TEST(CartellaComando, UnaCartellaScambiataConUnCollegamentoNonPortaAltrove) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due account: solo come root";
    CartellaProva prova;
    const QString temporanea = prova::CartellaComune(prova.percorso(), QStringLiteral("tmp"));
    const QString privata = prova.file(QStringLiteral("privata"));
    prova.scrivi(QStringLiteral("privata/rilievo.MDB"), "lavoro");
    prova.scrivi(QStringLiteral("privata/.gravo-comando"), "");
    prova.scrivi(QStringLiteral("privata/disegni/rilievo.dxf"), "disegno");
    ASSERT_EQ(::chmod(QFile::encodeName(privata).constData(), 0700), 0);
    const std::string prima = Contenuto(privata);

    const TemporaneaDiProva tmp(temporanea);
    const QByteArray cartella = QFile::encodeName(temporanea + QStringLiteral("/gravo-altrui"));
    const QByteArray collegamento = QFile::encodeName(temporanea + QStringLiteral("/gravo-scambi"));
    const QByteArray verso = QFile::encodeName(privata);
    int pronto[2];
    ASSERT_EQ(::pipe(pronto), 0);
    const pid_t altro = ::fork();
    ASSERT_GE(altro, 0);
    if (altro == 0)
        ScambiaSenzaSosta(cartella, collegamento, verso, pronto[1]);
    char segnale = 0;
    ASSERT_EQ(::read(pronto[0], &segnale, 1), 1);
    for (int volta = 0; volta < 200; ++volta)
        RimuoviCartelleComandoAbbandonate();
    ::kill(altro, SIGKILL);
    ::waitpid(altro, nullptr, 0);
    ::close(pronto[0]);
    ::close(pronto[1]);
    EXPECT_EQ(Contenuto(privata), prima);
    struct stat voce {};
    ASSERT_EQ(::stat(verso.constData(), &voce), 0);
    EXPECT_EQ(voce.st_mode & 07777, 0700u);
}

} // namespace
} // namespace gravo
