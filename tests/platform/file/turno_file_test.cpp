// The turn of a file's replacements where the system gives it badly: a lock refused for a
// reason other than another holder (the fault injected by strace), and a lock file left under
// a provisional name by a maker killed before its link, in a folder that can be listed and in
// one that other accounts may write but not list.
#include "platform/file/turno_file.h"

#include "app/ui/processo_figlio.h"
#include "platform/errore.h"
#include "platform/file/posa_file.h"
#include "platform/file/temporanei_file.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>
#include <iostream>

namespace gravo {
namespace {

const char* const VariabileFile = "GRAVO_TURNO_FILE";
const char* const VariabileProvvisorio = "GRAVO_TURNO_PROVVISORIO";
const char* const VariabileUtente = "GRAVO_TURNO_UTENTE";
constexpr auto Occupato = "occupato %1";

QStringList FileIn(const QString& cartella) {
    return QDir(cartella).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList FileIn(const prova::CartellaProva& cartella) {
    return FileIn(cartella.percorso());
}

QStringList Provvisori(const QString& cartella) {
    return FileIn(cartella).filter(
        QRegularExpression(QStringLiteral("^LAVORO\\.dxf\\.lock\\.[A-Za-z0-9]{6}$")));
}

// The child's part: takes the turn of GRAVO_TURNO_FILE and says "preso", or "errore <number>
// <text>". With GRAVO_TURNO_PROVVISORIO it makes the lock file under a provisional name, as
// where the system makes no nameless file, says "provvisorio" once that file is held, and waits
// there to be killed. Under the account GRAVO_TURNO_UTENTE where it is set.
TEST(TurnoFileFiglio, Scena) {
    const QString percorso = qEnvironmentVariable(VariabileFile);
    if (percorso.isEmpty())
        GTEST_SKIP() << "solo come processo figlio dei test TurnoFile";
    if (qEnvironmentVariableIsSet(VariabileUtente))
        prova::DiventaUtente(static_cast<uid_t>(qEnvironmentVariableIntValue(VariabileUtente)));
    if (qEnvironmentVariableIsSet(VariabileProvvisorio)) {
        prova::SimulaSenzaFileSenzaNome(true);
        prova::OsservaNomeProvvisorio([] {
            std::cout << "provvisorio" << std::endl;
            QThread::sleep(60);
        });
    }
    try {
        const TurnoFile turno(percorso, QString::fromLatin1(Occupato));
        std::cout << "preso" << std::endl;
    } catch (const Errore& e) {
        std::cout << "errore " << e.numero() << ' ' << e.descrizione().toStdString() << std::endl;
    }
}

// The system refuses the lock itself (no lock manager on a network disk, a file system that
// takes none): the replacement is refused, naming the file and the lock file, rather than made
// with no turn at all; the lock file made for it goes again.
TEST(TurnoFile, UnBloccoRifiutatoRifiutaLaSostituzione) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace assente: installare il pacchetto strace "
                                      "(scripts/install-deps.sh)";
    struct Caso {
        const char* errore;
        int numero;
    };
    for (const Caso caso : {Caso{"ENOLCK", ENOLCK}, Caso{"EINVAL", EINVAL}}) {
        SCOPED_TRACE(caso.errore);
        prova::CartellaProva cartella;
        const QString disegno = cartella.file("LAVORO.dxf");
        QProcess figlio;
        prova::AvviaFiglio(figlio, "TurnoFileFiglio.*", {{VariabileFile, disegno}},
                           {strace, "-qq", "-o", "/dev/null", "-e", "trace=flock", "-e",
                            QStringLiteral("inject=flock:error=%1").arg(caso.errore)});
        ASSERT_TRUE(figlio.waitForFinished(120000));
        const QString uscita = QString::fromUtf8(figlio.readAll());
        const QString atteso = QStringLiteral("errore 75 ") +
                               QString::fromUtf8(testi_turno::TurnoImpossibile)
                                   .arg(QDir::toNativeSeparators(disegno),
                                        QDir::toNativeSeparators(disegno + QStringLiteral(".lock")),
                                        QString::fromUtf8(testi_turno::MotivoSenzaBlocchi)
                                            .arg(MotivoSistema(caso.numero)),
                                        QString::fromUtf8(testi_turno::RimedioDiscoLocale));
        EXPECT_TRUE(uscita.contains(atteso + u'\n')) << uscita.toStdString();
        EXPECT_FALSE(uscita.contains(QStringLiteral("\npreso\n"))) << uscita.toStdString();
        EXPECT_EQ(FileIn(cartella), QStringList{});
    }
}

// Where the system makes no nameless file, a copy killed between the making of the turn's lock
// file under a provisional name and its link leaves that file behind: the next holder of the
// turn removes it. While its maker lives it stays, whoever takes the turn meanwhile; a file of
// another name beside the drawing stays too.
TEST(TurnoFile, UnFileProvvisorioAbbandonatoVaColProssimoTurno) {
    prova::CartellaProva cartella;
    cartella.scrivi("LAVORO.dxf", "disegno");
    cartella.scrivi("LAVORO.dxf.lock.copia", "dell'utente");
    const QString disegno = cartella.file("LAVORO.dxf");
    QProcess figlio;
    prova::AvviaFiglio(figlio, "TurnoFileFiglio.*",
                       {{VariabileFile, disegno}, {VariabileProvvisorio, QStringLiteral("1")}});
    prova::AttendiParola(figlio, "provvisorio");
    const QStringList provvisori = Provvisori(cartella.percorso());
    ASSERT_EQ(provvisori.size(), 1) << FileIn(cartella).join(' ').toStdString();
    const QStringList prima = {"LAVORO.dxf", "LAVORO.dxf.lock.copia"};
    const auto piu = [&prima](const QString& nome) {
        QStringList file = prima;
        file.append(nome);
        file.sort();
        return file;
    };

    {
        const TurnoFile turno(disegno, QString::fromLatin1(Occupato));
        EXPECT_TRUE(QFileInfo::exists(disegno + QStringLiteral(".lock")));
        EXPECT_TRUE(QFileInfo::exists(cartella.file(provvisori[0]))) << "its maker still lives";
    }
    figlio.kill();
    ASSERT_TRUE(figlio.waitForFinished(30000));
    EXPECT_EQ(FileIn(cartella), piu(provvisori[0]));
    {
        const TurnoFile turno(disegno, QString::fromLatin1(Occupato));
        EXPECT_EQ(FileIn(cartella), piu("LAVORO.dxf.lock"));
    }
    EXPECT_EQ(FileIn(cartella), prima);
}

// A folder that other accounts may write but not list (0733, root's, as a shared folder of
// drawings may be): a copy of daemon's killed between the making of the turn's lock file under
// a provisional name and its link leaves that file, open to the other accounts for writing
// alone. The next holder of the turn, daemon again or nobody, finds it by its name without
// listing the folder and removes it.
TEST(TurnoFile, UnFileProvvisorioAbbandonatoInUnaCartellaCheNonSiElenca) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    for (const uid_t prossimo : {prova::UtenteDaemon, prova::UtenteNobody}) {
        SCOPED_TRACE(prossimo);
        prova::CartellaProva cartella;
        const QString comune =
            prova::CartellaComune(cartella.percorso(), QStringLiteral("comune"), 0733);
        const QString disegno = QDir(comune).filePath("LAVORO.dxf");
        const auto Avvia = [&](QProcess& figlio, uid_t utente, bool provvisorio) {
            figlio.setWorkingDirectory(cartella.percorso());
            prova::AvviaFiglio(
                figlio, "TurnoFileFiglio.*",
                {{VariabileFile, disegno},
                 {VariabileUtente, QString::number(utente)},
                 {provvisorio ? VariabileProvvisorio : "GRAVO_TURNO_NIENTE", QStringLiteral("1")}});
        };
        QProcess ucciso;
        Avvia(ucciso, prova::UtenteDaemon, true);
        prova::AttendiParola(ucciso, "provvisorio");
        ucciso.kill();
        ASSERT_TRUE(ucciso.waitForFinished(30000));
        const QStringList provvisori = Provvisori(comune);
        ASSERT_EQ(provvisori.size(), 1) << FileIn(comune).join(' ').toStdString();
        EXPECT_EQ(prova::Proprietario(QDir(comune).filePath(provvisori[0])),
                  static_cast<long>(prova::UtenteDaemon));

        QProcess seguente;
        Avvia(seguente, prossimo, false);
        ASSERT_TRUE(seguente.waitForFinished(120000));
        const QString uscita = QString::fromUtf8(seguente.readAll());
        EXPECT_TRUE(uscita.contains(QStringLiteral("\npreso\n"))) << uscita.toStdString();
        EXPECT_EQ(FileIn(comune), QStringList{}) << FileIn(comune).join(' ').toStdString();
    }
}

} // namespace
} // namespace gravo
