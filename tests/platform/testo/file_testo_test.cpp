/*
 * Checks how text files are cut into lines, decoded from Windows-1252 and written back. The
 * reading tests put chosen bytes on disk and compare the numbered lines, whether returned together
 * or handed one at a time to a callback, including lines that cross a read block or exceed a
 * bound. The writing tests compare the raw bytes left on disk, and show that the old file stays in
 * place until conferma is called. Failures are expected as Errore, with a number for the kind of
 * failure and, in most cases, a text that names the path. Each test works in its own
 * CartellaProva.
 */
#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/lettura_sorvegliata.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace gravo {
namespace {

using prova::CartellaProva;

TEST(DividiRighe, OgniFineRiga) {
    // CR LF counts as one line end, a lone CR or LF as one each, so "\n\r" makes two and leaves an
    // empty line between them. A line end closes a line and does not open another: "a\r\n\r\n"
    // gives "a" and one empty line, and an empty text gives no lines.
    struct Caso {
        const char* testo;
        QStringList righe;
    } casi[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"\n\nx", {"", "", "x"}},
    };
    CartellaProva cartella;
    for (const Caso& c : casi) {
        EXPECT_EQ(DividiRighe(QString::fromLatin1(c.testo)), c.righe) << c.testo;
        // A file cuts its lines the same way.
        cartella.scrivi("righe.txt", c.testo);
        QStringList lette;
        PerOgniRigaTesto(cartella.file("righe.txt"),
                         [&lette](const RigaTesto& riga) { lette << riga.testo; });
        EXPECT_EQ(lette, c.righe) << c.testo;
    }
}

TEST(LeggiFileTesto, RigheNumerateIn1252) {
    CartellaProva cartella;
    cartella.scrivi("stazione.txt", "Quota 12\xB0\r\nCitt\xE0\rfine\n\r\nultima");
    const std::vector<RigaTesto> attese = {
        {1, QString::fromUtf8("Quota 12°")},
        {2, QString::fromUtf8("Città")},
        {3, "fine"},
        {4, ""},
        {5, "ultima"},
    };
    EXPECT_EQ(LeggiFileTesto(cartella.file("stazione.txt")), attese);
}

// A large file is read in blocks of 1 MiB: a CR LF cut by the end of a block is still one line
// end, and a line longer than a block comes whole.
TEST(LeggiFileTesto, RigheACavalloDeiBlocchi) {
    constexpr qsizetype Blocco = qsizetype{1} << 20;
    // One byte less than a block puts the CR in the last byte of the first block and the LF in the
    // first byte of the second.
    const QByteArray prima(Blocco - 1, 'a');
    const QByteArray lunga(Blocco + Blocco / 2, 'b');
    CartellaProva cartella;
    cartella.scrivi("grande.txt", prima + "\r\n" + lunga + "\rc\r");
    const std::vector<RigaTesto> righe = LeggiFileTesto(cartella.file("grande.txt"));
    // The final CR closes "c" and must not add a fourth line.
    ASSERT_EQ(righe.size(), 3U);
    EXPECT_EQ(righe[0].testo, QString::fromLatin1(prima));
    EXPECT_EQ(righe[1].testo, QString::fromLatin1(lunga));
    EXPECT_EQ(righe[2], (RigaTesto{3, "c"}));
}

// A reader that bounds its lines gets a longer one cut to the bound with its whole length, and
// the same line ends as without the bound: a CR LF of a long line cut by the end of a block,
// a line of exactly the bound, one just over it, and a long last line with no line end.
TEST(LeggiFileTesto, RigheOltreIlMassimoTroncateConLaLoroLunghezza) {
    constexpr qsizetype Blocco = qsizetype{1} << 20;
    CartellaProva cartella;
    // The CR is again the last byte of a block, here the second, after a line already far beyond
    // the bound of 10.
    cartella.scrivi("lunghe.txt", QByteArray(2 * Blocco - 1, 'a') +
                                      "\r\n0123456789\n01234567890\r" +
                                      QByteArray(Blocco + 3, 'b'));
    std::vector<std::pair<RigaTesto, qsizetype>> righe;
    PerOgniRigaTesto(cartella.file("lunghe.txt"), 10,
                     [&righe](const RigaTesto& riga, qsizetype lunghezza) {
                         righe.emplace_back(riga, lunghezza);
                     });
    const std::vector<std::pair<RigaTesto, qsizetype>> attese = {
        {{1, "aaaaaaaaaa"}, 2 * Blocco - 1},
        {{2, "0123456789"}, 10},
        {{3, "0123456789"}, 11},
        {{4, "bbbbbbbbbb"}, Blocco + 3},
    };
    EXPECT_EQ(righe, attese);
}

TEST(LeggiFileTesto, ErroriConNumeroEPercorso) {
    CartellaProva cartella;
    // A folder standing under the file's name must give the access error 75, not the 53 of a
    // missing file.
    QDir(cartella.percorso()).mkdir("cartella");
    struct Caso {
        const char* nome;
        long numero;
        const char* testo;
    } casi[] = {
        {"manca.txt", 53, TestoFileNonTrovato},
        {"cartella", 75, TestoAccessoFile},
    };
    for (const Caso& c : casi) {
        const QString percorso = cartella.file(c.nome);
        try {
            LeggiFileTesto(percorso);
            ADD_FAILURE() << c.nome;
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), c.numero);
            EXPECT_EQ(e.descrizione(), c.testo + QDir::toNativeSeparators(percorso));
        }
    }
}

// A FIFO is never waited on, and what stands there is named.
TEST(LeggiFileTesto, FifoRifiutataSubito) {
    CartellaProva cartella;
    const QString percorso = cartella.file("fifo.txt");
    // Opening a FIFO to read normally waits until someone opens it to write, and here nobody does,
    // so the read runs under a guard that can report it as unfinished instead of hanging the
    // tests.
    ASSERT_EQ(::mkfifo(QFile::encodeName(percorso).constData(), 0666), 0);
    const prova::EsitoSorvegliato esito = prova::LetturaSorvegliata([&] {
        LeggiFileTesto(percorso);
        return QStringLiteral("letto");
    });
    ASSERT_TRUE(esito.finita) << (esito.oltreMemoria ? "oltre la memoria" : "scaduta");
    EXPECT_TRUE(esito.parole.startsWith(
        QStringLiteral("Errore 75: Al posto del file \"%1\" c'\u00E8 una FIFO (pipe con nome)")
            .arg(QDir::toNativeSeparators(percorso))))
        << esito.parole.toStdString();
}

TEST(ScriviFileTesto, CrLfIn1252ERiletturaUguale) {
    CartellaProva cartella;
    const QString percorso = cartella.file("uscita.txt");
    const QStringList righe = {QString::fromUtf8("Città €"), "", QString::fromUtf8("Ā fine")};
    ScriviFileTesto(percorso, righe);
    // Every line, the last included, ends with CR LF, and an empty string still writes its line
    // end. The euro sign becomes the byte 80 hex, while Ā has no place in the code page and
    // becomes a question mark.
    EXPECT_EQ(cartella.leggi("uscita.txt"), QByteArray("Citt\xE0 \x80\r\n\r\n? fine\r\n"));
    // An empty list replaces the earlier content with a file of zero bytes, without even a line
    // end.
    ScriviFileTesto(percorso, {});
    EXPECT_EQ(cartella.leggi("uscita.txt"), QByteArray());
}

TEST(ScritturaTesto, IlFileCambiaSoloAllaConferma) {
    CartellaProva cartella;
    const QString percorso = cartella.file("lavoro.out");
    cartella.scrivi("lavoro.out", "vecchio\r\n");
    {
        ScritturaTesto scrittura(percorso);
        scrittura.scriviRiga("nuovo");
        EXPECT_EQ(cartella.leggi("lavoro.out"), QByteArray("vecchio\r\n"));
        // Dropped without conferma, as when a command fails half way.
    }
    EXPECT_EQ(cartella.leggi("lavoro.out"), QByteArray("vecchio\r\n"));
    // The dropped writer must leave no second file listed beside the old one.
    EXPECT_EQ(QDir(cartella.percorso()).entryList(QDir::Files), QStringList{"lavoro.out"});

    ScritturaTesto scrittura(percorso);
    scrittura.scriviRiga("nuovo");
    scrittura.conferma();
    EXPECT_EQ(cartella.leggi("lavoro.out"), QByteArray("nuovo\r\n"));
}

TEST(ScritturaTesto, CartellaMancante) {
    CartellaProva cartella;
    const QString percorso = cartella.file("manca/lavoro.out");
    try {
        // The constructor itself must fail, before any line is written, and with 76 because it is
        // the folder that is missing.
        ScritturaTesto scrittura(percorso);
        ADD_FAILURE();
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 76);
        EXPECT_EQ(e.descrizione(), TestoPercorsoNonTrovato + QDir::toNativeSeparators(percorso));
    }
}

TEST(ScritturaTesto, CartellaSolaLetturaLasciaIlFile) {
    CartellaProva cartella;
    cartella.scrivi("sola/lavoro.out", "vecchio\r\n");
    const QString sola = cartella.file("sola");
    const auto permessi = QFile::permissions(sola);
    // Without write permission on the folder no entry can be created or replaced in it, though the
    // permissions of lavoro.out are untouched.
    QFile::setPermissions(sola, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile sonda(cartella.file("sola/sonda"));
    // Root is not held by permission bits, so a probe file that opens means the failure cannot be
    // provoked. The permissions are put back before skipping, because the skip leaves the test at
    // once.
    if (sonda.open(QIODevice::WriteOnly)) {
        QFile::setPermissions(sola, permessi);
        GTEST_SKIP() << "i permessi non valgono per questo utente (root)";
    }
    try {
        ScriviFileTesto(cartella.file("sola/lavoro.out"), {"nuovo"});
        ADD_FAILURE();
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 75);
    }
    // Write permission must return before the test folder is cleared, since entries cannot be
    // deleted from a read-only folder.
    QFile::setPermissions(sola, permessi);
    EXPECT_EQ(cartella.leggi("sola/lavoro.out"), QByteArray("vecchio\r\n"));
}

} // namespace
} // namespace gravo
