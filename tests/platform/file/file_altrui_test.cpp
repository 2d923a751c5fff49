// Files of another account in a folder where only a file's owner may replace or remove it (the
// sticky bit of a shared folder): the writer refuses such a target before it makes anything,
// naming the file and its owner, and a replacement refused at the last step takes away every
// file it made and puts the earlier backup back as it was.
//
// The accounts are child processes under "daemon" and "nobody"; skipped where the tests do not
// run as root.
#include "app/ui/processo_figlio.h"
#include "platform/errore.h"
#include "platform/file/proprietario_file.h"
#include "platform/file/scrittura_file.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"
#include "support/stampa_qt.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::CartellaProva;

const char* const VariabileScena = "GRAVO_FILE_ALTRUI_SCENA";
const char* const VariabileCartella = "GRAVO_FILE_ALTRUI_CARTELLA";
const char* const VariabileCaso = "GRAVO_FILE_ALTRUI_CASO";

// The opening of the refusal: the file, then its owner's account.
QString Trattenuto(const QString& percorso, const char* utente) {
    return QStringLiteral("Il file ") + QDir::toNativeSeparators(percorso) +
           QStringLiteral(" appartiene all'utente ") + QString::fromLatin1(utente);
}

QStringList FileIn(const QString& cartella) {
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

ino_t Inode(const QString& percorso) {
    struct stat voce {};
    EXPECT_EQ(::lstat(QFile::encodeName(percorso).constData(), &voce), 0);
    return voce.st_ino;
}

nlink_t Nomi(const QString& percorso) {
    struct stat voce {};
    EXPECT_EQ(::lstat(QFile::encodeName(percorso).constData(), &voce), 0);
    return voce.st_nlink;
}

void AttendiRifiuto(const std::function<void()>& azione, const QString& percorso,
                    const char* utente) {
    try {
        azione();
        ADD_FAILURE() << "nessun errore per " << percorso.toStdString();
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 75);
        EXPECT_TRUE(e.descrizione().startsWith(Trattenuto(percorso, utente)))
            << e.descrizione().toStdString();
    }
}

// The child's part, in the folder GRAVO_FILE_ALTRUI_CARTELLA.
// "proprietari", as daemon: which files of the folders the parent made are held, and by whom.
// "scrittura", as nobody: writing over daemon's file is refused before anything is made, by the
// writer and by the copy; its own files it writes and replaces.
// "riserva", as nobody: a writer made while linee.dxf is free is put in place with a backup
// once daemon's file has taken that name (the parent puts it there at "pronto"); with
// GRAVO_FILE_ALTRUI_CASO "copia" the backups are copies, as on a file system without links.
TEST(FileAltruiFiglio, Scena) {
    const QString scena = qEnvironmentVariable(VariabileScena);
    if (scena.isEmpty())
        GTEST_SKIP() << "solo come processo figlio dei test FileAltrui";
    const QDir cartella(qEnvironmentVariable(VariabileCartella));
    if (scena == "proprietari") {
        prova::DiventaUtente(prova::UtenteDaemon);
        const struct {
            const char* file;
            std::optional<QString> proprietario;
        } casi[] = {
            {"comune/di_nobody", QStringLiteral("nobody")},
            {"comune/senza_nome", QStringLiteral("4242")},
            // A link is replaced as itself, whoever owns what it leads to.
            {"comune/collegamento_di_nobody", QStringLiteral("nobody")},
            {"comune/di_daemon", std::nullopt},
            {"comune/assente", std::nullopt},
            {"aperta/di_nobody", std::nullopt},
            {"di_daemon/di_nobody", std::nullopt},
        };
        for (const auto& caso : casi)
            EXPECT_EQ(ProprietarioCheTrattiene(cartella.filePath(caso.file)), caso.proprietario)
                << caso.file;
    } else if (scena == "scrittura") {
        prova::DiventaUtente(prova::UtenteNobody);
        const QString altrui = cartella.filePath("stampa.pdf");
        AttendiRifiuto([&] { ScritturaFile file(altrui); }, altrui, "daemon");
        AttendiRifiuto([&] { CopiaFileControllata(cartella.filePath("origine.txt"), altrui); },
                       altrui, "daemon");
        for (const char* testo : {"primo", "secondo"}) {
            ScritturaFile proprio(cartella.filePath("proprio.txt"));
            proprio.scrivi(testo);
            proprio.conferma();
        }
    } else if (scena == "riserva") {
        prova::DiventaUtente(prova::UtenteNobody);
        prova::SimulaRiservaSoloPerCopia(qEnvironmentVariable(VariabileCaso) == "copia");
        const QString disegno = cartella.filePath("linee.dxf");
        ScritturaFile nuovo(disegno);
        nuovo.scrivi("disegno di nobody\r\n");
        prova::DiciEAttendi("pronto");
        AttendiRifiuto(
            [&] { ConfermaConRiserva(nuovo, disegno + ".bak", QStringLiteral("Riserva")); },
            disegno, "daemon");
        prova::SimulaRiservaSoloPerCopia(false);
    }
}

class FileAltrui : public ::testing::Test {
protected:
    void SetUp() override {
        if (!prova::Amministratore())
            GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    }
    void avvia(QProcess& figlio, const QString& percorso, const char* scena,
               const char* caso = "") {
        // The child starts in a folder of its own account's reach.
        figlio.setWorkingDirectory(percorso);
        prova::AvviaFiglio(figlio, "FileAltruiFiglio.*",
                           {{VariabileScena, QString::fromLatin1(scena)},
                            {VariabileCartella, percorso},
                            {VariabileCaso, QString::fromLatin1(caso)}});
    }

    CartellaProva cartella;
};

// Held are the files of another account, named or not, and links that another account made,
// in a folder with the sticky bit that is not this account's; never a file of this account, a
// file in a folder without the bit, in this account's own folder, or for root.
TEST_F(FileAltrui, SoloIlProprietarioSostituisceInUnaCartellaComune) {
    const QString comune = prova::CartellaComune(cartella.percorso(), "comune");
    const QString aperta = prova::CartellaComune(cartella.percorso(), "aperta", 0777);
    const QString diDaemon = prova::CartellaComune(cartella.percorso(), "di_daemon");
    prova::Cedi(diDaemon, prova::UtenteDaemon, 01777);
    for (const QString& file :
         {comune + "/di_nobody", aperta + "/di_nobody", diDaemon + "/di_nobody",
          comune + "/di_daemon", comune + "/senza_nome"})
        cartella.scrivi(QDir(cartella.percorso()).relativeFilePath(file), "x");
    prova::Cedi(comune + "/di_nobody", prova::UtenteNobody, 0644);
    prova::Cedi(aperta + "/di_nobody", prova::UtenteNobody, 0644);
    prova::Cedi(diDaemon + "/di_nobody", prova::UtenteNobody, 0644);
    prova::Cedi(comune + "/di_daemon", prova::UtenteDaemon, 0644);
    prova::Cedi(comune + "/senza_nome", 4242, 0644);
    ASSERT_TRUE(QFile::link(comune + "/di_daemon", comune + "/collegamento_di_nobody"));
    prova::Cedi(comune + "/collegamento_di_nobody", prova::UtenteNobody, 0777);

    EXPECT_EQ(ProprietarioCheTrattiene(comune + "/di_nobody"), std::nullopt) << "root";
    QProcess figlio;
    avvia(figlio, cartella.percorso(), "proprietari");
    prova::AttendiFine(figlio);
}

// nobody's writer and copy over daemon's file in the shared folder are refused as they start,
// naming the file and daemon, and leave the folder as it was; nobody's own file is written and
// replaced there.
TEST_F(FileAltrui, LoScrittoreRifiutaPrimaDiScrivere) {
    const QString comune = prova::CartellaComune(cartella.percorso(), "comune");
    cartella.scrivi("comune/stampa.pdf", "di daemon");
    prova::Cedi(comune + "/stampa.pdf", prova::UtenteDaemon, 0644);
    cartella.scrivi("comune/origine.txt", "origine");
    QProcess figlio;
    avvia(figlio, comune, "scrittura");
    prova::AttendiFine(figlio);

    EXPECT_EQ(FileIn(comune), (QStringList{"origine.txt", "proprio.txt", "stampa.pdf"}));
    EXPECT_EQ(cartella.leggi("comune/stampa.pdf"), QByteArray("di daemon"));
    EXPECT_EQ(prova::Proprietario(comune + "/stampa.pdf"), prova::UtenteDaemon);
    EXPECT_EQ(cartella.leggi("comune/proprio.txt"), QByteArray("secondo"));
}

// daemon's drawing takes the name after nobody's writer was made: putting nobody's drawing in
// place is refused naming daemon, the backup it made goes, and nobody's earlier backup is
// back, the same file with the same bytes. daemon's drawing open to nobody's writing is one
// the system would let nobody link; a second name of it would be daemon's, which nobody could
// not take away again: none is left (the drawing keeps one name).
TEST_F(FileAltrui, UnaSostituzioneRifiutataNonLasciaNullaETieneLaRiserva) {
    const struct {
        const char* caso;
        mode_t modo;
    } casi[] = {{"collegabile", 0666}, {"copia", 0644}};
    for (const auto& [caso, modo] : casi) {
        SCOPED_TRACE(caso);
        const QString comune = prova::CartellaComune(cartella.percorso(), caso);
        const QString disegno = comune + "/linee.dxf";
        cartella.scrivi(QString::fromLatin1(caso) + "/linee.dxf.bak", "riserva di nobody\r\n");
        prova::Cedi(disegno + ".bak", prova::UtenteNobody, 0644);
        const ino_t riserva = Inode(disegno + ".bak");
        QProcess figlio;
        avvia(figlio, comune, "riserva", caso);
        prova::AttendiParola(figlio, "pronto");
        cartella.scrivi(QString::fromLatin1(caso) + "/linee.dxf", "disegno di daemon\r\n");
        prova::Cedi(disegno, prova::UtenteDaemon, modo);
        figlio.write("\n");
        prova::AttendiFine(figlio);

        EXPECT_EQ(FileIn(comune), (QStringList{"linee.dxf", "linee.dxf.bak"}));
        EXPECT_EQ(cartella.leggi(QString::fromLatin1(caso) + "/linee.dxf"),
                  QByteArray("disegno di daemon\r\n"));
        EXPECT_EQ(Nomi(disegno), nlink_t{1});
        EXPECT_EQ(cartella.leggi(QString::fromLatin1(caso) + "/linee.dxf.bak"),
                  QByteArray("riserva di nobody\r\n"));
        EXPECT_EQ(Inode(disegno + ".bak"), riserva);
        EXPECT_EQ(prova::Proprietario(disegno + ".bak"), prova::UtenteNobody);
    }
}

} // namespace
} // namespace gravo
