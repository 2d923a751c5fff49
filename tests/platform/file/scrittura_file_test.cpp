#include "platform/file/scrittura_file.h"

#include "app/ui/processo_figlio.h"
#include "platform/errore.h"
#include "support/cartella_prova.h"
#include "support/disco_simulato.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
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

} // namespace
} // namespace gravo
