#include "platform/file/scrittura_file.h"

#include "app/ui/processo_figlio.h"
#include "platform/errore.h"
#include "support/cartella_prova.h"
#include "support/disco_simulato.h"
#include "support/intralci_altrui.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::CartellaProva;
using prova::DiscoSenzaCollegamenti;
using prova::DiscoSimulato;

QStringList FileDellaCartella(const CartellaProva& cartella) {
    return QDir(cartella.percorso()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void AttendiDiscoPieno(const std::function<void()>& scrivi, const QString& file) {
    try {
        scrivi();
        ADD_FAILURE() << "nessun errore";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErroreDiscoPieno);
        EXPECT_TRUE(e.descrizione().contains(QString::fromUtf8(TestoDiscoPieno) +
                                             QDir::toNativeSeparators(file)))
            << e.descrizione().toStdString();
    }
}

// 200 000 bytes pass through the writer's buffer of 64 KiB in several writes to the system: the
// disk filling at any of them, the last one (made only by conferma) included, leaves the earlier
// file as it was and nothing beside it.
TEST(ScritturaFile, DiscoPienoAOgniByteLasciaIlFilePrecedente) {
    const QByteArray nuovo(200000, 'n');
    CartellaProva cartella;
    const QString percorso = cartella.file("disegno.dxf");
    for (const qint64 pieno : {0, 1, 65535, 65536, 131072, 196608, 199999}) {
        SCOPED_TRACE(pieno);
        cartella.scrivi("disegno.dxf", "vecchio\r\n");
        {
            const DiscoSimulato disco(pieno);
            AttendiDiscoPieno(
                [&] {
                    ScritturaFile file(percorso);
                    // In pieces of 7 bytes, so that the buffer fills across a piece.
                    for (qsizetype i = 0; i < nuovo.size(); i += 7)
                        file.scrivi(QByteArrayView(nuovo).sliced(
                            i, std::min<qsizetype>(7, nuovo.size() - i)));
                    file.conferma();
                },
                percorso);
        }
        EXPECT_EQ(cartella.leggi("disegno.dxf"), QByteArray("vecchio\r\n"));
        EXPECT_EQ(FileDellaCartella(cartella), QStringList{"disegno.dxf"});
    }
    const DiscoSimulato disco(nuovo.size());
    ScritturaFile file(percorso);
    file.scrivi(nuovo);
    file.conferma();
    EXPECT_EQ(cartella.leggi("disegno.dxf"), nuovo);
}

// On a file system without hard links, room for the new drawing but not for the copy of the
// old one: the earlier backup, the old drawing and the folder stay as they were. With room for
// both, the backup holds the old drawing and the drawing the new one.
TEST(ScritturaFile, LaRiservaNuovaNasceAccantoAllaVecchia) {
    const DiscoSenzaCollegamenti senzaCollegamenti;
    CartellaProva cartella;
    const QString percorso = cartella.file("linee.dxf");
    const QString riserva = cartella.file("linee.dxf.bak");
    const QByteArray nuovo = "nuovo\r\n";
    const auto scrivi = [&] {
        ScritturaFile file(percorso);
        file.scrivi(nuovo);
        ConfermaConRiserva(file, riserva, QStringLiteral("Riserva impossibile"));
    };
    cartella.scrivi("linee.dxf", "vecchio\r\n");
    cartella.scrivi("linee.dxf.bak", "riserva\r\n");
    {
        const DiscoSimulato disco(nuovo.size() + 3);
        try {
            scrivi();
            ADD_FAILURE();
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), ErroreDiscoPieno);
            EXPECT_EQ(e.descrizione(), "Riserva impossibile\n" +
                                           QString::fromUtf8(TestoDiscoPieno) +
                                           QDir::toNativeSeparators(riserva));
        }
    }
    EXPECT_EQ(cartella.leggi("linee.dxf"), QByteArray("vecchio\r\n"));
    EXPECT_EQ(cartella.leggi("linee.dxf.bak"), QByteArray("riserva\r\n"));
    EXPECT_EQ(FileDellaCartella(cartella), (QStringList{"linee.dxf", "linee.dxf.bak"}));

    scrivi();
    EXPECT_EQ(cartella.leggi("linee.dxf"), nuovo);
    EXPECT_EQ(cartella.leggi("linee.dxf.bak"), QByteArray("vecchio\r\n"));
    EXPECT_EQ(FileDellaCartella(cartella), (QStringList{"linee.dxf", "linee.dxf.bak"}));
}

// Where the file system has hard links the old drawing becomes the backup without a byte
// copied: room for the new drawing alone is enough, and the backup holds the old bytes. A new
// drawing that does not fit leaves both files as they were.
TEST(ScritturaFile, LaRiservaCollegataNonCopiaIlDisegno) {
    CartellaProva cartella;
    const QString percorso = cartella.file("linee.dxf");
    const auto scrivi = [&](const QByteArray& nuovo) {
        ScritturaFile file(percorso);
        file.scrivi(nuovo);
        ConfermaConRiserva(file, cartella.file("linee.dxf.bak"),
                           QStringLiteral("Riserva impossibile"));
    };
    cartella.scrivi("linee.dxf", "vecchio\r\n");
    cartella.scrivi("linee.dxf.bak", "riserva\r\n");
    {
        const DiscoSimulato disco(7);
        scrivi("nuovo\r\n");
    }
    EXPECT_EQ(cartella.leggi("linee.dxf"), QByteArray("nuovo\r\n"));
    EXPECT_EQ(cartella.leggi("linee.dxf.bak"), QByteArray("vecchio\r\n"));
    EXPECT_EQ(FileDellaCartella(cartella), (QStringList{"linee.dxf", "linee.dxf.bak"}));

    {
        const DiscoSimulato disco(7);
        AttendiDiscoPieno([&] { scrivi("terzo disegno\r\n"); }, percorso);
    }
    EXPECT_EQ(cartella.leggi("linee.dxf"), QByteArray("nuovo\r\n"));
    EXPECT_EQ(cartella.leggi("linee.dxf.bak"), QByteArray("vecchio\r\n"));
    EXPECT_EQ(FileDellaCartella(cartella), (QStringList{"linee.dxf", "linee.dxf.bak"}));
}

// The old drawing's second name lives only while this write holds the drawing: another
// process holding it (here a second open of it, locked) leaves this write no hold, so that a
// second name of it would be one that the next write takes for a dead write's. The backup is
// then a copy of the old drawing, not a second name of it, and the drawing the new one.
TEST(ScritturaFile, UnDisegnoTenutoDaAltriSiCopiaNellaRiservaSenzaSecondoNome) {
    CartellaProva cartella;
    const QString percorso = cartella.file("linee.dxf");
    cartella.scrivi("linee.dxf", "vecchio\r\n");
    QFile altro(percorso);
    ASSERT_TRUE(altro.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(altro.handle(), LOCK_EX | LOCK_NB), 0);
    struct stat vecchio {};
    ASSERT_EQ(::fstat(altro.handle(), &vecchio), 0);

    ScritturaFile file(percorso);
    file.scrivi("nuovo\r\n");
    ConfermaConRiserva(file, cartella.file("linee.dxf.bak"), QStringLiteral("Riserva impossibile"));

    EXPECT_EQ(cartella.leggi("linee.dxf"), QByteArray("nuovo\r\n"));
    EXPECT_EQ(cartella.leggi("linee.dxf.bak"), QByteArray("vecchio\r\n"));
    struct stat riserva {};
    ASSERT_EQ(::stat(QFile::encodeName(cartella.file("linee.dxf.bak")).constData(), &riserva), 0);
    EXPECT_NE(riserva.st_ino, vecchio.st_ino) << "the backup is a second name of the old drawing";
    EXPECT_EQ(FileDellaCartella(cartella), (QStringList{"linee.dxf", "linee.dxf.bak"}));
}
// Several files put in place together: a full disk on the last leaves every earlier one.
TEST(ScritturaFile, FileConfermatiInsieme) {
    CartellaProva cartella;
    cartella.scrivi("a.txt", "a0");
    cartella.scrivi("b.txt", "b0");
    {
        const DiscoSimulato disco(3);
        AttendiDiscoPieno(
            [&] {
                ScritturaFile a(cartella.file("a.txt"));
                ScritturaFile b(cartella.file("b.txt"));
                a.scrivi("a1-");
                b.scrivi("b1");
                ConfermaInsieme({&a, &b});
            },
            cartella.file("b.txt"));
    }
    EXPECT_EQ(cartella.leggi("a.txt"), QByteArray("a0"));
    EXPECT_EQ(cartella.leggi("b.txt"), QByteArray("b0"));
    EXPECT_EQ(FileDellaCartella(cartella), (QStringList{"a.txt", "b.txt"}));
}

// A write whose temporary file someone took away, ended without being put in place after a
// second write of the same file has made its own temporary (at the name the first left free):
// the second's temporary stays, and the second write puts its content in place.
TEST(ScritturaFile, UnaScritturaAbbandonataNonTogliIlTemporaneoDiUnAltra) {
    CartellaProva cartella;
    cartella.scrivi("a.txt", "a0");
    auto prima = std::make_unique<ScritturaFile>(cartella.file("a.txt"));
    prima->scrivi("a1");
    ASSERT_TRUE(QFile::remove(prima->temporaneo()));
    ScritturaFile seconda(cartella.file("a.txt"));
    seconda.scrivi("a2");
    prima.reset();
    ASSERT_TRUE(QFileInfo::exists(seconda.temporaneo()));
    seconda.conferma();
    EXPECT_EQ(cartella.leggi("a.txt"), QByteArray("a2"));
    EXPECT_EQ(FileDellaCartella(cartella), QStringList{"a.txt"});
}

// Parts made apart in memory, one of 200 000 bytes (written 7 at a time, so that it fills
// several blocks) and one of a few bytes, go into the file after what was written before them,
// in the order they are handed over. They take nothing from the disk until then: a disk that
// fills while the large part is handed over leaves the earlier file as it was.
TEST(ScritturaFile, PartiInMemoriaAccodateInOrdine) {
    QByteArray grande(200000, Qt::Uninitialized);
    for (qsizetype i = 0; i < grande.size(); ++i)
        grande[i] = static_cast<char>('a' + i % 26);
    CartellaProva cartella;
    const QString percorso = cartella.file("disegno.dxf");
    const auto scrivi = [&] {
        ScritturaFile prima;
        for (qsizetype i = 0; i < grande.size(); i += 7)
            prima.scrivi(
                QByteArrayView(grande).sliced(i, std::min<qsizetype>(7, grande.size() - i)));
        ScritturaFile seconda;
        seconda.scrivi("seconda\r\n");
        ScritturaFile file(percorso);
        file.scrivi("testa\r\n");
        file.accoda(prima);
        file.accoda(seconda);
        file.scrivi("coda\r\n");
        file.conferma();
    };
    cartella.scrivi("disegno.dxf", "vecchio\r\n");
    {
        const DiscoSimulato disco(100000);
        AttendiDiscoPieno(scrivi, percorso);
    }
    EXPECT_EQ(cartella.leggi("disegno.dxf"), QByteArray("vecchio\r\n"));
    EXPECT_EQ(FileDellaCartella(cartella), QStringList{"disegno.dxf"});

    {
        const DiscoSimulato disco(7 + grande.size() + 9 + 6);
        scrivi();
    }
    EXPECT_EQ(cartella.leggi("disegno.dxf"), "testa\r\n" + grande + "seconda\r\ncoda\r\n");
}

// The child's part of the next test, under the preloaded stand-in of the lock calls: a file
// written in the folder GRAVO_BLOCCHI_RIFIUTATI, where every lock is refused as a lock service
// that does not answer refuses it (ENOLCK). The write is refused, the reason said, and no file
// of it is left.
TEST(ScritturaFileFiglio, BloccoRifiutato) {
    const QString cartella = qEnvironmentVariable("GRAVO_BLOCCHI_RIFIUTATI");
    if (cartella.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di ScritturaFile.UnBloccoRifiutato...";
    using ImpostaGuasto = void (*)(int, const char*);
    const auto guasto =
        reinterpret_cast<ImpostaGuasto>(::dlsym(RTLD_DEFAULT, "gravo_guasto_fcntl"));
    ASSERT_NE(guasto, nullptr) << "the stand-in of the lock calls is not preloaded";
    const QString percorso = QDir(cartella).filePath(QStringLiteral("elenco.txt"));
    guasto(ENOLCK, QFile::encodeName(cartella).constData());
    try {
        ScritturaFile file(percorso);
        file.scrivi("nuovo");
        file.conferma();
        ADD_FAILURE() << "scritto senza blocco";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 75);
        EXPECT_EQ(e.descrizione(), QStringLiteral("Errore di accesso al file: %1 (il servizio dei "
                                                  "blocchi dei file non risponde)")
                                       .arg(QDir::toNativeSeparators(percorso)));
    }
    guasto(0, "");
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList({"elenco.txt"}));
}

TEST(ScritturaFile, UnBloccoRifiutatoNonLasciaFile) {
    CartellaProva cartella;
    cartella.scrivi(QStringLiteral("elenco.txt"), "vecchio");
    QProcess figlio;
    prova::AvviaFiglio(figlio, "ScritturaFileFiglio.BloccoRifiutato",
                       {{"GRAVO_BLOCCHI_RIFIUTATI", cartella.percorso()}},
                       prova::ConSostituto(GRAVO_GUASTO_FCNTL));
    prova::AttendiFine(figlio);
    EXPECT_EQ(cartella.leggi(QStringLiteral("elenco.txt")), "vecchio");
}

// The child's part of the next test, under the preloaded stand-in of some calls
// (support/nome_preso.cpp): the file "elenco.txt" of the folder GRAVO_TEMPORANEO_CARTELLA
// written anew, while its temporary file, once made, is removed by another writer and a third
// makes its own at that name before this one holds it.
TEST(ScritturaFileFiglio, TemporaneoSostituito) {
    const QString cartella = qEnvironmentVariable("GRAVO_TEMPORANEO_CARTELLA");
    if (cartella.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di ScritturaFile.UnTemporaneo...";
    ScritturaFile file(QDir(cartella).filePath(QStringLiteral("elenco.txt")));
    file.scrivi("nuovo");
    file.conferma();
}

// A write whose temporary file another writer removed and a third replaced by its own before
// the write held it: the write holds the file it writes, sees that the name no longer leads to
// it and makes another; its content is put in place, and the third writer's file stays as it
// was.
TEST(ScritturaFile, UnTemporaneoSostituitoPrimaDellaPresaNonSiScriveNelFileDiUnAltro) {
    CartellaProva cartella;
    cartella.scrivi(QStringLiteral("elenco.txt"), "vecchio");
    QProcess figlio;
    prova::AvviaFiglio(figlio, "ScritturaFileFiglio.TemporaneoSostituito",
                       {{"GRAVO_TEMPORANEO_CARTELLA", cartella.percorso()},
                        {"GRAVO_TEMPORANEO_SOSTITUITO", ".tmp"}},
                       prova::ConSostituto(GRAVO_NOME_PRESO));
    prova::AttendiFine(figlio);
    EXPECT_EQ(cartella.leggi(QStringLiteral("elenco.txt")), "nuovo");
    QStringList altrui;
    for (const QString& nome : QDir(cartella.percorso()).entryList(QDir::Files))
        if (cartella.leggi(nome) == "altrui\n")
            altrui << nome;
    EXPECT_EQ(altrui.size(), 1);
}

// Whether another process finds the write lock of this one on the file at `percorso`: the kind
// of lock the database engine holds on a job, which any closing of a descriptor of the file in
// this process drops.
bool BloccatoPerAltri(const QString& percorso) {
    const QByteArray nome = QFile::encodeName(percorso);
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        const int fd = ::open(nome.constData(), O_RDONLY);
        struct flock blocco {};
        blocco.l_type = F_WRLCK;
        blocco.l_whence = SEEK_SET;
        const bool preso = fd >= 0 && ::fcntl(fd, F_GETLK, &blocco) == 0 &&
                           blocco.l_type != F_UNLCK;
        ::_exit(preso ? 0 : 1);
    }
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    return WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

// A job held under the engine's kind of lock, and a second name of it (made by another program
// while the job was held) where a dead write of the job's backup would have left its
// temporary: the backup's writer cleans up without opening the job under that name, so the
// lock holds to the end; a true leftover beside it still goes. A file named untouchable is
// left alone too, though nothing holds it.
TEST(ScritturaFile, LaPuliziaNonApreIlFileTenutoDalProcesso) {
    CartellaProva cartella;
    cartella.scrivi("LAVORO.MDB", "lavoro");
    cartella.scrivi("LAVORO.BAK.000001.tmp", "abbandonato");
    const QString lavoro = cartella.file("LAVORO.MDB");
    const int fd = ::open(QFile::encodeName(lavoro).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock blocco {};
    blocco.l_type = F_WRLCK;
    blocco.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_SETLK, &blocco), 0);
    ASSERT_TRUE(BloccatoPerAltri(lavoro));
    const QString secondoNome = cartella.file("LAVORO.BAK.000000.tmp");
    ASSERT_EQ(::link(QFile::encodeName(lavoro).constData(),
                     QFile::encodeName(secondoNome).constData()),
              0);
    ASSERT_TRUE(StessoFile(lavoro, secondoNome));

    ScritturaFile copia(cartella.file("LAVORO.BAK"));
    copia.scrivi("copia");
    copia.conferma();
    EXPECT_TRUE(BloccatoPerAltri(lavoro)) << "the lock was dropped by the clean-up";
    EXPECT_TRUE(StessoFile(lavoro, secondoNome));
    EXPECT_EQ(FileDellaCartella(cartella),
              (QStringList{"LAVORO.BAK", "LAVORO.BAK.000000.tmp", "LAVORO.MDB"}));
    ::close(fd);

    cartella.scrivi("LAVORO.BAK.000001.tmp", "abbandonato");
    const std::optional<IdentitaFile> intoccabile =
        IdentitaDi(cartella.file("LAVORO.BAK.000001.tmp"));
    ASSERT_TRUE(intoccabile.has_value());
    RimuoviAbbandonati(cartella.file("LAVORO.BAK"), std::vector<IdentitaFile>{*intoccabile});
    EXPECT_EQ(cartella.leggi("LAVORO.BAK.000001.tmp"), "abbandonato");
    RimuoviAbbandonati(cartella.file("LAVORO.BAK"), std::vector<IdentitaFile>{});
    EXPECT_EQ(FileDellaCartella(cartella),
              (QStringList{"LAVORO.BAK", "LAVORO.MDB"}))
        << "the second name is no longer held once the job is closed";
}

// What another account left at the name of a file the program replaces is not replaced, not
// written through and not waited on: the write is refused at once in words that say what
// stands there; the entry stays as it was, the user's file a link leads to keeps its bytes,
// and nothing of the write is left.
TEST(ScritturaFile, AlPostoDelFileUnaVoceAltruiRestaEdEDetta) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    for (const prova::IntralcioAltrui& caso : prova::IntralciAltrui()) {
        SCOPED_TRACE(caso.nome);
        CartellaProva cartella;
        ASSERT_EQ(::chmod(QFile::encodeName(cartella.percorso()).constData(), 0777), 0);
        cartella.scrivi("privato.txt", "dell'utente");
        prova::CreaFifo(cartella.file("fifo"));
        const QString percorso = cartella.file("LAVORO.out");
        caso.crea(percorso, cartella.file("fifo"), cartella.file("privato.txt"));
        const struct stat prima = prova::Voce(percorso);
        const double secondi = prova::SecondiCon({cartella.file("fifo"), percorso}, std::chrono::seconds(5),
                                                 [&] {
            try {
                ScritturaFile file(percorso);
                file.scrivi("nuovo");
                file.conferma();
                ADD_FAILURE() << "scritto";
            } catch (const Errore& e) {
                EXPECT_EQ(e.numero(), 75);
                EXPECT_TRUE(e.descrizione().contains(caso.descrizione) &&
                            e.descrizione().contains(QDir::toNativeSeparators(percorso)))
                    << e.descrizione().toStdString();
            }
        });
        EXPECT_LT(secondi, 3.0);
        EXPECT_TRUE(prova::StessaVoce(prova::Voce(percorso), prima));
        EXPECT_EQ(cartella.leggi("privato.txt"), "dell'utente");
        EXPECT_EQ(QDir(cartella.percorso())
                      .entryList({"LAVORO.out.*"}, QDir::AllEntries | QDir::System | QDir::Hidden),
                  QStringList());
    }
}

// The rights come from the file itself: a link to /dev/zero (0666 for everyone) at the file
// replaced gives the new file none of its rights, and a link at the new file's name passes
// none to the file it leads to.
TEST(ScritturaFile, IPermessiVengonoDalFileNonDalCollegamento) {
    CartellaProva cartella;
    cartella.scrivi("nuovo", "nuovo");
    cartella.scrivi("privato", "privato");
    const QByteArray nuovo = QFile::encodeName(cartella.file("nuovo"));
    const QByteArray privato = QFile::encodeName(cartella.file("privato"));
    ASSERT_EQ(::chmod(nuovo.constData(), 0600), 0);
    ASSERT_EQ(::chmod(privato.constData(), 0600), 0);
    prova::CreaCollegamento("/dev/zero", cartella.file("zero"));
    CopiaPermessi(cartella.file("zero"), cartella.file("nuovo"));
    EXPECT_EQ(prova::Voce(cartella.file("nuovo")).st_mode & 07777, 0600u);

    cartella.scrivi("modello", "modello");
    ASSERT_EQ(::chmod(QFile::encodeName(cartella.file("modello")).constData(), 0644), 0);
    prova::CreaCollegamento(cartella.file("privato"), cartella.file("scambiato"));
    CopiaPermessi(cartella.file("modello"), cartella.file("scambiato"));
    EXPECT_EQ(prova::Voce(cartella.file("privato")).st_mode & 07777, 0600u);
    CopiaPermessi(cartella.file("modello"), cartella.file("nuovo"));
    EXPECT_EQ(prova::Voce(cartella.file("nuovo")).st_mode & 07777, 0644u);
}

// A copy's source that is no regular file, or is reached through a link the copy may not go
// through, is refused at once in words that name it: never waited on (a FIFO), never read
// without end (/dev/zero). The destination stays as it was. Through a link the user chose, a
// regular file is copied.
TEST(ScritturaFile, LaCopiaLeggeSoloUnFileNormale) {
    CartellaProva cartella;
    cartella.scrivi("destinazione", "prima");
    cartella.scrivi("privato", "privato");
    prova::CreaFifo(cartella.file("fifo"));
    prova::CreaCollegamento(cartella.file("fifo"), cartella.file("alla_fifo"));
    prova::CreaCollegamento("/dev/zero", cartella.file("zero"));
    prova::CreaCollegamento(cartella.file("privato"), cartella.file("al_privato"));
    const bool amministratore = prova::Amministratore();
    if (amministratore)
        prova::Cedi(cartella.file("al_privato"), prova::UtenteNobody, 0);
    const struct {
        const char* origine;
        Collegamento collegamento;
        const char* parole;
    } casi[] = {
        {"fifo", Collegamento::SoloProprio, "una FIFO"},
        {"alla_fifo", Collegamento::Segui, "una FIFO"},
        {"zero", Collegamento::Segui, "un file di dispositivo"},
        {"al_privato", Collegamento::SoloProprio, "collegamento simbolico dell'utente \"nobody\""},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.origine);
        if (!amministratore && std::string_view(caso.origine) == "al_privato")
            continue;
        const prova::DiscoSimulato disco(1 << 20);
        const double secondi = prova::SecondiCon({cartella.file("fifo")}, std::chrono::seconds(5),
                                                 [&] {
            try {
                CopiaFileControllata(cartella.file(caso.origine), cartella.file("destinazione"),
                                     caso.collegamento);
                ADD_FAILURE() << "copiato";
            } catch (const Errore& e) {
                EXPECT_EQ(e.numero(), 75);
                EXPECT_TRUE(e.descrizione().contains(QString::fromUtf8(caso.parole)))
                    << e.descrizione().toStdString();
            }
        });
        EXPECT_LT(secondi, 3.0);
        EXPECT_EQ(cartella.leggi("destinazione"), "prima");
    }
    CopiaFileControllata(cartella.file("al_privato"), cartella.file("destinazione"),
                         Collegamento::Segui);
    EXPECT_EQ(cartella.leggi("destinazione"), "privato");
}

} // namespace
} // namespace gravo
