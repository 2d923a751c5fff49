// The themes folder shared by the accounts of an office: what one account leaves there (a
// journal of its own making, a FIFO or a link at a name the program opens, a write killed among
// its renames) never makes another's program remove what is not the program's, hang, or lock it
// out of the themes that dead write did not touch.
#include "map/core/scrittore_shp.h"

#include "app/ui/processo_figlio.h"
#include "platform/errore.h"
#include "platform/modello_mappa/sorgente_layer.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"
#include "support/registro_strace.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

// The child's part of the next tests: a copy of the program of the account GRAVO_TEMI_UTENTE
// ("uid gid further-groups...") at the themes folder GRAVO_TEMI_CARTELLA. It writes the themes
// named in GRAVO_TEMI_SCRIVE (separated by commas), two points each, then, with
// GRAVO_TEMI_LEGGE, puts the folder in order as a reading of the themes does; it says what came
// of each step on a line of its own, then "fine".
TEST(TemiCondivisiFiglio, ScriveELegge) {
    const QString cartella = qEnvironmentVariable("GRAVO_TEMI_CARTELLA");
    if (cartella.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di TemiCondivisi";
    const QStringList utente =
        qEnvironmentVariable("GRAVO_TEMI_UTENTE").split(u' ', Qt::SkipEmptyParts);
    if (!utente.isEmpty()) {
        std::vector<gid_t> altri;
        for (qsizetype i = 2; i < utente.size(); ++i)
            altri.push_back(utente[i].toUInt());
        prova::DiventaUtente(utente[0].toUInt(), utente.value(1, utente[0]).toUInt(), altri);
        ASSERT_FALSE(HasFatalFailure());
    }
    const QString testo = QStringLiteral("testo_%1.txt").arg(::getuid());
    for (const QString& tema :
         qEnvironmentVariable("GRAVO_TEMI_SCRIVE").split(u',', Qt::SkipEmptyParts)) {
        try {
            ScriviFileTesto(QDir(cartella).filePath(testo), {"C1\t1\t1", "C2\t2\t2"});
            ScriviShpPunti(cartella, testo, tema);
            std::cout << "scritto " << tema.toStdString() << std::endl;
        } catch (const Errore& errore) {
            std::cout << "rifiutato " << tema.toStdString() << ": "
                      << errore.descrizione().toStdString() << std::endl;
        }
    }
    if (qEnvironmentVariableIsSet("GRAVO_TEMI_LEGGE")) {
        try {
            const TemiRiordinati letti = RiordinaTemi(cartella);
            std::cout << "sospesi: " << letti.sospesi.join(u',').toStdString() << std::endl;
            for (const QString& avviso : letti.avvisi)
                std::cout << "avviso: " << avviso.toStdString() << std::endl;
        } catch (const Errore& errore) {
            std::cout << "lettura rifiutata: " << errore.descrizione().toStdString() << std::endl;
        }
    }
    std::cout << "fine" << std::endl;
}

class TemiCondivisi : public ::testing::Test {
protected:
    void SetUp() override {
        if (!prova::Amministratore())
            GTEST_SKIP() << "servono due utenti diversi da root";
    }
    QString Shape() const { return QDir(cartella.cartellaProgramma()).filePath("shape"); }
    QString File(const QString& nome) const { return QDir(Shape()).filePath(nome); }

    // The themes folder with `modo`, of the group `gruppo`, in a program folder of root's with
    // `modoProgramma` (0755: the other accounts may enter it but not write it).
    void CartellaTemi(mode_t modo, gid_t gruppo = 0, mode_t modoProgramma = 0755) {
        ASSERT_TRUE(QDir().mkpath(Shape()));
        for (QString passo = cartella.cartellaProgramma(); passo.startsWith(cartella.percorso());
             passo = QFileInfo(passo).absolutePath())
            ASSERT_EQ(::chmod(QFile::encodeName(passo).constData(),
                              passo == cartella.cartellaProgramma() ? modoProgramma : 0755),
                      0);
        ASSERT_EQ(::chown(QFile::encodeName(Shape()).constData(), 0, gruppo), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(Shape()).constData(), modo), 0);
    }

    // The child as `utente` writing `scrive` and, with `legge`, reading; its words, with
    // `finito` false where it had not ended after `limiteMs` (then killed).
    QString Altro(const QString& utente, const QString& scrive, bool legge, bool& finito,
                  int limiteMs = prova::AttesaFiglioMs, const QString& asan = {}) const {
        QProcess figlio;
        prova::AvviaFiglio(figlio, "TemiCondivisiFiglio.ScriveELegge",
                           {{"GRAVO_TEMI_CARTELLA", Shape()},
                            {"GRAVO_TEMI_UTENTE", utente},
                            {"GRAVO_TEMI_SCRIVE", scrive},
                            {"GRAVO_TEMI_LEGGE", legge ? QStringLiteral("1") : QString()},
                            {"ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + asan}});
        finito = figlio.waitForFinished(limiteMs);
        if (!finito) {
            figlio.kill();
            figlio.waitForFinished(60000);
        }
        const QString uscita = QString::fromUtf8(figlio.readAll());
        if (finito) {
            EXPECT_TRUE(uscita.contains("\nfine\n")) << uscita.toStdString();
        }
        return uscita;
    }

    // Two points of the theme `base`, written here (as root) and then handed to `utente`.
    void TemaDi(const QString& base, uid_t utente) {
        ScriviFileTesto(File("vecchi.txt"), {"A1\t1\t2", "A2\t3\t4"});
        ScriviShpPunti(Shape(), "vecchi.txt", base);
        for (const QString& nome : QDir(Shape()).entryList({base + ".*", "vecchi.txt"}))
            prova::Cedi(File(nome), utente, 0644);
    }

    prova::CartellaProva cartella;
};

// The line of the child's words that begins with `inizio`.
QString Riga(const QString& uscita, const QString& inizio) {
    for (const QString& riga : uscita.split(u'\n'))
        if (riga.startsWith(inizio))
            return riga;
    return {};
}

// A journal put in a 0777 themes folder by another account, naming a file outside the folder
// (by "..", by its full path) or a file of the folder that is no theme's: the next reading of
// the themes, and the next write, touch none of them. The journal stays as it was, the reading
// names it as no journal of the program's, and the theme is read and written as usual.
TEST_F(TemiCondivisi, UnGiornaleAltruiNonFaToccareNullaFuoriDaiTemi) {
    CartellaTemi(0777);
    const QString privato = cartella.file("privato");
    ASSERT_TRUE(QDir().mkpath(privato));
    const QString lavoro = QDir(privato).filePath("lavoro.MDB");
    const QString giornale = File("temi_in_corso.000000.lst");
    const struct {
        const char* righe;
        const char* daNonToccare; // in the themes folder, where not lavoro.MDB
    } casi[] = {
        {"\t../../privato/lavoro.MDB\n", nullptr},
        {"\t@\n", nullptr},
        {"\tlavoro.MDB\n", "lavoro.MDB"},
        {"punti.shp.000000.tmp\tpunti.shp\t\n../../privato/lavoro.MDB\tpunti.dbf\t\n", nullptr},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.righe);
        TemaDi("punti", 0);
        const QString bersaglio =
            caso.daNonToccare ? File(QString::fromLatin1(caso.daNonToccare)) : lavoro;
        ScriviFileTesto(bersaglio, {"dati del lavoro"});
        const QByteArray righe = QByteArray(caso.righe).replace("@", lavoro.toUtf8());
        cartella.scrivi(giornale.mid(cartella.percorso().size() + 1), righe);
        prova::Cedi(giornale, prova::UtenteNobody, 0644);

        try {
            RiordinaCartellaShape(Shape());
            ADD_FAILURE() << "la lettura deve dire del registro altrui";
        } catch (const Errore& errore) {
            EXPECT_TRUE(errore.descrizione().startsWith(
                "Il file " + QDir::toNativeSeparators(giornale) +
                ", dell'utente \"nobody\", non \u00E8 un registro delle scritture dei temi di "
                "questo programma"))
                << errore.descrizione().toStdString();
        }
        const TemiRiordinati letti = RiordinaTemi(Shape());
        EXPECT_EQ(letti.sospesi, QStringList());
        EXPECT_EQ(letti.avvisi.size(), 1);
        ScriviFileTesto(File("nuovi.txt"), {"B1\t1\t2", "B2\t3\t4", "B3\t5\t6"});
        ScriviShpPunti(Shape(), "nuovi.txt", "punti");

        EXPECT_EQ(LeggiFileTesto(bersaglio).front().testo, "dati del lavoro");
        EXPECT_EQ(cartella.leggi(giornale.mid(cartella.percorso().size() + 1)), righe);
        EXPECT_EQ(prova::Proprietario(giornale), long{prova::UtenteNobody});
        EXPECT_EQ(LeggiShapefile(File("punti.shp")).Elementi().size(), 3u);
        QFile::remove(giornale);
        QFile::remove(bersaglio);
    }
}

// What another account puts at a name the program opens in a 0777 themes folder (in a 0777
// program folder): a FIFO, a
// link to one, a link to /dev/zero, at the first journal's name and at a theme's file. The
// reading and writing of the themes by the other account end within the bound (the reading of
// /dev/zero is held to a small memory, so that an unbounded one fails soon), in words that name
// the entry; the entry stays as it was.
TEST_F(TemiCondivisi, FifoOCollegamentoAlPostoDiUnFileNonBloccaNulla) {
    CartellaTemi(0777, 0, 0777);
    const QString fifo = cartella.file("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const struct {
        const char* nome;
        const char* verso; // nullptr: a FIFO of its own
        const char* scrive;
        bool legge;
    } casi[] = {
        {"temi_in_corso.000000.lst", nullptr, "t2", true},
        {"temi_in_corso.000000.lst", "fifo", "t2", true},
        {"temi_in_corso.000000.lst", "/dev/zero", "t2", true},
        {"punti.shp", nullptr, "punti", false},
        {"punti.shp", "fifo", "punti", false},
    };
    for (const auto& caso : casi) {
        const QString verso = caso.verso == nullptr              ? QString()
                              : QByteArray(caso.verso) == "fifo" ? fifo
                                                                 : QString::fromLatin1(caso.verso);
        SCOPED_TRACE(std::string(caso.nome) + " -> " + verso.toStdString());
        for (const QString& nome : QDir(Shape()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                           QDir::Hidden | QDir::System))
            QFile::remove(File(nome));
        TemaDi("punti", prova::UtenteDaemon);
        const QString voce = File(QString::fromLatin1(caso.nome));
        QFile::remove(voce);
        const QByteArray nome = QFile::encodeName(voce);
        if (verso.isEmpty())
            ASSERT_EQ(::mkfifo(nome.constData(), 0666), 0);
        else
            ASSERT_EQ(::symlink(QFile::encodeName(verso).constData(), nome.constData()), 0);
        prova::Cedi(voce, prova::UtenteDaemon, 0666);
        struct stat prima {};
        ASSERT_EQ(::lstat(nome.constData(), &prima), 0);

        bool finito = false;
        QElapsedTimer tempo;
        tempo.start();
        const QString uscita =
            Altro(QString::number(prova::UtenteNobody), QString::fromLatin1(caso.scrive),
                  caso.legge, finito, 60000, QStringLiteral(":max_allocation_size_mb=256"));
        EXPECT_TRUE(finito) << "ancora in corso dopo " << tempo.elapsed() << " ms";
        const QString nativo = QDir::toNativeSeparators(voce);
        if (caso.legge) {
            EXPECT_FALSE(Riga(uscita, "scritto t2").isEmpty()) << uscita.toStdString();
            EXPECT_TRUE(Riga(uscita, "avviso: ").contains(nativo)) << uscita.toStdString();
            EXPECT_EQ(Riga(uscita, "sospesi: "), "sospesi: ") << uscita.toStdString();
        } else {
            const QString rifiuto = Riga(uscita, "rifiutato punti: ");
            EXPECT_TRUE(rifiuto.contains(nativo)) << uscita.toStdString();
            EXPECT_TRUE(rifiuto.contains(verso.isEmpty() ? "FIFO" : "collegamento simbolico"))
                << uscita.toStdString();
        }
        struct stat dopo {};
        ASSERT_EQ(::lstat(nome.constData(), &dopo), 0);
        EXPECT_EQ(dopo.st_ino, prima.st_ino);
        EXPECT_EQ(dopo.st_mode & S_IFMT, prima.st_mode & S_IFMT);
        if (caso.legge) {
            EXPECT_EQ(LeggiShapefile(File("punti.shp")).Elementi().size(), 2u);
        }
    }
}

// A themes folder 2775 of a group in a program folder 0755 of root's: an account of that group
// that may not write the program folder writes a theme, and reads the themes.
TEST_F(TemiCondivisi, InUnaCartellaDelGruppoSiScriveSenzaScrivereLaCartellaSopra) {
    CartellaTemi(02775, prova::UtenteDaemon);
    bool finito = false;
    const QString uscita =
        Altro(QStringLiteral("%1 %1 %2").arg(prova::UtenteNobody).arg(prova::UtenteDaemon),
              QStringLiteral("punti"), true, finito);
    ASSERT_TRUE(finito);
    EXPECT_FALSE(Riga(uscita, "scritto punti").isEmpty()) << uscita.toStdString();
    EXPECT_EQ(Riga(uscita, "sospesi: "), "sospesi: ") << uscita.toStdString();
    EXPECT_EQ(prova::Proprietario(File("punti.shp")), long{prova::UtenteNobody});
    EXPECT_EQ(LeggiShapefile(File("punti.shp")).Elementi().size(), 2u);
    EXPECT_EQ(QDir(Shape()).entryList({"*.tmp", "*.lst"}, QDir::Files), QStringList());
}

// D's dead write of the theme "nuovo" (its journal and its temporary, D's, in a sticky folder):
// N's write of that theme is refused in words that say whose write it was and that nothing was
// changed, and N's write of another theme goes through; D's files stay for D.
TEST_F(TemiCondivisi, UnTemaLasciatoAlSuoProprietarioNonSiScrive) {
    CartellaTemi(01777);
    const QString giornale = File("temi_in_corso.000000.lst");
    const QString temporaneo = File("nuovo.shp.00000a.tmp");
    cartella.scrivi(giornale.mid(cartella.percorso().size() + 1),
                    "nuovo.shp.00000a.tmp\tnuovo.shp\t\n");
    cartella.scrivi(temporaneo.mid(cartella.percorso().size() + 1), "forme di D");
    for (const QString& file : {giornale, temporaneo})
        prova::Cedi(file, prova::UtenteDaemon, 0644);

    bool finito = false;
    const QString uscita =
        Altro(QString::number(prova::UtenteNobody), QStringLiteral("nuovo,t2"), false, finito);
    ASSERT_TRUE(finito);
    const QString rifiuto = Riga(uscita, "rifiutato nuovo: ");
    for (const char* parola :
         {"La scrittura dei temi \"nuovo\"", "dall'utente \"daemon\"",
          "nessun file \u00E8 stato cambiato",
          "La prossima lettura o scrittura dei temi da parte dell'utente \"daemon\""})
        EXPECT_TRUE(rifiuto.contains(QString::fromUtf8(parola))) << parola << "\n"
                                                                 << uscita.toStdString();
    EXPECT_FALSE(Riga(uscita, "scritto t2").isEmpty()) << uscita.toStdString();
    EXPECT_FALSE(QFileInfo::exists(File("nuovo.shp")));
    EXPECT_FALSE(QFileInfo::exists(File("nuovo.dbf")));
    EXPECT_EQ(cartella.leggi(temporaneo.mid(cartella.percorso().size() + 1)), "forme di D");
    EXPECT_EQ(prova::Proprietario(giornale), long{prova::UtenteDaemon});
}

// The records of the theme "punti" as its files' sizes and the .dbf's header give them, and
// the names of its table.
struct Punti {
    qint64 shp = -1;
    qint64 shx = -1;
    qint64 dbf = -1;
    QString nomi;
};

Punti LeggiPunti(const QString& cartella) {
    Punti punti;
    const QDir dir(cartella);
    punti.shp = (QFileInfo(dir.filePath("punti.shp")).size() - 100) / 28;
    punti.shx = (QFileInfo(dir.filePath("punti.shx")).size() - 100) / 8;
    QFile dbf(dir.filePath("punti.dbf"));
    if (dbf.open(QIODevice::ReadOnly)) {
        const QByteArray testa = dbf.read(8);
        if (testa.size() == 8)
            punti.dbf = qFromLittleEndian<quint32>(testa.constData() + 4);
        punti.nomi = QString::fromLatin1(dbf.readAll());
    }
    return punti;
}

// A sticky themes folder (1777, in a sticky program folder): D's write of the theme "punti" (three
// points over its two) killed at each rename, its journal's included. N then writes another theme
// and reads the themes: its write goes through, and where D's journal was left the reading leaves
// "punti" to D, saying whose write it was and that D's next reading puts it in order. D's next
// reading does: "punti" whole, every file of one write, and nothing of the killed write left.
TEST_F(TemiCondivisi, UnaScritturaUccisaDiUnAltroFermaSoloIlSuoTema) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace assente: installare il pacchetto strace "
                                      "(scripts/install-deps.sh)";
    // A program folder that both may write too, as a shared one is.
    CartellaTemi(01777, 0, 01777);
    const QString registro = cartella.file("strace.log");
    static const QRegularExpression casuale(
        QStringLiteral("\\.([0-9a-f]{6}\\.(tmp|riserva|lst)|[0-9a-f]{8}\\.lst)"));
    // D's write, killed where `colpo` says: its calls that change a name.
    const auto ScritturaDiD = [&](const QString& colpo, bool& ucciso) {
        for (const QString& nome : QDir(Shape()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(File(nome));
        QFile::remove(registro);
        TemaDi("punti", prova::UtenteDaemon);
        QProcess figlio;
        prova::AvviaFiglio(figlio, "ScrittoreShpFiglio.ScriveIPunti",
                           {{"GRAVO_SHP_FIGLIO", Shape()},
                            {"GRAVO_SHP_NOME", QStringLiteral("BBB")},
                            {"GRAVO_SHP_UTENTE", QString::number(prova::UtenteDaemon)}},
                           prova::StraceNomi(strace, registro, colpo));
        EXPECT_TRUE(figlio.waitForFinished(prova::AttesaFiglioMs));
        ucciso = figlio.exitStatus() == QProcess::CrashExit;
        QFile log(registro);
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        return prova::ChiamateStrace(log.readAll(), casuale, QStringLiteral(".X"));
    };

    // D's renames of the theme's files and of its journal, each with its number among the
    // calls of its name.
    std::vector<prova::ChiamataStrace> mirate;
    std::vector<int> numeri;
    {
        bool ucciso = true;
        QHash<QString, int> contati;
        for (const prova::ChiamataStrace& chiamata : ScritturaDiD({}, ucciso)) {
            const int numero = ++contati[chiamata.nome];
            if (chiamata.nome.startsWith(QStringLiteral("rename")) &&
                (chiamata.testo.contains(QStringLiteral("punti.")) ||
                 chiamata.testo.contains(QStringLiteral("temi_in_corso")))) {
                mirate.push_back(chiamata);
                numeri.push_back(numero);
            }
        }
        EXPECT_FALSE(ucciso);
    }
    ASSERT_GE(mirate.size(), 5u) << "le rinomine del tema e del registro";

    int lasciati = 0;
    for (std::size_t i = 0; i < mirate.size(); ++i) {
        SCOPED_TRACE(mirate[i].testo.toStdString());
        bool ucciso = false;
        const std::vector<prova::ChiamataStrace> fatte = ScritturaDiD(
            QStringLiteral("%1:signal=KILL:when=%2").arg(mirate[i].nome).arg(numeri[i]), ucciso);
        EXPECT_TRUE(ucciso);
        ASSERT_FALSE(fatte.empty());
        EXPECT_TRUE(fatte.back().testo.startsWith(
            mirate[i].testo.left(mirate[i].testo.lastIndexOf(QStringLiteral(") = ")))))
            << fatte.back().testo.toStdString();
        const bool lasciato = !QDir(Shape()).entryList({GiornaliTemi}, QDir::Files).isEmpty();
        lasciati += lasciato ? 1 : 0;

        bool finito = false;
        const QString uscita =
            Altro(QString::number(prova::UtenteNobody), QStringLiteral("t2"), true, finito);
        ASSERT_TRUE(finito);
        EXPECT_FALSE(Riga(uscita, "scritto t2").isEmpty()) << uscita.toStdString();
        EXPECT_EQ(LeggiShapefile(File("t2.shp")).Elementi().size(), 2u);
        if (lasciato) {
            EXPECT_EQ(Riga(uscita, "sospesi: "), "sospesi: punti") << uscita.toStdString();
            const QString avviso = Riga(uscita, "avviso: ");
            for (const char* parola :
                 {"\"punti\"", "dall'utente \"daemon\"", "non sono stati letti",
                  "La prossima lettura o scrittura dei temi da parte dell'utente \"daemon\""})
                EXPECT_TRUE(avviso.contains(QString::fromUtf8(parola))) << parola << "\n"
                                                                        << uscita.toStdString();
        } else {
            EXPECT_EQ(Riga(uscita, "sospesi: "), "sospesi: ") << uscita.toStdString();
        }

        const QString diD = Altro(QString::number(prova::UtenteDaemon), QString(), true, finito);
        ASSERT_TRUE(finito);
        EXPECT_EQ(Riga(diD, "sospesi: "), "sospesi: ") << diD.toStdString();
        EXPECT_TRUE(Riga(diD, "avviso: ").isEmpty()) << diD.toStdString();
        const Punti punti = LeggiPunti(Shape());
        EXPECT_TRUE(punti.shp == 2 || punti.shp == 3) << punti.shp;
        EXPECT_EQ(punti.shx, punti.shp);
        EXPECT_EQ(punti.dbf, punti.shp);
        EXPECT_EQ(punti.nomi.contains("A1"), punti.shp == 2) << punti.nomi.toStdString();
        EXPECT_EQ(punti.nomi.contains("B1"), punti.shp == 3) << punti.nomi.toStdString();
        EXPECT_EQ(QDir(Shape()).entryList({"*.tmp", "*.riserva", GiornaliTemi}, QDir::Files),
                  QStringList());
    }
    std::cout << mirate.size() << " rinomine mirate, " << lasciati << " registri lasciati"
              << std::endl;
    // At least one kill fell among the theme's renames, with the journal in place.
    EXPECT_GE(lasciati, 1);
}

} // namespace
} // namespace gravo
