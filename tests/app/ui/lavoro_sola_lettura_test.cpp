// A job that this account may only read, as another account's job in a shared folder is: the
// opening says so, naming the job and why; a write is refused naming the job, never a line of
// the file being read; closing it says nothing more. A copy that only reads a job makes no file
// beside it, and never keeps the job's owner from writing it, while it has the job open or
// afterwards.
//
// Where the tests run as root the reading copy is a child process under "nobody" and the owner's
// copy one under the account "daemon"; where they do not, the reader runs under this account
// with the job's files made read-only, and the owner's test is skipped.
#include "app/core/gestione_lavoro.h"
#include "app/core/mostra_errore.h"
#include "processo_figlio.h"
#include "programma_prova.h"
#include "support/strumento_sqlite3.h"
#include "transfer/core/leggi_registratore.h"

#include <QDirIterator>
#include <QProcess>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

constexpr uid_t Lettore = 65534; // "nobody"
constexpr gid_t GruppoLettore = 65534;
constexpr uid_t Proprietario = 1; // "daemon"
constexpr gid_t GruppoProprietario = 1;
constexpr int CodiceLeica = 5;

const char* const VariabileScena = "GRAVO_SOLA_LETTURA_SCENA";
const char* const VariabileLavoro = "GRAVO_SOLA_LETTURA_LAVORO";

bool Root() {
    return ::geteuid() == 0;
}

QString Fixture() {
    return prova::fixture(QStringLiteral("transfer/rilievo.gsi"));
}

// The refusal of an import into a job that may only be read: the job named, then that nothing
// of the file was imported.
QString RifiutoSolaLettura(const QString& percorso) {
    const auto numero = db::ErroreDb::SolaLettura;
    return TestoErrore(numero,
                       db::ErroreDb::Descrizione(numero, QDir::toNativeSeparators(percorso)) +
                           QStringLiteral("\r\n") + QString::fromUtf8(TestoNienteImportato));
}

// The child's part: the whole program under another account, on the scene
// GRAVO_SOLA_LETTURA_SCENA and the job GRAVO_SOLA_LETTURA_LAVORO.
// "lettore": the job is open in the parent; the child opens it, is refused an import, closes
// it, opens it again and quits, told nothing more. "lettore in attesa": nobody holds the job;
// the child opens it, closes it, opens it again and says "aperto"; told to go on, it closes it
// and opens it once more, says "riaperto" and keeps it open until told to quit.
// "proprietario": the job's owner opens it while the reader has it open and imports.
class SolaLetturaFiglio : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        scena = qEnvironmentVariable(VariabileScena);
        percorso = qEnvironmentVariable(VariabileLavoro);
        if (scena.isEmpty())
            GTEST_SKIP() << "solo come processo figlio di LavoroSolaLetturaTest";
        if (Root()) {
            const bool proprietario = scena == "proprietario";
            const uid_t utente = proprietario ? Proprietario : Lettore;
            const gid_t gruppo = proprietario ? GruppoProprietario : GruppoLettore;
            // The test's folder, made before the account changed, becomes the account's own.
            ASSERT_EQ(::chown(QFile::encodeName(cartella.percorso()).constData(), utente, gruppo),
                      0);
            for (QDirIterator voce(cartella.percorso(), QDir::AllEntries | QDir::NoDotAndDotDot,
                                   QDirIterator::Subdirectories);
                 voce.hasNext();)
                ASSERT_EQ(::chown(QFile::encodeName(voce.next()).constData(), utente, gruppo), 0);
            ASSERT_EQ(::setgroups(0, nullptr), 0);
            ASSERT_EQ(::setgid(gruppo), 0);
            ASSERT_EQ(::setuid(utente), 0);
            ::prctl(PR_SET_DUMPABLE, 1); // the sanitizers' leak check looks at the process
        }
        ProgrammaProva::SetUp();
    }
    void TearDown() override {
        if (ui != nullptr)
            ProgrammaProva::TearDown();
    }
    // Opens the job as the user does, told what `messaggi` say.
    void apriCon(const QStringList& messaggi) {
        ui->attendiFile(percorso);
        for (const QString& messaggio : messaggi)
            ui->attendiMessaggio(messaggio);
        scegli(Menu::File, 1);
        ASSERT_EQ(stato().PercorsoLavoro, percorso);
    }
    void importa(const QStringList& messaggi) {
        ui->attendiFile(Fixture());
        ui->attendiDomanda(DomandaRegistratore(Fixture(), percorso), true);
        for (const QString& messaggio : messaggi)
            ui->attendiMessaggio(messaggio);
        LeggiRegistratore(stato(), *ui, CodiceLeica);
    }

    QString scena;
    QString percorso;
};

TEST_F(SolaLetturaFiglio, Scena) {
    const QString solaLettura = TestoLavoroSolaLettura(percorso);
    if (scena == "lettore") {
        const QStringList apertura = {TestoLavoroApertoAltrove(percorso), solaLettura};
        apriCon(apertura);
        importa({RifiutoSolaLettura(percorso)});
        ASSERT_TRUE(app->lavoro().ChiudiLavoro());
        apriCon(apertura);
        finestra().close();
    } else if (scena == "lettore in attesa") {
        apriCon({solaLettura});
        ASSERT_TRUE(app->lavoro().ChiudiLavoro());
        apriCon({solaLettura});
        prova::DiciEAttendi("aperto");
        ASSERT_TRUE(app->lavoro().ChiudiLavoro());
        apriCon({solaLettura});
        prova::DiciEAttendi("riaperto");
        finestra().close();
    } else if (scena == "proprietario") {
        apriCon({TestoLavoroApertoAltrove(percorso)});
        importa({});
        finestra().close();
    }
}

class LavoroSolaLetturaTest : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        ProgrammaProva::SetUp();
        // The other accounts reach the shared folder, which all may write, and the job in it,
        // which its owner made under the usual mask.
        ASSERT_EQ(::chmod(QFile::encodeName(cartella.percorso()).constData(), 0755), 0);
        ASSERT_TRUE(QDir().mkdir(cartella.file("condivisa")));
        ASSERT_EQ(::chmod(QFile::encodeName(cartella.file("condivisa")).constData(), 0777), 0);
        percorso = lavoro("condivisa/rilievo.MDB", {{"S1", "stazione"}, {"S1 P1", "punto"}});
        ASSERT_EQ(::chmod(QFile::encodeName(percorso).constData(), 0644), 0);
    }
    void avvia(QProcess& figlio, const char* scena) {
        prova::AvviaFiglio(
            figlio, "SolaLetturaFiglio.*",
            {{VariabileScena, QString::fromLatin1(scena)}, {VariabileLavoro, percorso}});
    }

    QString percorso;
};

// The job is open here. The reader is told at each opening that it may only read it and why;
// its import is refused naming the job; neither its close nor its end says anything more. The
// job keeps its rows.
TEST_F(LavoroSolaLetturaTest, UnLavoroDiSolaLetturaLoDiceEAllaChiusuraNonDiceAltro) {
    apri(percorso);
    if (!Root()) { // the reader is this account: the job is made read-only to it
        ASSERT_EQ(::chmod(QFile::encodeName(percorso).constData(), 0444), 0);
    }
    QProcess figlio;
    avvia(figlio, "lettore");
    prova::AttendiFine(figlio);
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).keys(), QStringList({"S1", "S1 P1"}));
}

// A reader that opens the job when nobody else has it makes no file beside it but the guard's;
// the owner, opening the job while the reader has it open again, still writes it: its import
// lands whole. The owner, opening the job once more while the reader has opened it anew, still
// writes it, and once all have closed the job is one file again.
TEST_F(LavoroSolaLetturaTest, UnaCopiaCheLeggeSoltantoNonTogliePiuLaScritturaAlProprietario) {
    if (!Root())
        GTEST_SKIP() << "servono due utenti diversi da root";
    ASSERT_EQ(::chown(QFile::encodeName(percorso).constData(), Proprietario, GruppoProprietario),
              0);
    QProcess lettore;
    avvia(lettore, "lettore in attesa");
    prova::AttendiParola(lettore, "aperto");
    EXPECT_EQ(QDir(cartella.file("condivisa")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"rilievo.MDB", "rilievo.MDB.lock"}));
    for (const char* dopo : {"riaperto", ""}) {
        QProcess proprietario;
        avvia(proprietario, "proprietario");
        prova::AttendiFine(proprietario);
        lettore.write("\n");
        if (*dopo != 0)
            prova::AttendiParola(lettore, dopo);
    }
    prova::AttendiFine(lettore);
    // The two rows the job had and the six that the fixture's import stores (stations 101 and
    // S102 with their readings), which the second import wrote again in place, read by the
    // sqlite3 tool. Each import refused would have failed its child.
    EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT count(*) FROM Punti_battuti;")),
              QStringLiteral("8\n"));
    EXPECT_EQ(QDir(cartella.file("condivisa")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"rilievo.MDB"}));
}

} // namespace
} // namespace gravo
