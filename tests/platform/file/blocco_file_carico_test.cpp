// The guard of one job under many copies of two user accounts at once: copies opening and
// closing the job at a brisk pace, commands that hold it alone, copies that turn their shared
// guard into one held alone and back, all under the usual file-creation mask, some killed at
// random moments. No holder alone ever shares the job, a lock file is never seen with other
// rights than its folder's, and once all have ended the job is free for a holder alone of each
// account.
//
// The copies are child processes of this test program, half of them under the account "nobody":
// the test runs only where the tests run as root.
#include "platform/file/blocco_file.h"

#include "support/cartella_prova.h"
#include "support/processi_carico.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gravo {
namespace {

using Modo = BloccoFile::Modo;
using Esito = BloccoFile::Esito;

constexpr uid_t AltroUtente = 65534; // "nobody"
constexpr gid_t AltroGruppo = 65534;
constexpr int Posti = 16;

// What a copy is doing, in a slot of its own of the shared page.
enum Stato : int { Libero = 0, Condiviso = 1, DaSolo = 2 };

struct Posto {
    std::atomic<int> pid;
    std::atomic<int> stato;
    std::atomic<int> pronto; // the copy has started its work
};

// The page every copy maps: the slots, the moments a holder alone met another holder, the lock
// files seen with other rights, and how often each kind of holder held the job.
struct Conti {
    Posto posti[Posti];
    std::atomic<long> incontri;
    std::atomic<long> permessiDiversi;
    std::atomic<long> prese[3];
    std::atomic<int> fine;
};
static_assert(std::atomic<long>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

enum Ruolo { Apre, Solo, Converte, Osserva, ProvaDaSolo };

const char* const VariabileRuolo = "GRAVO_CARICO_RUOLO";
const char* const VariabileAltro = "GRAVO_CARICO_ALTRO";
const char* const VariabilePosto = "GRAVO_CARICO_POSTO";
const char* const VariabileLavoro = "GRAVO_CARICO_LAVORO";
const char* const VariabileConti = "GRAVO_CARICO_CONTI";

// The holder in `proprio` looks at the others: a holder alone must see nobody, a shared one
// nobody alone. A slot that a killed copy left set is not a holder: only a copy still running,
// and not ending, when looked at after its slot counts.
void Guarda(Conti& conti, int proprio, bool daSolo) {
    for (int i = 0; i < Posti; ++i) {
        if (i == proprio)
            continue;
        const int pid = conti.posti[i].pid.load();
        const int stato = conti.posti[i].stato.load();
        if (stato == Libero || (!daSolo && stato != DaSolo))
            continue;
        if (prova::ProcessoVivo(pid) && conti.posti[i].pid.load() == pid)
            ++conti.incontri;
    }
}

// Holds the job for a moment as `stato`, looking at the others when it comes and before it goes.
void Tieni(Conti& conti, int posto, Stato stato) {
    conti.posti[posto].stato.store(stato);
    Guarda(conti, posto, stato == DaSolo);
    ++conti.prese[stato];
    QThread::usleep(QRandomGenerator::global()->bounded(300));
    Guarda(conti, posto, stato == DaSolo);
}

void Lavora(Conti& conti, int posto, Ruolo ruolo, const QString& lavoro) {
    Posto& mio = conti.posti[posto];
    mio.pid.store(static_cast<int>(::getpid()));
    mio.pronto.store(1);
    while (conti.fine.load() == 0) {
        if (ruolo == Osserva) {
            struct stat info {};
            struct stat cartella {};
            if (::stat(QFile::encodeName(lavoro + ".lock").constData(), &info) == 0 &&
                ::stat(QFile::encodeName(QFileInfo(lavoro).absolutePath()).constData(),
                       &cartella) == 0 &&
                (info.st_mode & 0777) != ((cartella.st_mode & 0666) | 0600))
                ++conti.permessiDiversi;
            continue;
        }
        // A pause between two holdings leaves moments in which nobody holds the job.
        QThread::usleep(QRandomGenerator::global()->bounded(2000));
        BloccoFile guardia(lavoro, ruolo == Solo ? Modo::Esclusivo : Modo::Condiviso);
        if (!guardia.Preso())
            continue;
        Tieni(conti, posto, ruolo == Solo ? DaSolo : Condiviso);
        if (ruolo == Converte && guardia.Escludi() == Esito::Preso) {
            mio.stato.store(Libero); // still held alone: nobody else can be counted meanwhile
            Tieni(conti, posto, DaSolo);
            mio.stato.store(Condiviso);
            guardia.Condividi();
            Tieni(conti, posto, Condiviso);
        }
        mio.stato.store(Libero);
    }
}

// A copy's part: its role, account, slot, job and page come from the environment.
TEST(BloccoFileCaricoFiglio, Lavora) {
    const QString conti = qEnvironmentVariable(VariabileConti);
    if (conti.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di BloccoFileCarico";
    if (qEnvironmentVariableIsSet(VariabileAltro)) {
        ASSERT_EQ(::setgroups(0, nullptr), 0);
        ASSERT_EQ(::setgid(AltroGruppo), 0);
        ASSERT_EQ(::setuid(AltroUtente), 0);
        ::prctl(PR_SET_DUMPABLE, 1); // the sanitizers' checks look at the process
    }
    ::umask(022);
    const QString lavoro = qEnvironmentVariable(VariabileLavoro);
    const auto ruolo = static_cast<Ruolo>(qEnvironmentVariableIntValue(VariabileRuolo));
    if (ruolo == ProvaDaSolo) {
        EXPECT_EQ(BloccoFile(lavoro, Modo::Esclusivo).esito(), Esito::Preso);
        return;
    }
    Conti* pagina = prova::MappaCondivisa<Conti>(conti);
    ASSERT_NE(pagina, nullptr);
    Lavora(*pagina, qEnvironmentVariableIntValue(VariabilePosto), ruolo, lavoro);
    ::munmap(pagina, sizeof(Conti));
}

class BloccoFileCarico : public ::testing::TestWithParam<mode_t> {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "due utenti servono i permessi di root";
        ASSERT_EQ(::chmod(QFile::encodeName(cartella.percorso()).constData(), 0755), 0);
        ASSERT_TRUE(QDir().mkdir(cartella.file("condivisa")));
        ASSERT_EQ(::chmod(QFile::encodeName(cartella.file("condivisa")).constData(), 0777), 0);
        lavoro = cartella.file("condivisa/rilievo.MDB");
        cartella.scrivi("condivisa/rilievo.MDB", "lavoro");
        ASSERT_EQ(::chmod(QFile::encodeName(lavoro).constData(), GetParam()), 0);
        const QString percorsoConti = cartella.file("conti");
        QFile file(percorsoConti);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(sizeof(Conti)));
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(percorsoConti).constData(), 0666), 0);
        conti = prova::MappaCondivisa<Conti>(percorsoConti);
        ASSERT_NE(conti, nullptr);
    }
    void TearDown() override {
        if (conti != nullptr)
            ::munmap(conti, sizeof(Conti));
    }

    // A copy in slot `posto`, under the other account for the odd slots.
    std::unique_ptr<QProcess> Copia(int posto, Ruolo ruolo) {
        auto figlio = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(VariabileRuolo, QString::number(ruolo));
        ambiente.insert(VariabilePosto, QString::number(posto));
        ambiente.insert(VariabileLavoro, lavoro);
        ambiente.insert(VariabileConti, cartella.file("conti"));
        if (posto % 2 == 1)
            ambiente.insert(VariabileAltro, "1");
        ambiente.insert("ASAN_OPTIONS",
                        ambiente.value("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
        figlio->setProcessEnvironment(ambiente);
        figlio->setProcessChannelMode(QProcess::MergedChannels);
        figlio->start(QCoreApplication::applicationFilePath(),
                      {"--gtest_filter=BloccoFileCaricoFiglio.*"});
        return figlio;
    }

    void Avvia(int posto) {
        // Six copies opening and closing, five holding alone, three turning shared into alone,
        // two looking at the lock file's rights: each kind under both accounts.
        static constexpr Ruolo ruoli[Posti] = {Apre,     Apre,     Apre,    Apre,   Apre, Apre,
                                               Solo,     Solo,     Solo,    Solo,   Solo, Converte,
                                               Converte, Converte, Osserva, Osserva};
        conti->posti[posto].stato.store(Libero);
        conti->posti[posto].pronto.store(0);
        figli[static_cast<std::size_t>(posto)] = Copia(posto, ruoli[posto]);
        ASSERT_TRUE(figli[static_cast<std::size_t>(posto)]->waitForStarted(30000));
    }

    void AttendiFine(QProcess& figlio) {
        ASSERT_TRUE(figlio.waitForFinished(60000));
        const QByteArray uscita = figlio.readAll();
        EXPECT_EQ(figlio.exitCode(), 0) << uscita.toStdString();
        EXPECT_TRUE(uscita.contains("[  PASSED  ] 1 test")) << uscita.toStdString();
    }

    bool TuttiPronti() const {
        return std::all_of(std::begin(conti->posti), std::end(conti->posti),
                           [](const Posto& posto) { return posto.pronto.load() == 1; });
    }

    // A copy killed at this instant, wherever it is in its work, and another started in its slot.
    void Uccidi(int posto) {
        if (conti->posti[posto].pronto.load() == 0)
            return; // still starting: killing it would try nothing
        QProcess& figlio = *figli[static_cast<std::size_t>(posto)];
        figlio.kill();
        ASSERT_TRUE(figlio.waitForFinished(30000));
        Avvia(posto);
    }

    prova::CartellaProva cartella;
    QString lavoro;
    Conti* conti = nullptr;
    std::vector<std::unique_ptr<QProcess>> figli{Posti};
};

TEST_P(BloccoFileCarico, NessunoTieneDaSoloUnLavoroCondiviso) {
    for (int posto = 0; posto < Posti; ++posto)
        Avvia(posto);
    QElapsedTimer tempo;
    tempo.start();
    while (!TuttiPronti() && tempo.elapsed() < 120000)
        QThread::msleep(50);
    ASSERT_TRUE(TuttiPronti());
    tempo.restart();
    while (tempo.elapsed() < 6000) {
        QThread::msleep(QRandomGenerator::global()->bounded(100, 300));
        Uccidi(QRandomGenerator::global()->bounded(Posti - 2)); // the observers run throughout
    }
    conti->fine.store(1);
    for (auto& figlio : figli)
        AttendiFine(*figlio);

    std::cout << "guardia presa condivisa " << conti->prese[Condiviso].load() << " volte, da sola "
              << conti->prese[DaSolo].load() << "; incontri " << conti->incontri.load()
              << ", permessi diversi " << conti->permessiDiversi.load() << std::endl;
    EXPECT_EQ(conti->incontri.load(), 0) << "a holder alone shared the job";
    EXPECT_EQ(conti->permessiDiversi.load(), 0) << "a lock file without its folder's rights";
    // Every kind of holder held the job, so the counts above mean something.
    for (const Stato stato : {Condiviso, DaSolo})
        EXPECT_GT(conti->prese[stato].load(), 50) << stato;

    // Whatever the killed copies left behind holds nothing, for either account.
    for (const int posto : {0, 1})
        AttendiFine(*Copia(posto, ProvaDaSolo));
}

// The job as another account's copy made it under the usual mask, and one both may write.
INSTANTIATE_TEST_SUITE_P(LavoroDiUnAltroUtente, BloccoFileCarico, ::testing::Values(0644, 0666));

} // namespace
} // namespace gravo
