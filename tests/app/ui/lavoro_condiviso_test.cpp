// A job written by copies of the program under two accounts, and the rollback journal of its
// writes:
// - a writer killed in the middle of a large import, or at its commit, leaves the job whole for
//   the next writer, of the other account, in a folder of the office's group, in a sticky
//   folder whichever account was killed, and where the killed writer could not give its journal
//   the job's group: the next opening undoes the killed write whole, taking over a journal it
//   may not write, and its import lands; a journal that the sticky folder keeps from it is
//   emptied, and its owner removes it at its next opening;
// - while one copy imports a large download, another account's copy opens the job and reads
//   it, and a third duplicates it: each sees all of the import or none of it;
// - a share that cannot map shared memory takes an import, a reading copy and two writers;
// - the journal of a killed writer that the next writer may read but not write is taken over
//   by its opening, by the job's own path, through a symbolic link to it, and while another
//   copy has the job open; the journal of a live outside writer (Python) that the colleague may
//   read but not write stays its writer's through the colleague's opening, and the job is whole
//   whether that writer is then killed before or in its commit, or commits;
// - a take-over of a journal or of an earlier version's log, held before its rename, while the
//   file's owner commits with Python: the owner's commit waits for it and lands;
// - a job kept by an earlier version in the write-ahead log is converted at its opening with
//   every reading, those still in the log too; an account that may only read it is told who
//   can convert it, and nothing is made beside the job; log files of another account's that
//   the owner may not remove are named with their owner, those it may remove are taken over,
//   and the copy of the log that a take-over killed at its copy left goes at the next opening
//   once no living process holds it; a share that cannot map shared memory converts it too.
//
// The accounts are child processes of the test under "daemon" (the job's owner) and "nobody";
// their scenes are skipped where the tests do not run as root.
#include "altra_copia.h"
#include "app/core/gestione_lavoro.h"
#include "platform/db/giornale_lavoro.h"
#include "processo_figlio.h"
#include "programma_prova.h"
#include "support/due_account.h"
#include "support/file_protetti.h"
#include "support/scrittore_esterno.h"
#include "support/strumento_sqlite3.h"
#include "transfer/core/leggi_registratore.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <grp.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>

namespace gravo {
namespace {

constexpr uid_t Collega = 65534;  // "nobody"
constexpr uid_t Proprietario = 1; // "daemon", its own group 1
constexpr gid_t GruppoProprietario = 1;
constexpr int CodiceLeica = 5;
// The rows of a job as made here ("S1", "S1 P1"), and those that the GSI fixture's import adds
// (stations 101 and S102 with their readings).
constexpr int RigheLavoro = 2;
constexpr int RigheFixture = 6;

const char* const VariabileScena = "GRAVO_CONDIVISO_SCENA";
const char* const VariabileLavoro = "GRAVO_CONDIVISO_LAVORO";
const char* const VariabileUtente = "GRAVO_CONDIVISO_UTENTE"; // "uid gid [supplementary...]"
const char* const VariabileAvvisi = "GRAVO_CONDIVISO_AVVISI";
const char* const VariabileGsi = "GRAVO_CONDIVISO_GSI";
const char* const VariabileRighe = "GRAVO_CONDIVISO_RIGHE"; // the counts allowed, "a,b"
// Set: the kernel's rule for files in sticky folders, as a stock Debian keeps it.
const char* const VariabileFileProtetti = "GRAVO_CONDIVISO_FILE_PROTETTI";

QString Fixture() {
    return prova::fixture(QStringLiteral("transfer/rilievo.gsi"));
}

// The group of the office: one the system lists, that both accounts take beside their own.
gid_t GruppoUfficio() {
    const struct group* gruppo = ::getgrnam("users");
    return gruppo != nullptr ? gruppo->gr_gid : 100;
}

// The mapping of shared memory refused, as on a share that cannot map it.
void* MappaturaSenzaCondivisa(void* indirizzo, size_t lunghezza, int protezione, int flag, int fd,
                              off_t posizione) {
    if ((flag & MAP_SHARED) != 0) {
        errno = ENODEV;
        return MAP_FAILED;
    }
    return ::mmap(indirizzo, lunghezza, protezione, flag, fd, posizione);
}

// What the child runs: the whole program under GRAVO_CONDIVISO_UTENTE (root where unset), on
// the scene GRAVO_CONDIVISO_SCENA and the job GRAVO_CONDIVISO_LAVORO. Its opening of the job
// expects the messages GRAVO_CONDIVISO_AVVISI names, in order.
// "importa": opens the job and imports the download GRAVO_CONDIVISO_GSI; the job then holds
// GRAVO_CONDIVISO_RIGHE readings. "scrittore": opens the job and, where the opening is neither
// refused nor told that another account's journal refuses every write, imports the GSI
// fixture; "scrittore senza mappatura" the same with no mapping of shared memory to be had.
// "lettore": opens the job and reads one of the counts GRAVO_CONDIVISO_RIGHE allows. "tiene":
// opens the job, says "aperta" and keeps it open until a line comes.
// "duplica": File > Duplica of the job into this account's own folder, whose copy holds one of
// those counts. "senza mappatura": the whole sequence of a share that cannot map shared memory,
// on the job.
class CondivisoFiglio : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        scena = qEnvironmentVariable(VariabileScena);
        percorso = qEnvironmentVariable(VariabileLavoro);
        if (scena.isEmpty())
            GTEST_SKIP() << "solo come processo figlio di LavoroCondivisoTest";
        if (scena.endsWith("senza mappatura")) {
            // Before any database of this process is opened.
            sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
            ASSERT_EQ(
                vfs->xSetSystemCall(
                    vfs, "mmap", reinterpret_cast<sqlite3_syscall_ptr>(&MappaturaSenzaCondivisa)),
                SQLITE_OK);
        }
        if (qEnvironmentVariableIsSet(VariabileFileProtetti))
            prova::EmulaFileProtetti();
        if (qEnvironmentVariable(VariabileUtente).split(' ', Qt::SkipEmptyParts).size() >= 2) {
            prova::DiventaUtenteDato(qEnvironmentVariable(VariabileUtente), cartella.percorso());
            ASSERT_FALSE(HasFatalFailure());
        }
        for (const QString& righe :
             qEnvironmentVariable(VariabileRighe).split(',', Qt::SkipEmptyParts))
            ammesse.append(righe.toInt());
        ProgrammaProva::SetUp();
    }
    void TearDown() override {
        if (ui != nullptr)
            ProgrammaProva::TearDown();
    }
    // Opens the job through File > Apri, told what GRAVO_CONDIVISO_AVVISI names; true when it
    // opened.
    bool apriCon() {
        ui->attendiFile(percorso);
        bool rifiuto = false;
        for (const QString& avviso :
             qEnvironmentVariable(VariabileAvvisi).split(',', Qt::SkipEmptyParts)) {
            const QStringList parti = avviso.split(':');
            if (parti[0] == "altrove") {
                ui->attendiMessaggio(TestoLavoroApertoAltrove(percorso));
            } else if (parti[0] == "sola") {
                ui->attendiMessaggio(TestoLavoroSolaLettura(percorso));
            } else if (parti[0] == "bloccante") {
                // "bloccante:<journal's owner>:<what stops this account>:<job's owner>"
                const QMap<QString, db::OstacoloGiornale> ostacoli = {
                    {"illeggibile", db::OstacoloGiornale::NonLeggibile},
                    {"trattenuto", db::OstacoloGiornale::NonScrivibileTrattenuto},
                    {"sola", db::OstacoloGiornale::LavoroNonScrivibile}};
                ui->attendiMessaggio(db::TestoGiornaleBloccante(
                    percorso, {db::FileGiornale(percorso), parti.value(1),
                               ostacoli.value(parti.value(2)), parti.value(3)}));
                rifiuto = true;
            } else if (parti[0] == "altrui") {
                ui->attendiMessaggio(db::TestoGiornaleAltrui(
                    percorso, {db::FileGiornale(percorso), parti.value(1)}));
                giornaleAltrui = true;
            } else if (parti[0] == "log") {
                ui->attendiMessaggio(
                    db::TestoLogAltrui(percorso, {percorso + "-wal", parti.value(1)}));
                rifiuto = true;
            } else if (parti[0] == "conversione") {
                ui->attendiMessaggio(db::TestoConversioneAltrui(percorso, parti.value(1)));
                rifiuto = true;
            } else {
                ADD_FAILURE() << "avviso sconosciuto " << avviso.toStdString();
            }
        }
        scegli(Menu::File, 1);
        EXPECT_EQ(stato().PercorsoLavoro, rifiuto ? QString() : percorso);
        return !rifiuto && stato().PercorsoLavoro == percorso;
    }
    void importa(const QString& file) {
        ui->attendiFile(file);
        ui->attendiDomanda(DomandaRegistratore(file, percorso), true);
        LeggiRegistratore(stato(), *ui, CodiceLeica);
    }
    void senzaMappatura();

    QString scena;
    QString percorso;
    QList<int> ammesse;
    bool giornaleAltrui = false; // opened, every write refused for another account's journal
};

// An import by this copy, a reading copy beside it, then a write of another copy's and a
// second import here, each in turn, with no mapping of shared memory to be had.
void CondivisoFiglio::senzaMappatura() {
    // The emulation holds: a shared mapping through the engine's own call is refused.
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    const auto mappa = reinterpret_cast<void* (*)(void*, size_t, int, int, int, off_t)>(
        vfs->xGetSystemCall(vfs, "mmap"));
    const int fd = ::open(QFile::encodeName(Fixture()).constData(), O_RDONLY);
    ASSERT_NE(fd, -1);
    errno = 0;
    EXPECT_EQ(mappa(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0), MAP_FAILED);
    EXPECT_EQ(errno, ENODEV);
    ::close(fd);

    apri(percorso);
    importa(Fixture());
    EXPECT_EQ(prova::LetturePunti(percorso).size(), RigheLavoro + RigheFixture)
        << "a reading copy beside the writer";
    {
        // Another copy writes the job in turn, while this one has it open.
        prova::AltraCopia altra;
        altra.ui.attendiFile(percorso);
        altra.ui.attendiMessaggio(TestoLavoroApertoAltrove(percorso));
        altra.lavoro.ApriLavoro();
        ASSERT_EQ(altra.stato.PercorsoLavoro, percorso);
        altra.stato.DbLavoro->Execute(
            QStringLiteral("INSERT INTO Punti_battuti (Chiave) VALUES (?)"),
            {QStringLiteral("ALTRA")});
        EXPECT_TRUE(altra.ui.errori().isEmpty()) << altra.ui.errori().join('\n').toStdString();
        ASSERT_TRUE(altra.lavoro.ChiudiLavoro());
    }
    importa(qEnvironmentVariable(VariabileGsi));
    ASSERT_FALSE(ammesse.isEmpty());
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(), ammesse.first());
    ASSERT_TRUE(app->lavoro().ChiudiLavoro());
}

TEST_F(CondivisoFiglio, Scena) {
    if (scena == "importa") {
        ASSERT_TRUE(apriCon());
        importa(qEnvironmentVariable(VariabileGsi));
        ASSERT_FALSE(ammesse.isEmpty());
        EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(), ammesse.first());
    } else if (scena == "scrittore" || scena == "scrittore senza mappatura") {
        if (apriCon() && !giornaleAltrui)
            importa(Fixture());
    } else if (scena == "tiene") {
        ASSERT_TRUE(apriCon());
        prova::DiciEAttendi("aperta");
    } else if (scena == "lettore") {
        ASSERT_TRUE(apriCon());
        const int lette = static_cast<int>(prova::LetturePunti(*stato().DbLavoro).size());
        EXPECT_TRUE(ammesse.contains(lette)) << lette;
    } else if (scena == "duplica") {
        const QString copia = cartella.file(QStringLiteral("copia.MDB"));
        ui->attendiFile(percorso);
        ui->attendiFile(copia);
        scegli(Menu::File, 2);
        ASSERT_EQ(stato().PercorsoLavoro, copia);
        const int lette = static_cast<int>(prova::LetturePunti(*stato().DbLavoro).size());
        EXPECT_TRUE(ammesse.contains(lette)) << lette;
    } else if (scena == "senza mappatura") {
        senzaMappatura();
    }
    finestra().close();
}

// The files of a folder, hidden ones too, each with its rights, owner, group and size.
QStringList Elenco(const QString& cartella) {
    QStringList elenco;
    for (const QString& nome : QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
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

QStringList NomiIn(const QString& cartella) {
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Bytes 18 and 19 of a database's header: 1 for the rollback journal, 2 for the write-ahead log.
QByteArray Versioni(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(20).mid(18, 2);
}

// A folder, the job in it, and the two accounts: the one killed, the one that writes next.
struct ScenaUccisa {
    const char* cartella;
    uid_t proprietarioCartella;
    gid_t gruppoCartella;
    mode_t modoCartella;
    gid_t gruppoLavoro;
    mode_t modoLavoro;
    QString ucciso;
    QString altro;
};

class LavoroCondivisoTest : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        ProgrammaProva::SetUp();
        // The other accounts reach the folders below the test's own.
        ASSERT_EQ(::chmod(QFile::encodeName(cartella.percorso()).constData(), 0755), 0);
    }
    // A folder with its owner, group and rights, and the job in it with its own.
    QString lavoroIn(const QString& nome, uid_t proprietario, gid_t gruppo, mode_t modo,
                     uid_t proprietarioLavoro, gid_t gruppoLavoro, mode_t modoLavoro) {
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
    // A download of `stazioni` set-ups of `letture` readings each, by the benchmarks' generator,
    // readable by every account; the rows its import stores, as the generator counts them.
    int download(const QString& nome, int stazioni, int letture) {
        const QString gsi = cartella.file(nome + QStringLiteral(".gsi"));
        const QString righe = cartella.file(nome + QStringLiteral(".csv"));
        QProcess generatore;
        generatore.start(
            QStringLiteral("python3"),
            {QDir(QStringLiteral(GRAVO_DATA)).filePath("../bench/genera_letture_gsi.py"), gsi,
             righe, QString::number(stazioni), QString::number(letture)});
        EXPECT_TRUE(generatore.waitForFinished(120000));
        EXPECT_EQ(generatore.exitCode(), 0) << generatore.readAllStandardError().toStdString();
        ::chmod(QFile::encodeName(gsi).constData(), 0644);
        QFile csv(righe);
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly));
        return static_cast<int>(csv.readAll().count('\n'));
    }
    void avvia(QProcess& figlio, const char* scena, const QString& percorso, const QString& utente,
               const QString& avvisi = {}, const QString& righe = {}, const QString& gsi = {},
               bool fileProtetti = false, const QStringList& davanti = {}) {
        prova::AvviaFiglio(
            figlio, "CondivisoFiglio.*",
            {{VariabileScena, QString::fromLatin1(scena)},
             {VariabileLavoro, percorso},
             {VariabileUtente, utente},
             {VariabileAvvisi, avvisi},
             {VariabileRighe, righe},
             {VariabileGsi, gsi},
             {fileProtetti ? VariabileFileProtetti : "GRAVO_CONDIVISO_NULLA", QStringLiteral("1")}},
            davanti);
    }
    static std::optional<QString> Conta(const QString& percorso) {
        return prova::Sqlite3(percorso, QStringLiteral("SELECT count(*) FROM Punti_battuti;"));
    }
    static std::optional<QString> Integrita(const QString& percorso) {
        return prova::Sqlite3(percorso, QStringLiteral("PRAGMA integrity_check;"));
    }
    void uccisoEPoiGliAltri(const std::vector<ScenaUccisa>& scene);
};

const QString UtenteCollega = QStringLiteral("65534 65534 %1").arg(GruppoUfficio());
const QString UtenteProprietario = QStringLiteral("1 1 %1").arg(GruppoUfficio());

// Waits until `pronto` holds (at most a minute), looking every millisecond.
bool Attendi(const std::function<bool()>& pronto) {
    QElapsedTimer tempo;
    tempo.start();
    while (!pronto()) {
        if (tempo.elapsed() > 60000)
            return false;
        QThread::usleep(500);
    }
    return true;
}

// A writer killed in the middle of an import of 100 000 readings, or as soon as its commit
// begins to write the job; the other account writes next, then the killed one, then the other
// again, each importing the GSI fixture. In a folder of the office's group without the setgid bit
// (the job 0664 in that group) the owner is killed and the colleague's opening plays its journal
// back. In a sticky folder open to all (the job 0666, on a kernel that protects files there)
// either account is killed: the other may write its journal but not remove it, plays it back and
// writes the job all the same, the journal emptied in place of its removal, which the journal's
// owner removes at its next opening. Where the owner, outside the job's group, could not give its
// journal that group (the job 0664 in the office's group, a folder open to all), the colleague
// may only read the journal: its opening takes it over and plays it back. The job then holds the
// rows it had before the killed import, or all of them where the commit landed, and the
// fixture's, checked by the sqlite3 tool (each import of it stores the same rows).
void LavoroCondivisoTest::uccisoEPoiGliAltri(const std::vector<ScenaUccisa>& scene) {
    const int importate = download(QStringLiteral("grande"), 1000, 100);
    ASSERT_EQ(importate, 101000);
    for (const auto& s : scene) {
        const bool appiccicosa = (s.modoCartella & S_ISVTX) != 0;
        for (const bool alCommit : {false, true}) {
            const QString nome =
                QString::fromLatin1(s.cartella) + (alCommit ? QStringLiteral("-commit") : "");
            SCOPED_TRACE(nome.toStdString());
            const QString percorso =
                lavoroIn(nome, s.proprietarioCartella, s.gruppoCartella, s.modoCartella,
                         Proprietario, s.gruppoLavoro, s.modoLavoro);
            const qint64 dimensione = QFileInfo(percorso).size();
            const QString giornale = db::FileGiornale(percorso);
            const long uidUcciso = s.ucciso.section(' ', 0, 0).toLong();
            {
                QProcess scrittore;
                avvia(scrittore, "importa", percorso, s.ucciso, {},
                      QString::number(RigheLavoro + importate),
                      cartella.file(QStringLiteral("grande.gsi")), appiccicosa);
                const bool colto = Attendi([&] {
                    return alCommit ? QFileInfo(percorso).size() != dimensione
                                    : QFileInfo(giornale).size() > 0;
                });
                scrittore.kill();
                scrittore.waitForFinished(30000);
                ASSERT_TRUE(colto) << scrittore.readAll().toStdString();
            }
            ASSERT_EQ(prova::Proprietario(giornale), uidUcciso) << "the killed write's journal";
            // The other account opens the job with no word and imports; a journal that it may
            // not remove stays, empty, the killed account's, until that account opens the job.
            for (const auto& [utente, giornaleRimasto] :
                 {std::pair{s.altro, appiccicosa}, std::pair{s.ucciso, false},
                  std::pair{s.altro, false}}) {
                QProcess figlio;
                avvia(figlio, "scrittore", percorso, utente, {}, {}, {}, appiccicosa);
                prova::AttendiFine(figlio);
                if (giornaleRimasto) {
                    EXPECT_EQ(QFileInfo(giornale).size(), 0);
                    EXPECT_EQ(prova::Proprietario(giornale), uidUcciso);
                } else {
                    EXPECT_FALSE(QFileInfo::exists(giornale));
                }
            }
            const std::optional<QString> righe = Conta(percorso);
            ASSERT_TRUE(righe.has_value());
            const QStringList ammesse = {QString::number(RigheLavoro + RigheFixture) + "\n",
                                         QString::number(RigheLavoro + importate + RigheFixture) +
                                             "\n"};
            EXPECT_TRUE(ammesse.contains(*righe)) << righe->toStdString();
            if (!alCommit) {
                EXPECT_EQ(*righe, ammesse.first()) << "the killed write never reached the job";
            }
            EXPECT_EQ(Integrita(percorso), QStringLiteral("ok\n"));
        }
    }
}

TEST_F(LavoroCondivisoTest, UnoScrittoreUccisoLasciaIlLavoroInteroAlProssimoDiOgniUtente) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const gid_t ufficio = GruppoUfficio();
    uccisoEPoiGliAltri({
        {"ufficio", Proprietario, ufficio, 0775, ufficio, 0664, UtenteProprietario, UtenteCollega},
        {"comune", 0, 0, 01777, GruppoProprietario, 0666, UtenteCollega, UtenteProprietario},
    });
}

TEST_F(LavoroCondivisoTest, UnProprietarioUccisoInUnaCartellaComuneOFuoriDalGruppoLasciaScrivere) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    uccisoEPoiGliAltri({
        {"comune-proprietario", 0, 0, 01777, GruppoProprietario, 0666, UtenteProprietario,
         UtenteCollega},
        {"ripresa", 0, 0, 0777, GruppoUfficio(), 0664, QStringLiteral("1 1"), UtenteCollega},
    });
}

// A journal that holds a write to undo (another program killed half-way through its commit),
// the owner's, that the colleague cannot undo: one it may neither read nor write; one it may read
// but not write, in a sticky folder where only its owner may remove it; one beside a job it may
// only read. The colleague's opening is refused saying what stops it and who can undo it, and the
// job and the journal stay as they were.
TEST_F(LavoroCondivisoTest, UnSalvataggioInterrottoCheIlCollegaNonPuoAnnullareSiDiceColPerche) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const struct {
        const char* ostacolo;
        mode_t modoCartella;
        mode_t modoLavoro;
        mode_t modoGiornale;
        db::OstacoloGiornale perche;
        const char* detto; // what the refusal says of it, and nothing it does not know
    } casi[] = {
        {"illeggibile", 0777, 0666, 0600, db::OstacoloGiornale::NonLeggibile,
         "questo utente non può né leggerlo né scriverlo. Finché resta, non si può sapere se "
         "contiene un salvataggio interrotto"},
        {"trattenuto", 01777, 0666, 0644, db::OstacoloGiornale::NonScrivibileTrattenuto,
         "non può scriverlo, e in questa cartella solo il suo proprietario può eliminarlo"},
        {"sola", 0777, 0644, 0644, db::OstacoloGiornale::LavoroNonScrivibile,
         "può annullarlo solo un utente che può scrivere il lavoro: questo utente può solo "
         "leggerlo. Chiedere all'utente \"daemon\", proprietario del lavoro"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.ostacolo);
        const QString nome = QString::fromLatin1(c.ostacolo);
        const QString percorso =
            lavoroIn(nome, 0, 0, c.modoCartella, Proprietario, GruppoProprietario, c.modoLavoro);
        ASSERT_NO_FATAL_FAILURE(prova::GiornaleInterrotto(percorso));
        const QString giornale = db::FileGiornale(percorso);
        prova::Cedi(giornale, Proprietario, c.modoGiornale);
        // The words that the colleague's copy must show (its child checks them whole).
        EXPECT_TRUE(db::TestoGiornaleBloccante(percorso, {giornale, "daemon", c.perche, "daemon"})
                        .contains(QString::fromUtf8(c.detto)));
        const QStringList prima = Elenco(cartella.file(nome));
        QProcess figlio;
        avvia(figlio, "scrittore", percorso, UtenteCollega,
              QStringLiteral("bloccante:daemon:%1:daemon").arg(nome));
        prova::AttendiFine(figlio);
        EXPECT_EQ(Elenco(cartella.file(nome)), prima) << "the job and its journal as they were";
    }
}

// The owner imports 100 000 readings; meanwhile the colleague, who may only read the job, opens
// it and reads it, and a third copy duplicates it. Both see the job before the import or after
// it, never some of it; the import lands whole.
TEST_F(LavoroCondivisoTest, DuranteUnaGrandeImportazioneAltreCopieLeggonoEDuplicanoIlLavoro) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const int importate = download(QStringLiteral("grande"), 1000, 100);
    const QString percorso =
        lavoroIn("condivisa", 0, 0, 0777, Proprietario, GruppoProprietario, 0644);
    const QString prima = QString::number(RigheLavoro);
    const QString dopo = QString::number(RigheLavoro + importate);
    QProcess scrittore;
    avvia(scrittore, "importa", percorso, UtenteProprietario, {}, dopo,
          cartella.file(QStringLiteral("grande.gsi")));
    ASSERT_TRUE(Attendi([&] { return QFileInfo(db::FileGiornale(percorso)).size() > 0; }))
        << "the import is under way";
    QProcess lettore;
    avvia(lettore, "lettore", percorso, UtenteCollega, QStringLiteral("altrove,sola"),
          prima + "," + dopo);
    QProcess copia;
    avvia(copia, "duplica", percorso, QString(), {}, prima + "," + dopo);
    prova::AttendiFine(lettore);
    prova::AttendiFine(copia);
    prova::AttendiFine(scrittore);
    EXPECT_EQ(Conta(percorso), dopo + "\n");
    EXPECT_EQ(Integrita(percorso), QStringLiteral("ok\n"));
    EXPECT_EQ(NomiIn(cartella.file("condivisa")), QStringList({"rilievo.MDB"}));
}

// A share that cannot map shared memory (emulated in a process of its own, the engine's mapping
// call refusing it): an import, a reading copy beside it and two writers in turn all work.
TEST_F(LavoroCondivisoTest, SenzaMemoriaCondivisaImportazioneLetturaEDueScrittoriFunzionano) {
    const int importate = download(QStringLiteral("piccolo"), 2, 3);
    ASSERT_EQ(importate, 8);
    ASSERT_TRUE(QDir().mkdir(cartella.file("lavori")));
    const QString percorso = lavoro("lavori/rilievo.MDB", {{"S1", "stazione"}, {"S1 P1", "punto"}});
    // The fixture's readings, the other copy's row and the download's.
    const QString righe = QString::number(RigheLavoro + RigheFixture + 1 + importate);
    QProcess figlio;
    avvia(figlio, "senza mappatura", percorso, QString(), {}, righe,
          cartella.file(QStringLiteral("piccolo.gsi")));
    prova::AttendiFine(figlio);
    EXPECT_EQ(Conta(percorso), righe + "\n");
    EXPECT_EQ(Integrita(percorso), QStringLiteral("ok\n"));
    EXPECT_EQ(NomiIn(cartella.file("lavori")), QStringList({"rilievo.MDB"}));
}

// The journal of a write killed half-way, its pages already spilled into the job: the sqlite3
// module of Python inserts rows in a cache of a few pages and is killed before its commit. The
// journal is then the colleague's, which the job's owner may read but not write.
void ScritturaUccisa(const QString& percorso) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import os, sqlite3, sys\n"
                                 "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                 "c.execute('PRAGMA cache_size=10')\n"
                                 "c.execute('BEGIN')\n"
                                 "for i in range(5000):\n"
                                 "    c.execute('INSERT INTO Punti_battuti (Chiave) VALUES (?)',"
                                 " ('U%05d' % i,))\n"
                                 "os.kill(os.getpid(), 9)\n"),
                  percorso});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QString giornale = db::FileGiornale(percorso);
    QFile file(giornale);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_EQ(file.read(8), QByteArray::fromHex("d9d505f920a163d7")) << "a journal to play back";
    prova::Cedi(giornale, Collega, 0644);
}

// A killed writer's journal that the job's owner may read but not write (the colleague's own,
// 0644), beside the owner's job in a folder of the office's group: the owner's opening takes it
// over and plays it back, by the job's own path, through a symbolic link to the job, where the
// engine looks for it beside the job itself, and while a copy of the colleague's has the job
// open (it holds the program's guard, shared, and no lock of the engine's). The owner's import
// then lands; the job holds none of the killed write, and no journal is left.
TEST_F(LavoroCondivisoTest, IlGiornaleDiUnoScrittoreUccisoSiRiprendeAncheDaUnCollegamento) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const struct {
        const char* nome;
        bool collegamento;
        bool altraCopia;
    } casi[] = {
        {"diretto", false, false}, {"collegato", true, false}, {"altra-copia", false, true}};
    for (const auto& c : casi) {
        const QString nome = QString::fromLatin1(c.nome);
        SCOPED_TRACE(c.nome);
        const QString percorso = lavoroIn(nome, Proprietario, GruppoUfficio(), 0775, Proprietario,
                                          GruppoUfficio(), 0664);
        QProcess altra;
        if (c.altraCopia) {
            avvia(altra, "tiene", percorso, UtenteCollega, {}, {});
            ASSERT_NO_FATAL_FAILURE(prova::AttendiParola(altra, "aperta"));
        }
        ScritturaUccisa(percorso);
        ASSERT_FALSE(HasFatalFailure());
        const QString aperto =
            c.collegamento ? cartella.file(nome + QStringLiteral(".MDB")) : percorso;
        if (c.collegamento) {
            ASSERT_TRUE(QFile::link(percorso, aperto));
        }
        QProcess proprietario;
        avvia(proprietario, "scrittore", aperto, UtenteProprietario,
              c.altraCopia ? QStringLiteral("altrove") : QString());
        prova::AttendiFine(proprietario);
        if (c.altraCopia) {
            altra.write("\n");
            prova::AttendiFine(altra);
        }
        EXPECT_FALSE(QFileInfo::exists(db::FileGiornale(percorso)));
        EXPECT_EQ(Conta(percorso), QString::number(RigheLavoro + RigheFixture) + "\n");
        EXPECT_EQ(Integrita(percorso), QStringLiteral("ok\n"));
    }
}

// Python's sqlite3 as the account `utente` in its own group, with the office's beside it where
// `ufficio`, running `script` on the job; under `davanti` (strace) where given.
void AvviaPython(QProcess& python, uid_t utente, bool ufficio, const char* script,
                 const QString& percorso, const QStringList& davanti = {}) {
    const QString numero = QString::number(utente);
    const QStringList comando =
        davanti + QStringList{QStringLiteral("setpriv"), "--reuid=" + numero, "--regid=" + numero,
                              ufficio ? "--groups=" + QString::number(GruppoUfficio())
                                      : QStringLiteral("--clear-groups"),
                              // the system's: another account may not reach a user's own
                              QStandardPaths::findExecutable(QStringLiteral("python3"),
                                                             {QStringLiteral("/usr/bin")}),
                              QStringLiteral("-c"), QString::fromLatin1(script), percorso};
    python.start(comando.first(), comando.mid(1));
    ASSERT_TRUE(python.waitForStarted(30000));
}

// Waits for Python's line `parola`.
void AttendiRiga(QProcess& python, const QByteArray& parola) {
    QByteArray uscita;
    while (!uscita.contains(parola + '\n') && python.waitForReadyRead(60000))
        uscita += python.readAllStandardOutput();
    ASSERT_TRUE(uscita.contains(parola + '\n'))
        << uscita.toStdString() << python.readAllStandardError().toStdString();
}

// strace around a process: `chiamate` on the file `file` get `guasto` ("signal=KILL": killed
// there; "delay_enter=3000000": held for three seconds before the call).
QStringList Strace(const QString& file, const QString& chiamate, const QString& guasto) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    EXPECT_FALSE(strace.isEmpty())
        << "strace assente: installare il pacchetto strace (scripts/install-deps.sh)";
    return {strace,
            "-f",
            "-qq",
            "-o",
            "/dev/null",
            "-P",
            file,
            "-e",
            "trace=" + chiamate,
            "-e",
            "inject=" + chiamate + ":" + guasto};
}

// The rows the job holds beside its own before the outside writer's transaction.
constexpr int Riempitivo = 4000;

// Riempitivo readings added to the job, committed.
constexpr auto ScriptRiempimento = R"(
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.executemany('INSERT INTO Punti_battuti (Chiave, Descrizione) VALUES (?, ?)',
              [('F%05d' % i, 'riempimento del lavoro per molte pagine') for i in range(4000)])
c.commit()
)";

// The outside writer: a write transaction that changes the first half of the readings ("aperta"),
// then, on a line, the second half with a cache of two pages, so that its pages go into the job
// before its commit ("avanti"); on a further line, its commit ("confermata").
constexpr auto ScriptScrittoreVivo = R"(
import sqlite3, sys
c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=60)
c.execute('BEGIN IMMEDIATE')
c.execute("UPDATE Punti_battuti SET Descrizione = 'scritta' WHERE rowid <= 2000")
print('aperta', flush=True)
sys.stdin.readline()
c.execute('PRAGMA cache_size=2')
c.execute("UPDATE Punti_battuti SET Descrizione = 'scritta' WHERE rowid > 2000")
print('avanti', flush=True)
sys.stdin.readline()
c.execute('COMMIT')
print('confermata', flush=True)
)";

// An outside writer (Python's sqlite3, as the job's owner, outside the office's group: its journal
// takes the job's rights, 0664, in the owner's own group, so the colleague may read it but not
// write it) holds a write transaction, in a folder of the office's group without the setgid bit.
// The colleague opens the job and reads it with no word, and leaves the writer's journal as it
// is. The writer goes on, its pages reaching the job, and is then killed before its commit, or
// in its commit as it removes its journal, or commits. The colleague's next opening plays a
// killed write back (taking the journal over under the engine's lock) and its import lands. The
// sqlite3 tool finds the writer's changes all there where it committed, none where it was killed,
// and the job whole.
TEST_F(LavoroCondivisoTest, IlGiornaleDiUnoScrittoreEsternoVivoRestaSuoEUccisoSiAnnullaIntero) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const struct {
        const char* nome;
        bool strace; // killed by strace as it removes its journal, in its commit
        bool confermato;
    } casi[] = {{"prima-del-commit", false, false},
                {"nel-commit", true, false},
                {"confermato", false, true}};
    const int righe = RigheLavoro + Riempitivo;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString percorso =
            lavoroIn(QString::fromLatin1(c.nome), Proprietario, GruppoUfficio(), 0775, Proprietario,
                     GruppoUfficio(), 0664);
        {
            QProcess riempimento;
            AvviaPython(riempimento, 0, false, ScriptRiempimento, percorso);
            ASSERT_TRUE(riempimento.waitForFinished(60000));
            ASSERT_EQ(riempimento.exitCode(), 0)
                << riempimento.readAllStandardError().toStdString();
        }
        const QString giornale = db::FileGiornale(percorso);
        QProcess scrittore;
        AvviaPython(scrittore, Proprietario, false, ScriptScrittoreVivo, percorso,
                    c.strace ? Strace(giornale, QStringLiteral("unlink,unlinkat"),
                                      QStringLiteral("signal=KILL"))
                             : QStringList{});
        ASSERT_NO_FATAL_FAILURE(AttendiRiga(scrittore, "aperta"));
        ASSERT_GT(QFileInfo(giornale).size(), 0);
        {
            QProcess collega;
            avvia(collega, "lettore", percorso, UtenteCollega, {}, QString::number(righe));
            prova::AttendiFine(collega);
        }
        EXPECT_EQ(prova::Proprietario(giornale), Proprietario) << "the writer's journal as it was";
        scrittore.write("\n");
        ASSERT_NO_FATAL_FAILURE(AttendiRiga(scrittore, "avanti"));
        if (c.strace || c.confermato)
            scrittore.write("\n");
        else
            scrittore.kill();
        ASSERT_TRUE(scrittore.waitForFinished(60000));
        EXPECT_EQ(scrittore.readAllStandardOutput().contains("confermata"), c.confermato);
        {
            QProcess collega;
            avvia(collega, "scrittore", percorso, UtenteCollega);
            prova::AttendiFine(collega);
        }
        EXPECT_FALSE(QFileInfo::exists(giornale));
        EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT count(*) FROM Punti_battuti "
                                                          "WHERE Descrizione = 'scritta';")),
                  QString::number(c.confermato ? righe : 0) + "\n");
        EXPECT_EQ(Conta(percorso), QString::number(righe + RigheFixture) + "\n");
        EXPECT_EQ(Integrita(percorso), QStringLiteral("ok\n"));
    }
}

// The rows that an earlier version's copy wrote into a job and left in its write-ahead log.
constexpr int NelRegistro = 50;

// The job as an earlier version keeps it, in the write-ahead log, with rows still in the log:
// the sqlite3 module of Python writes them and is killed before any checkpoint.
void VersionePrecedente(const QString& percorso) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import os, sqlite3, sys\n"
                                 "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                 "c.execute('PRAGMA journal_mode=WAL')\n"
                                 "c.execute('PRAGMA wal_autocheckpoint=0')\n"
                                 "c.execute('BEGIN')\n"
                                 "for i in range(%1):\n"
                                 "    c.execute('INSERT INTO Punti_battuti (Chiave) VALUES (?)',"
                                 " ('W%03d' % i,))\n"
                                 "c.execute('COMMIT')\n"
                                 "os.kill(os.getpid(), 9)\n")
                      .arg(NelRegistro),
                  percorso});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(Versioni(percorso), QByteArray("\2\2"));
    ASSERT_GT(QFileInfo(percorso + "-wal").size(), 0) << "the rows are in the log";
}

// The rows that the journal's or the log's owner commits with Python while the other account's
// opening takes its file over.
constexpr int RigheDelProprietario = 16;

// Python as the colleague, in the office's group: its commit of RigheDelProprietario rows, which
// waits for the job as long as a minute.
constexpr auto ScriptCommitDelCollega = R"(
import sqlite3, sys
c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=60)
c.execute('BEGIN IMMEDIATE')
c.executemany('INSERT INTO Punti_battuti (Chiave) VALUES (?)', [('R%02d' % i,) for i in range(16)])
c.execute('COMMIT')
print('confermata', flush=True)
)";

// A child that holds its renames onto `file` for three seconds (support/rinomina_lenta.cpp),
// under the sanitizers' runtime, which must otherwise come first in it.
QStringList RinominaLenta(const QString& file) {
    return {QStringLiteral("env"),
            QStringLiteral("ASAN_OPTIONS=") + qEnvironmentVariable("ASAN_OPTIONS") +
                QStringLiteral(":verify_asan_link_order=0"),
            QStringLiteral("LD_PRELOAD=") + QStringLiteral(GRAVO_RINOMINA_LENTA),
            QStringLiteral("GRAVO_RINOMINA_LENTA=") + file};
}

// The copies beside `file` that a take-over makes ("<file>.XXXXXX.tmp").
QStringList CopieDi(const QString& file) {
    const QFileInfo ripreso(file);
    return ripreso.absoluteDir().entryList({ripreso.fileName() + QStringLiteral(".??????.tmp")},
                                           QDir::Files | QDir::Hidden);
}

// A take-over racing the owner of the file taken over, in a folder of the office's group without
// the setgid bit: the job's owner opens the job, and its take-over of the colleague's journal of
// a killed write (or of the colleague's log of an earlier version) is held for three seconds
// before its rename (support/rinomina_lenta.cpp). Meanwhile the colleague, who may write its own
// file, commits RigheDelProprietario rows with Python. The copy is renamed into place with nobody
// using the job, so the colleague's commit waits for it (the copy is gone when it ends) and lands:
// the sqlite3 tool finds its rows and the owner's import beside those the job had, and the job
// whole.
TEST_F(LavoroCondivisoTest, UnaRipresaInCorsaColProprietarioDelFileNonNePerdeICommit) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    for (const bool log : {false, true}) {
        const QString nome = log ? QStringLiteral("registro") : QStringLiteral("giornale");
        SCOPED_TRACE(nome.toStdString());
        const QString percorso = lavoroIn(nome, Proprietario, GruppoUfficio(), 0775, Proprietario,
                                          GruppoUfficio(), 0664);
        if (log) {
            VersionePrecedente(percorso);
            ASSERT_FALSE(HasFatalFailure());
            for (const char* suffisso : {"-wal", "-shm"})
                prova::Cedi(percorso + suffisso, Collega, 0664);
        } else {
            ScritturaUccisa(percorso);
            ASSERT_FALSE(HasFatalFailure());
        }
        const QString ripreso = log ? db::FileLog(percorso) : db::FileGiornale(percorso);
        QProcess proprietario;
        avvia(proprietario, "scrittore", percorso, UtenteProprietario, {}, {}, {}, false,
              RinominaLenta(ripreso));
        ASSERT_TRUE(Attendi([&] { return !CopieDi(ripreso).isEmpty(); }))
            << proprietario.readAll().toStdString();
        QProcess collega;
        AvviaPython(collega, Collega, true, ScriptCommitDelCollega, percorso);
        ASSERT_NO_FATAL_FAILURE(AttendiRiga(collega, "confermata"));
        EXPECT_EQ(CopieDi(ripreso), QStringList());
        prova::AttendiFine(proprietario);
        ASSERT_TRUE(collega.waitForFinished(60000));
        const int righe =
            RigheLavoro + (log ? NelRegistro : 0) + RigheDelProprietario + RigheFixture;
        EXPECT_EQ(Conta(percorso), QString::number(righe) + "\n");
        EXPECT_EQ(Integrita(percorso), QStringLiteral("ok\n"));
    }
}

// A job an earlier version kept in the write-ahead log. An account that may only read it is
// told who can convert it and nothing appears beside the job; the program's opening by one that
// may write it converts it, every reading kept, those of the log too, the log files gone.
TEST_F(LavoroCondivisoTest, UnLavoroNelRegistroDiUnaVersionePrecedenteSiConverteConOgniLettura) {
    ASSERT_TRUE(QDir().mkdir(cartella.file("vecchia")));
    ASSERT_EQ(::chmod(QFile::encodeName(cartella.file("vecchia")).constData(), 0777), 0);
    const QString percorso =
        lavoro("vecchia/rilievo.MDB", {{"S1", "stazione"}, {"S1 P1", "punto"}});
    VersionePrecedente(percorso);
    ASSERT_FALSE(HasFatalFailure());

    if (prova::Amministratore()) {
        // The owner's job, and the log files its copy of the earlier version left.
        for (const QString& file : {percorso, percorso + "-wal", percorso + "-shm"})
            prova::Cedi(file, Proprietario, 0644);
        const QStringList prima = Elenco(cartella.file("vecchia"));
        QProcess collega;
        avvia(collega, "scrittore", percorso, QStringLiteral("65534 65534"),
              QStringLiteral("conversione:daemon"));
        prova::AttendiFine(collega);
        EXPECT_EQ(Elenco(cartella.file("vecchia")), prima);
    }

    apri(percorso);
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(), RigheLavoro + NelRegistro);
    ASSERT_TRUE(app->lavoro().ChiudiLavoro());
    EXPECT_EQ(Versioni(percorso), QByteArray("\1\1"));
    EXPECT_EQ(NomiIn(cartella.file("vecchia")), QStringList({"rilievo.MDB"}));
    EXPECT_EQ(Conta(percorso), QString::number(RigheLavoro + NelRegistro) + "\n");
    EXPECT_EQ(Integrita(percorso), QStringLiteral("ok\n"));
}

// The owner's job of an earlier version's in a sticky folder, its log files left there by the
// colleague's copy of that version: the owner may not remove them, so its opening cannot convert
// the job. It is refused naming the log and its owner; nothing beside the job changes, and the
// job keeps its rows.
TEST_F(LavoroCondivisoTest, IlRegistroDiUnCollegaCheNonSiPuoTogliereSiNominaColSuoProprietario) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString percorso =
        lavoroIn("comune", 0, 0, 01777, Proprietario, GruppoProprietario, 0666);
    VersionePrecedente(percorso);
    ASSERT_FALSE(HasFatalFailure());
    for (const char* suffisso : {"-wal", "-shm"})
        prova::Cedi(percorso + suffisso, Collega, 0644);
    const QStringList prima = Elenco(cartella.file("comune"));
    QProcess proprietario;
    avvia(proprietario, "scrittore", percorso, QStringLiteral("1 1"), QStringLiteral("log:nobody"));
    prova::AttendiFine(proprietario);
    EXPECT_EQ(Elenco(cartella.file("comune")), prima);
    EXPECT_EQ(Conta(percorso), QString::number(RigheLavoro + NelRegistro) + "\n");
}

// The owner's job of an earlier version's in a folder of the office's group without the setgid
// bit, its log files left there by the colleague's copy of that version, in the colleague's own
// group (0664): the owner may remove them but not write them. Its opening, and its duplicate,
// convert the job with every reading of the log: the sqlite3 tool finds them in the job, whose
// header says the rollback journal, and nothing is left beside it.
TEST_F(LavoroCondivisoTest, IlRegistroDiUnCollegaCheSiPuoTogliereSiConverteConOgniLettura) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    for (const char* scena : {"scrittore", "duplica"}) {
        SCOPED_TRACE(scena);
        const QString nome = QString::fromLatin1(scena);
        const QString percorso = lavoroIn(nome, Proprietario, GruppoUfficio(), 0775, Proprietario,
                                          GruppoUfficio(), 0664);
        VersionePrecedente(percorso);
        ASSERT_FALSE(HasFatalFailure());
        for (const char* suffisso : {"-wal", "-shm"})
            prova::Cedi(percorso + suffisso, Collega, 0664);
        const bool importa = nome == QStringLiteral("scrittore");
        const int righe = RigheLavoro + NelRegistro + (importa ? RigheFixture : 0);
        QProcess proprietario;
        avvia(proprietario, scena, percorso, UtenteProprietario, {}, QString::number(righe));
        prova::AttendiFine(proprietario);
        EXPECT_EQ(Conta(percorso), QString::number(righe) + "\n");
        EXPECT_EQ(Versioni(percorso), QByteArray("\1\1"));
        EXPECT_EQ(NomiIn(cartella.file(nome)), QStringList({"rilievo.MDB"}));
        EXPECT_EQ(Integrita(percorso), QStringLiteral("ok\n"));
    }
}

// The copies of the log that a take-over left beside the job ("<log>.XXXXXX.tmp"), by their names
// in the folder.
QStringList CopieDelLog(const QString& percorso) {
    const QFileInfo lavoro(percorso);
    return lavoro.absoluteDir().entryList({lavoro.fileName() + QStringLiteral("-wal.??????.tmp")},
                                          QDir::Files | QDir::Hidden);
}

// As above, the log files the colleague's that the owner may remove but not write; the owner's
// opening is killed as it copies the log into a file of its own (strace, at its first read of
// the log). The copy stays beside the job, the log as it was. While a living process holds that
// copy (this test, with the lock that a take-over holds while it makes it), the owner's next
// opening converts the job and leaves the copy; once nobody holds it, the following opening removes
// it. The job holds every reading, and nothing else is left beside it.
TEST_F(LavoroCondivisoTest, LaCopiaDiUnaRipresaDelRegistroUccisaSiTogliQuandoNessunoLaTiene) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty())
        << "strace assente: installare il pacchetto strace (scripts/install-deps.sh)";
    const QString percorso = lavoroIn("ripresa-registro", Proprietario, GruppoUfficio(), 0775,
                                      Proprietario, GruppoUfficio(), 0664);
    VersionePrecedente(percorso);
    ASSERT_FALSE(HasFatalFailure());
    for (const char* suffisso : {"-wal", "-shm"})
        prova::Cedi(percorso + suffisso, Collega, 0664);
    const QString log = QFileInfo(percorso).canonicalFilePath() + QStringLiteral("-wal");
    {
        QProcess ucciso;
        avvia(ucciso, "scrittore", percorso, UtenteProprietario, {}, {}, {}, false,
              {strace, "-f", "-qq", "-o", "/dev/null", "-P", log, "-e", "trace=read,pread64", "-e",
               "inject=read,pread64:signal=KILL"});
        ASSERT_TRUE(ucciso.waitForFinished(120000));
        EXPECT_FALSE(ucciso.readAll().contains("[  PASSED  ]")) << "killed at its copy";
    }
    const QStringList copie = CopieDelLog(percorso);
    ASSERT_EQ(copie.size(), 1) << NomiIn(cartella.file("ripresa-registro")).join(' ').toStdString();
    const QString copia = cartella.file("ripresa-registro/" + copie.first());
    EXPECT_EQ(prova::Proprietario(copia), Proprietario);
    EXPECT_EQ(prova::Proprietario(log), Collega) << "the log as it was";
    EXPECT_EQ(Versioni(percorso), QByteArray("\2\2"));

    const int fd = ::open(QFile::encodeName(copia).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_NE(fd, -1);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const int righe = RigheLavoro + NelRegistro + RigheFixture;
    {
        QProcess proprietario;
        avvia(proprietario, "scrittore", percorso, UtenteProprietario);
        prova::AttendiFine(proprietario);
    }
    EXPECT_EQ(CopieDelLog(percorso), copie) << "a living process holds it";
    EXPECT_EQ(Versioni(percorso), QByteArray("\1\1"));
    ::close(fd);
    {
        QProcess proprietario;
        avvia(proprietario, "lettore", percorso, UtenteProprietario, {}, QString::number(righe));
        prova::AttendiFine(proprietario);
    }
    EXPECT_EQ(NomiIn(cartella.file("ripresa-registro")), QStringList({"rilievo.MDB"}));
    EXPECT_EQ(Conta(percorso), QString::number(righe) + "\n");
    EXPECT_EQ(Integrita(percorso), QStringLiteral("ok\n"));
}

// A job of an earlier version's on a share that cannot map shared memory (emulated in the
// child, the engine's mapping call refusing it): the opening converts it with every reading of
// the log, and the import that follows lands. Nothing is left beside the job.
TEST_F(LavoroCondivisoTest, SenzaMemoriaCondivisaUnLavoroNelRegistroSiConverteConOgniLettura) {
    ASSERT_TRUE(QDir().mkdir(cartella.file("lavori")));
    const QString percorso = lavoro("lavori/rilievo.MDB", {{"S1", "stazione"}, {"S1 P1", "punto"}});
    VersionePrecedente(percorso);
    ASSERT_FALSE(HasFatalFailure());
    QProcess figlio;
    avvia(figlio, "scrittore senza mappatura", percorso, QString());
    prova::AttendiFine(figlio);
    EXPECT_EQ(Conta(percorso), QString::number(RigheLavoro + NelRegistro + RigheFixture) + "\n");
    EXPECT_EQ(Versioni(percorso), QByteArray("\1\1"));
    EXPECT_EQ(NomiIn(cartella.file("lavori")), QStringList({"rilievo.MDB"}));
    EXPECT_EQ(Integrita(percorso), QStringLiteral("ok\n"));
}

} // namespace
} // namespace gravo
