// The commands that give a job new content (the compaction, the repair, a duplicate over the
// job, the format rebuild and the version-3 conversion), each killed at each of its system
// calls that write, truncate, force to disk, rename or remove a file of the job's folder: the
// job is at its name, the same file with its rights and owner, and whole, the old job or the
// new one, as Python's sqlite3 finds it after playing back any journal; the backup is the
// earlier backup or the job as it was, whole. The command runs in a child of the test under
// strace, which kills it at the chosen call.
#include "app/core/controlla_versione.h"
#include "app/core/elenco_recenti.h"
#include "app/core/file_lavoro.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "app/core/parametri_programma.h"
#include "app/core/stato_programma.h"
#include "compute/core/conversione_versione3.h"
#include "platform/db/db_engine.h"
#include "platform/file/blocco_file.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/finestra_senza_figli.h"
#include "support/lavoro_prova.h"
#include "support/registro_strace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <set>

namespace gravo {
namespace {

constexpr auto VariabileCartella = "GRAVO_RISCRITTURA_CARTELLA";
constexpr auto VariabileComando = "GRAVO_RISCRITTURA_COMANDO";

// The calls a kill falls before: every change of a file's content or name.
const char* const ChiamateFile = "pwrite64,write,ftruncate,fsync,fdatasync,rename,renameat,"
                                 "renameat2,link,linkat,unlink,unlinkat";

const QMap<QString, QString> LettureLavoro = {{"S1", "stazione"}, {"S1 P1", "punto"}};
const char* const Comandi[] = {"compatta", "ripara", "duplica", "ricostruisci", "versione3"};

QString Lavoro(const QString& cartella) {
    return QDir(cartella).filePath(QStringLiteral("rilievo.MDB"));
}

// The child's part: the command GRAVO_RISCRITTURA_COMANDO on the job of the folder
// GRAVO_RISCRITTURA_CARTELLA, as the user gives it.
TEST(RiscritturaFiglio, Scena) {
    const QString cartella = qEnvironmentVariable(VariabileCartella);
    if (cartella.isEmpty())
        GTEST_SKIP() << "solo come processo figlio dei test RiscritturaUccisa";
    const QString comando = qEnvironmentVariable(VariabileComando);
    const QString lavoro = Lavoro(cartella);
    StatoProgramma stato;
    InizializzaStato(stato);
    stato.Tolleranza = 0.03f;
    stato.ModoCalcolo = QStringLiteral("I");
    stato.NomeUtente[0] = QStringLiteral("Geom. Prova");
    ElencoRecenti recenti;
    InterazioneScritta ui;
    prova::FinestraSenzaFigli finestra;
    GestioneLavoro gestione(stato, recenti, ui, finestra, {});
    ManutenzioneLavoro manutenzione(stato, ui, gestione);
    if (comando == "compatta" || comando == "ripara") {
        ui.attendiFile(lavoro);
        comando == "compatta" ? manutenzione.CompattaArchivio() : manutenzione.RiparaArchivio();
    } else if (comando == "duplica") {
        ui.attendiFile(QDir(cartella).filePath(QStringLiteral("altro.MDB")));
        ui.attendiFile(lavoro);
        ui.attendiDomanda(DomandaSostituzione(lavoro, ConProprietari(FileDelLavoro(lavoro))), true);
        manutenzione.DuplicaLavoro();
    } else if (comando == "ricostruisci") {
        stato.PercorsoLavoro = lavoro;
        stato.CartellaLavoro = cartella;
        stato.PresaLavoro = BloccoFile(lavoro, BloccoFile::Modo::Condiviso);
        stato.DbLavoro = db::OpenDatabase(lavoro);
        ui.attendiDomanda(QString::fromUtf8(DomandaConversione), true);
        ControllaVersione(stato, ui, {});
    } else {
        ConvertiVersione3(QDir(cartella).filePath(QStringLiteral("RILIEVO")), lavoro, 0.5f,
                          QStringLiteral("I"));
    }
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(ui.attesePendenti(), 0);
}

// "<integrity> <rows> <version>" of a job as Python's sqlite3 finds it, after playing back any
// journal beside it.
QString StatoDatabase(const QString& percorso) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3, sys\n"
                                 "c = sqlite3.connect(sys.argv[1], timeout=30)\n"
                                 "v = c.execute('SELECT Versione FROM Gravo').fetchone()\n"
                                 "print(c.execute('PRAGMA integrity_check').fetchone()[0],\n"
                                 "      c.execute('SELECT count(*) FROM Punti_battuti')"
                                 ".fetchone()[0], v[0] if v else None)\n"),
                  percorso});
    EXPECT_TRUE(python.waitForFinished(60000));
    return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError())
        .trimmed();
}

struct Identita {
    ino_t inode = 0;
    uid_t proprietario = 0;
    mode_t modo = 0;
    bool operator==(const Identita&) const = default;
};

Identita IdentitaDi(const QString& percorso) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(percorso).constData(), &info), 0) << percorso.toStdString();
    return {info.st_ino, info.st_uid, info.st_mode};
}

class RiscritturaUccisa : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        strace_ = QStandardPaths::findExecutable(QStringLiteral("strace"));
        ASSERT_FALSE(strace_.isEmpty()) << "strace assente: installare il pacchetto strace "
                                           "(scripts/install-deps.sh)";
    }
    QString Cartella() const { return cartella_.file(QStringLiteral("lavori")); }
    // The job with two readings, open to its group, its earlier backup, and what the command
    // needs beside it.
    void Prepara() {
        QDir(Cartella()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Cartella()));
        const QString lavoro = Lavoro(Cartella());
        {
            db::Database db = prova::CreaLavoroProva(lavoro, LettureLavoro);
            if (comando() == "ricostruisci")
                db.Execute(QStringLiteral("UPDATE Gravo SET Versione = '4.00'"));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(lavoro).constData(), 0640), 0);
        cartella_.scrivi(QStringLiteral("lavori/rilievo.BAK"), RiservaPrecedente);
        if (comando() == "duplica")
            prova::CreaLavoroProva(QDir(Cartella()).filePath(QStringLiteral("altro.MDB")),
                                   {{"S9", "altro"}});
        if (comando() == "versione3") {
            const QDir set(prova::fixture(QStringLiteral("v3")));
            for (const QString& nome : set.entryList({QStringLiteral("RILIEVO.*")}, QDir::Files))
                ASSERT_TRUE(QFile::copy(set.filePath(nome), QDir(Cartella()).filePath(nome)));
        }
    }
    // The child run under strace, killed before the call `colpo` ("rename:when=3") if given;
    // the calls it made, and whether it ran to its end.
    std::vector<prova::ChiamataStrace> Esegui(const QString& colpo, bool& finito) {
        const QString registro = cartella_.file(QStringLiteral("strace.log"));
        QFile::remove(registro);
        QProcess figlio;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(VariabileCartella, Cartella());
        ambiente.insert(VariabileComando, comando());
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
                  << QStringLiteral("--gtest_filter=RiscritturaFiglio.*");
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
    QString comando() const { return QString::fromLatin1(GetParam()); }

    const QByteArray RiservaPrecedente = "riserva precedente\r\n";
    prova::CartellaProva cartella_;
    QString strace_;
};

TEST_P(RiscritturaUccisa, IlLavoroRestaAlSuoPostoInteroVecchioONuovo) {
    const QString lavoro = Lavoro(Cartella());
    const QString riserva = FileCopiaRiserva(lavoro);
    Prepara();
    const QString vecchio = StatoDatabase(lavoro);
    const QByteArray byteVecchi = cartella_.leggi(lavoro);
    bool finito = false;
    const QStringList colpi = Colpi(Esegui({}, finito));
    ASSERT_TRUE(finito);
    const QString nuovo = StatoDatabase(lavoro);
    ASSERT_TRUE(nuovo.startsWith(QStringLiteral("ok "))) << nuovo.toStdString();
    ASSERT_GT(colpi.size(), 3);
    const bool conRiserva = comando() != "duplica" && comando() != "versione3";
    int uccisioni = 0;
    for (const QString& colpo : colpi) {
        SCOPED_TRACE(colpo.toStdString());
        Prepara();
        const Identita prima = IdentitaDi(lavoro);
        Esegui(colpo, finito);
        uccisioni += finito ? 0 : 1;
        EXPECT_EQ(IdentitaDi(lavoro), prima);
        const QString stato = StatoDatabase(lavoro);
        EXPECT_TRUE(stato == vecchio || stato == nuovo) << stato.toStdString();
        // A duplicate replaces the job's companions with the source's, which has no backup.
        if (comando() == "duplica" && !QFileInfo::exists(riserva))
            continue;
        const QByteArray byteRiserva = cartella_.leggi(riserva);
        EXPECT_TRUE(byteRiserva == RiservaPrecedente || (conRiserva && byteRiserva == byteVecchi))
            << byteRiserva.left(40).toStdString();
    }
    EXPECT_GT(uccisioni, colpi.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(Comandi, RiscritturaUccisa, ::testing::ValuesIn(Comandi),
                         [](const ::testing::TestParamInfo<const char*>& parametro) {
                             return std::string(parametro.param);
                         });

} // namespace
} // namespace gravo
