// A job folder shared by two user accounts: a copy of the program under the other account sees
// the job held exactly as a second copy of the same account does, and a job that nobody holds is
// free for both, also when the lock file beside it is one the other account may only read.
//
// Where the tests run as root the other copy is a child process under the account "nobody";
// where they do not, it runs under the same account, and the lock file is made unwritable to it
// as another account's file would be.
#include "altra_copia.h"
#include "app/core/file_lavoro.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "processo_figlio.h"
#include "programma_prova.h"

#include <QProcess>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

using prova::ProgrammaProva;

constexpr uid_t AltroUtente = 65534; // "nobody"
constexpr gid_t AltroGruppo = 65534;

const char* const VariabileScena = "GRAVO_ALTRO_UTENTE_SCENA";
const char* const VariabileLavoro = "GRAVO_ALTRO_UTENTE_LAVORO";

bool Root() {
    return ::geteuid() == 0;
}

QString Rifiuto(const QString& percorso, const char* azione) {
    return TestoLavoroInUsoAltrove(percorso, QString::fromUtf8(azione));
}

// The child's part: the scene GRAVO_ALTRO_UTENTE_SCENA names, on the job GRAVO_ALTRO_UTENTE_LAVORO.
// "aperto": the job is open in the parent; the child opens it too and is refused every command
// that would delete or replace it. "illeggibile": the lock file is one the child cannot open.
// "libero": nobody holds the job; the child opens it, says so, waits for the parent to have tried
// its own delete, then compacts the job and deletes it. "precedente": the lock file is one an
// earlier version left that the child may only read; the child opens the job, is refused its
// compaction naming the lock file, says so, and once the parent has opened and closed the job
// compacts it.
TEST(AltroUtenteFiglio, Scena) {
    const QString scena = qEnvironmentVariable(VariabileScena);
    const QString percorso = qEnvironmentVariable(VariabileLavoro);
    if (scena.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di GuardiaUtentiTest";
    if (Root()) {
        ASSERT_EQ(::setgroups(0, nullptr), 0);
        ASSERT_EQ(::setgid(AltroGruppo), 0);
        ASSERT_EQ(::setuid(AltroUtente), 0);
        ::prctl(PR_SET_DUMPABLE, 1); // the sanitizers' leak check looks at the process
    }
    prova::AltraCopia copia;
    if (scena == "aperto") {
        copia.ui.attendiFile(percorso);
        copia.ui.attendiMessaggio(TestoLavoroApertoAltrove(percorso));
        copia.lavoro.ApriLavoro();
        ASSERT_EQ(copia.stato.PercorsoLavoro, percorso);
        for (const auto& [azione, comando] :
             std::initializer_list<std::pair<const char*, void (ManutenzioneLavoro::*)()>>{
                 {"eliminato", &ManutenzioneLavoro::EliminaLavoro},
                 {"compattato", &ManutenzioneLavoro::CompattaArchivio},
                 {"riparato", &ManutenzioneLavoro::RiparaArchivio}}) {
            copia.ui.attendiFile(percorso);
            copia.ui.attendiMessaggio(Rifiuto(percorso, azione));
            (copia.manutenzione.*comando)();
            EXPECT_EQ(copia.stato.PercorsoLavoro, percorso) << azione;
        }
        // A job of this account duplicated over it.
        const QString altro = QFileInfo(percorso).absoluteDir().filePath("altro.MDB");
        prova::CreaLavoroProva(altro, {{"S9", "altro"}});
        copia.ui.attendiFile(altro);
        copia.lavoro.ApriLavoro();
        copia.ui.attendiFile(percorso);
        copia.ui.attendiMessaggio(Rifiuto(percorso, "sostituito"));
        copia.manutenzione.DuplicaLavoro();
        EXPECT_EQ(copia.stato.PercorsoLavoro, altro);
    } else if (scena == "illeggibile") {
        // Said once a run, at the first opening; the delete is refused, naming the lock file.
        copia.ui.attendiFile(percorso);
        copia.ui.attendiMessaggio(TestoLavoroSenzaFileGuardia(percorso, false));
        copia.lavoro.ApriLavoro();
        ASSERT_EQ(copia.stato.PercorsoLavoro, percorso);
        ASSERT_TRUE(copia.lavoro.ChiudiLavoro());
        copia.ui.attendiFile(percorso);
        copia.lavoro.ApriLavoro();
        ASSERT_EQ(copia.stato.PercorsoLavoro, percorso);
        copia.ui.attendiFile(percorso);
        copia.ui.attendiMessaggio(TestoGuardiaNonDisponibile(percorso, "eliminato", false));
        copia.manutenzione.EliminaLavoro();
        EXPECT_EQ(copia.stato.PercorsoLavoro, percorso);
    } else if (scena == "precedente") {
        copia.ui.attendiFile(percorso);
        copia.lavoro.ApriLavoro();
        ASSERT_EQ(copia.stato.PercorsoLavoro, percorso);
        copia.ui.attendiFile(percorso);
        copia.ui.attendiMessaggio(TestoGuardiaNonDisponibile(percorso, "compattato", false));
        copia.manutenzione.CompattaArchivio();
        ASSERT_TRUE(copia.lavoro.ChiudiLavoro());
        prova::DiciEAttendi("rifiutato");
        copia.ui.attendiFile(percorso);
        copia.manutenzione.CompattaArchivio();
        EXPECT_TRUE(copia.ui.ultimoStato().startsWith("Compattato"))
            << copia.ui.ultimoStato().toStdString();
    } else if (scena == "libero") {
        copia.ui.attendiFile(percorso);
        copia.lavoro.ApriLavoro();
        ASSERT_EQ(copia.stato.PercorsoLavoro, percorso);
        prova::DiciEAttendi("aperto");
        copia.ui.attendiFile(percorso);
        copia.manutenzione.CompattaArchivio();
        EXPECT_TRUE(copia.ui.ultimoStato().startsWith("Compattato"))
            << copia.ui.ultimoStato().toStdString();
        copia.ui.attendiFile(percorso);
        copia.ui.attendiDomanda(
            DomandaEliminazione(percorso, ConProprietari(FileDelLavoro(percorso))), true);
        copia.manutenzione.EliminaLavoro();
    }
    EXPECT_TRUE(copia.ui.errori().isEmpty()) << copia.ui.errori().join('\n').toStdString();
}

class GuardiaUtentiTest : public ProgrammaProva {
protected:
    void SetUp() override {
        ProgrammaProva::SetUp();
        // The other account reaches the shared folder, which both may write, and the job in it.
        ASSERT_EQ(::chmod(QFile::encodeName(cartella.percorso()).constData(), 0755), 0);
        ASSERT_TRUE(QDir().mkdir(cartella.file("condivisa")));
        ASSERT_EQ(::chmod(QFile::encodeName(cartella.file("condivisa")).constData(), 0777), 0);
        percorso = lavoro("condivisa/rilievo.MDB", {{"S1", "stazione"}, {"S1 P1", "punto"}});
        ASSERT_EQ(::chmod(QFile::encodeName(percorso).constData(), 0666), 0);
    }
    // The other account's copy, started on a scene of AltroUtenteFiglio.
    void avviaAltraCopia(QProcess& figlio, const char* scena) {
        prova::AvviaFiglio(
            figlio, "AltroUtenteFiglio.*",
            {{VariabileScena, QString::fromLatin1(scena)}, {VariabileLavoro, percorso}});
    }
    // Where the tests do not run as root, the lock file is made one this account may only read.
    void bloccoNonScrivibileSeNonRoot() {
        if (!Root()) {
            ASSERT_EQ(::chmod(QFile::encodeName(percorso + ".lock").constData(), 0444), 0);
        }
    }
    QStringList fileCondivisi() {
        return QDir(cartella.file("condivisa")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QString percorso;
};

// The job is open here; the other account's copy is told so when it opens it, and is refused
// its delete, compaction, repair and a duplicate over it, each naming the job. The job keeps its
// files and its readings, and this copy works on in it.
TEST_F(GuardiaUtentiTest, UnLavoroApertoQuiEApertoAltroveAncheSottoUnAltroUtente) {
    apri(percorso);
    bloccoNonScrivibileSeNonRoot();
    QProcess figlio;
    avviaAltraCopia(figlio, "aperto");
    prova::AttendiFine(figlio);

    EXPECT_TRUE(QFileInfo::exists(percorso));
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).keys(), QStringList({"S1", "S1 P1"}));
    EXPECT_TRUE(fileCondivisi().contains("altro.MDB"));
    EXPECT_FALSE(fileCondivisi().contains("rilievo.BAK")) << "neither compacted nor repaired";
}

// A lock file left behind by a copy of another account that ended without letting go, with the
// folder's rights as every lock file is made: the job is free. The other account opens it
// without a word, and while it has it open this copy is told so and may not delete it; once
// this copy has closed it, the other account compacts and deletes it, lock file and all.
TEST_F(GuardiaUtentiTest, UnaGuardiaRimastaDiUnAltroUtenteNonTrattieneIlLavoro) {
    cartella.scrivi("condivisa/rilievo.MDB.lock", "");
    ASSERT_EQ(::chmod(QFile::encodeName(percorso + ".lock").constData(), 0666), 0);
    QProcess figlio;
    avviaAltraCopia(figlio, "libero");
    prova::AttendiParola(figlio, "aperto");

    ui->attendiFile(percorso);
    ui->attendiMessaggio(TestoLavoroApertoAltrove(percorso));
    scegli(Menu::File, 1);
    ASSERT_EQ(stato().PercorsoLavoro, percorso);
    ui->attendiFile(percorso);
    ui->attendiMessaggio(Rifiuto(percorso, "eliminato"));
    scegli(Menu::File, 3);
    EXPECT_EQ(stato().PercorsoLavoro, percorso);
    ASSERT_TRUE(app->lavoro().ChiudiLavoro());

    figlio.write("\n");
    prova::AttendiFine(figlio);
    EXPECT_EQ(fileCondivisi(), QStringList());
}

// A lock file that an earlier version left under its maker's mask, which the other account may
// only read: that account opens the job, but its compaction is refused naming the lock file,
// since a reading lock excludes nobody. This account's next opening and closing of the job
// removes the file, and the other account's compaction then goes through.
TEST_F(GuardiaUtentiTest, UnaGuardiaDiUnaVersionePrecedenteSiLasciaAlSuoProprietario) {
    cartella.scrivi("condivisa/rilievo.MDB.lock", "");
    ASSERT_EQ(::chmod(QFile::encodeName(percorso + ".lock").constData(), Root() ? 0644 : 0444), 0);
    QProcess figlio;
    avviaAltraCopia(figlio, "precedente");
    prova::AttendiParola(figlio, "rifiutato");
    if (!Root()) { // the file is this account's own: only the other may not write it
        ASSERT_EQ(::chmod(QFile::encodeName(percorso + ".lock").constData(), 0644), 0);
    }
    apri(percorso);
    ASSERT_TRUE(app->lavoro().ChiudiLavoro());
    EXPECT_EQ(fileCondivisi(), QStringList({"rilievo.MDB"}));

    figlio.write("\n");
    prova::AttendiFine(figlio);
    EXPECT_TRUE(fileCondivisi().contains("rilievo.BAK")) << "compacted";
    EXPECT_EQ(prova::LetturePunti(percorso).keys(), QStringList({"S1", "S1 P1"}));
}

// A lock file the other account can neither write nor read: that copy is told once that it
// cannot know whether the job is open elsewhere, works in the job, and may not delete it.
TEST_F(GuardiaUtentiTest, UnFileDiGuardiaIlleggibileLoDiceEFermaLEliminazione) {
    cartella.scrivi("condivisa/rilievo.MDB.lock", "");
    ASSERT_EQ(::chmod(QFile::encodeName(percorso + ".lock").constData(), Root() ? 0600 : 0), 0);
    QProcess figlio;
    avviaAltraCopia(figlio, "illeggibile");
    prova::AttendiFine(figlio);
    EXPECT_EQ(fileCondivisi(), QStringList({"rilievo.MDB", "rilievo.MDB.lock"}));
    EXPECT_EQ(prova::LetturePunti(percorso).keys(), QStringList({"S1", "S1 P1"}));
}

} // namespace
} // namespace gravo
