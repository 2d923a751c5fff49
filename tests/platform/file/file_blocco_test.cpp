// The lock files of the program (the job's guard, the themes' guard, the turn of a file's
// replacements, their provisional names) among accounts: rights that let every account that may
// write the folder hold them, shared or alone, in a folder others may write but not list too;
// and anything at a lock file's name that is no regular file refused at once, named, and left.
#include "platform/file/file_blocco.h"

#include "app/ui/processo_figlio.h"
#include "platform/errore.h"
#include "platform/file/blocco_file.h"
#include "platform/file/posa_file.h"
#include "platform/file/turno_file.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace gravo {
namespace {

using Modo = BloccoFile::Modo;
using Esito = BloccoFile::Esito;
using namespace std::chrono_literals;

const char* const VariabileLavoro = "GRAVO_FILE_BLOCCO_LAVORO";
const char* const VariabileUtente = "GRAVO_FILE_BLOCCO_UTENTE";
constexpr auto Occupato = "occupato %1";

mode_t Permessi(const QString& percorso) {
    struct stat voce {};
    EXPECT_EQ(::lstat(QFile::encodeName(percorso).constData(), &voce), 0) << percorso.toStdString();
    return voce.st_mode & 07777;
}

// Runs `passo` in a thread that reaches files as the account `utente` does (its file system
// identity; root where 0), waiting for it half a minute, ample for a few system calls even at
// low priority on a busy machine: false when it was still running then, stuck in the opening
// of the FIFO at `fifo`, which the test then opens at both ends to let it go.
bool SenzaAttesa(uid_t utente, const QString& fifo, const std::function<void()>& passo) {
    std::promise<void> finito;
    std::future<void> fine = finito.get_future();
    std::thread altro([&] {
        if (utente != 0) {
            ::setfsgid(utente);
            ::setfsuid(utente);
        }
        passo();
        finito.set_value();
    });
    const bool inTempo = fine.wait_for(30s) == std::future_status::ready;
    int sblocco = -1;
    if (!inTempo)
        sblocco = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    altro.join();
    if (sblocco >= 0)
        ::close(sblocco);
    return inTempo;
}

// A lock file takes read and write for each class of accounts that may write its folder,
// whatever the folder lets that class read; read alone where a class may only read the folder.
// The job's guard, the turn and the provisional name a maker gives the file where the system
// makes no nameless one, under a mask that would close it.
TEST(FileBlocco, OgniAccountCheScriveLaCartellaLeggeEScriveIlFileDiBlocco) {
    struct Caso {
        mode_t cartella;
        mode_t atteso;
    };
    // Worked by hand from the rule above.
    const Caso casi[] = {{0777, 0666}, {0733, 0666}, {0730, 0660},  {0703, 0606}, {0755, 0644},
                         {0750, 0640}, {0700, 0600}, {01777, 0666}, {01733, 0666}};
    const mode_t maschera = ::umask(077);
    prova::CartellaProva cartella;
    int n = 0;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(::testing::Message() << std::oct << caso.cartella);
        const QString sotto = cartella.file(QString::number(++n));
        ASSERT_TRUE(QDir().mkdir(sotto));
        ASSERT_EQ(::chmod(QFile::encodeName(sotto).constData(), caso.cartella), 0);
        const QString lavoro = QDir(sotto).filePath("LAVORO.MDB");
        {
            const BloccoFile guardia(lavoro, Modo::Condiviso);
            ASSERT_TRUE(guardia.Preso());
            EXPECT_EQ(Permessi(lavoro + ".lock"), caso.atteso) << "the job's guard";
        }
        {
            const TurnoFile turno(QDir(sotto).filePath("LAVORO.dxf"),
                                  QString::fromLatin1(Occupato));
            EXPECT_EQ(Permessi(QDir(sotto).filePath("LAVORO.dxf.lock")), caso.atteso) << "the turn";
        }
        std::optional<mode_t> provvisorio;
        prova::SimulaSenzaFileSenzaNome(true);
        prova::OsservaNomeProvvisorio(
            [&] { provvisorio = Permessi(QDir(sotto).filePath("LAVORO.MDB.lock.000000")); });
        BloccoFile(lavoro, Modo::Condiviso).Rilascia();
        prova::OsservaNomeProvvisorio({});
        prova::SimulaSenzaFileSenzaNome(false);
        EXPECT_EQ(provvisorio, caso.atteso) << "the provisional name";
    }
    ::umask(maschera);
}

// The child's part: under the account GRAVO_FILE_BLOCCO_UTENTE it takes the guard of the job
// GRAVO_FILE_BLOCCO_LAVORO shared, as a copy that has the job open, says so and waits to be
// killed.
TEST(FileBloccoFiglio, TieneLaGuardia) {
    const QString lavoro = qEnvironmentVariable(VariabileLavoro);
    if (lavoro.isEmpty())
        GTEST_SKIP() << "solo come processo figlio dei test FileBlocco";
    prova::DiventaUtente(static_cast<uid_t>(qEnvironmentVariableIntValue(VariabileUtente)));
    const BloccoFile guardia(lavoro, Modo::Condiviso);
    std::cout << (guardia.Preso() ? "preso" : "non preso") << std::endl;
    QThread::sleep(60);
}

// A shared folder that other accounts may write but not list (0733, root's): daemon and nobody
// hold the guard of one job together (the job open in a copy of each), and neither holds it
// alone meanwhile. A copy of daemon's killed with the job open leaves its lock file: nobody
// holds it alone (a compaction, a repair, a delete), shared (an opening, a theme write), and
// its release removes it. A lock file an earlier version left 0622 there, which nobody may
// write but not read, is held alone through a writing opening, and a shared hold through it is
// refused saying so.
TEST(FileBlocco, DueAccountInUnaCartellaCheNonSiElenca) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    prova::CartellaProva cartella;
    const QString comune = prova::CartellaComune(cartella.percorso(), "comune", 0733);
    const QString lavoro = QDir(comune).filePath("LAVORO.MDB");
    const QString blocco = lavoro + ".lock";
    const auto come = [](uid_t utente, const std::function<void()>& passo) {
        EXPECT_TRUE(SenzaAttesa(utente, {}, passo));
    };

    BloccoFile diDaemon;
    BloccoFile diNobody;
    come(prova::UtenteDaemon, [&] { diDaemon = BloccoFile(lavoro, Modo::Condiviso); });
    ASSERT_TRUE(diDaemon.Preso());
    come(prova::UtenteNobody, [&] {
        diNobody = BloccoFile(lavoro, Modo::Condiviso);
        EXPECT_TRUE(diNobody.Preso()) << "the guard is shared";
        EXPECT_TRUE(diNobody.AltriUtenti());
        EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Occupato);
    });
    come(prova::UtenteDaemon, [&] {
        EXPECT_TRUE(diDaemon.AltriUtenti());
        EXPECT_EQ(diDaemon.Escludi(), Esito::Occupato);
    });
    come(prova::UtenteNobody, [&] { diNobody.Rilascia(); });
    come(prova::UtenteDaemon, [&] { diDaemon.Rilascia(); });
    EXPECT_FALSE(QFileInfo::exists(blocco)) << "the last holder removed it";

    QProcess ucciso;
    prova::AvviaFiglio(
        ucciso, "FileBloccoFiglio.*",
        {{VariabileLavoro, lavoro}, {VariabileUtente, QString::number(prova::UtenteDaemon)}});
    prova::AttendiParola(ucciso, "preso");
    ucciso.kill();
    ASSERT_TRUE(ucciso.waitForFinished(30000));
    ASSERT_EQ(prova::Proprietario(blocco), static_cast<long>(prova::UtenteDaemon));
    come(prova::UtenteNobody, [&] {
        for (const Modo modo : {Modo::Esclusivo, Modo::Condiviso}) {
            BloccoFile guardia(lavoro, modo);
            EXPECT_EQ(guardia.esito(), Esito::Preso)
                << "the killed copy's lock file, "
                << (modo == Modo::Esclusivo ? "alone" : "shared");
            guardia.Rilascia();
        }
    });
    EXPECT_FALSE(QFileInfo::exists(blocco));

    // An earlier version's lock file, made with the folder's 0622.
    {
        QFile vecchio(blocco);
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    }
    prova::Cedi(blocco, prova::UtenteDaemon, 0622);
    come(prova::UtenteNobody, [&] {
        BloccoFile solo(lavoro, Modo::Esclusivo);
        EXPECT_EQ(solo.esito(), Esito::Preso) << "held alone through a writing opening";
        EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Occupato);
        solo.Condividi();
        EXPECT_TRUE(solo.Preso()) << "shared on a lock file made anew";
        EXPECT_EQ(Permessi(blocco), 0666);
        solo.Rilascia();
    });
    {
        QFile vecchio(blocco);
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    }
    prova::Cedi(blocco, prova::UtenteDaemon, 0622);
    come(prova::UtenteNobody, [&] {
        const BloccoFile condiviso(lavoro, Modo::Condiviso);
        EXPECT_EQ(condiviso.esito(), Esito::NonDisponibile);
        const std::optional<OstacoloBlocco> ostacolo =
            OstacoloFileBlocco(blocco, QStringLiteral("file"), true);
        ASSERT_TRUE(ostacolo.has_value());
        EXPECT_EQ(ostacolo->situazione,
                  QString::fromUtf8(testi_blocco::SoloScrittura).arg(QStringLiteral("file")));
    });
    EXPECT_TRUE(QFileInfo::exists(blocco)) << "held by nobody, nobody's release leaves it";
}

// What may stand at a lock file's name that is no regular file.
enum class Voce { Fifo, Dispositivo, Cartella, Socket };

struct CasoVoce {
    Voce voce;
    uid_t proprietario; // 0: root's
    mode_t modo;
    uid_t utente; // the account that meets it; 0: root
    const char* parole;
};

// Makes the entry; false where the system allows none of its kind here.
bool FaiVoce(const QString& percorso, const CasoVoce& caso) {
    const QByteArray nome = QFile::encodeName(percorso);
    switch (caso.voce) {
    case Voce::Fifo:
        EXPECT_EQ(::mkfifo(nome.constData(), 0600), 0);
        break;
    case Voce::Dispositivo:
        // The null device's numbers: a device nothing harms.
        if (::mknod(nome.constData(), S_IFCHR | 0600, ::makedev(1, 3)) != 0)
            return false;
        break;
    case Voce::Cartella:
        EXPECT_EQ(::mkdir(nome.constData(), 0700), 0);
        break;
    case Voce::Socket: {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        if (static_cast<std::size_t>(nome.size()) >= sizeof(indirizzo.sun_path)) {
            ::close(s);
            return false;
        }
        std::memcpy(indirizzo.sun_path, nome.constData(), static_cast<std::size_t>(nome.size()));
        EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&indirizzo), sizeof(indirizzo)), 0);
        ::close(s);
        break;
    }
    }
    EXPECT_EQ(::lchown(nome.constData(), caso.proprietario, static_cast<gid_t>(caso.proprietario)),
              0);
    EXPECT_EQ(::chmod(nome.constData(), caso.modo), 0);
    return true;
}

ino_t Inode(const QString& percorso) {
    struct stat voce {};
    return ::lstat(QFile::encodeName(percorso).constData(), &voce) == 0 ? voce.st_ino : 0;
}

// A FIFO (root's open to all, another account's 0644 and 0622, one's own 0444), a device, a
// folder and a socket at the name of the job's guard, of a drawing's turn and of a provisional
// lock file: every holder, shared or alone, and every question about the guard is answered at
// once, never waiting for the FIFO's other end; the guard is not taken, the turn refused in
// words that name what stands there, and the entry is left where it is.
TEST(FileBlocco, UnaVoceCheNonEUnFileSiRifiutaSubito) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    const CasoVoce casi[] = {
        {Voce::Fifo, 0, 0666, 0, testi_blocco::Fifo},
        {Voce::Fifo, prova::UtenteDaemon, 0644, prova::UtenteNobody, testi_blocco::Fifo},
        {Voce::Fifo, prova::UtenteDaemon, 0622, prova::UtenteNobody, testi_blocco::Fifo},
        {Voce::Fifo, prova::UtenteNobody, 0444, prova::UtenteNobody, testi_blocco::Fifo},
        {Voce::Dispositivo, 0, 0666, 0, testi_blocco::Dispositivo},
        {Voce::Cartella, 0, 0777, 0, testi_turno::MotivoCartella},
        {Voce::Socket, 0, 0666, 0, testi_blocco::Socket},
    };
    int n = 0;
    for (const CasoVoce& caso : casi) {
        SCOPED_TRACE(::testing::Message() << "caso " << ++n);
        prova::CartellaProva cartella;
        const QString comune = prova::CartellaComune(cartella.percorso(), "c", 0777);
        const QString lavoro = QDir(comune).filePath("L.MDB");
        const QString disegno = QDir(comune).filePath("L.dxf");
        const QString provvisorio = QDir(comune).filePath("P.MDB.lock.000000");
        bool fatte = true;
        for (const QString& voce : {lavoro + ".lock", disegno + ".lock", provvisorio})
            fatte = fatte && FaiVoce(voce, caso);
        if (!fatte) {
            std::cout << "caso " << n << ": questo sistema non consente di crearne" << std::endl;
            continue;
        }
        const ino_t prima[] = {Inode(lavoro + ".lock"), Inode(disegno + ".lock"),
                               Inode(provvisorio)};
        const QString parole = QString::fromUtf8(caso.parole);

        const bool guardiaInTempo = SenzaAttesa(caso.utente, lavoro + ".lock", [&] {
            for (const Modo modo : {Modo::Condiviso, Modo::Esclusivo})
                EXPECT_EQ(BloccoFile(lavoro, modo).esito(), Esito::NonDisponibile);
            BloccoFile::Tenuto(lavoro);
            BloccoFile::GuardiaIlleggibile(lavoro);
            EXPECT_TRUE(BloccoFile::NonEscludibile(lavoro));
            const std::optional<OstacoloBlocco> ostacolo =
                OstacoloFileBlocco(lavoro + ".lock", QStringLiteral("file"), false);
            EXPECT_TRUE(ostacolo &&
                        ostacolo->situazione.contains(
                            caso.voce == Voce::Cartella ? QString::fromUtf8(testi_blocco::Cartella)
                                                        : parole))
                << (ostacolo ? ostacolo->situazione.toStdString() : "nothing said");
        });
        EXPECT_TRUE(guardiaInTempo) << "the guard waited";
        const bool turnoInTempo = SenzaAttesa(caso.utente, disegno + ".lock", [&] {
            try {
                const TurnoFile turno(disegno, QString::fromLatin1(Occupato));
                ADD_FAILURE() << "the turn was taken";
            } catch (const Errore& e) {
                EXPECT_TRUE(e.descrizione().contains(parole)) << e.descrizione().toStdString();
            }
        });
        EXPECT_TRUE(turnoInTempo) << "the turn waited";
        const bool provvisorioInTempo = SenzaAttesa(caso.utente, provvisorio, [&] {
            const BloccoFile guardia(QDir(comune).filePath("P.MDB"), Modo::Condiviso);
            EXPECT_TRUE(guardia.Preso()) << "a provisional name taken is no lock file of its";
        });
        EXPECT_TRUE(provvisorioInTempo) << "the provisional name waited";
        EXPECT_EQ(Inode(lavoro + ".lock"), prima[0]) << "left where it is";
        EXPECT_EQ(Inode(disegno + ".lock"), prima[1]) << "left where it is";
        EXPECT_EQ(Inode(provvisorio), prima[2]) << "left where it is";
    }
}

// A symbolic link at the name of a job's guard (another account's link to its own regular file
// that this account may write; this account's link that leads nowhere): no guard is taken
// through it, shared or alone, nor any question answered; it is said as a link, with where it
// leads, never as missing rights; the link and the file it leads to stay as they were, also
// after a drawing's turn met one at its own name.
TEST(FileBlocco, UnCollegamentoAlNomeDiUnFileDiBloccoNonSiUsaNeSiElimina) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    struct Caso {
        const char* destinazione; // in the test's folder
        uid_t proprietario;       // of the link
        const char* parole;       // %1 the lock file, %2 where the link leads
    };
    const Caso casi[] = {
        {"altrui/blocco", prova::UtenteNobody,
         "al posto del file \"%1\" c'\u00E8 un collegamento simbolico dell'utente \"nobody\" che "
         "porta a \"%2\", non un file: il programma non lo apre e non lo elimina"},
        {"mancante", 0,
         "al posto del file \"%1\" c'\u00E8 un collegamento simbolico che porta a \"%2\", non un "
         "file: il programma non lo apre e non lo elimina"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.destinazione);
        prova::CartellaProva cartella;
        const QString comune = prova::CartellaComune(cartella.percorso(), "c", 01777);
        const QString lavoro = QDir(comune).filePath("L.MDB");
        cartella.scrivi("c/L.MDB", "lavoro");
        cartella.scrivi("altrui/blocco", "dell'altro");
        prova::Cedi(cartella.file("altrui/blocco"), prova::UtenteNobody, 0644);
        const QString destinazione = cartella.file(QString::fromLatin1(caso.destinazione));
        const QString blocco = lavoro + ".lock";
        const QString turno = QDir(comune).filePath("L.dxf.lock");
        for (const QString& nome : {blocco, turno}) {
            ASSERT_TRUE(QFile::link(destinazione, nome));
            prova::Cedi(nome, caso.proprietario, 0);
        }

        for (const Modo modo : {Modo::Condiviso, Modo::Esclusivo})
            EXPECT_EQ(BloccoFile(lavoro, modo).esito(), Esito::NonDisponibile);
        EXPECT_FALSE(BloccoFile::Tenuto(lavoro));
        EXPECT_TRUE(BloccoFile::NonEscludibile(lavoro));
        const std::optional<OstacoloBlocco> ostacolo = OstacoloFileBlocco(
            blocco, QStringLiteral("file \"%1\"").arg(blocco), caso.proprietario == 0);
        EXPECT_EQ(ostacolo ? ostacolo->situazione.toStdString() : "nothing said",
                  QString::fromUtf8(caso.parole).arg(blocco, destinazione).toStdString());
        EXPECT_THROW(TurnoFile(QDir(comune).filePath("L.dxf"), QString::fromLatin1(Occupato)),
                     Errore);

        for (const QString& nome : {blocco, turno})
            EXPECT_EQ(QFile::symLinkTarget(nome), destinazione) << "left where it is";
        EXPECT_EQ(cartella.leggi("altrui/blocco"), "dell'altro");
        EXPECT_EQ(prova::Proprietario(cartella.file("altrui/blocco")), prova::UtenteNobody);
    }
}

} // namespace
} // namespace gravo
