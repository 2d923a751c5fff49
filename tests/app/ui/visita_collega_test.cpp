// A colleague's visit to a job: the job's owner D and a colleague N in the same office, both
// under the usual file-creation mask, and the job's maintenance beside the files of each.
// - A copy of a job (File > Duplica) holds every reading committed before it began, whoever
//   makes it, while the owner has the job open, beside a long reader, and out of a folder the
//   colleague may only read.
// - A colleague's opening and closing of the job leaves the folder as it was, and never takes
//   the owner's writing away.
// - A colleague's job in a folder the colleague may only read opens for reading, saying why,
//   never as "NON CORRETTO".
// - The owner's compaction, repair and delete after a colleague's visit, also one cut short
//   in a sticky folder: the guard decides whether the job is in use, a reader leaves nothing in
//   the way, the journal of a colleague's write killed midway refuses the delete (which removes
//   nothing) and the opening, naming it and its owner, until the colleague opens the job again.
//   A colleague that may only read the job is refused compaction and repair for that reason,
//   before anything is made.
//
// Where the tests run as root the colleague is a child process under "nobody" and the owner one
// under "daemon"; the scenes of two accounts are skipped elsewhere.
#include "app/core/file_lavoro.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/file/blocco_file.h"
#include "processo_figlio.h"
#include "programma_prova.h"
#include "support/due_account.h"
#include "support/file_protetti.h"
#include "support/strumento_sqlite3.h"
#include "transfer/core/leggi_registratore.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <grp.h>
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
const char* const VariabileAvvisi = "GRAVO_VISITA_AVVISI"; // "sola", "guardia", comma-separated
const char* const VariabileGsi = "GRAVO_VISITA_GSI";

bool Root() {
    return ::geteuid() == 0;
}

QString Fixture() {
    return prova::fixture(QStringLiteral("transfer/rilievo.gsi"));
}

// The child's part: the whole program under the account GRAVO_VISITA_UTENTE, on the scene
// GRAVO_VISITA_SCENA and the job GRAVO_VISITA_LAVORO.
// "copia": File > Duplica of the job into this account's own folder; the copy, opened, holds
// GRAVO_VISITA_RIGHE readings. "apri e copia": the job, in a folder that takes no file from
// this account, opens for reading, saying so and that it has no guard; then the same copy.
// "visita": opens the job, told what GRAVO_VISITA_AVVISI names, says "aperto", and closes it
// when told. "lettore": opens the job, which it may only read, closes it and quits.
// "proprietario": opens the job, imports and quits. "importa grande": opens the job and imports
// the download GRAVO_VISITA_GSI (killed meanwhile).
class VisitaFiglio : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        scena = qEnvironmentVariable(VariabileScena);
        percorso = qEnvironmentVariable(VariabileLavoro);
        if (scena.isEmpty())
            GTEST_SKIP() << "solo come processo figlio di VisitaCollegaTest";
        prova::DiventaUtenteDato(qEnvironmentVariable(VariabileUtente), cartella.percorso());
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
        ui->attendiFile(percorso);
        ui->attendiMessaggio(TestoLavoroSolaLettura(percorso));
        ui->attendiMessaggio(TestoLavoroSenzaFileGuardia(percorso, false));
        scegli(Menu::File, 1);
        ASSERT_EQ(stato().PercorsoLavoro, percorso);
        ASSERT_TRUE(app->lavoro().ChiudiLavoro());
        duplica();
    } else if (scena == "scrive senza cartella") {
        // The job is this account's to write, its folder not: it opens as any job, without a
        // guard, told that every write will be refused for the folder that takes no journal,
        // and a write is refused so.
        ui->attendiFile(percorso);
        ui->attendiMessaggio(db::TestoCartellaSenzaGiornale(percorso));
        ui->attendiMessaggio(TestoLavoroSenzaFileGuardia(percorso, false));
        scegli(Menu::File, 1);
        ASSERT_EQ(stato().PercorsoLavoro, percorso);
        const QString cartellaLavoro = QFileInfo(percorso).absolutePath();
        ui->attendiFile(Fixture());
        ui->attendiDomanda(DomandaRegistratore(Fixture(), percorso), true);
        ui->attendiMessaggio(prova::TestoErroreAtteso(
            3027, "Impossibile aggiornare il database '" + percorso +
                      "': ogni salvataggio ha bisogno di creare accanto ad esso il file \"" +
                      percorso + "-journal\", e la cartella \"" + cartellaLavoro +
                      "\" non consente a questo utente di creare file. Chiedere a chi gestisce la "
                      "cartella di concedere la scrittura, oppure copiare il lavoro in una "
                      "cartella propria con File > Salva come ... (Duplica Lavoro).\r\n"
                      "Nessuna lettura è stata importata."));
        LeggiRegistratore(stato(), *ui, CodiceLeica);
        EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(), RigheLavoro);
        ASSERT_TRUE(app->lavoro().ChiudiLavoro());
    } else if (scena == "visita") {
        ui->attendiFile(percorso);
        for (const QString& avviso :
             qEnvironmentVariable(VariabileAvvisi).split(',', Qt::SkipEmptyParts))
            ui->attendiMessaggio(avviso == "sola" ? TestoLavoroSolaLettura(percorso)
                                                  : TestoLavoroSenzaFileGuardia(percorso, false));
        scegli(Menu::File, 1);
        ASSERT_EQ(stato().PercorsoLavoro, percorso);
        prova::DiciEAttendi("aperto");
        ASSERT_TRUE(app->lavoro().ChiudiLavoro());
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
    } else if (scena == "importa e attendi") {
        apri(percorso);
        importa();
        prova::DiciEAttendi("importato");
    } else if (scena == "importa grande") {
        apri(percorso);
        const QString gsi = qEnvironmentVariable(VariabileGsi);
        ui->attendiFile(gsi);
        ui->attendiDomanda(DomandaRegistratore(gsi, percorso), true);
        LeggiRegistratore(stato(), *ui, CodiceLeica); // killed meanwhile
    } else if (scena == "manutenzione negata") {
        apriSoloLettura();
        for (const auto& [azione, fare, voce] :
             {std::tuple{"compattato", "compattarlo", 6}, std::tuple{"riparato", "ripararlo", 5}}) {
            ui->attendiFile(percorso);
            ui->attendiMessaggio(TestoManutenzioneSolaLettura(percorso, azione, fare));
            scegli(Menu::File, voce);
            EXPECT_EQ(stato().PercorsoLavoro, percorso) << "the job stays open";
        }
    } else if (scena == "elimina con giornale altrui") {
        // The killed write never began its commit: the journal holds nothing to undo. It stays,
        // emptied, as the one file this account may not remove, named with its owner.
        const QString giornale = db::FileGiornale(percorso);
        ui->attendiFile(percorso);
        ui->attendiDomanda(
            DomandaEliminazione(percorso, {percorso, giornale + " (dell'utente \"nobody\")"}),
            true);
        ui->attendiMessaggio(TestoFileRimasti(percorso, {giornale}));
        // So does the guard's lock file of the killed colleague's.
        ui->attendiMessaggio(
            TestoGuardiaRimasta(percorso, BloccoFile::PercorsoBlocco(percorso), "nobody"));
        scegli(Menu::File, 3);
    } else if (scena == "manutenzione" || scena == "manutenzione, guardia rimasta") {
        compattaERipara();
        ui->attendiFile(percorso);
        ui->attendiDomanda(DomandaEliminazione(percorso, FileDelLavoro(percorso)), true);
        if (scena == "manutenzione, guardia rimasta") // a killed colleague's, in a sticky folder
            ui->attendiMessaggio(
                TestoGuardiaRimasta(percorso, BloccoFile::PercorsoBlocco(percorso), "nobody"));
        scegli(Menu::File, 3);
    }
    finestra().close();
}

// A reader of the job that holds its snapshot for a while, as another program may: the sqlite3
// tool in a read transaction that it ends by itself after `secondi`.
class LettoreLungo {
public:
    LettoreLungo(const QString& lavoro, int secondi) {
        processo_.start(prova::ProgrammaSqlite3(), {lavoro});
        processo_.write(QStringLiteral("BEGIN;\nSELECT count(*) FROM Punti_battuti;\n"
                                       ".shell sleep %1\nCOMMIT;\n.quit\n")
                            .arg(secondi)
                            .toUtf8());
        EXPECT_TRUE(processo_.waitForStarted(30000));
        QByteArray letto;
        while (!letto.contains('\n') && processo_.waitForReadyRead(30000))
            letto += processo_.readAllStandardOutput();
        EXPECT_EQ(letto.trimmed(), QByteArray::number(RigheLavoro));
    }
    ~LettoreLungo() {
        if (processo_.state() != QProcess::NotRunning) {
            EXPECT_TRUE(processo_.waitForFinished(30000));
        }
        EXPECT_EQ(processo_.exitCode(), 0) << processo_.readAllStandardError().toStdString();
    }
    LettoreLungo(const LettoreLungo&) = delete;
    LettoreLungo& operator=(const LettoreLungo&) = delete;

private:
    QProcess processo_;
};

// The files of a folder, hidden ones too.
QStringList FileIn(const QString& cartella) {
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The files of a folder with the rights, owner, group and size of each.
QStringList Elenco(const QString& cartella) {
    QStringList elenco;
    for (const QString& nome : FileIn(cartella)) {
        struct stat voce {};
        ::lstat(QFile::encodeName(QDir(cartella).filePath(nome)).constData(), &voce);
        elenco.append(QStringLiteral("%1 %2 %3:%4 %5")
                          .arg(nome)
                          .arg(voce.st_mode & 07777, 0, 8)
                          .arg(voce.st_uid)
                          .arg(voce.st_gid)
                          .arg(voce.st_size));
    }
    return elenco;
}

// The group of the office: one the system lists, that both accounts take beside their own.
gid_t GruppoUfficio() {
    const struct group* gruppo = ::getgrnam("users");
    return gruppo != nullptr ? gruppo->gr_gid : 100;
}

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
                     uid_t proprietarioLavoro, gid_t gruppoLavoro, mode_t modoLavoro = 0644) {
        EXPECT_TRUE(QDir().mkdir(cartella.file(nome)));
        const QByteArray cartellaLavoro = QFile::encodeName(cartella.file(nome));
        EXPECT_EQ(::chown(cartellaLavoro.constData(), proprietario, gruppo), 0);
        EXPECT_EQ(::chmod(cartellaLavoro.constData(), modo), 0);
        const QString percorso =
            lavoro(nome + QStringLiteral("/rilievo.MDB"), {{"S1", "stazione"}, {"S1 P1", "punto"}});
        const QByteArray file = QFile::encodeName(percorso);
        EXPECT_EQ(::chown(file.constData(), proprietarioLavoro, gruppoLavoro), 0);
        EXPECT_EQ(::chmod(file.constData(), modoLavoro), 0);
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
    static std::optional<QString> Conta(const QString& percorso) {
        return prova::Sqlite3(percorso, QStringLiteral("SELECT count(*) FROM Punti_battuti;"));
    }
};

const QString UtenteCollega = QStringLiteral("65534 65534");
const QString UtenteProprietario = QStringLiteral("1 1");

// The owner has the job open, its readings just imported: the job is one file beside its guard,
// and the colleague's copy of it, into a folder of its own, holds every reading.
TEST_F(VisitaCollegaTest, LaCopiaDiUnLavoroApertoDaUnAltroUtenteNeTieneTutteLeLetture) {
    if (!Root())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString percorso = lavoroIn("condivisa", 0, 0, 0777, Proprietario, GruppoProprietario);
    QProcess proprietario;
    avvia(proprietario, "importa e attendi", percorso, UtenteProprietario, RigheDopoImportazione);
    prova::AttendiParola(proprietario, "importato");
    EXPECT_EQ(FileIn(cartella.file("condivisa")), QStringList({"rilievo.MDB", "rilievo.MDB.lock"}));
    {
        QProcess collega;
        avvia(collega, "copia", percorso, UtenteCollega, RigheDopoImportazione);
        prova::AttendiFine(collega);
    }
    proprietario.write("\n");
    prova::AttendiFine(proprietario);
    EXPECT_EQ(Conta(percorso), QStringLiteral("%1\n").arg(RigheDopoImportazione));
}

// Another program holds a read transaction on the job: this copy's import waits for it to end,
// then lands whole; nothing is left beside the closed job, and its copy holds every reading.
TEST_F(VisitaCollegaTest, LImportazioneAccantoAUnLettoreLungoLoAttendeELaCopiaNeTieneTutto) {
    QDir().mkdir(cartella.file("lavori"));
    const QString percorso = lavoro("lavori/rilievo.MDB", {{"S1", "stazione"}, {"S1 P1", "punto"}});
    LettoreLungo lettore(percorso, 3);
    apri(percorso);
    importa(percorso);
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(), RigheDopoImportazione);
    ASSERT_TRUE(app->lavoro().ChiudiLavoro());
    EXPECT_EQ(FileIn(cartella.file("lavori")), QStringList({"rilievo.MDB"}));
    EXPECT_EQ(Conta(percorso), QStringLiteral("%1\n").arg(RigheDopoImportazione));

    QDir().mkdir(cartella.file("copie"));
    const QString copia = cartella.file("copie/copia.MDB");
    ui->attendiFile(percorso);
    ui->attendiFile(copia);
    scegli(Menu::File, 2);
    ASSERT_EQ(stato().PercorsoLavoro, copia);
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(), RigheDopoImportazione);
}

// The owner's own folder, which the colleague may only read, and the owner not running: the
// colleague's opening says that it may only read the job and that the job has no guard here;
// its copy of the job into a folder of its own holds the whole job.
TEST_F(VisitaCollegaTest, UnLavoroInUnaCartellaDiSolaLetturaSiApreSiCopiaEDiceIlPerche) {
    if (!Root())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString percorso = lavoroIn("proprietario", Proprietario, GruppoProprietario, 0755,
                                      Proprietario, GruppoProprietario);
    const QStringList prima = Elenco(cartella.file("proprietario"));
    QProcess figlio;
    avvia(figlio, "apri e copia", percorso, UtenteCollega, RigheLavoro);
    prova::AttendiFine(figlio);
    EXPECT_EQ(Elenco(cartella.file("proprietario")), prima) << "nothing made beside the job";
}

// A job open to all for writing in the owner's own folder: the colleague opens it as a job,
// never "NON CORRETTO", and its import is refused naming the folder that takes no journal; the
// folder and the job are as they were.
TEST_F(VisitaCollegaTest,
       UnLavoroScrivibileInUnaCartellaAltruiSiApreERifiutaLaScritturaDicendoPerche) {
    if (!Root())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString percorso = lavoroIn("proprietario", Proprietario, GruppoProprietario, 0755,
                                      Proprietario, GruppoProprietario, 0666);
    const QStringList prima = Elenco(cartella.file("proprietario"));
    QProcess figlio;
    avvia(figlio, "scrive senza cartella", percorso, UtenteCollega, RigheLavoro);
    prova::AttendiFine(figlio);
    EXPECT_EQ(Elenco(cartella.file("proprietario")), prima) << "nothing made beside the job";
    EXPECT_EQ(Conta(percorso), QStringLiteral("%1\n").arg(RigheLavoro));
}

// The colleague opens the owner's job and closes it; then the owner opens it and imports. While
// the colleague has the job open the folder holds nothing new but the guard's lock file, with the
// folder's rights, where the colleague may make one; afterwards the folder is as it was, and the
// owner's import lands. In a folder open to all, a sticky one (on a kernel that protects files
// there), the owner's own, and folders of an office's group both accounts are in, without and
// with the setgid bit, the job there writable by the group.
TEST_F(VisitaCollegaTest, LaVisitaDiUnCollegaLasciaLaCartellaComEraEIlProprietarioScrive) {
    if (!Root())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const gid_t ufficio = GruppoUfficio();
    const QString gruppi = QStringLiteral(" %1").arg(ufficio);
    const struct {
        const char* cartella;
        uid_t proprietarioCartella;
        gid_t gruppoCartella;
        mode_t modo;
        gid_t gruppoLavoro;
        mode_t modoLavoro;
        const char* avvisi; // what the colleague is told at its opening
        mode_t modoBlocco;  // the lock file's rights, 0 where the colleague may make none
        bool fileProtetti;
    } scene[] = {
        {"aperta", 0, 0, 0777, GruppoProprietario, 0644, "sola", 0666, false},
        {"comune", 0, 0, 01777, GruppoProprietario, 0644, "sola", 0666, true},
        {"propria", Proprietario, GruppoProprietario, 0755, GruppoProprietario, 0644,
         "sola,guardia", 0, false},
        {"ufficio", Proprietario, ufficio, 0775, ufficio, 0664, "", 0664, false},
        {"ufficio-setgid", Proprietario, ufficio, 02775, ufficio, 0664, "", 0664, false},
    };
    for (const auto& s : scene) {
        SCOPED_TRACE(s.cartella);
        const QString nome = QString::fromLatin1(s.cartella);
        const QString percorso = lavoroIn(nome, s.proprietarioCartella, s.gruppoCartella, s.modo,
                                          Proprietario, s.gruppoLavoro, s.modoLavoro);
        const QStringList prima = Elenco(cartella.file(nome));
        const auto avviaScena = [&](QProcess& figlio, const char* scena, const QString& utente) {
            prova::AvviaFiglio(
                figlio, "VisitaFiglio.*",
                {{VariabileScena, QString::fromLatin1(scena)},
                 {VariabileLavoro, percorso},
                 {VariabileUtente, utente + gruppi},
                 {VariabileAvvisi, QString::fromLatin1(s.avvisi)},
                 {s.fileProtetti ? VariabileKernel : "GRAVO_VISITA_NULLA", QStringLiteral("1")}});
        };
        {
            QProcess collega;
            avviaScena(collega, "visita", UtenteCollega);
            prova::AttendiParola(collega, "aperto");
            QStringList durante = Elenco(cartella.file(nome));
            const QString blocco = s.modoBlocco == 0 ? QString()
                                                     : QStringLiteral("rilievo.MDB.lock %1 %2:")
                                                           .arg(s.modoBlocco, 0, 8)
                                                           .arg(Collega);
            const qsizetype bloccoIn = durante.indexOf(
                QRegularExpression("^" + QRegularExpression::escape(blocco) + "\\d+ \\d+$"));
            if (!blocco.isEmpty() && bloccoIn >= 0)
                durante.removeAt(bloccoIn);
            EXPECT_EQ(durante, prima) << "only the guard's lock file is new";
            collega.write("\n");
            prova::AttendiFine(collega);
        }
        EXPECT_EQ(Elenco(cartella.file(nome)), prima);
        {
            QProcess proprietario;
            avviaScena(proprietario, "proprietario", UtenteProprietario);
            prova::AttendiFine(proprietario);
        }
        EXPECT_EQ(Conta(percorso), QStringLiteral("%1\n").arg(RigheDopoImportazione));
        EXPECT_EQ(FileIn(cartella.file(nome)), QStringList({"rilievo.MDB"}));
    }
}

// A sticky folder open to all, as /tmp or an office's shared folder is, with the kernel's
// protection of files there and without. The colleague opens the owner's job and closes it: its
// copy leaves nothing behind, and the owner compacts, repairs and deletes the job. Then the
// colleague's visit is cut short: it leaves no file but its guard's, and the owner's
// compaction, repair and delete go through all the same, the delete saying that the
// colleague's lock file, which holds no data, stays.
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
        // The killed copy's guard, held by nobody, which only its owner may remove here.
        EXPECT_EQ(FileIn(cartella.file(nome)), QStringList({"rilievo.MDB", "rilievo.MDB.lock"}));
        {
            QProcess proprietario;
            avviaScena(proprietario, "manutenzione, guardia rimasta", UtenteProprietario);
            prova::AttendiFine(proprietario);
        }
        EXPECT_EQ(FileIn(cartella.file(nome)), QStringList({"rilievo.MDB.lock"}));
    }
}

// In the same sticky folder, the colleague imports a large download into the owner's job,
// which all may write, and is killed midway, before its commit: its journal stays, and the
// owner may not remove it there. It holds nothing to undo, so it stops nothing: the owner's
// delete lists it with its owner, removes the job, and names it as the one file left, emptied.
TEST_F(VisitaCollegaTest, IlGiornaleDiUnCollegaInterrottoNonFermaLEliminazione) {
    if (!Root())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString gsi = cartella.file("grande.gsi");
    {
        QProcess generatore;
        generatore.start(
            QStringLiteral("python3"),
            {QDir(QStringLiteral(GRAVO_DATA)).filePath("../bench/genera_letture_gsi.py"), gsi,
             cartella.file("grande.csv"), "1000", "100"});
        ASSERT_TRUE(generatore.waitForFinished(120000));
        ASSERT_EQ(generatore.exitCode(), 0) << generatore.readAllStandardError().toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(gsi).constData(), 0644), 0);
    }
    const QString percorso = lavoroIn("comune", 0, 0, 01777, Proprietario, GruppoProprietario);
    ASSERT_EQ(::chmod(QFile::encodeName(percorso).constData(), 0666), 0);
    const QString giornale = db::FileGiornale(percorso);
    const auto avviaScena = [&](QProcess& figlio, const char* scena, const QString& utente) {
        prova::AvviaFiglio(figlio, "VisitaFiglio.*",
                           {{VariabileScena, QString::fromLatin1(scena)},
                            {VariabileLavoro, percorso},
                            {VariabileUtente, utente},
                            {VariabileRighe, QString::number(RigheLavoro)},
                            {VariabileGsi, gsi},
                            {VariabileKernel, QStringLiteral("1")}});
    };
    {
        QProcess collega;
        avviaScena(collega, "importa grande", UtenteCollega);
        QElapsedTimer tempo;
        tempo.start();
        while (QFileInfo(giornale).size() == 0 && tempo.elapsed() < 60000)
            QThread::msleep(1);
        QThread::msleep(200);
        collega.kill();
        collega.waitForFinished(30000);
    }
    ASSERT_GT(QFileInfo(giornale).size(), 0) << "the colleague's write was under way";
    {
        // A journal whose commit never began: its header is still zero (SQLite's file format),
        // and nothing of the write reached the job.
        QFile file(giornale);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(file.read(8), QByteArray(8, 0));
    }
    {
        QProcess proprietario;
        avviaScena(proprietario, "elimina con giornale altrui", UtenteProprietario);
        prova::AttendiFine(proprietario);
    }
    EXPECT_EQ(FileIn(cartella.file("comune")),
              QStringList({"rilievo.MDB-journal", "rilievo.MDB.lock"}));
    EXPECT_EQ(QFileInfo(giornale).size(), 0) << "emptied, not removed";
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
