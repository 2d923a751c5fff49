// A read that waits for another program's commit, itself waiting for a third program's read
// (Python's sqlite3 on both sides): past half a second the wait is shown through the hook,
// naming the job, for at most the 5 s of the wait. Given up, the read is refused as at the end
// of the wait, in its usual words (3260), and a second read of the same job right after is
// refused at once, with no window again; a commit that lands during the wait lets the read go
// on, and the view ends with the wait. Both an opening and a read of a job already open wait so.
#include "platform/db/attesa_lettura.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "support/cartella_prova.h"
#include "support/lettore_esterno.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace gravo::db {
namespace {

using namespace std::chrono_literals;

// Another program that adds the row 2 and commits while `lettore` reads: returns once its
// commit waits, the pending byte held.
class CommitCheAttende {
public:
    explicit CommitCheAttende(const QString& percorso) {
        processo_.start(QStandardPaths::findExecutable(QStringLiteral("python3")),
                        {QStringLiteral("-c"), QString::fromUtf8(Script), percorso});
        QByteArray uscita;
        while (!uscita.contains('\n') && processo_.waitForReadyRead(30000))
            uscita += processo_.readAllStandardOutput();
        EXPECT_EQ(uscita, QByteArray("pronto\n"));
        for (int i = 0; i < 3000 && !prova::CommitInCorso(percorso); ++i)
            QThread::msleep(10);
        EXPECT_TRUE(prova::CommitInCorso(percorso)) << "its commit waits for the reader";
    }
    // Its end, once the reader has gone: what it said.
    QByteArray Fine() {
        EXPECT_TRUE(processo_.waitForFinished(30000));
        return processo_.readAllStandardOutput() + processo_.readAllStandardError();
    }

private:
    static constexpr const char* Script =
        "import sqlite3, sys\n"
        "c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=60)\n"
        "c.execute('BEGIN IMMEDIATE')\n"
        "c.execute('INSERT INTO T VALUES (2)')\n"
        "print('pronto', flush=True)\n"
        "c.execute('COMMIT')\n"
        "print('confermato', flush=True)\n";

    QProcess processo_;
};

// The view the tests put in the window's place: its rounds and its end are noted.
struct Osservatore : VistaAttesa {
    std::function<bool(std::chrono::milliseconds)> giro;
    int* vive;
    ~Osservatore() override { --*vive; }
    bool Prosegui(std::chrono::milliseconds trascorso) override { return giro(trascorso); }
};

class AttesaLetturaTest : public ::testing::Test {
protected:
    void TearDown() override { ImpostaAttesaLettura({}); }

    QString NuovoLavoro(const char* nome) {
        const QString percorso = cartella.file(QString::fromUtf8(nome));
        Database nuovo = CreateDatabase(percorso);
        nuovo.Execute(QStringLiteral("CREATE TABLE T (x INTEGER)"));
        nuovo.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        return percorso;
    }
    // Each round answers `giro(trascorso)`; the views made are noted.
    void Osserva(std::function<bool(std::chrono::milliseconds)> giro) {
        ImpostaAttesaLettura([this, giro](const QString& file, std::chrono::milliseconds limite) {
            file_.append(file);
            limite_ = limite;
            ++vive_;
            auto vista = std::make_unique<Osservatore>();
            vista->giro = [this, giro](std::chrono::milliseconds trascorso) {
                trascorsi_.append(trascorso);
                return giro(trascorso);
            };
            vista->vive = &vive_;
            return vista;
        });
    }
    static QString Righe(const Database& lavoro) {
        Recordset righe = lavoro.OpenRecordset(QStringLiteral("SELECT group_concat(x) AS r FROM T"),
                                               dbOpenSnapshot);
        return righe.Fields(0).Value().toString();
    }

    prova::CartellaProva cartella;
    QStringList file_;
    std::chrono::milliseconds limite_{0};
    QList<std::chrono::milliseconds> trascorsi_;
    int vive_ = 0;
};

// The two reads that wait: the opening's first read, and a read of a job already open.
enum class Lettura { Apertura, LavoroAperto };
constexpr struct {
    const char* nome;
    Lettura lettura;
} Letture[] = {{"apertura", Lettura::Apertura}, {"lavoro aperto", Lettura::LavoroAperto}};

TEST_F(AttesaLetturaTest, RinunciandoLaLetturaERifiutataComeAllaFineDellAttesa) {
    Osserva([](std::chrono::milliseconds) { return false; });
    int n = 0;
    for (const auto& caso : Letture) {
        SCOPED_TRACE(caso.nome);
        file_.clear();
        trascorsi_.clear();
        const QString percorso = NuovoLavoro(n++ == 0 ? "a.mdb" : "b.mdb");
        std::optional<Database> aperto;
        if (caso.lettura == Lettura::LavoroAperto)
            aperto = OpenDatabase(percorso);
        prova::LettoreEsterno lettore(percorso);
        CommitCheAttende commit(percorso);
        const auto leggi = [&] {
            if (aperto)
                Righe(*aperto);
            else
                OpenDatabase(percorso).Close();
        };
        for (int volta = 0; volta < 2; ++volta) {
            try {
                leggi();
                ADD_FAILURE() << "the read went on";
            } catch (const ErroreDb& e) {
                EXPECT_EQ(e.numero(), ErroreDb::Bloccato);
                EXPECT_EQ(
                    e.descrizione(),
                    ErroreDb::Descrizione(ErroreDb::Bloccato, QDir::toNativeSeparators(percorso)));
            }
        }
        EXPECT_EQ(file_, QStringList{QDir::toNativeSeparators(percorso)}) << "one window";
        EXPECT_EQ(limite_, 5000ms);
        ASSERT_EQ(trascorsi_.size(), 1);
        EXPECT_GE(trascorsi_.front(), 500ms) << "a short wait is not shown";
        EXPECT_EQ(vive_, 0) << "the window goes with the wait";
        lettore.Rilascia();
        EXPECT_EQ(commit.Fine(), QByteArray("confermato\n"));
        if (aperto) {
            EXPECT_EQ(Righe(*aperto), QStringLiteral("1,2"));
        }
    }
}

TEST_F(AttesaLetturaTest, UnCommitCheArrivaDuranteLAttesaLasciaProseguireLaLettura) {
    int n = 0;
    for (const auto& caso : Letture) {
        SCOPED_TRACE(caso.nome);
        trascorsi_.clear();
        const QString percorso = NuovoLavoro(n++ == 0 ? "a.mdb" : "b.mdb");
        std::optional<Database> aperto;
        if (caso.lettura == Lettura::LavoroAperto)
            aperto = OpenDatabase(percorso);
        auto lettore = std::make_unique<prova::LettoreEsterno>(percorso);
        CommitCheAttende commit(percorso);
        Osserva([&](std::chrono::milliseconds) {
            lettore.reset(); // the other read ends: the commit lands
            return true;
        });
        if (!aperto)
            aperto = OpenDatabase(percorso);
        EXPECT_EQ(Righe(*aperto), QStringLiteral("1,2"));
        EXPECT_EQ(vive_, 0) << "the window goes with the wait";
        EXPECT_FALSE(trascorsi_.isEmpty());
        EXPECT_EQ(commit.Fine(), QByteArray("confermato\n"));
    }
}

} // namespace
} // namespace gravo::db
