// The replacement of a drawing that keeps a backup, killed (SIGKILL) at each of its steps and
// at random instants, and failing for causes the system reports: what stays on disk, and what
// the next write leaves. The kills are made in a child process, this same test program.
#include "platform/file/scrittura_file.h"

#include "app/ui/processo_figlio.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_bloccata.h"
#include "support/cartella_prova.h"
#include "support/disco_simulato.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>

namespace gravo {
namespace {

using prova::CartellaProva;

const char* const VariabileScena = "GRAVO_SOSTITUZIONE_SCENA";
const char* const VariabileCartella = "GRAVO_SOSTITUZIONE_CARTELLA";
const char* const VariabilePasso = "GRAVO_SOSTITUZIONE_PASSO";
const char* const VariabileCopia = "GRAVO_SOSTITUZIONE_COPIA";

const QByteArray Vecchio = "vecchio disegno\r\n";
const QByteArray Riserva = "riserva precedente\r\n";
const QByteArray IndiceVecchio = "indice vecchio\r\n";

// A drawing of `byte` bytes that says which it is at both ends: a file cut short shows.
QByteArray DisegnoNumero(int numero, qsizetype byte) {
    const QByteArray capo = "disegno " + QByteArray::number(numero) + "\r\n";
    return capo + QByteArray(byte, 'x') + capo;
}

bool Intero(const QByteArray& disegno) {
    const qsizetype fine = disegno.indexOf('\n') + 1;
    return fine > 0 && disegno.size() > 2 * fine && disegno.right(fine) == disegno.left(fine);
}

// The drawing, its backup and its companion (an index) replaced together, as an export does.
void Sostituisci(const QDir& cartella, const QByteArray& disegno, const QByteArray& indice) {
    ScritturaFile nuovo(cartella.filePath("lavoro.dxf"));
    nuovo.scrivi(disegno);
    ScritturaFile compagno(cartella.filePath("lavoro.ord"));
    compagno.scrivi(indice);
    compagno.completa();
    ConfermaConRiserva(nuovo, cartella.filePath("lavoro.dxf.bak"),
                       QStringLiteral("Riserva impossibile"), [&] { compagno.conferma(); });
}

QStringList FileDellaCartella(const QString& cartella) {
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The file's identity on its disk: two names of one file have the same.
std::pair<dev_t, ino_t> Identita(const QString& percorso) {
    struct stat voce {};
    EXPECT_EQ(::stat(QFile::encodeName(percorso).constData(), &voce), 0);
    return {voce.st_dev, voce.st_ino};
}

// The child's part. "passo": the replacement, killed at the step GRAVO_SOSTITUZIONE_PASSO;
// "ripristino": the same with a companion that fails, so that the old drawing is put back;
// "ciclo": replacements of large drawings one after the other until the parent kills it;
// "errore": one write, its error written out for the parent.
TEST(SostituzioneFiglio, Scena) {
    const QString scena = qEnvironmentVariable(VariabileScena);
    if (scena.isEmpty())
        GTEST_SKIP() << "solo come processo figlio dei test SostituzioneInterrotta";
    const QDir cartella(qEnvironmentVariable(VariabileCartella));
    std::optional<prova::DiscoSenzaCollegamenti> senzaCollegamenti;
    if (qEnvironmentVariableIsSet(VariabileCopia))
        senzaCollegamenti.emplace();
    if (scena == "passo") {
        const int fermata = qEnvironmentVariableIntValue(VariabilePasso);
        int passi = 0;
        prova::SeguiPassi([&] {
            if (++passi == fermata)
                std::raise(SIGKILL);
        });
        Sostituisci(cartella, "nuovo disegno\r\n", "indice nuovo\r\n");
    } else if (scena == "ripristino") {
        const int fermata = qEnvironmentVariableIntValue(VariabilePasso);
        int passi = 0;
        prova::SeguiPassi([&] {
            if (++passi == fermata)
                std::raise(SIGKILL);
        });
        ScritturaFile nuovo(cartella.filePath("lavoro.dxf"));
        nuovo.scrivi("nuovo disegno\r\n");
        // The index's rename refused, as for an index the user made immutable.
        EXPECT_THROW(ConfermaConRiserva(nuovo, cartella.filePath("lavoro.dxf.bak"),
                                        QStringLiteral("Riserva impossibile"),
                                        [] { throw Errore(75, QStringLiteral("indice")); }),
                     Errore);
    } else if (scena == "ciclo") {
        std::cout << "via" << std::endl;
        for (int giro = 1;; ++giro)
            Sostituisci(cartella, DisegnoNumero(giro, 2 << 20), "indice\r\n");
    } else if (scena == "errore") {
        try {
            Sostituisci(cartella, "nuovo disegno\r\n", "indice nuovo\r\n");
            std::cout << "nessun errore" << std::endl;
        } catch (const Errore& e) {
            std::cout << "errore " << e.numero() << ' ' << e.descrizione().toStdString()
                      << std::endl;
        }
    }
}

class SostituzioneInterrotta : public ::testing::Test {
protected:
    void Prepara() const {
        for (const QString& nome : FileDellaCartella(cartella.percorso()))
            QFile::remove(cartella.file(nome));
        cartella.scrivi("lavoro.dxf", Vecchio);
        cartella.scrivi("lavoro.dxf.bak", Riserva);
        cartella.scrivi("lavoro.ord", IndiceVecchio);
    }
    void Avvia(QProcess& figlio, const char* scena, int passo, bool copia) const {
        prova::AvviaFiglio(figlio, "SostituzioneFiglio.*",
                           {{VariabileScena, QString::fromLatin1(scena)},
                            {VariabileCartella, cartella.percorso()},
                            {VariabilePasso, QString::number(passo)},
                            {copia ? VariabileCopia : "GRAVO_SOSTITUZIONE_NIENTE", "1"}});
    }
    // After the next write only the three files are left, whatever the killed one left.
    void ControllaScritturaSeguente() const {
        Sostituisci(QDir(cartella.percorso()), "seguente\r\n", "indice seguente\r\n");
        EXPECT_EQ(FileDellaCartella(cartella.percorso()),
                  (QStringList{"lavoro.dxf", "lavoro.dxf.bak", "lavoro.ord"}));
        EXPECT_EQ(cartella.leggi("lavoro.dxf"), QByteArray("seguente\r\n"));
    }

    CartellaProva cartella;
};

// Killed before each step that changes a name, by hard link and by copy: the backup is there
// at every instant, holding the earlier backup or the drawing replaced; the drawing is the old
// or the new one; the next write removes everything the killed one left.
TEST_F(SostituzioneInterrotta, UccisaAOgniPasso) {
    for (const bool copia : {false, true}) {
        int uccisioni = 0;
        for (int passo = 1; passo < 80; ++passo) {
            SCOPED_TRACE(testing::Message() << "copia " << copia << ", passo " << passo);
            Prepara();
            QProcess figlio;
            Avvia(figlio, "passo", passo, copia);
            ASSERT_TRUE(figlio.waitForFinished(120000));
            if (figlio.exitStatus() == QProcess::NormalExit) {
                EXPECT_EQ(figlio.exitCode(), 0) << figlio.readAll().toStdString();
                EXPECT_EQ(cartella.leggi("lavoro.dxf.bak"), Vecchio);
                break;
            }
            ++uccisioni;
            const QByteArray disegno = cartella.leggi("lavoro.dxf");
            const QByteArray riserva = cartella.leggi("lavoro.dxf.bak");
            EXPECT_TRUE(disegno == Vecchio || disegno == "nuovo disegno\r\n");
            EXPECT_TRUE(riserva == Riserva || riserva == Vecchio) << riserva.toStdString();
            if (disegno != Vecchio) {
                EXPECT_EQ(riserva, Vecchio);
            }
            ControllaScritturaSeguente();
        }
        EXPECT_GE(uccisioni, 5);
    }
}

// The put-back of a replacement whose companion fails, killed before each of its steps and
// before each step that leads to it, by hard link and by copy: the backup is at every instant
// the drawing replaced or the earlier backup, never the failed drawing. The next write's first
// look puts the earlier backup back wherever the backup is still the drawing itself (a second
// name of it, or its copy), gives the backup a file of its own, and leaves nothing set aside;
// then the write keeps as backup the drawing it found.
TEST_F(SostituzioneInterrotta, RipristinoUccisoAOgniPasso) {
    const QString disegno = cartella.file("lavoro.dxf");
    const QString riserva = cartella.file("lavoro.dxf.bak");
    for (const bool copia : {false, true}) {
        int uccisioni = 0;
        for (int passo = 1; passo < 80; ++passo) {
            SCOPED_TRACE(testing::Message() << "copia " << copia << ", passo " << passo);
            Prepara();
            QProcess figlio;
            Avvia(figlio, "ripristino", passo, copia);
            ASSERT_TRUE(figlio.waitForFinished(120000));
            if (figlio.exitStatus() == QProcess::NormalExit) {
                EXPECT_EQ(figlio.exitCode(), 0) << figlio.readAll().toStdString();
                EXPECT_EQ(cartella.leggi("lavoro.dxf"), Vecchio);
                EXPECT_EQ(cartella.leggi("lavoro.dxf.bak"), Riserva);
                EXPECT_EQ(FileDellaCartella(cartella.percorso()),
                          (QStringList{"lavoro.dxf", "lavoro.dxf.bak", "lavoro.ord"}));
                break;
            }
            ++uccisioni;
            const QByteArray prima = cartella.leggi("lavoro.dxf");
            EXPECT_TRUE(prima == Vecchio || prima == "nuovo disegno\r\n");
            const QByteArray riservaUccisa = cartella.leggi("lavoro.dxf.bak");
            EXPECT_TRUE(riservaUccisa == Riserva || riservaUccisa == Vecchio)
                << riservaUccisa.toStdString();

            RiprendiRiserva(disegno, riserva);
            EXPECT_NE(Identita(disegno), Identita(riserva));
            EXPECT_EQ(cartella.leggi("lavoro.dxf"), prima);
            EXPECT_EQ(cartella.leggi("lavoro.dxf.bak"), prima == Vecchio ? Riserva : Vecchio);
            EXPECT_TRUE(
                QDir(cartella.percorso()).entryList({"*.riserva"}, QDir::Files).isEmpty());
            ControllaScritturaSeguente();
            EXPECT_EQ(cartella.leggi("lavoro.dxf.bak"), prima);
        }
        EXPECT_GE(uccisioni, 5);
    }
}

// Killed at random instants while large drawings replace one another: the drawing and its
// backup are whole after every kill, the backup never missing, and what the kills left does
// not pile up: the next write leaves the three files alone.
TEST_F(SostituzioneInterrotta, UccisaACaso) {
    Prepara();
    for (int giro = 0; giro < 15; ++giro) {
        SCOPED_TRACE(giro);
        QProcess figlio;
        Avvia(figlio, "ciclo", 0, false);
        prova::AttendiParola(figlio, "via");
        QThread::msleep(QRandomGenerator::global()->bounded(5, 120));
        figlio.kill();
        ASSERT_TRUE(figlio.waitForFinished(60000));
        const QByteArray disegno = cartella.leggi("lavoro.dxf");
        const QByteArray riserva = cartella.leggi("lavoro.dxf.bak");
        EXPECT_TRUE(disegno == Vecchio || Intero(disegno));
        EXPECT_TRUE(riserva == Riserva || riserva == Vecchio || Intero(riserva));
        // Each kill leaves at most the three temporary files of the write under way.
        EXPECT_LE(FileDellaCartella(cartella.percorso()).size(), 6);
    }
    ControllaScritturaSeguente();
}

// What the system reports, named in the message: a folder that may not be written (named, with
// what to do), a folder in the file's place (refused before anything is made), an I/O error
// when the file is forced to disk, no room left in the folder at the rename (a full disk, 61).
TEST_F(SostituzioneInterrotta, IlMessaggioDiceLaCausa) {
    const QString disegno = cartella.file("lavoro.dxf");
    const QString nativo = QDir::toNativeSeparators(disegno);
    const QString accesso = QString::fromUtf8(TestoAccessoFile) + nativo;
    {
        const prova::CartellaBloccata bloccata(cartella.percorso());
        ASSERT_FALSE(bloccata.Scrivibile()) << "la cartella non si lascia bloccare";
        try {
            ScritturaFile file(disegno);
            ADD_FAILURE() << "scrittura riuscita";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 75);
            EXPECT_EQ(e.descrizione(), TestoCartellaSenzaFile(disegno, cartella.percorso()));
        }
    }
    ASSERT_TRUE(QDir().mkdir(disegno));
    try {
        ScritturaFile file(disegno);
        ADD_FAILURE() << "scrittura riuscita";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 75);
        EXPECT_EQ(e.descrizione(), accesso + QStringLiteral(" (\u00E8 una cartella)"));
    }
    EXPECT_EQ(FileDellaCartella(cartella.percorso()), QStringList{});
    ASSERT_TRUE(QDir().rmdir(disegno));

    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace assente: installare il pacchetto strace "
                                      "(scripts/install-deps.sh)";
    const std::pair<const char*, QString> casi[] = {
        // The companion is the first file forced to disk.
        {"fsync:error=EIO", "errore 75 " + QString::fromUtf8(TestoAccessoFile) +
                                QDir::toNativeSeparators(cartella.file("lavoro.ord")) +
                                " (errore di lettura o scrittura sul dispositivo)"},
        {"rename,renameat,renameat2:error=ENOSPC",
         "errore 61 Riserva impossibile\n" + QString::fromUtf8(TestoDiscoPieno) +
             QDir::toNativeSeparators(cartella.file("lavoro.dxf.bak"))},
    };
    for (const auto& [guasto, atteso] : casi) {
        SCOPED_TRACE(guasto);
        Prepara();
        QProcess figlio;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(VariabileScena, QStringLiteral("errore"));
        ambiente.insert(VariabileCartella, cartella.percorso());
        ambiente.insert("ASAN_OPTIONS",
                        ambiente.value("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
        figlio.setProcessEnvironment(ambiente);
        figlio.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                              QStringLiteral("/dev/null"), QStringLiteral("-e"),
                              QStringLiteral("inject=") + QString::fromLatin1(guasto),
                              QCoreApplication::applicationFilePath(),
                              QStringLiteral("--gtest_filter=SostituzioneFiglio.*")});
        ASSERT_TRUE(figlio.waitForFinished(120000));
        const QString uscita = QString::fromUtf8(figlio.readAllStandardOutput());
        EXPECT_TRUE(uscita.contains(atteso)) << uscita.toStdString();
        // The failed write left the three files as they were.
        EXPECT_EQ(cartella.leggi("lavoro.dxf"), Vecchio);
        EXPECT_EQ(cartella.leggi("lavoro.dxf.bak"), Riserva);
        EXPECT_EQ(cartella.leggi("lavoro.ord"), IndiceVecchio);
        EXPECT_EQ(FileDellaCartella(cartella.percorso()),
                  (QStringList{"lavoro.dxf", "lavoro.dxf.bak", "lavoro.ord"}));
    }
}

} // namespace
} // namespace gravo
