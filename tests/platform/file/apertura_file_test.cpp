// Files opened where another account may put what it likes: only a regular file is opened, a
// FIFO is never waited on, a link goes through only where the opening allows it, an endless file
// is read no further than its bound, and the words name what stands there and its owner.
#include "platform/file/apertura_file.h"

#include "platform/file/proprietario_file.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace gravo {
namespace {

// `errore` is read only when `aperto` is false, so the rows that open leave it 0.
struct Caso {
    const char* voce;   // what stands at the name
    Collegamento modo;  // the opening's rule for links
    bool aperto;        // whether the opening gives a descriptor
    int errore;         // its errno otherwise
};

// Each test gets a fresh folder with one entry of each kind, so a test may change an entry's owner
// or content without touching the others.
class AperturaFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        cartella_.scrivi(QStringLiteral("file.txt"), "contenuto");
        // Nobody opens the other end, so a plain blocking open for reading or for writing would
        // hang the test here instead of failing it.
        ASSERT_EQ(::mkfifo(nome("fifo").constData(), 0666), 0);
        ASSERT_EQ(::mkdir(nome("cartella").constData(), 0755), 0);
        // The relative targets are resolved from the folder that holds the link, wherever the test
        // folder is. `catena` reaches file.txt in two steps through `proprio`, `pendente` points
        // to a name that is not created, and `ciclo` points to itself.
        ASSERT_EQ(::symlink("file.txt", nome("proprio").constData()), 0);
        ASSERT_EQ(::symlink("fifo", nome("verso-fifo").constData()), 0);
        ASSERT_EQ(::symlink("/dev/zero", nome("zero").constData()), 0);
        ASSERT_EQ(::symlink("manca", nome("pendente").constData()), 0);
        ASSERT_EQ(::symlink("proprio", nome("catena").constData()), 0);
        ASSERT_EQ(::symlink("ciclo", nome("ciclo").constData()), 0);
        // bind() makes the entry in the folder, and closing the socket does not remove it, so the
        // name stays for the tests with no process listening behind it.
        const int presa = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        const QByteArray percorso = nome("presa");
        // Strictly less, so that a zero byte from the initialised structure still ends the path
        // after the copy. A test folder with too long a path stops here rather than overrunning
        // sun_path.
        ASSERT_LT(static_cast<std::size_t>(percorso.size()), sizeof indirizzo.sun_path);
        std::memcpy(indirizzo.sun_path, percorso.constData(), percorso.size());
        ASSERT_EQ(::bind(presa, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo), 0);
        ::close(presa);
    }

    // The bytes of the full path as the system calls take them. The temporary lives to the end of
    // the calling expression, so constData() may be passed straight to a call.
    QByteArray nome(const char* voce) const {
        return QFile::encodeName(cartella_.file(QString::fromUtf8(voce)));
    }

    prova::CartellaProva cartella_;
};

TEST_F(AperturaFileTest, OnlyARegularFileIsOpenedAndLinksGoThroughAsTheRuleSays) {
    const Caso casi[] = {
        {"file.txt", Collegamento::Rifiuta, true, 0},
        {"fifo", Collegamento::Segui, false, ErroreNonFileNormale},
        {"presa", Collegamento::Segui, false, ErroreNonFileNormale},
        {"cartella", Collegamento::Segui, false, ErroreNonFileNormale},
        {"proprio", Collegamento::Rifiuta, false, ELOOP},
        {"proprio", Collegamento::SoloProprio, true, 0},
        {"catena", Collegamento::SoloProprio, true, 0},
        {"verso-fifo", Collegamento::Segui, false, ErroreNonFileNormale},
        {"zero", Collegamento::Segui, false, ErroreNonFileNormale},
        {"pendente", Collegamento::Segui, false, ENOENT},
        {"ciclo", Collegamento::Segui, false, ELOOP},
        {"manca", Collegamento::Segui, false, ENOENT},
    };
    for (const Caso& caso : casi) {
        // The refusal must not depend on the access asked for: a plain open() accepts a folder for
        // reading but gives EISDIR for writing, while the table expects ErroreNonFileNormale in
        // all three modes.
        for (const int modo : {O_RDONLY, O_WRONLY, O_RDWR}) {
            // Cleared so that a value left by the previous case cannot pass for the expected one.
            errno = 0;
            const int fd = ApriFileNormale(nome(caso.voce), modo, caso.modo);
            if (caso.aperto) {
                EXPECT_GE(fd, 0) << caso.voce << " " << modo << " " << std::strerror(errno);
                // Blocking as any descriptor of a file is.
                EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << caso.voce;
                ::close(fd);
            } else {
                EXPECT_EQ(fd, -1) << caso.voce << " " << modo;
                EXPECT_EQ(errno, caso.errore) << caso.voce << " " << modo;
            }
        }
    }
}

// Ownership of the link decides under SoloProprio, and the check covers each link of a chain:
// `catena` still belongs to the running account but passes through `proprio`, which no longer
// does.
TEST_F(AperturaFileTest, ALinkOfAnotherAccountIsRefusedUnlessTheUserChoseIt) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "another account's link needs the administrator to make it";
    prova::Cedi(cartella_.file(QStringLiteral("proprio")), prova::UtenteNobody, 0);
    EXPECT_EQ(ApriFileNormale(nome("proprio"), O_RDONLY, Collegamento::SoloProprio), -1);
    EXPECT_EQ(errno, ELOOP);
    // My own link to the other account's link stops there too.
    EXPECT_EQ(ApriFileNormale(nome("catena"), O_RDONLY, Collegamento::SoloProprio), -1);
    EXPECT_EQ(errno, ELOOP);
    // The same link opens under Segui, which shows that the refusals above come from the rule for
    // links and not from the target's rights.
    const int fd = ApriFileNormale(nome("proprio"), O_RDONLY, Collegamento::Segui);
    EXPECT_GE(fd, 0);
    ::close(fd);

    const QString parole =
        VoceNonApribile(cartella_.file(QStringLiteral("proprio")), Collegamento::SoloProprio);
    // Both the link's owner and the place it leads to must appear, since the user has to decide
    // from these words whether to remove it.
    EXPECT_TRUE(parole.contains(QStringLiteral("un collegamento simbolico dell'utente \"nobody\" "
                                               "che porta a \"%1\"")
                                    .arg(cartella_.file(QStringLiteral("file.txt")))))
        << parole.toStdString();
    EXPECT_TRUE(parole.contains(QStringLiteral("Questo utente pu\u00F2 eliminarlo")))
        << parole.toStdString();
}

// Empty words mean that no unsuitable entry stands at the name, not that the file can be opened: a
// missing file gives them too, as does one's own link under SoloProprio.
TEST_F(AperturaFileTest, TheWordsNameTheEntryItsKindAndItsOwner) {
    EXPECT_TRUE(VoceNonApribile(cartella_.file(QStringLiteral("file.txt")), Collegamento::Rifiuta)
                    .isEmpty());
    EXPECT_TRUE(
        VoceNonApribile(cartella_.file(QStringLiteral("manca")), Collegamento::Rifiuta).isEmpty());
    EXPECT_TRUE(VoceNonApribile(cartella_.file(QStringLiteral("proprio")), Collegamento::SoloProprio)
                    .isEmpty());
    const QString fifo = cartella_.file(QStringLiteral("fifo"));
    const QString parole = VoceNonApribile(fifo, Collegamento::Rifiuta);
    // The whole sentence is compared here, while the other cases look for a part of it. The test
    // made the FIFO, so its owner is the effective user.
    EXPECT_EQ(parole, QStringLiteral("Al posto del file \"%1\" c'\u00E8 una FIFO (pipe con nome) "
                                     "dell'utente \"%2\", non un file: il programma non lo apre e "
                                     "non lo elimina. Questo utente pu\u00F2 eliminarlo e riprovare.")
                          .arg(QDir::toNativeSeparators(fifo), NomeAccount(::geteuid())));
    // With Segui the words describe what the link leads to, here the device /dev/zero.
    EXPECT_TRUE(VoceNonApribile(cartella_.file(QStringLiteral("zero")), Collegamento::Segui)
                    .contains(QStringLiteral("un file di dispositivo")));
    // The link that gave no words under SoloProprio gives them under Rifiuta. No owner is named
    // between its kind and its target, as it belongs to the running account.
    EXPECT_TRUE(VoceNonApribile(cartella_.file(QStringLiteral("proprio")), Collegamento::Rifiuta)
                    .contains(QStringLiteral("un collegamento simbolico che porta a \"%1\"")
                                  .arg(cartella_.file(QStringLiteral("file.txt")))));
}

TEST_F(AperturaFileTest, AQFileOpensOnTheCheckedDescriptor) {
    QFile file(cartella_.file(QStringLiteral("proprio")));
    ASSERT_TRUE(ApriFileNormale(file, QIODevice::ReadOnly, Collegamento::SoloProprio));
    EXPECT_EQ(file.readAll(), QByteArray("contenuto"));
    file.close();

    // Writing must empty the file first: "nuovo" put over "contenuto" without truncation would
    // read back as "nuovonuto". The close comes before the check because QFile may still hold the
    // bytes in its buffer.
    QFile scritto(cartella_.file(QStringLiteral("file.txt")));
    ASSERT_TRUE(ApriFileNormale(scritto, QIODevice::WriteOnly, Collegamento::Rifiuta));
    scritto.write("nuovo");
    scritto.close();
    EXPECT_EQ(cartella_.leggi(QStringLiteral("file.txt")), QByteArray("nuovo"));

    QFile fifo(cartella_.file(QStringLiteral("fifo")));
    EXPECT_FALSE(ApriFileNormale(fifo, QIODevice::WriteOnly, Collegamento::Segui));
    // A refused opening must leave the QFile closed, so that a caller cannot go on writing through
    // it.
    EXPECT_FALSE(fifo.isOpen());
}

TEST(LetturaEntro, AFileBeyondItsBoundIsNotKept) {
    // The bound is inclusive: 65536 bytes are returned whole, while 65537 give no value at all
    // rather than the first 65536. An empty file gives an empty array, which differs from no
    // value.
    for (const qint64 dimensione : {0, 1, 65535, 65536, 65537, 200000}) {
        QByteArray dati(static_cast<qsizetype>(dimensione), 'x');
        QBuffer buffer(&dati);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const std::optional<QByteArray> letto = LeggiTuttoEntro(buffer, 65536);
        if (dimensione <= 65536) {
            ASSERT_TRUE(letto.has_value()) << dimensione;
            EXPECT_EQ(letto->size(), dimensione);
        } else {
            EXPECT_FALSE(letto.has_value()) << dimensione;
        }
    }
    // This device has no end, so the call returns only if reading stops once the bound of 1048576
    // bytes is passed. Unbuffered keeps QFile from reading ahead on its own.
    QFile zero(QStringLiteral("/dev/zero"));
    ASSERT_TRUE(zero.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    EXPECT_FALSE(LeggiTuttoEntro(zero, 1 << 20).has_value());
}

TEST(NomeSemplice, OnlyAPlainNameOfTheFolderPasses) {
    // Dots are refused only when they make up the whole name "." or "..", so a leading dot and the
    // two inside "a..b" pass.
    for (const char* buono : {"punti.shp", "temi_in_corso.000000.lst", ".gravo", "a..b"})
        EXPECT_TRUE(NomeSemplice(QString::fromUtf8(buono))) << buono;
    // The backslash is refused as well as the slash, although Linux allows it in a file name, so
    // Windows-style paths do not pass as plain names.
    for (const char* cattivo : {"", ".", "..", "../privato/lavoro.MDB", "/etc/passwd", "a/b",
                                "..\\privato", "c:\\x"})
        EXPECT_FALSE(NomeSemplice(QString::fromUtf8(cattivo))) << cattivo;
}

} // namespace
} // namespace gravo
