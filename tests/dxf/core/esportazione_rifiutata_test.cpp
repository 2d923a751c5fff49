// The survey export where it must not go ahead, and what it says then: two accounts in a
// folder they may write but not list, taking turns; a lock file of the turn that cannot be
// opened; a read-only index, a link to a read-only drawing, another account's link in the
// drawing's place, a folder that takes no file of this account's. Each refusal leaves the
// drawing and its index as they were.
//
// The accounts are child processes under "daemon" and "nobody"; the tests that need them are
// skipped where the tests do not run as root.
#include "app/core/stato_programma.h"
#include "app/ui/processo_figlio.h"
#include "dxf/core/esporta_rilievo.h"
#include "dxf/core/lavoro_esportazione.h"
#include "dxf/core/riserva_disegno.h"
#include "platform/errore.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/turno_file.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

namespace T = testi_esporta_dxf;

const char* const VariabileScena = "GRAVO_ESPORTAZIONE_RIFIUTATA_SCENA";
const char* const VariabileCartella = "GRAVO_ESPORTAZIONE_RIFIUTATA_CARTELLA";
const char* const VariabileUtente = "GRAVO_ESPORTAZIONE_RIFIUTATA_UTENTE";

QString Nativo(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

// The child's part, under the account GRAVO_ESPORTAZIONE_RIFIUTATA_UTENTE, on the job LAVORO
// in GRAVO_ESPORTAZIONE_RIFIUTATA_CARTELLA. "esporta": the survey export, with no wait for
// the drawing's turn; "creato", or "errore <number> <text>". "tieni": takes the drawing's turn,
// says "preso" and holds it until the parent's line.
TEST(EsportazioneRifiutataFiglio, Scena) {
    const QString scena = qEnvironmentVariable(VariabileScena);
    if (scena.isEmpty())
        GTEST_SKIP() << "solo come processo figlio dei test EsportazioneRifiutata";
    prova::DiventaUtente(static_cast<uid_t>(qEnvironmentVariableIntValue(VariabileUtente)));
    const QString cartella = qEnvironmentVariable(VariabileCartella);
    const QString disegno = QDir(cartella).filePath("LAVORO.dxf");
    if (scena == "tieni") {
        const TurnoFile turno(disegno, QStringLiteral("occupato %1"));
        prova::DiciEAttendi("preso");
        return;
    }
    prova::AttesaTurno(std::chrono::milliseconds(0));
    StatoProgramma stato = prova::StatoLavoro(cartella);
    InterazioneScritta ui;
    ui.attendiMessaggio(QString::fromUtf8(T::Creato) + Nativo(disegno) + u'\n' +
                        QString::fromUtf8(T::DaPoligonale));
    try {
        EsportaRilievoDXF(stato, prova::Parametri(), ui);
        std::cout << "creato" << std::endl;
    } catch (const Errore& e) {
        std::cout << "errore " << e.numero() << ' ' << e.descrizione().toStdString() << std::endl;
    }
}

class EsportazioneRifiutata : public ::testing::Test {
protected:
    void SetUp() override {
        if (!prova::Amministratore())
            GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    }
    // The job's folder `nome` with `modo`, holding the result listing of a traverse.
    void Cartella(const char* nome, mode_t modo) {
        comune = prova::CartellaComune(cartella.percorso(), QString::fromLatin1(nome), modo);
        ASSERT_TRUE(QFile::copy(prova::fixture("compute/poligonale.out"), File(".out")));
    }
    QString File(const char* estensione) const {
        return QDir(comune).filePath(QStringLiteral("LAVORO") + QString::fromLatin1(estensione));
    }
    QByteArray Leggi(const char* estensione) const { return cartella.leggi(File(estensione)); }
    QStringList FileIn() const {
        return QDir(comune).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    void Avvia(QProcess& figlio, const char* scena, uid_t utente) const {
        figlio.setWorkingDirectory(cartella.percorso());
        prova::AvviaFiglio(figlio, "EsportazioneRifiutataFiglio.*",
                           {{VariabileScena, QString::fromLatin1(scena)},
                            {VariabileCartella, comune},
                            {VariabileUtente, QString::number(utente)}});
    }
    // The child's export under `utente`: "creato", or "errore <number> <text>".
    QString Esporta(uid_t utente) const {
        QProcess figlio;
        Avvia(figlio, "esporta", utente);
        EXPECT_TRUE(figlio.waitForFinished(120000));
        const QString uscita = QString::fromUtf8(figlio.readAll());
        EXPECT_EQ(figlio.exitCode(), 0) << uscita.toStdString();
        for (const QString& riga : uscita.split(u'\n'))
            if (riga.startsWith(QStringLiteral("creato")) ||
                riga.startsWith(QStringLiteral("errore ")))
                return riga;
        return uscita;
    }

    prova::CartellaProva cartella;
    QString comune;
};

// A folder both accounts may write and neither may list (0733): the lock file daemon makes is
// one every account that may write the folder may read and write (0666). While daemon holds the
// turn, nobody's export is refused and the drawing stays daemon's; once daemon lets it go,
// nobody's export replaces it, keeping daemon's as the backup, and nothing else is left.
TEST_F(EsportazioneRifiutata, DueAccountFannoATurnoInUnaCartellaCheNonSiElenca) {
    Cartella("comune", 0733);
    ASSERT_EQ(Esporta(prova::UtenteDaemon), QStringLiteral("creato"));
    const QByteArray primo = Leggi(".dxf");
    const QByteArray indice = Leggi(".ord");
    QProcess tiene;
    Avvia(tiene, "tieni", prova::UtenteDaemon);
    prova::AttendiParola(tiene, "preso");
    struct stat blocco {};
    ASSERT_EQ(::stat(QFile::encodeName(File(".dxf.lock")).constData(), &blocco), 0);
    EXPECT_EQ(blocco.st_mode & 07777, 0666u);
    EXPECT_EQ(Esporta(prova::UtenteNobody),
              QStringLiteral("errore 75 ") +
                  QString::fromUtf8(testi_riserva::DisegnoOccupato).arg(Nativo(File(".dxf"))));
    EXPECT_EQ(Leggi(".dxf"), primo);
    EXPECT_EQ(Leggi(".ord"), indice);
    tiene.write("\n");
    tiene.closeWriteChannel();
    prova::AttendiFine(tiene);

    EXPECT_EQ(Esporta(prova::UtenteNobody), QStringLiteral("creato"));
    EXPECT_EQ(prova::Proprietario(File(".dxf")), static_cast<long>(prova::UtenteNobody));
    EXPECT_EQ(Leggi(".dxf.bak"), primo);
    EXPECT_EQ(FileIn(), (QStringList{"LAVORO.dxf", "LAVORO.dxf.bak", "LAVORO.ord", "LAVORO.out"}));
}

// A lock file of the turn that stands there and that nobody cannot open at all: a folder, a
// symbolic link, daemon's file closed to others. nobody's export is refused before anything is
// replaced, naming the lock file, what stops it and who may remove it: nobody, except in a
// shared folder where only a file's owner may; the lock file stays as it was.
TEST_F(EsportazioneRifiutata, UnFileDiTurnoCheNonSiApreFermaLEsportazione) {
    namespace R = testi_turno;
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> prepara;
        QString motivo;
        mode_t cartella = 0777;
    };
    const auto chiuso = [](const QString& blocco) {
        QFile file(blocco);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        prova::Cedi(blocco, prova::UtenteDaemon, 0600);
    };
    const std::vector<Caso> casi = {
        {"cartella", [](const QString& blocco) { ASSERT_TRUE(QDir().mkdir(blocco)); },
         QString::fromUtf8(R::MotivoCartella)},
        {"collegamento",
         [](const QString& blocco) {
             std::filesystem::create_symlink("LAVORO.out", blocco.toStdString());
         },
         QString::fromUtf8(R::MotivoCollegamento)},
        {"file di daemon", chiuso,
         QString::fromUtf8(R::MotivoAltroUtente).arg(QStringLiteral("daemon"))},
        {"file di daemon in una cartella comune", chiuso,
         QString::fromUtf8(R::MotivoAltroUtente).arg(QStringLiteral("daemon")), 01777},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Cartella(caso.nome, caso.cartella);
        const QString blocco = File(".dxf.lock");
        caso.prepara(blocco);
        struct stat prima {};
        ASSERT_EQ(::lstat(QFile::encodeName(blocco).constData(), &prima), 0);
        const QString rimedio =
            caso.cartella == 0777
                ? QString::fromUtf8(R::RimedioElimina).arg(Nativo(blocco))
                : QStringLiteral("Questo utente non può eliminare %1 (nella cartella \"%2\" solo "
                                 "il proprietario di un file può eliminarlo o sostituirlo): se "
                                 "nessun'altra copia del programma sta sostituendo il file, può "
                                 "farlo l'utente daemon, o chi gestisce la cartella.")
                      .arg(Nativo(blocco), Nativo(QFileInfo(blocco).absolutePath()));
        EXPECT_EQ(Esporta(prova::UtenteNobody),
                  QStringLiteral("errore 75 ") +
                      QString::fromUtf8(R::TurnoImpossibile)
                          .arg(Nativo(File(".dxf")), Nativo(blocco), caso.motivo, rimedio));
        EXPECT_EQ(FileIn(), (QStringList{"LAVORO.dxf.lock", "LAVORO.out"}));
        struct stat dopo {};
        ASSERT_EQ(::lstat(QFile::encodeName(blocco).constData(), &dopo), 0);
        EXPECT_EQ(dopo.st_mode, prima.st_mode);
        EXPECT_EQ(dopo.st_uid, prima.st_uid);
    }
}

// What the refusals say, each naming the file that stops the export and what to do: a
// read-only index as a read-only drawing; a link of this account's to a read-only drawing, by
// the file it leads to and the link; another account's link in the drawing's place, which is
// not replaced by a plain file; a folder that takes no file of nobody's, by the folder.
TEST_F(EsportazioneRifiutata, OgniRifiutoDiceIlVero) {
    namespace R = testi_riserva;
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::function<QString()> atteso;
    };
    const std::vector<Caso> casi = {
        {"indice di sola lettura",
         [&] { ASSERT_EQ(::chmod(QFile::encodeName(File(".ord")).constData(), 0444), 0); },
         [&] {
             return QString::fromUtf8(R::SolaLettura)
                 .arg(Nativo(File(".ord")), Nativo(File(".dxf")));
         }},
        {"collegamento a un disegno di sola lettura",
         [&] {
             ASSERT_TRUE(QDir(comune).mkdir("altrove"));
             const QString meta = QDir(comune).filePath("altrove/disegno.dxf");
             ASSERT_TRUE(QFile::rename(File(".dxf"), meta));
             ASSERT_EQ(::chmod(QFile::encodeName(meta).constData(), 0444), 0);
             std::filesystem::create_symlink("altrove/disegno.dxf", File(".dxf").toStdString());
         },
         [&] {
             return QString::fromUtf8(R::SolaLettura)
                 .arg(Nativo(QDir(comune).filePath("altrove/disegno.dxf")), Nativo(File(".dxf")));
         }},
        {"collegamento di daemon",
         [&] {
             ASSERT_TRUE(QFile::rename(File(".dxf"), QDir(comune).filePath("di_daemon.dxf")));
             std::filesystem::create_symlink("di_daemon.dxf", File(".dxf").toStdString());
             prova::Cedi(File(".dxf"), prova::UtenteDaemon, 0);
         },
         [&] {
             return QString::fromUtf8(R::CollegamentoAltrui)
                 .arg(Nativo(File(".dxf")), QStringLiteral("daemon"), Nativo(File(".dxf")));
         }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Cartella(caso.nome, 0755);
        StatoProgramma stato = prova::StatoLavoro(comune);
        {
            InterazioneScritta ui;
            ui.attendiMessaggio(QString::fromUtf8(T::Creato) + Nativo(File(".dxf")) + u'\n' +
                                QString::fromUtf8(T::DaPoligonale));
            EsportaRilievoDXF(stato, prova::Parametri(), ui);
        }
        const QByteArray disegno = Leggi(".dxf");
        const QByteArray indice = Leggi(".ord");
        caso.prepara();
        const QFileInfo voce(File(".dxf"));
        const QStringList prima = FileIn();
        InterazioneScritta ui;
        try {
            EsportaRilievoDXF(stato, prova::Parametri(), ui);
            ADD_FAILURE() << "esportazione riuscita";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 75);
            EXPECT_EQ(e.descrizione(), caso.atteso());
        }
        EXPECT_EQ(Leggi(".dxf"), disegno);
        EXPECT_EQ(Leggi(".ord"), indice);
        EXPECT_EQ(QFileInfo(File(".dxf")).isSymLink(), voce.isSymLink());
        EXPECT_EQ(FileIn(), prima);
    }

    // The folder is root's, 0755: nobody may read the listing but make no file there.
    Cartella("cartella chiusa", 0755);
    EXPECT_EQ(Esporta(prova::UtenteNobody),
              QStringLiteral("errore 75 ") + TestoCartellaSenzaFile(File(".dxf"), comune));
    EXPECT_EQ(FileIn(), QStringList{"LAVORO.out"});
}

} // namespace
} // namespace gravo
