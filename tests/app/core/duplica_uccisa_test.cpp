// A duplicate of one job over another that has a listing and a drawing, killed at each of its
// system calls on the job's folder: the next opening of the job finds its database and its
// companions of one job, the replaced job's or the copy's, never rows of one beside files of the
// other. The duplicate runs in a child of the test under strace, which kills it at the chosen
// call; the opening is the test's own, as the open command makes it.
#include "app/core/elenco_recenti.h"
#include "app/core/file_lavoro.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "app/core/parametri_programma.h"
#include "app/core/stato_programma.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/finestra_senza_figli.h"
#include "support/lavoro_prova.h"
#include "support/registro_strace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <map>

namespace gravo {
namespace {

constexpr auto VariabileCartella = "GRAVO_DUPLICA_CARTELLA";

// The calls a kill falls before: every change of a file's content, rights, name or presence.
const char* const ChiamateFile = "pwrite64,write,ftruncate,fsync,fdatasync,fchmod,fchmodat,"
                                 "fchown,rename,renameat,renameat2,link,linkat,unlink,unlinkat";

// Each job with its rows, its listing and its drawing: what of them stands at the replaced
// job's names tells whose they are.
struct Lavoro {
    const char* nome;
    const char* stazione;
    const char* listato;
    const char* disegno;
};
constexpr Lavoro Sostituito{"rilievo", "S1", "listato del rilievo\r\n", "disegno del rilievo\n"};
constexpr Lavoro Copiato{"altro", "S9", "listato dell'altro lavoro\r\n",
                         "disegno dell'altro lavoro\n"};

QString FileDi(const QString& cartella, const Lavoro& lavoro, const char* suffisso) {
    return QDir(cartella).filePath(QString::fromLatin1(lavoro.nome) + QLatin1String(suffisso));
}

// The child's part: the duplicate of the other job over the job of the folder
// GRAVO_DUPLICA_CARTELLA, as the user gives it.
TEST(DuplicaUccisaFiglio, Scena) {
    const QString cartella = qEnvironmentVariable(VariabileCartella);
    if (cartella.isEmpty())
        GTEST_SKIP() << "solo come processo figlio dei test DuplicaUccisa";
    const QString lavoro = FileDi(cartella, Sostituito, ".MDB");
    StatoProgramma stato;
    InizializzaStato(stato);
    ElencoRecenti recenti;
    InterazioneScritta ui;
    prova::FinestraSenzaFigli finestra;
    GestioneLavoro gestione(stato, recenti, ui, finestra, {});
    ManutenzioneLavoro manutenzione(stato, ui, gestione);
    ui.attendiFile(FileDi(cartella, Copiato, ".MDB"));
    ui.attendiFile(lavoro);
    ui.attendiDomanda(DomandaSostituzione(lavoro, ConProprietari(FileDelLavoro(lavoro))), true);
    manutenzione.DuplicaLavoro();
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(ui.attesePendenti(), 0);
}

class DuplicaUccisa : public ::testing::Test {
protected:
    void SetUp() override {
        strace_ = QStandardPaths::findExecutable(QStringLiteral("strace"));
        ASSERT_FALSE(strace_.isEmpty()) << "strace assente: installare il pacchetto strace "
                                           "(scripts/install-deps.sh)";
    }
    QString Cartella() const { return cartella_.file(QStringLiteral("lavori")); }
    void Prepara() {
        QDir(Cartella()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Cartella()));
        for (const Lavoro& lavoro : {Sostituito, Copiato}) {
            prova::CreaLavoroProva(FileDi(Cartella(), lavoro, ".MDB"),
                                   {{QString::fromLatin1(lavoro.stazione), "stazione"}});
            for (const auto& [suffisso, testo] :
                 {std::pair{".out", lavoro.listato}, std::pair{".dxf", lavoro.disegno}}) {
                QFile file(FileDi(Cartella(), lavoro, suffisso));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(testo);
            }
        }
    }
    // The child run under strace, killed before the call `colpo` if given; the calls it made.
    std::vector<prova::ChiamataStrace> Esegui(const QString& colpo, bool& finito) {
        const QString registro = cartella_.file(QStringLiteral("strace.log"));
        QFile::remove(registro);
        QProcess figlio;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(VariabileCartella, Cartella());
        ambiente.insert("ASAN_OPTIONS",
                        ambiente.value("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
        figlio.setProcessEnvironment(ambiente);
        figlio.setProcessChannelMode(QProcess::MergedChannels);
        QStringList argomenti{
            QStringLiteral("-qq"), QStringLiteral("-y"),
            QStringLiteral("-o"),  registro,
            QStringLiteral("-e"),  QStringLiteral("trace=") + QString::fromLatin1(ChiamateFile)};
        if (!colpo.isEmpty())
            argomenti << QStringLiteral("-e") << QStringLiteral("inject=%1").arg(colpo);
        argomenti << QCoreApplication::applicationFilePath()
                  << QStringLiteral("--gtest_filter=DuplicaUccisaFiglio.*");
        figlio.start(strace_, argomenti);
        EXPECT_TRUE(figlio.waitForFinished(120000));
        const QByteArray uscita = figlio.readAll();
        finito = figlio.exitStatus() == QProcess::NormalExit && figlio.exitCode() == 0;
        if (colpo.isEmpty()) {
            EXPECT_TRUE(finito) << uscita.toStdString();
        }
        static const QRegularExpression nessuno(QStringLiteral("(?!)"));
        return prova::ChiamateStrace(cartella_.leggi(registro), nessuno, QString());
    }
    // The kills to try on the child's calls on the job's folder (ColpiNellaCartella).
    QStringList Colpi(const std::vector<prova::ChiamataStrace>& chiamate) const {
        return prova::ColpiNellaCartella(chiamate, Cartella());
    }
    // The job's database and companions as the open command finds them: whose rows, listing
    // and drawing ("rilievo" or "altro" each; "?" for what neither job had).
    QStringList DopoLApertura() {
        const QString lavoro = FileDi(Cartella(), Sostituito, ".MDB");
        StatoProgramma stato;
        InizializzaStato(stato);
        stato.CartellaLavoro = Cartella();
        ElencoRecenti recenti;
        InterazioneScritta ui;
        prova::FinestraSenzaFigli finestra;
        GestioneLavoro gestione(stato, recenti, ui, finestra, {});
        ui.attendiFile(lavoro);
        gestione.ApriLavoro();
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
        EXPECT_TRUE(stato.DbLavoro.has_value());
        QStringList di;
        if (!stato.DbLavoro)
            return di;
        const QMap<QString, QString> letture = prova::LetturePunti(*stato.DbLavoro);
        for (const Lavoro& l : {Sostituito, Copiato})
            if (letture == QMap<QString, QString>{{QString::fromLatin1(l.stazione), "stazione"}})
                di << QString::fromLatin1(l.nome);
        if (di.isEmpty())
            di << QStringLiteral("?");
        for (const auto& [suffisso, scelta] :
             {std::pair{".out", &Lavoro::listato}, std::pair{".dxf", &Lavoro::disegno}}) {
            const QByteArray contenuto = cartella_.leggi(FileDi(Cartella(), Sostituito, suffisso));
            QString chi = QStringLiteral("?");
            for (const Lavoro& l : {Sostituito, Copiato})
                if (contenuto == l.*scelta)
                    chi = QString::fromLatin1(l.nome);
            di << chi;
        }
        EXPECT_TRUE(gestione.ChiudiLavoro());
        return di;
    }

    prova::CartellaProva cartella_;
    QString strace_;
};

TEST_F(DuplicaUccisa, LAperturaTrovaDatabaseECompagniDiUnSoloLavoro) {
    Prepara();
    bool finito = false;
    const QStringList colpi = Colpi(Esegui({}, finito));
    ASSERT_TRUE(finito);
    const QStringList vecchio{"rilievo", "rilievo", "rilievo"};
    const QStringList nuovo{"altro", "altro", "altro"};
    ASSERT_EQ(DopoLApertura().join(' ').toStdString(), nuovo.join(' ').toStdString());
    ASSERT_GT(colpi.size(), 3);
    int uccisioni = 0;
    for (const QString& colpo : colpi) {
        SCOPED_TRACE(colpo.toStdString());
        Prepara();
        Esegui(colpo, finito);
        uccisioni += finito ? 0 : 1;
        const QStringList trovato = DopoLApertura();
        EXPECT_TRUE(trovato == vecchio || trovato == nuovo) << trovato.join(' ').toStdString();
    }
    EXPECT_GT(uccisioni, colpi.size() / 2);
}

} // namespace
} // namespace gravo
