// The guard's lock file on a file system whose table of files is full: a tmpfs of 64 inodes
// that support/disco_piccolo.sh mounts for these tests alone and names in GRAVO_DISCO_PICCOLO.
// Each test fills the table with empty files of its own, then frees the entries it wants the
// guard to find. Both ways a lock file is made are tried: without a name, and, as where the
// system makes no nameless file, under a provisional name of its own.
#include "app/core/elenco_recenti.h"
#include "app/core/file_lavoro.h"
#include "app/core/finestra_lavoro.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/file/blocco_file.h"
#include "platform/file/posa_file.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/finestra_senza_figli.h"
#include "support/lavoro_prova.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

namespace gravo {
namespace {

// The two ways a lock file is made.
struct Via {
    const char* nome;
    bool soloNomeProprio;
};
constexpr Via Vie[] = {{"senza nome", false}, {"con un nome provvisorio", true}};

// Takes the way for the test's lifetime.
class ViaScelta {
public:
    explicit ViaScelta(const Via& via) { prova::SimulaSenzaFileSenzaNome(via.soloNomeProprio); }
    ~ViaScelta() { prova::SimulaSenzaFileSenzaNome(false); }
    ViaScelta(const ViaScelta&) = delete;
    ViaScelta& operator=(const ViaScelta&) = delete;
};

class GuardiaDiscoPieno : public ::testing::Test {
protected:
    void SetUp() override {
        const QString disco = qEnvironmentVariable("GRAVO_DISCO_PICCOLO");
        if (disco.isEmpty())
            GTEST_SKIP() << "solo sul file system di prova di support/disco_piccolo.sh";
        cartella_ = QDir(disco).filePath(QStringLiteral("prova"));
        Svuota();
    }
    void TearDown() override {
        if (!cartella_.isEmpty())
            QDir(cartella_).removeRecursively();
    }

    QString File(const char* nome) const { return QDir(cartella_).filePath(nome); }

    QByteArray Leggi(const char* nome) const {
        QFile file(File(nome));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << nome;
        return file.readAll();
    }
    // The files of the test's folder but the fillers.
    QStringList Files() const {
        QStringList file = QDir(cartella_).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        file.removeIf([](const QString& nome) { return nome.startsWith("riempitivo."); });
        return file;
    }

    // Fills the table of files with empty files, then frees `libere` entries of it.
    void Riempi(int libere) const {
        int fatti = 0;
        for (;; ++fatti) {
            QFile riempitivo(File("riempitivo.") + QString::number(fatti));
            if (!riempitivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                break;
        }
        struct statvfs disco {};
        ASSERT_EQ(::statvfs(QFile::encodeName(cartella_).constData(), &disco), 0);
        ASSERT_EQ(disco.f_ffree, 0U) << "the table of files is full";
        ASSERT_GE(fatti, libere);
        for (int i = 0; i < libere; ++i)
            ASSERT_TRUE(QFile::remove(File("riempitivo.") + QString::number(i)));
    }

    void Svuota() const {
        QDir(cartella_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(cartella_));
    }

    QString cartella_;
};

// A lock file with no room left for it: the guard says that the disk is full, and nothing is
// left behind. One entry free is room enough either way: a nameless file takes no second entry
// for its name, and a provisional file whose link finds none is made again at its name.
TEST_F(GuardiaDiscoPieno, UnFileDiGuardiaSenzaSpazioEIlDiscoPieno) {
    for (const Via& via : Vie) {
        for (const int libere : {0, 1}) {
            SCOPED_TRACE(std::string(via.nome) + ", voci libere " + std::to_string(libere));
            Svuota();
            const QString lavoro = File("rilievo.MDB");
            prova::CreaLavoroProva(lavoro).Close();
            Riempi(libere);
            const ViaScelta scelta(via);
            for (const auto modo : {BloccoFile::Modo::Condiviso, BloccoFile::Modo::Esclusivo}) {
                const BloccoFile guardia(lavoro, modo);
                if (libere == 0) {
                    EXPECT_EQ(guardia.esito(), BloccoFile::Esito::NonDisponibile);
                    EXPECT_TRUE(guardia.DiscoPieno()) << guardia.errore();
                    EXPECT_EQ(Files(), QStringList{"rilievo.MDB"});
                } else {
                    EXPECT_EQ(guardia.esito(), BloccoFile::Esito::Preso);
                    EXPECT_FALSE(guardia.DiscoPieno());
                    EXPECT_EQ(Files(), (QStringList{"rilievo.MDB", "rilievo.MDB.lock"}));
                }
            }
            EXPECT_EQ(Files(), QStringList{"rilievo.MDB"});
        }
    }
}

// Every command that takes the job's guard, on a disk with no room for its lock file: the
// opening says the disk is full and opens the job; the delete, the compaction, the repair and a
// duplicate over another job are refused saying the disk is full, naming the lock file, and
// leave the jobs as they were, the open one open.
TEST_F(GuardiaDiscoPieno, OgniComandoDiceIlDiscoPieno) {
    for (const Via& via : Vie) {
        SCOPED_TRACE(via.nome);
        Svuota();
        const QString lavoro = File("rilievo.MDB");
        const QString copia = File("copia.MDB");
        prova::CreaLavoroProva(lavoro, {{"S1", "stazione"}}).Close();
        prova::CreaLavoroProva(copia, {{"S9", "altro"}}).Close();
        const QByteArray primaLavoro = Leggi("rilievo.MDB");
        const QByteArray primaCopia = Leggi("copia.MDB");
        Riempi(0);
        const ViaScelta scelta(via);

        StatoProgramma stato;
        ElencoRecenti recenti;
        InterazioneScritta ui;
        prova::FinestraSenzaFigli finestra;
        GestioneLavoro gestione(stato, recenti, ui, finestra, {});
        ManutenzioneLavoro manutenzione(stato, ui, gestione);

        ui.attendiFile(lavoro);
        ui.attendiMessaggio(TestoLavoroSenzaFileGuardia(lavoro, true));
        gestione.ApriLavoro();
        ASSERT_EQ(stato.PercorsoLavoro, lavoro);

        ui.attendiFile(lavoro);
        ui.attendiDomanda(DomandaEliminazione(lavoro, ConProprietari(FileDelLavoro(lavoro))), true);
        ui.attendiMessaggio(TestoGuardiaNonDisponibile(lavoro, "eliminato", true));
        manutenzione.EliminaLavoro();
        EXPECT_EQ(stato.PercorsoLavoro, lavoro);

        ui.attendiFile(lavoro);
        ui.attendiMessaggio(TestoGuardiaNonDisponibile(lavoro, "compattato", true));
        manutenzione.CompattaArchivio();
        EXPECT_EQ(stato.PercorsoLavoro, lavoro);

        ui.attendiFile(lavoro);
        ui.attendiMessaggio(TestoGuardiaNonDisponibile(lavoro, "riparato", true));
        manutenzione.RiparaArchivio();
        EXPECT_EQ(stato.PercorsoLavoro, lavoro);

        ui.attendiFile(copia);
        ui.attendiDomanda(DomandaSostituzione(copia, ConProprietari(FileDelLavoro(copia))), true);
        ui.attendiMessaggio(TestoGuardiaNonDisponibile(copia, "sostituito", true));
        manutenzione.DuplicaLavoro();
        EXPECT_EQ(stato.PercorsoLavoro, lavoro);

        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
        EXPECT_EQ(ui.attesePendenti(), 0);
        ASSERT_TRUE(gestione.ChiudiLavoro());
        EXPECT_EQ(Leggi("rilievo.MDB"), primaLavoro);
        EXPECT_EQ(Leggi("copia.MDB"), primaCopia);
        EXPECT_EQ(Files(), (QStringList{"copia.MDB", "rilievo.MDB"}));
    }
}

} // namespace
} // namespace gravo
