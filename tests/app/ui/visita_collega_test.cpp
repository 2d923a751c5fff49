// A colleague's visit to a job: the job's owner D and a colleague N in the same office, both
// under the usual file-creation mask, and the job's maintenance beside the files of each.
// - A copy of a job (File > Duplica) holds every reading committed before it began, whoever
//   makes it, while the owner has the job open, beside a long reader, and out of a folder the
//   colleague may only read.
// - A colleague's opening and closing of the job never takes the owner's writing away.
// - A colleague's job in a folder the colleague may only read is refused for the true reason,
//   never as "NON CORRETTO".
// - The owner's compaction, repair and delete after a colleague's visit, also one cut short
//   in a sticky folder: the guard decides whether the job is in use, a log left holding nothing
//   is not in the way, a log holding data is folded, and a delete that cannot remove every file
//   removes none. A colleague that may only read the job is refused compaction and repair for
//   that reason, before anything is made.
//
// Where the tests run as root the colleague is a child process under "nobody" and the owner one
// under "daemon"; the scenes of two accounts are skipped elsewhere.
#include "app/core/file_lavoro.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "app/core/mostra_errore.h"
#include "platform/db/giornali_sola_lettura.h"
#include "processo_figlio.h"
#include "programma_prova.h"
#include "support/due_account.h"
#include "support/file_protetti.h"
#include "support/strumento_sqlite3.h"
#include "transfer/core/leggi_registratore.h"

#include <QDirIterator>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace gravo {
namespace {

constexpr uid_t Collega = 65534; // "nobody"
constexpr gid_t GruppoCollega = 65534;
constexpr uid_t Proprietario = 1; // "daemon", its own group 1
constexpr gid_t GruppoProprietario = 1;
constexpr gid_t AltroGruppoProprietario = 2; // a group of the owner's that the colleague is not in
constexpr int CodiceLeica = 5;

// The rows of the job as made here ("S1", "S1 P1"), and with those that the GSI fixture's import
// stores beside them (stations 101 and S102 with their readings).
constexpr int RigheLavoro = 2;
constexpr int RigheDopoImportazione = 8;

const char* const VariabileScena = "GRAVO_VISITA_SCENA";
const char* const VariabileLavoro = "GRAVO_VISITA_LAVORO";
const char* const VariabileUtente = "GRAVO_VISITA_UTENTE"; // "uid gid [supplementary group]"
const char* const VariabileRighe = "GRAVO_VISITA_RIGHE";
const char* const VariabileKernel = "GRAVO_VISITA_FILE_PROTETTI";

bool Root() {
    return ::geteuid() == 0;
}

QString Fixture() {
    return prova::fixture(QStringLiteral("transfer/rilievo.gsi"));
}

// The child's part: the whole program under the account GRAVO_VISITA_UTENTE, on the scene
// GRAVO_VISITA_SCENA and the job GRAVO_VISITA_LAVORO.
// "copia": File > Duplica of the job into this account's own folder; the copy, opened, holds
// GRAVO_VISITA_RIGHE readings. "apri e copia": the opening of the job is refused because its
// folder takes no file from this account; then the same copy. "lettore": opens the job, which
// it may only read, closes it and quits. "proprietario": opens the job, imports and quits.
class VisitaFiglio : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        scena = qEnvironmentVariable(VariabileScena);
        percorso = qEnvironmentVariable(VariabileLavoro);
        if (scena.isEmpty())
            GTEST_SKIP() << "solo come processo figlio di VisitaCollegaTest";
        const QStringList utente = qEnvironmentVariable(VariabileUtente).split(' ');
        ASSERT_GE(utente.size(), 2);
        const uid_t uid = utente[0].toUInt();
        const gid_t gid = utente[1].toUInt();
        std::vector<gid_t> altri;
        for (qsizetype i = 2; i < utente.size(); ++i)
            altri.push_back(utente[i].toUInt());
        // The test's folder, made before the account changed, becomes the account's own.
        ASSERT_EQ(::chown(QFile::encodeName(cartella.percorso()).constData(), uid, gid), 0);
        for (QDirIterator voce(cartella.percorso(), QDir::AllEntries | QDir::NoDotAndDotDot,
                               QDirIterator::Subdirectories);
             voce.hasNext();)
            ASSERT_EQ(::chown(QFile::encodeName(voce.next()).constData(), uid, gid), 0);
        prova::DiventaUtente(uid, gid, altri);
        ASSERT_FALSE(HasFatalFailure());
        if (qEnvironmentVariableIsSet(VariabileKernel))
            prova::EmulaFileProtetti();
        ProgrammaProva::SetUp();
    }
    void TearDown() override {
        if (ui != nullptr)
            ProgrammaProva::TearDown();
    }
    void duplica() {
        const QString copia = cartella.file(QStringLiteral("copia.MDB"));
        ui->attendiFile(percorso);
        ui->attendiFile(copia);
        scegli(Menu::File, 2);
        ASSERT_EQ(stato().PercorsoLavoro, copia);
        EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(),
                  qEnvironmentVariableIntValue(VariabileRighe));
    }

    // Opens the job, told that this account may only read it.
    void apriSoloLettura() {
        ui->attendiFile(percorso);
        ui->attendiMessaggio(TestoLavoroSolaLettura(percorso));
        scegli(Menu::File, 1);
        ASSERT_EQ(stato().PercorsoLavoro, percorso);
    }
    void importa() {
        ui->attendiFile(Fixture());
        ui->attendiDomanda(DomandaRegistratore(Fixture(), percorso), true);
        LeggiRegistratore(stato(), *ui, CodiceLeica);
    }
    void compattaERipara() {
        ui->attendiFile(percorso);
        scegli(Menu::File, 6);
        EXPECT_TRUE(ui->ultimoStato().startsWith("Compattato")) << ui->ultimoStato().toStdString();
        ui->attendiFile(percorso);
        scegli(Menu::File, 5);
        EXPECT_TRUE(ui->ultimoStato().startsWith("Ricostruito")) << ui->ultimoStato().toStdString();
        EXPECT_EQ(prova::LetturePunti(percorso).size(),
                  qEnvironmentVariableIntValue(VariabileRighe));
    }

    QString scena;
    QString percorso;
};

TEST_F(VisitaFiglio, Scena) {
    if (scena == "copia") {
        duplica();
    } else if (scena == "apri e copia") {
        const QString cartellaLavoro = QFileInfo(percorso).absolutePath();
        ui->attendiFile(percorso);
        ui->attendiMessaggio(
            db::TestoCartellaSenzaGiornali(percorso, percorso + "-wal", cartellaLavoro, EACCES));
        scegli(Menu::File, 1);
        EXPECT_EQ(stato().PercorsoLavoro, QString());
        duplica();
    } else if (scena == "lettore in attesa") {
        apriSoloLettura();
        prova::DiciEAttendi("aperto"); // killed meanwhile
    } else if (scena == "lettore") {
        apriSoloLettura();
        ASSERT_TRUE(app->lavoro().ChiudiLavoro());
    } else if (scena == "proprietario") {
        apri(percorso);
        importa();
        EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(), RigheDopoImportazione);
    } else if (scena == "proprietario escluso") {
        // A log file an earlier version left, of the colleague's, that the owner may not write.
        const QString wal = percorso + "-wal";
        ui->attendiFile(percorso);
        ui->attendiMessaggio(TestoGiornaleAltrui(percorso, wal, "nobody"));
        scegli(Menu::File, 1);
        ASSERT_EQ(stato().PercorsoLavoro, percorso);
        ui->attendiFile(Fixture());
        ui->attendiDomanda(DomandaRegistratore(Fixture(), percorso), true);
        ui->attendiMessaggio(TestoErrore(
            db::ErroreDb::SolaLettura,
            "Impossibile aggiornare il database '" + percorso + "': il file \"" + wal +
                "\" accanto ad esso è dell'utente \"nobody\", e questo utente non può scriverlo. "
                "Chiedere a quell'utente di chiudere il lavoro e di eliminare il file, oppure di "
                "concederne la scrittura.\r\n" +
                QString::fromUtf8(TestoNienteImportato)));
        LeggiRegistratore(stato(), *ui, CodiceLeica);
    } else if (scena == "importa e attendi") {
        apri(percorso);
        importa();
        prova::DiciEAttendi("importato"); // killed meanwhile
    } else if (scena == "manutenzione negata") {
        apriSoloLettura();
        for (const auto& [azione, fare, voce] :
             {std::tuple{"compattato", "compattarlo", 6}, std::tuple{"riparato", "ripararlo", 5}}) {
            ui->attendiFile(percorso);
            ui->attendiMessaggio(TestoManutenzioneSolaLettura(percorso, azione, fare));
            scegli(Menu::File, voce);
            EXPECT_EQ(stato().PercorsoLavoro, percorso) << "the job stays open";
        }
    } else if (scena == "elimina rifiutata") {
        const QString wal = percorso + "-wal";
        ui->attendiFile(percorso);
        ui->attendiMessaggio(TestoFileDiIntralcio(
            percorso, "eliminato", wal, "nobody",
            "nella cartella \"" + QFileInfo(percorso).absolutePath() +
                "\" solo il proprietario di un file può eliminarlo o sostituirlo"));
        scegli(Menu::File, 3);
        compattaERipara();
    } else if (scena == "manutenzione") {
        compattaERipara();
        ui->attendiFile(percorso);
        ui->attendiDomanda(DomandaEliminazione(percorso, FileDelLavoro(percorso)), true);
        scegli(Menu::File, 3);
    }
    finestra().close();
}

// A reader of the job that holds its snapshot, as another program may: the sqlite3 tool in a
// read transaction begun before this copy's import.
class LettoreLungo {
public:
    explicit LettoreLungo(const QString& lavoro) {
        processo_.start(prova::ProgrammaSqlite3(), {lavoro});
        processo_.write("BEGIN;\nSELECT count(*) FROM Punti_battuti;\n");
        EXPECT_TRUE(processo_.waitForStarted(30000));
        QByteArray letto;
        while (!letto.contains('\n') && processo_.waitForReadyRead(30000))
            letto += processo_.readAllStandardOutput();
        EXPECT_EQ(letto.trimmed(), QByteArray::number(RigheLavoro));
    }
    ~LettoreLungo() {
        processo_.write("COMMIT;\n.quit\n");
        EXPECT_TRUE(processo_.waitForFinished(30000));
    }
    LettoreLungo(const LettoreLungo&) = delete;
    LettoreLungo& operator=(const LettoreLungo&) = delete;

private:
    QProcess processo_;
};

class VisitaCollegaTest : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        ProgrammaProva::SetUp();
        // The other accounts reach the folders below the test's own.
        ASSERT_EQ(::chmod(QFile::encodeName(cartella.percorso()).constData(), 0755), 0);
    }
    // A folder of the office with its owner, group and rights, and the job in it, made by its
    // owner under the usual mask.
    QString lavoroIn(const QString& nome, uid_t proprietario, gid_t gruppo, mode_t modo,
                     uid_t proprietarioLavoro, gid_t gruppoLavoro) {
        EXPECT_TRUE(QDir().mkdir(cartella.file(nome)));
        const QByteArray cartellaLavoro = QFile::encodeName(cartella.file(nome));
        EXPECT_EQ(::chown(cartellaLavoro.constData(), proprietario, gruppo), 0);
        EXPECT_EQ(::chmod(cartellaLavoro.constData(), modo), 0);
        const QString percorso =
            lavoro(nome + QStringLiteral("/rilievo.MDB"), {{"S1", "stazione"}, {"S1 P1", "punto"}});
        const QByteArray file = QFile::encodeName(percorso);
        EXPECT_EQ(::chown(file.constData(), proprietarioLavoro, gruppoLavoro), 0);
        EXPECT_EQ(::chmod(file.constData(), 0644), 0);
        return percorso;
    }
    void importa(const QString& percorso) {
        ui->attendiFile(Fixture());
        ui->attendiDomanda(DomandaRegistratore(Fixture(), percorso), true);
        LeggiRegistratore(stato(), *ui, CodiceLeica);
    }
    void avvia(QProcess& figlio, const char* scena, const QString& percorso, const QString& utente,
               int righe) {
        prova::AvviaFiglio(figlio, "VisitaFiglio.*",
                           {{VariabileScena, QString::fromLatin1(scena)},
                            {VariabileLavoro, percorso},
                            {VariabileUtente, utente},
                            {VariabileRighe, QString::number(righe)}});
    }
    static qint64 Dimensione(const QString& file) { return QFileInfo(file).size(); }
};

const QString UtenteCollega = QStringLiteral("65534 65534");
const QString UtenteProprietario = QStringLiteral("1 1");

// The job is open here and its new readings are still in its log: the colleague's copy of it,
// into a folder of its own, holds them all.
TEST_F(VisitaCollegaTest, LaCopiaDiUnLavoroApertoDaUnAltroUtenteNeTieneTutteLeLetture) {
    if (!Root())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString percorso = lavoroIn("condivisa", 0, 0, 0777, 0, 0);
    apri(percorso);
    importa(percorso);
    ASSERT_GT(Dimensione(percorso + "-wal"), 0) << "the readings are in the log";
    QProcess figlio;
    avvia(figlio, "copia", percorso, UtenteCollega, RigheDopoImportazione);
    prova::AttendiFine(figlio);
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(), RigheDopoImportazione);
}

// Another program holds a read transaction on the job past this copy's close, so that the
// close cannot fold the log: the copy of the job made meanwhile holds the log's readings too.
TEST_F(VisitaCollegaTest, LaCopiaAccantoAUnLettoreLungoNeTieneTutteLeLetture) {
    const QString percorso = lavoro("rilievo.MDB", {{"S1", "stazione"}, {"S1 P1", "punto"}});
    LettoreLungo lettore(percorso);
    apri(percorso);
    importa(percorso);
    ASSERT_TRUE(app->lavoro().ChiudiLavoro());
    ASSERT_GT(Dimensione(percorso + "-wal"), 0) << "the reader kept the log from being folded";

    QDir().mkdir(cartella.file("copie"));
    const QString copia = cartella.file("copie/copia.MDB");
    ui->attendiFile(percorso);
    ui->attendiFile(copia);
    scegli(Menu::File, 2);
    ASSERT_EQ(stato().PercorsoLavoro, copia);
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(), RigheDopoImportazione);
}

// The owner's own folder, which the colleague may only read, and the owner not running: the
// colleague's opening is refused saying that the folder takes no file from it, naming the
// folder and what to do; its copy of the job into a folder of its own holds the whole job.
TEST_F(VisitaCollegaTest, UnLavoroInUnaCartellaDiSolaLetturaSiCopiaELaSuaAperturaDiceIlPerche) {
    if (!Root())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString percorso = lavoroIn("proprietario", Proprietario, GruppoProprietario, 0755,
                                      Proprietario, GruppoProprietario);
    QProcess figlio;
    avvia(figlio, "apri e copia", percorso, UtenteCollega, RigheLavoro);
    prova::AttendiFine(figlio);
    EXPECT_EQ(QDir(cartella.file("proprietario")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"rilievo.MDB"}))
        << "nothing made beside the owner's job";
}

// The colleague opens the owner's job while nobody else has it, so its copy makes the job's log
// files, then closes it; the owner then opens its job and imports into it. In a folder of the
// office's group without the setgid bit (the job in another group of the owner's, that the
// colleague is not in), and in a sticky folder open to all on a kernel that protects files
// there.
TEST_F(VisitaCollegaTest, IlProprietarioScriveIlSuoLavoroDopoLaVisitaDiUnCollega) {
    if (!Root())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const struct {
        const char* cartella;
        uid_t proprietarioCartella;
        gid_t gruppoCartella;
        mode_t modo;
        QString collega;
        bool fileProtetti;
    } scene[] = {
        {"ufficio", Proprietario, GruppoProprietario, 0775,
         UtenteCollega + QStringLiteral(" %1").arg(GruppoProprietario), false},
        {"comune", 0, 0, 01777, UtenteCollega, true},
    };
    for (const auto& s : scene) {
        SCOPED_TRACE(s.cartella);
        const QString percorso =
            lavoroIn(QString::fromLatin1(s.cartella), s.proprietarioCartella, s.gruppoCartella,
                     s.modo, Proprietario, AltroGruppoProprietario);
        for (const auto& [scena, utente] :
             {std::pair{"lettore", s.collega}, std::pair{"proprietario", UtenteProprietario}}) {
            QProcess figlio;
            prova::AvviaFiglio(
                figlio, "VisitaFiglio.*",
                {{VariabileScena, QString::fromLatin1(scena)},
                 {VariabileLavoro, percorso},
                 {VariabileUtente, utente},
                 {s.fileProtetti ? VariabileKernel : "GRAVO_VISITA_NULLA", QStringLiteral("1")}});
            prova::AttendiFine(figlio);
        }
        EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT count(*) FROM Punti_battuti;")),
                  QStringLiteral("%1\n").arg(RigheDopoImportazione));
    }
}

// The files of a folder, hidden ones too.
QStringList FileIn(const QString& cartella) {
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A sticky folder open to all, as /tmp or an office's shared folder is, with the kernel's
// protection of files there and without. The colleague opens the owner's job and closes it: its
// copy leaves nothing behind, and the owner compacts, repairs and deletes the job. Then the
// colleague's visit is cut short, its log files holding nothing left where only it may remove
// them: the owner's compaction and repair go through, its delete is refused naming the file
// and its owner, and nothing of the job is removed.
TEST_F(VisitaCollegaTest, LaManutenzioneDelProprietarioDopoLaVisitaDiUnCollegaInUnaCartellaComune) {
    if (!Root())
        GTEST_SKIP() << "servono due utenti diversi da root";
    for (const bool fileProtetti : {false, true}) {
        SCOPED_TRACE(fileProtetti ? "file protetti" : "senza protezione");
        const QString nome =
            fileProtetti ? QStringLiteral("comune-protetta") : QStringLiteral("comune");
        const QString percorso = lavoroIn(nome, 0, 0, 01777, Proprietario, GruppoProprietario);
        const auto avviaScena = [&](QProcess& figlio, const char* scena, const QString& utente) {
            prova::AvviaFiglio(
                figlio, "VisitaFiglio.*",
                {{VariabileScena, QString::fromLatin1(scena)},
                 {VariabileLavoro, percorso},
                 {VariabileUtente, utente},
                 {VariabileRighe, QString::number(RigheLavoro)},
                 {fileProtetti ? VariabileKernel : "GRAVO_VISITA_NULLA", QStringLiteral("1")}});
        };
        {
            QProcess collega;
            avviaScena(collega, "lettore", UtenteCollega);
            prova::AttendiFine(collega);
        }
        EXPECT_EQ(FileIn(cartella.file(nome)), QStringList({"rilievo.MDB"}));
        {
            QProcess proprietario;
            avviaScena(proprietario, "manutenzione", UtenteProprietario);
            prova::AttendiFine(proprietario);
        }
        EXPECT_EQ(FileIn(cartella.file(nome)), QStringList());

        const QString rifatto =
            lavoroIn(nome + "-2", 0, 0, 01777, Proprietario, GruppoProprietario);
        ASSERT_TRUE(QFile::rename(rifatto, percorso));
        {
            QProcess collega;
            avviaScena(collega, "lettore in attesa", UtenteCollega);
            prova::AttendiParola(collega, "aperto");
            collega.kill();
            collega.waitForFinished(30000);
        }
        ASSERT_TRUE(FileIn(cartella.file(nome)).contains("rilievo.MDB-wal"));
        {
            QProcess proprietario;
            avviaScena(proprietario, "elimina rifiutata", UtenteProprietario);
            prova::AttendiFine(proprietario);
        }
        EXPECT_TRUE(FileIn(cartella.file(nome)).contains("rilievo.MDB"));
        EXPECT_EQ(prova::LetturePunti(percorso).size(), RigheLavoro);
    }
}

// In the same sticky folder, the colleague imports into the owner's job, which all may write,
// and is killed: its log holds the readings. The owner's delete is refused naming that log and
// its owner, and removes nothing; its compaction and repair fold the log into the job first.
TEST_F(VisitaCollegaTest, LEliminazioneAccantoAlGiornaleDiUnCollegaInterrottoNonToglieNulla) {
    if (!Root())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString percorso = lavoroIn("comune", 0, 0, 01777, Proprietario, GruppoProprietario);
    ASSERT_EQ(::chmod(QFile::encodeName(percorso).constData(), 0666), 0);
    const auto avviaScena = [&](QProcess& figlio, const char* scena, const QString& utente) {
        prova::AvviaFiglio(figlio, "VisitaFiglio.*",
                           {{VariabileScena, QString::fromLatin1(scena)},
                            {VariabileLavoro, percorso},
                            {VariabileUtente, utente},
                            {VariabileRighe, QString::number(RigheDopoImportazione)},
                            {VariabileKernel, QStringLiteral("1")}});
    };
    {
        QProcess collega;
        avviaScena(collega, "importa e attendi", UtenteCollega);
        prova::AttendiParola(collega, "importato");
        collega.kill();
        collega.waitForFinished(30000);
    }
    ASSERT_GT(Dimensione(percorso + "-wal"), 32) << "the readings are in the colleague's log";
    QProcess proprietario;
    avviaScena(proprietario, "elimina rifiutata", UtenteProprietario);
    prova::AttendiFine(proprietario);
    EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT count(*) FROM Punti_battuti;")),
              QStringLiteral("%1\n").arg(RigheDopoImportazione));
}

// Log files that an earlier version left beside the owner's job under the colleague's account,
// which the owner may not write: the engine opens the job for reading only. The owner is told
// so at its opening, naming that file and its owner, and its import is refused naming them too,
// not the job it may write.
TEST_F(VisitaCollegaTest, UnGiornaleAltruiNonScrivibileSiNominaColSuoProprietario) {
    if (!Root())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString percorso = lavoroIn("condivisa", 0, 0, 0777, Proprietario, GruppoProprietario);
    for (const char* suffisso : {"-wal", "-shm"}) {
        const QByteArray file = QFile::encodeName(percorso + suffisso);
        cartella.scrivi(QStringLiteral("condivisa/rilievo.MDB") + suffisso, QByteArray(1, 0));
        ASSERT_EQ(::chown(file.constData(), Collega, GruppoCollega), 0);
        ASSERT_EQ(::chmod(file.constData(), 0644), 0);
    }
    QProcess proprietario;
    avvia(proprietario, "proprietario escluso", percorso, UtenteProprietario, RigheLavoro);
    prova::AttendiFine(proprietario);
    EXPECT_EQ(prova::LetturePunti(percorso).size(), RigheLavoro);
}

// A colleague that may only read the owner's job, in a folder both may write: its compaction
// and repair are refused saying so, before anything is made, and its job stays open.
TEST_F(VisitaCollegaTest, UnCollegaCheSoloLeggeNonCompattaNeRiparaEGliSiDiceIlPerche) {
    if (!Root())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString percorso = lavoroIn("condivisa", 0, 0, 0777, Proprietario, GruppoProprietario);
    QProcess collega;
    avvia(collega, "manutenzione negata", percorso, UtenteCollega, RigheLavoro);
    prova::AttendiFine(collega);
    EXPECT_EQ(FileIn(cartella.file("condivisa")), QStringList({"rilievo.MDB"}));
}

} // namespace
} // namespace gravo
