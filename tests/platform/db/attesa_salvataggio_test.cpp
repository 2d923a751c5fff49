// A commit that waits for another program's read (Python's sqlite3 holding a read transaction):
// the wait is shown through the hook, naming the job; given up or run out, the transaction is
// undone at once, before the command hears of it, and the error says that nothing was written;
// a read that ends during the wait lets the commit land; a failure that ends the transaction
// is the engine's to say, with no further round. The wait's limit is shortened for the tests.
#include "platform/db/attesa_salvataggio.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/db/transazione.h"
#include "support/cartella_prova.h"
#include "support/lettore_esterno.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace gravo::db {
namespace {

using namespace std::chrono_literals;

// The view the tests put in the window's place: it notes each round and answers as told.
struct Osservatore : AttesaSalvataggio {
    std::function<bool(int)> giro;
    int* giri;
    bool Prosegui(std::chrono::milliseconds) override { return giro(++*giri); }
};

class AttesaSalvataggioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Database nuovo = CreateDatabase(percorso);
        nuovo.Execute(QStringLiteral("CREATE TABLE T (x INTEGER)"));
        nuovo.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    }
    void TearDown() override {
        ImpostaAttesaSalvataggio({});
        ImpostaLimiteAttesaSalvataggio(limitePrima);
    }
    // Each round answers `giro(n)`, n counted from 1; the views made are counted.
    void Osserva(std::function<bool(int)> giro) {
        ImpostaAttesaSalvataggio([this, giro](const QString& file, std::chrono::milliseconds) {
            filiMostrati.append(file);
            auto vista = std::make_unique<Osservatore>();
            vista->giro = giro;
            vista->giri = &giri;
            return vista;
        });
    }
    QString Righe() {
        return prova::Sqlite3(percorso, QStringLiteral("SELECT group_concat(x) FROM T;"))
            .value_or(QString());
    }

    prova::CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("lavoro.mdb"));
    const std::chrono::milliseconds limitePrima = LimiteAttesaSalvataggio();
    QStringList filiMostrati;
    int giri = 0;
};

// Given up at the second round, or left to run out: either way the job is as it was, another
// program may read it while the command still holds its Transazione, and the error names the
// job and says that nothing was written.
TEST_F(AttesaSalvataggioTest, RinunciataOEsauritaNonScriveNulla) {
    struct Caso {
        const char* nome;
        bool rinuncia;
        std::chrono::milliseconds limite;
        const char* detto;
    } casi[] = {
        {"rinuncia", true, 30s, "annullato mentre attendeva"},
        {"limite", false, 1500ms, "per più di 2 secondi"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        giri = 0;
        filiMostrati.clear();
        Osserva([&](int n) { return !(caso.rinuncia && n == 2); });
        ImpostaLimiteAttesaSalvataggio(caso.limite);
        Database db = OpenDatabase(percorso);
        prova::LettoreEsterno lettore(percorso);
        Transazione transazione(db);
        db.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
        try {
            transazione.Commit();
            ADD_FAILURE() << "the commit landed under another program's read";
        } catch (const ErroreDb& e) {
            EXPECT_EQ(e.numero(), ErroreDb::Bloccato);
            EXPECT_TRUE(e.descrizione().contains(QDir::toNativeSeparators(percorso)))
                << e.descrizione().toStdString();
            EXPECT_TRUE(e.descrizione().contains(QString::fromUtf8(caso.detto)))
                << e.descrizione().toStdString();
            EXPECT_TRUE(e.descrizione().contains(
                QStringLiteral("nel database non è stato scritto nulla")))
                << e.descrizione().toStdString();
            EXPECT_TRUE(e.RifiutoDelFile());
        }
        EXPECT_EQ(filiMostrati, QStringList{QDir::toNativeSeparators(percorso)});
        if (caso.rinuncia)
            EXPECT_EQ(giri, 2);
        else
            EXPECT_GE(giri, 1);
        // Undone already: another program reads the job at once (the tool waits for no lock),
        // the command still running.
        EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT count(*) FROM T;")),
                  QStringLiteral("1\n"));
        lettore.Rilascia();
        EXPECT_EQ(Righe(), QStringLiteral("1\n"));
        EXPECT_FALSE(QFile::exists(percorso + QStringLiteral("-journal")));
    }
}

TEST_F(AttesaSalvataggioTest, LaLetturaFinitaDuranteLAttesaLasciaPassareIlSalvataggio) {
    ImpostaLimiteAttesaSalvataggio(30s);
    Database db = OpenDatabase(percorso);
    prova::LettoreEsterno lettore(percorso);
    Osserva([&](int n) {
        if (n == 2)
            lettore.Rilascia();
        return true;
    });
    Transazione transazione(db);
    db.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    transazione.Commit();
    EXPECT_GE(giri, 2);
    EXPECT_EQ(Righe(), QStringLiteral("1,2\n"));
}

// The engine's writes into the job's journal fail as on a full disk while `attivo`: the commit
// then fails before it writes the job, and the engine ends the transaction.
bool attivo = false;
sqlite3_syscall_ptr scritturaVera = nullptr;
sqlite3_syscall_ptr pscritturaVera = nullptr;
sqlite3_syscall_ptr pscrittura64Vera = nullptr;

bool NelGiornale(int fd) {
    char destinazione[4096];
    const QByteArray collegamento = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    const ssize_t n = readlink(collegamento.constData(), destinazione, sizeof destinazione);
    return n > 0 && QByteArray(destinazione, static_cast<int>(n)).endsWith("-journal");
}

ssize_t Scrittura(int fd, const void* dati, size_t n) {
    if (attivo && NelGiornale(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(scritturaVera)(fd, dati, n);
}
ssize_t PScrittura(int fd, const void* dati, size_t n, off_t dove) {
    if (attivo && NelGiornale(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(pscritturaVera)(
        fd, dati, n, dove);
}
ssize_t PScrittura64(int fd, const void* dati, size_t n, off_t dove) {
    if (attivo && NelGiornale(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(pscrittura64Vera)(
        fd, dati, n, dove);
}

class GiornaleSenzaSpazio {
public:
    GiornaleSenzaSpazio() {
        vfs_ = sqlite3_vfs_find(nullptr);
        scritturaVera = vfs_->xGetSystemCall(vfs_, "write");
        pscritturaVera = vfs_->xGetSystemCall(vfs_, "pwrite");
        pscrittura64Vera = vfs_->xGetSystemCall(vfs_, "pwrite64");
        Metti("write", scritturaVera, reinterpret_cast<sqlite3_syscall_ptr>(&Scrittura));
        Metti("pwrite", pscritturaVera, reinterpret_cast<sqlite3_syscall_ptr>(&PScrittura));
        Metti("pwrite64", pscrittura64Vera, reinterpret_cast<sqlite3_syscall_ptr>(&PScrittura64));
    }
    ~GiornaleSenzaSpazio() {
        attivo = false;
        Metti("write", scritturaVera, scritturaVera);
        Metti("pwrite", pscritturaVera, pscritturaVera);
        Metti("pwrite64", pscrittura64Vera, pscrittura64Vera);
    }
    GiornaleSenzaSpazio(const GiornaleSenzaSpazio&) = delete;
    GiornaleSenzaSpazio& operator=(const GiornaleSenzaSpazio&) = delete;

private:
    void Metti(const char* nome, sqlite3_syscall_ptr vera, sqlite3_syscall_ptr nuova) {
        if (vera != nullptr)
            vfs_->xSetSystemCall(vfs_, nome, nuova);
    }
    sqlite3_vfs* vfs_ = nullptr;
};

// The reader goes at the first round, and the next try fails on the full disk: the engine has
// undone the transaction, so no round follows and its own cause is said, naming the job.
TEST_F(AttesaSalvataggioTest, UnaTransazioneFinitaDalMotoreDiceLaSuaCausaSenzaAltriGiri) {
    ImpostaLimiteAttesaSalvataggio(30s);
    GiornaleSenzaSpazio disco;
    Database db = OpenDatabase(percorso);
    prova::LettoreEsterno lettore(percorso);
    Osserva([&](int n) {
        if (n == 1) {
            lettore.Rilascia();
            attivo = true;
        }
        return true;
    });
    Transazione transazione(db);
    db.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    try {
        transazione.Commit();
        ADD_FAILURE() << "the commit landed on a full disk";
    } catch (const ErroreDb& e) {
        EXPECT_EQ(e.numero(), ErroreDb::DiscoPieno) << e.descrizione().toStdString();
        EXPECT_TRUE(e.descrizione().contains(QDir::toNativeSeparators(percorso)));
    }
    attivo = false;
    EXPECT_EQ(giri, 1);
    EXPECT_EQ(Righe(), QStringLiteral("1\n"));
}

} // namespace
} // namespace gravo::db
