#include "map/core/scrittore_shp.h"

#include "app/ui/processo_figlio.h"
#include "platform/errore.h"
#include "platform/file/blocco_file.h"
#include "platform/file/turno_file.h"
#include "platform/modello_mappa/sorgente_layer.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"
#include "support/registro_strace.h"
#include "support/strumento_esterno.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>

namespace gravo {
namespace {

using namespace prova;

class ScrittoreShpTest : public ::testing::Test {
protected:
    QString Shape() const { return CartellaShape(cartella.cartellaProgramma()); }
    QString File(const QString& nome) const { return QDir(Shape()).filePath(nome); }
    void Testo(const QString& nome, const QStringList& righe) const {
        ScriviFileTesto(File(nome), righe);
    }
    QByteArray Byte(const QString& nome) const {
        QFile f(File(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        return f.readAll();
    }
    static qint32 GrandeFine(const QByteArray& b, qsizetype posizione) {
        return qFromBigEndian<qint32>(b.constData() + posizione);
    }
    static qint32 PiccolaFine(const QByteArray& b, qsizetype posizione) {
        return qFromLittleEndian<qint32>(b.constData() + posizione);
    }

    CartellaProva cartella;
};

// The file sizes and the index of the cases worked by hand: an empty theme, three points, a
// polyline of two vertices (content 24 + 8 × 2 = 40 words), a line with no vertex.
TEST_F(ScrittoreShpTest, DimensioniEIndice) {
    Testo("vuoto.txt", {});
    ScriviShpPunti(Shape(), "vuoto.txt", "vuoto");
    EXPECT_EQ(Byte("vuoto.shp").size(), 100);
    EXPECT_EQ(Byte("vuoto.shx").size(), 100);
    EXPECT_EQ(GrandeFine(Byte("vuoto.shp"), 24), 50);

    Testo("punti.txt", {"A\t1\t2\t0", "B\t3\t4\t0", "C\t5\t6\t0"});
    ScriviShpPunti(Shape(), "punti.txt", "punti");
    const QByteArray shp = Byte("punti.shp");
    const QByteArray shx = Byte("punti.shx");
    ASSERT_EQ(shp.size(), 184);
    EXPECT_EQ(GrandeFine(shp, 24), 92);
    EXPECT_EQ(PiccolaFine(shp, 32), 1) << "shape type Point";
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(GrandeFine(shp, 100 + 28 * n), n + 1) << "record number";
        EXPECT_EQ(GrandeFine(shx, 100 + 8 * n), 50 + 14 * n) << "offset in words";
        EXPECT_EQ(GrandeFine(shx, 104 + 8 * n), 10) << "content length";
    }

    Testo("linee.txt", {"0\t255\t10\t20\t0\t30\t40\t0", "0\t0\t1"});
    ScriviShpLinee(Shape(), "linee.txt", "linee");
    const QByteArray linee = Byte("linee.shp");
    EXPECT_EQ(PiccolaFine(linee, 32), 3) << "shape type PolyLine";
    EXPECT_EQ(GrandeFine(linee, 104), 40);
    EXPECT_EQ(PiccolaFine(linee, 108 + 36), 1) << "NumParts";
    EXPECT_EQ(PiccolaFine(linee, 108 + 40), 2) << "NumPoints";
    EXPECT_EQ(PiccolaFine(linee, 108 + 44), 0) << "part index";
    const DatiLayer letto = LeggiShapefile(File("linee.shp"));
    ASSERT_EQ(letto.Elementi().size(), 2u) << "the line without vertices keeps its record";
    EXPECT_TRUE(letto.Elementi()[1].parti.empty());
    EXPECT_EQ(letto.Estensione(), Rettangolo::Da(10, 20, 30, 40));
    EXPECT_EQ(letto.Elementi()[1].attributi, QVariantList({2, "0", "0"}));
}

// Point lines as ScriviRigaPunto writes them, read by shpdump, dbfdump and ogrinfo: the
// coordinates to the last digit under an Italian locale, the Windows-1252 name, a line of four
// fields (as letture.txt) giving 0 heights and no kind.
TEST_F(ScrittoreShpTest, LettoriIndipendentiLeggonoIPunti) {
    const QLocale prima;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    {
        ScritturaTesto canale(File("testi.txt"));
        ScriviRigaPunto(canale, QString::fromUtf8("Città/12/3"), 1234567.125, 4987654.5, 12.25,
                        2.5f, 90.0f, 16711680, "Testo");
        canale.scriviRiga("P2\t-10.5\t 20\t7.125");
        canale.conferma();
    }
    QLocale::setDefault(prima);
    EXPECT_EQ(
        LeggiFileTesto(File("testi.txt")).front().testo,
        QString::fromUtf8("Città/12/3\t1234567.125\t4987654.5\t12.25\t2.5\t90\t16711680\tTesto"));
    ScriviShpPunti(Shape(), "testi.txt", "testi");

    const auto shp = EseguiStrumento("shpdump", "shapelib", {File("testi.shp")});
    ASSERT_TRUE(shp);
    EXPECT_TRUE(shp->testo.contains("1234567.125")) << shp->testo.toStdString();
    EXPECT_TRUE(shp->testo.contains("4987654.5")) << shp->testo.toStdString();

    const auto dbf = EseguiStrumento("dbfdump", "shapelib", {"-m", File("testi.dbf")});
    ASSERT_TRUE(dbf);
    EXPECT_TRUE(dbf->testo.contains("H_Txt")) << dbf->testo.toStdString();

    const auto ogr = EseguiStrumento("ogrinfo", "gdal-bin", {"-al", "-q", File("testi.shp")});
    ASSERT_TRUE(ogr);
    const QString t = ogr->testo;
    for (const char* atteso :
         {"Punto (String) = Città/12/3", "Valore (Real) = 12.250000", "Quota (String) = 12.25",
          "H_Txt (Real) = 2.5000", "R_Txt (Real) = 90.0000", "Colore (Integer) = 16711680",
          "Tipo (String) = Testo", "POINT (1234567.125 4987654.5)", "Punto (String) = P2",
          "POINT (-10.5 20.0)", "H_Txt (Real) = 0.0000", "Tipo (String) = (null)"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(atteso))) << atteso << "\n" << t.toStdString();
}

// Lines read by ogrinfo with their colour and style as texts.
TEST_F(ScrittoreShpTest, LettoriIndipendentiLeggonoLeLinee) {
    Testo("linee.txt", {"1\t4210816\t 100\t 200\t 0\t 300\t 200\t 0\t 300\t 400\t 0"});
    ScriviShpLinee(Shape(), "linee.txt", "linee");
    const auto ogr = EseguiStrumento("ogrinfo", "gdal-bin", {"-al", "-q", File("linee.shp")});
    ASSERT_TRUE(ogr);
    for (const char* atteso : {"Colore (String) = 4210816", "Stile (String) = 1",
                               "LINESTRING (100 200,300 200,300 400)"})
        EXPECT_TRUE(ogr->testo.contains(QString::fromLatin1(atteso))) << atteso << "\n"
                                                                      << ogr->testo.toStdString();
}

// A second writing replaces the first; an over-long line is refused naming the file and the
// line, and the shapefile written before stays whole.
TEST_F(ScrittoreShpTest, RiscritturaERigheTroppoLunghe) {
    Testo("punti.txt", {"A\t1\t2", "B\t3\t4"});
    ScriviShpPunti(Shape(), "punti.txt", "punti");
    Testo("punti.txt", {"C\t5\t6"});
    ScriviShpPunti(Shape(), "punti.txt", "punti");
    EXPECT_EQ(LeggiShapefile(File("punti.shp")).Elementi().size(), 1u);

    QStringList campi(CampiMassimiPunto + 1, "0");
    campi[0] = "D";
    Testo("punti.txt", {"C\t5\t6", campi.join('\t')});
    try {
        ScriviShpPunti(Shape(), "punti.txt", "punti");
        FAIL() << "an over-long line must be refused";
    } catch (const Errore& errore) {
        EXPECT_TRUE(errore.descrizione().contains("punti.txt, riga 2: la riga ha 102 campi"))
            << errore.descrizione().toStdString();
    }
    const DatiLayer rimasto = LeggiShapefile(File("punti.shp"));
    ASSERT_EQ(rimasto.Elementi().size(), 1u);
    EXPECT_EQ(rimasto.Elementi()[0].attributi.value(1), "C");
    EXPECT_EQ(QDir(Shape())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                  .filter(".scrittura")
                  .size(),
              0)
        << "no temporary folder left behind";

    QStringList linea(CampiMassimiLinea + 1, "0");
    Testo("linee.txt", {linea.join('\t')});
    EXPECT_THROW(ScriviShpLinee(Shape(), "linee.txt", "linee"), Errore);
    EXPECT_FALSE(QFileInfo::exists(File("linee.shp")));
}

// Values the runtime would write with an exponent go out in plain digits, so that they read
// back whole: 5E-05 would read as 5 to a reader of plain numbers.
TEST_F(ScrittoreShpTest, NumeriPiccoliEGrandiInCifre) {
    {
        ScritturaTesto canale(File("testi.txt"));
        ScriviRigaPunto(canale, "P", 1.25e16, -0.000012345, 5e-5, 2e-5f, 3e15f, 0, "Testo");
        canale.conferma();
    }
    const QString riga = LeggiFileTesto(File("testi.txt")).front().testo;
    EXPECT_EQ(riga, "P\t12500000000000000\t-.000012345\t.00005\t.00002\t"
                    "3000000000000000\t0\tTesto");
    const QStringList campi = riga.split(u'\t');
    EXPECT_EQ(NumeroCampoTema(campi[1]), 1.25e16);
    EXPECT_EQ(NumeroCampoTema(campi[2]), -0.000012345);
    EXPECT_EQ(NumeroCampoTema(campi[3]), 5e-5);
    EXPECT_EQ(static_cast<float>(NumeroCampoTema(campi[4])), 2e-5f);
}

// The temporary files of the folder: while a write is being put in place, only its own.
QStringList Temporanei(const QString& cartella) {
    QStringList trovati;
    for (const QString& nome : QDir(cartella).entryList({"*.tmp"}, QDir::Files))
        trovati << QDir(cartella).filePath(nome);
    return trovati;
}

// Makes the rename after the first `rinominati` fail, as a file taken away by someone else
// would: the write's own temporary files, found before its first rename, are removed then;
// `prima` runs just before.
void FallisceDopo(const QString& cartella, int rinominati,
                  const std::function<void()>& prima = {}) {
    // Known by name and inode: another copy may have made a file of its own at a name that
    // this write's rename has freed.
    auto propri = std::make_shared<QMap<QString, quint64>>();
    const auto Inode = [](const QString& file) {
        struct stat info {};
        return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? quint64{info.st_ino}
                                                                       : quint64{0};
    };
    prova::OsservaConfermaTemi([=](int fatti) {
        if (fatti == 0)
            for (const QString& file : Temporanei(cartella))
                propri->insert(file, Inode(file));
        if (fatti != rinominati)
            return;
        if (prima)
            prima();
        for (auto f = propri->cbegin(); f != propri->cend(); ++f)
            if (Inode(f.key()) == f.value())
                QFile::remove(f.key());
    });
}

// A write whose rename fails halfway leaves the folder as it was: the earlier theme whole, byte
// for byte, the theme it had no earlier file of absent, no temporary file left.
TEST_F(ScrittoreShpTest, UnaScritturaFallitaLasciaLaCartellaComEra) {
    Testo("vecchi.txt", {"V1\t1\t2", "V2\t3\t4", "V3\t5\t6"});
    ScriviShpPunti(Shape(), "vecchi.txt", "punti");
    QMap<QString, QByteArray> prima;
    for (const QString& nome : QDir(Shape()).entryList({"punti.*"}, QDir::Files))
        prima[nome] = Byte(nome);
    ASSERT_EQ(prima.size(), 4);

    Testo("nuovi.txt", {"N1\t7\t8"});
    for (const char* base : {"punti", "nuovo"}) {
        SCOPED_TRACE(base);
        FallisceDopo(Shape(), 1);
        EXPECT_THROW(ScriviShpPunti(Shape(), "nuovi.txt", base), Errore);
        prova::OsservaConfermaTemi({});
        QMap<QString, QByteArray> dopo;
        for (const QString& nome : QDir(Shape()).entryList({"punti.*"}, QDir::Files))
            dopo[nome] = Byte(nome);
        EXPECT_EQ(dopo, prima);
        EXPECT_EQ(QDir(Shape()).entryList({"nuovo.*"}, QDir::Files), QStringList());
        EXPECT_EQ(Temporanei(Shape()), QStringList());
    }
}

// The child's part of the next tests: a copy of the program writing the theme "punti" of the
// folder GRAVO_SHP_FIGLIO from its own points, named after GRAVO_SHP_NOME. With
// GRAVO_SHP_ATTESA it says "fermo" after its second rename (with GRAVO_SHP_AL_TURNO once it
// holds the themes' turn, before its first) and goes on once that file is there (failing its
// next rename with GRAVO_SHP_FALLISCE); it says "attende" when it finds the themes' turn held.
TEST(ScrittoreShpFiglio, ScriveIPunti) {
    const QString cartella = qEnvironmentVariable("GRAVO_SHP_FIGLIO");
    if (cartella.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di ScrittoreShpTest.DueCopie...";
    if (qEnvironmentVariableIsSet("GRAVO_SHP_UTENTE")) {
        prova::DiventaUtente(qEnvironmentVariable("GRAVO_SHP_UTENTE").toUInt());
        ASSERT_FALSE(HasFatalFailure());
    }
    const QString nome = qEnvironmentVariable("GRAVO_SHP_NOME");
    const QString attesa = qEnvironmentVariable("GRAVO_SHP_ATTESA");
    const bool fallisce = qEnvironmentVariableIsSet("GRAVO_SHP_FALLISCE");
    const int fermoDopo = qEnvironmentVariableIsSet("GRAVO_SHP_AL_TURNO") ? 0 : 2;
    QStringList righe;
    for (int i = 1; i <= nome.size(); ++i)
        righe << QStringLiteral("%1%2\t%3\t%3").arg(nome.left(1)).arg(i).arg(i * 100);
    ScriviFileTesto(QDir(cartella).filePath(nome + ".txt"), righe);
    // The files are renamed in the order of their names: once two are, punti.cpg and
    // punti.dbf are this copy's and punti.shp and punti.shx not yet.
    const auto fermo = [attesa] {
        std::cout << "fermo" << std::endl;
        for (int i = 0; i < 3000 && !QFileInfo::exists(attesa); ++i)
            QThread::msleep(10);
    };
    if (fallisce)
        FallisceDopo(cartella, 2, fermo);
    else if (!attesa.isEmpty())
        prova::OsservaConfermaTemi([fermo, fermoDopo](int rinominati) {
            if (rinominati == fermoDopo)
                fermo();
        });
    prova::SeguiAttesaTurno([] { std::cout << "attende" << std::endl; });
    if (fallisce)
        EXPECT_THROW(ScriviShpPunti(cartella, nome + ".txt", "punti"), Errore);
    else
        ScriviShpPunti(cartella, nome + ".txt", "punti");
}

// Two copies of the program writing the same theme at once, the first held after its second
// rename (its .dbf in place, not its .shp) until the second has met its turn (or, without a turn,
// ended): the theme is then the second's whole, its .shp and .shx of three records (as the file
// system gives their sizes) and its table of the second's three names (dbfdump), whether the first
// went on or failed its next rename; a failing writer never takes away the other's theme.
TEST_F(ScrittoreShpTest, DueCopieScrivonoUnTemaPerVolta) {
    for (const bool fallisce : {false, true}) {
        SCOPED_TRACE(fallisce);
        const QString via = cartella.file(fallisce ? "via_fallita" : "via");
        const auto Avvia = [&](QProcess& figlio, const char* nome, bool fermo) {
            QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
            ambiente.insert("GRAVO_SHP_FIGLIO", Shape());
            ambiente.insert("GRAVO_SHP_NOME", nome);
            if (fermo) {
                ambiente.insert("GRAVO_SHP_ATTESA", via);
                if (fallisce)
                    ambiente.insert("GRAVO_SHP_FALLISCE", "1");
            }
            figlio.setProcessEnvironment(ambiente);
            figlio.setProcessChannelMode(QProcess::MergedChannels);
            figlio.start(QCoreApplication::applicationFilePath(),
                         {"--gtest_filter=ScrittoreShpFiglio.*"});
        };
        // Names of two and three letters: the first copy writes two points, the second three.
        QProcess primo;
        Avvia(primo, "AA", true);
        QByteArray uscita;
        while (!uscita.contains("fermo") && primo.waitForReadyRead(60000))
            uscita += primo.readAllStandardOutput();
        ASSERT_TRUE(uscita.contains("\nfermo")) << uscita.toStdString();
        QProcess secondo;
        Avvia(secondo, "BBB", false);
        QByteArray uscitaSecondo;
        while (!uscitaSecondo.contains("attende") && secondo.state() != QProcess::NotRunning)
            if (secondo.waitForReadyRead(200))
                uscitaSecondo += secondo.readAllStandardOutput();
        ScriviFileTesto(via, {});
        // Without a turn the second has ended already.
        for (QProcess* figlio : {&primo, &secondo})
            ASSERT_TRUE(figlio->state() == QProcess::NotRunning || figlio->waitForFinished(60000));
        uscita += primo.readAllStandardOutput();
        uscitaSecondo += secondo.readAllStandardOutput();
        EXPECT_EQ(primo.exitCode(), 0) << uscita.toStdString();
        EXPECT_EQ(secondo.exitCode(), 0) << uscitaSecondo.toStdString();

        EXPECT_EQ(QFileInfo(File("punti.shp")).size(), 100 + 28 * 3);
        EXPECT_EQ(QFileInfo(File("punti.shx")).size(), 100 + 8 * 3);
        const auto dbf = EseguiStrumento("dbfdump", "shapelib", {File("punti.dbf")});
        ASSERT_TRUE(dbf);
        for (const char* punto : {"B1", "B2", "B3"})
            EXPECT_TRUE(dbf->testo.contains(punto)) << punto << "\n" << dbf->testo.toStdString();
        EXPECT_FALSE(dbf->testo.contains("A1")) << dbf->testo.toStdString();
        EXPECT_EQ(Temporanei(Shape()), QStringList());
    }
}

// A copy killed among the renames of its theme (its .cpg and .dbf in place, not its .shp and
// .shx), then, while a third write holds the folder's guard so that nobody puts the folder in
// order, another copy writes the same theme whole; the guard let go, the folder is put in order
// (as before any reading). The theme is the second copy's, every file of it: the second write
// takes the killed one's temporary files of the theme away, and the killed write's journal,
// finished later, finds nothing of it to put over the second's files.
TEST_F(ScrittoreShpTest, UnaScritturaUccisaSiFinisceMaiSopraLaSeguente) {
    QProcess ucciso;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("GRAVO_SHP_FIGLIO", Shape());
    ambiente.insert("GRAVO_SHP_NOME", "AA");
    ambiente.insert("GRAVO_SHP_ATTESA", cartella.file("mai"));
    ucciso.setProcessEnvironment(ambiente);
    ucciso.setProcessChannelMode(QProcess::MergedChannels);
    ucciso.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ScrittoreShpFiglio.*"});
    prova::AttendiParola(ucciso, "fermo");
    ucciso.kill();
    ASSERT_TRUE(ucciso.waitForFinished(60000));
    ASSERT_EQ(QDir(Shape()).entryList({"temi_in_corso.*.lst"}, QDir::Files).size(), 1);

    Testo("bbb.txt", {"B1\t100\t100", "B2\t200\t200", "B3\t300\t300"});
    {
        const BloccoFile terza(QDir(Shape()).filePath("temi_in_corso"),
                               BloccoFile::Modo::Condiviso);
        ASSERT_TRUE(terza.Preso());
        ScriviShpPunti(Shape(), "bbb.txt", "punti");
    }
    RiordinaCartellaShape(Shape());

    EXPECT_EQ(QFileInfo(File("punti.shp")).size(), 100 + 28 * 3);
    EXPECT_EQ(QFileInfo(File("punti.shx")).size(), 100 + 8 * 3);
    const auto dbf = EseguiStrumento("dbfdump", "shapelib", {File("punti.dbf")});
    ASSERT_TRUE(dbf);
    for (const char* punto : {"B1", "B2", "B3"})
        EXPECT_TRUE(dbf->testo.contains(punto)) << punto << "\n" << dbf->testo.toStdString();
    EXPECT_FALSE(dbf->testo.contains("A1")) << dbf->testo.toStdString();
    EXPECT_EQ(QDir(Shape()).entryList({"temi_in_corso*.lst"}, QDir::Files), QStringList());
    EXPECT_EQ(Temporanei(Shape()), QStringList());
}

// Another writer takes the name that a write chose for the earlier file it sets aside, just
// before the write links it there (a preloaded stand-in of link): the write takes another name
// and puts its theme in place, and the other writer's file stays as it was.
TEST_F(ScrittoreShpTest, UnNomePresoDaUnAltroPerIlFileAccantonatoNonVieneTolto) {
    Testo("vecchi.txt", {"V1\t1\t2", "V2\t3\t4"});
    ScriviShpPunti(Shape(), "vecchi.txt", "punti");
    QProcess figlio;
    prova::AvviaFiglio(figlio, "ScrittoreShpFiglio.ScriveIPunti",
                       {{"GRAVO_SHP_FIGLIO", Shape()},
                        {"GRAVO_SHP_NOME", "BBB"},
                        {"GRAVO_NOME_PRESO", "/punti.shp"}},
                       prova::ConSostituto(GRAVO_NOME_PRESO));
    prova::AttendiFine(figlio);

    EXPECT_EQ(QFileInfo(File("punti.shp")).size(), 100 + 28 * 3);
    QStringList altrui;
    for (const QString& nome : QDir(Shape()).entryList(QDir::Files))
        if (Byte(nome) == "altrui\n")
            altrui << nome;
    EXPECT_EQ(altrui.size(), 1) << QDir(Shape()).entryList(QDir::Files).join(' ').toStdString();
}

// Two accounts writing the theme in a folder that each may write but not list (0733, and so is
// the program's folder, where the earlier versions' turn of the themes is kept): the
// first's write is killed among its renames, its journal left; the second's write, which finds
// that journal by its name alone, puts it in order within its turn and writes the theme whole.
// The theme is then the second's, every file of it, and nothing of the killed write is left.
TEST_F(ScrittoreShpTest, InUnaCartellaCheNonSiElencaLaScritturaUccisaDiUnAltroUtenteSiSistema) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    ASSERT_TRUE(QDir().mkpath(Shape()));
    for (QString passo = Shape(); passo.startsWith(cartella.percorso());
         passo = QFileInfo(passo).absolutePath())
        ASSERT_EQ(::chmod(QFile::encodeName(passo).constData(),
                          passo.startsWith(cartella.cartellaProgramma()) ? 0733 : 0711),
                  0);
    const auto Avvia = [&](QProcess& figlio, uid_t utente, const char* nome, bool fermo) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("GRAVO_SHP_FIGLIO", Shape());
        ambiente.insert("GRAVO_SHP_NOME", nome);
        ambiente.insert("GRAVO_SHP_UTENTE", QString::number(utente));
        ambiente.insert("ASAN_OPTIONS", ambiente.value("ASAN_OPTIONS") + ":detect_leaks=0");
        if (fermo)
            ambiente.insert("GRAVO_SHP_ATTESA", cartella.file("mai"));
        figlio.setProcessEnvironment(ambiente);
        figlio.setProcessChannelMode(QProcess::MergedChannels);
        figlio.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=ScrittoreShpFiglio.ScriveIPunti"});
    };
    QProcess ucciso;
    Avvia(ucciso, prova::UtenteDaemon, "AA", true);
    prova::AttendiParola(ucciso, "fermo");
    ucciso.kill();
    ASSERT_TRUE(ucciso.waitForFinished(60000));
    ASSERT_EQ(QDir(Shape()).entryList({"temi_in_corso.*.lst"}, QDir::Files).size(), 1);

    QProcess secondo;
    Avvia(secondo, prova::UtenteNobody, "BBB", false);
    ASSERT_TRUE(secondo.waitForFinished(600000));
    EXPECT_EQ(secondo.exitCode(), 0) << secondo.readAll().toStdString();

    EXPECT_EQ(QFileInfo(File("punti.shp")).size(), 100 + 28 * 3);
    EXPECT_EQ(QFileInfo(File("punti.shx")).size(), 100 + 8 * 3);
    const auto dbf = EseguiStrumento("dbfdump", "shapelib", {File("punti.dbf")});
    ASSERT_TRUE(dbf);
    for (const char* punto : {"B1", "B2", "B3"})
        EXPECT_TRUE(dbf->testo.contains(punto)) << punto << "\n" << dbf->testo.toStdString();
    EXPECT_FALSE(dbf->testo.contains("A1")) << dbf->testo.toStdString();
    EXPECT_EQ(QDir(Shape()).entryList({"temi_in_corso*.lst", "*.tmp", "*.riserva"}, QDir::Files),
              QStringList());
}

// The child's part of the next test: a write of the theme "punti" of the folder
// GRAVO_SHP_RIPRISTINO from three points of its own, whose third rename fails (its own files
// taken away after two renames), so that it puts the earlier files back.
TEST(ScrittoreShpFiglio, RipristinaIPunti) {
    const QString cartella = qEnvironmentVariable("GRAVO_SHP_RIPRISTINO");
    if (cartella.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di ScrittoreShpTest.Ripristino...";
    FallisceDopo(cartella, 2);
    EXPECT_THROW(ScriviShpPunti(cartella, "nuovi.txt", "punti"), Errore);
}

// The calls of an strace log, the random part of a temporary or journal name made equal.
using ChiamataShp = prova::ChiamataStrace;

std::vector<ChiamataShp> ChiamateShp(const QByteArray& registro) {
    static const QRegularExpression casuale(
        QStringLiteral("\\.([0-9a-f]{6}\\.(tmp|riserva|lst)|[0-9a-f]{8}\\.lst)"));
    return prova::ChiamateStrace(registro, casuale, QStringLiteral(".X"));
}

// The points of the theme "punti" as an independent reading of its files gives them: the
// records of the .shp and of the .shx by their sizes (100 bytes of header, 28 and 8 bytes a
// point), those of the .dbf by the count in its header, and the names of its table (dbfdump).
struct LetturaPunti {
    qint64 shp = -1;
    qint64 shx = -1;
    qint64 dbf = -1;
    QString nomi;
};

LetturaPunti LeggiPunti(const QString& cartella) {
    LetturaPunti lettura;
    const QDir dir(cartella);
    lettura.shp = (QFileInfo(dir.filePath("punti.shp")).size() - 100) / 28;
    lettura.shx = (QFileInfo(dir.filePath("punti.shx")).size() - 100) / 8;
    QFile dbf(dir.filePath("punti.dbf"));
    if (dbf.open(QIODevice::ReadOnly)) {
        const QByteArray testa = dbf.read(8);
        if (testa.size() == 8)
            lettura.dbf = qFromLittleEndian<quint32>(testa.constData() + 4);
    }
    if (const auto elenco = EseguiStrumento("dbfdump", "shapelib", {dir.filePath("punti.dbf")}))
        lettura.nomi = elenco->testo;
    return lettura;
}

// A write whose rename fails (its third), and its put-back, killed before each system call
// that changes a name from that failed rename to the end; each kill is checked to fall before the
// call it was aimed at. Then one clean write of another theme, which puts the folder in order
// first: the theme "punti" is then whole, every file of one write, the earlier one's two
// points (the put-back finished) or the failed write's three; no temporary file or journal is
// left.
TEST_F(ScrittoreShpTest, RipristinoUccisoAOgniChiamataLasciaITemiInteri) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace assente: installare il pacchetto strace "
                                      "(scripts/install-deps.sh)";
    const QString registro = cartella.file("strace.log");
    // The earlier theme of two points, the new text of three, and a text of lines.
    const auto Prepara = [&] {
        for (const QString& nome : QDir(Shape()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(File(nome));
        Testo("vecchi.txt", {"A1\t1\t2", "A2\t3\t4"});
        ScriviShpPunti(Shape(), "vecchi.txt", "punti");
        Testo("nuovi.txt", {"B1\t5\t6", "B2\t7\t8", "B3\t9\t10"});
        Testo("linee.txt", {"1\t255\t 100\t 200\t 0\t 300\t 200\t 0"});
    };
    const auto Esegui = [&](const QString& colpo, QProcess& figlio) {
        QFile::remove(registro);
        const QStringList davanti = prova::StraceNomi(strace, registro, colpo);
        prova::AvviaFiglio(figlio, "ScrittoreShpFiglio.RipristinaIPunti",
                           {{"GRAVO_SHP_RIPRISTINO", Shape()}}, davanti);
        EXPECT_TRUE(figlio.waitForFinished(120000));
        QFile log(registro);
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        return ChiamateShp(log.readAll());
    };

    // The put-back whole: the calls from the failed rename on, each with its number among the
    // calls of its name.
    Prepara();
    std::vector<ChiamataShp> ripristino;
    std::vector<int> numeri;
    {
        QProcess figlio;
        const std::vector<ChiamataShp> chiamate = Esegui({}, figlio);
        EXPECT_EQ(figlio.exitCode(), 0) << figlio.readAll().toStdString();
        QHash<QString, int> contati;
        for (const ChiamataShp& chiamata : chiamate) {
            const int numero = ++contati[chiamata.nome];
            if (ripristino.empty() && !(chiamata.nome.startsWith(QStringLiteral("rename")) &&
                                        chiamata.testo.contains(QStringLiteral("ENOENT"))))
                continue;
            ripristino.push_back(chiamata);
            numeri.push_back(numero);
        }
    }
    const LetturaPunti prima = LeggiPunti(Shape());
    EXPECT_EQ(prima.shp, 2);
    EXPECT_EQ(prima.dbf, 2);
    ASSERT_GE(ripristino.size(), 3u) << "nessun rename fallito";
    std::cout << ripristino.size() << " chiamate dal rename fallito" << std::endl;

    int vecchi = 0;
    for (std::size_t i = 0; i < ripristino.size(); ++i) {
        const ChiamataShp& mirata = ripristino[i];
        SCOPED_TRACE(mirata.testo.toStdString());
        Prepara();
        QProcess figlio;
        const std::vector<ChiamataShp> fatte = Esegui(
            QStringLiteral("%1:signal=KILL:when=%2").arg(mirata.nome).arg(numeri[i]), figlio);
        EXPECT_EQ(figlio.exitStatus(), QProcess::CrashExit) << figlio.readAll().toStdString();
        ASSERT_FALSE(fatte.empty());
        EXPECT_TRUE(fatte.back().testo.startsWith(
            mirata.testo.left(mirata.testo.lastIndexOf(QStringLiteral(") = ")))))
            << fatte.back().testo.toStdString();
        EXPECT_TRUE(fatte.back().testo.endsWith(QStringLiteral(" = ?")))
            << fatte.back().testo.toStdString();

        ScriviShpLinee(Shape(), "linee.txt", "linee");
        const LetturaPunti dopo = LeggiPunti(Shape());
        EXPECT_TRUE(dopo.shp == 2 || dopo.shp == 3) << dopo.shp;
        EXPECT_EQ(dopo.shx, dopo.shp);
        EXPECT_EQ(dopo.dbf, dopo.shp);
        const char* const propri = dopo.shp == 2 ? "A" : "B";
        const char* const altrui = dopo.shp == 2 ? "B" : "A";
        for (int punto = 1; punto <= dopo.shp; ++punto)
            EXPECT_TRUE(dopo.nomi.contains(QStringLiteral("%1%2").arg(propri).arg(punto)))
                << dopo.nomi.toStdString();
        EXPECT_FALSE(dopo.nomi.contains(QStringLiteral("%11").arg(altrui)))
            << dopo.nomi.toStdString();
        if (dopo.shp == 2)
            ++vecchi;
        EXPECT_EQ(QDir(Shape()).entryList({"*.tmp", GiornaliTemi}, QDir::Files), QStringList());
    }
    // The put-back was finished at least once.
    EXPECT_GE(vecchi, 1);
}

// A copy's write of the theme "punti" (three points, over an earlier theme of two) killed at
// each call that changes a name from its first setting aside to its journal's removal, while
// another copy's write of the theme (five points) waits for the themes' turn; that one then
// finishes, and a reading puts the folder in order. Each kill is checked to fall on the call it
// was aimed at. The theme is then the later write's, every file of it, as independent
// readings give it: five shapes (shpdump), five records in the .shp and the .shx (by their
// sizes), five in the .dbf (its header's count) with the later write's names (dbfdump); no
// temporary file, file set aside or journal is left.
TEST_F(ScrittoreShpTest, UccisaMentreUnAltraAttendeMaiFinitaSopraLaSeguente) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace assente: installare il pacchetto strace "
                                      "(scripts/install-deps.sh)";
    const QString registro = cartella.file(QStringLiteral("strace.log"));
    const QString via = cartella.file(QStringLiteral("via"));
    // One round: the earlier theme, the first copy held in its turn, the second met the turn
    // held, the first let go (and killed where `colpo` says). Returns the first copy's calls.
    const auto Giro = [&](const QString& colpo, bool& ucciso, bool& secondaFinita) {
        for (const QString& nome : QDir(Shape()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(File(nome));
        QFile::remove(via);
        QFile::remove(registro);
        Testo("vecchi.txt", {"V1\t1\t2", "V2\t3\t4"});
        ScriviShpPunti(Shape(), "vecchi.txt", "punti");
        const QStringList davanti = prova::StraceNomi(strace, registro, colpo);
        QProcess primo;
        prova::AvviaFiglio(primo, "ScrittoreShpFiglio.ScriveIPunti",
                           {{"GRAVO_SHP_FIGLIO", Shape()},
                            {"GRAVO_SHP_NOME", QStringLiteral("AAA")},
                            {"GRAVO_SHP_ATTESA", via},
                            {"GRAVO_SHP_AL_TURNO", QStringLiteral("1")}},
                           davanti);
        prova::AttendiParola(primo, "fermo");
        QProcess secondo;
        prova::AvviaFiglio(
            secondo, "ScrittoreShpFiglio.ScriveIPunti",
            {{"GRAVO_SHP_FIGLIO", Shape()}, {"GRAVO_SHP_NOME", QStringLiteral("BBBBB")}});
        prova::AttendiParola(secondo, "attende");
        ScriviFileTesto(via, {});
        EXPECT_TRUE(primo.waitForFinished(120000));
        EXPECT_TRUE(secondo.waitForFinished(120000));
        ucciso = primo.exitStatus() == QProcess::CrashExit;
        secondaFinita = secondo.exitStatus() == QProcess::NormalExit && secondo.exitCode() == 0;
        EXPECT_TRUE(secondaFinita) << secondo.readAll().toStdString();
        QFile log(registro);
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        return ChiamateShp(log.readAll());
    };

    // The first copy's calls from its first setting aside of a file of the theme on, each with
    // its number among the calls of its name, up to the removal of its journal.
    std::vector<ChiamataShp> mirate;
    std::vector<int> numeri;
    {
        bool ucciso = true;
        bool finita = false;
        const std::vector<ChiamataShp> chiamate = Giro({}, ucciso, finita);
        EXPECT_FALSE(ucciso);
        static const QRegularExpression tema(QStringLiteral("punti\\.(cpg|dbf|shp|shx)"));
        QHash<QString, int> contati;
        for (const ChiamataShp& chiamata : chiamate) {
            const int numero = ++contati[chiamata.nome];
            if (mirate.empty() && !(chiamata.nome.startsWith(QStringLiteral("link")) &&
                                    chiamata.testo.contains(tema)))
                continue;
            if (!mirate.empty() && mirate.back().nome.startsWith(QStringLiteral("unlink")) &&
                mirate.back().testo.contains(QStringLiteral(".lst")))
                break;
            mirate.push_back(chiamata);
            numeri.push_back(numero);
        }
    }
    ASSERT_GE(mirate.size(), 5u) << "nessuna rinomina del tema";
    std::cout << mirate.size() << " chiamate mirate" << std::endl;

    for (std::size_t i = 0; i < mirate.size(); ++i) {
        const ChiamataShp& mirata = mirate[i];
        SCOPED_TRACE(mirata.testo.toStdString());
        bool ucciso = false;
        bool finita = false;
        const std::vector<ChiamataShp> fatte =
            Giro(QStringLiteral("%1:signal=KILL:when=%2").arg(mirata.nome).arg(numeri[i]), ucciso,
                 finita);
        EXPECT_TRUE(ucciso);
        ASSERT_FALSE(fatte.empty());
        EXPECT_TRUE(fatte.back().testo.startsWith(
            mirata.testo.left(mirata.testo.lastIndexOf(QStringLiteral(") = ")))))
            << fatte.back().testo.toStdString();
        EXPECT_TRUE(fatte.back().testo.endsWith(QStringLiteral(" = ?")))
            << fatte.back().testo.toStdString();

        RiordinaCartellaShape(Shape());
        const LetturaPunti dopo = LeggiPunti(Shape());
        const auto forme = EseguiStrumento("shpdump", "shapelib", {File("punti.shp")});
        ASSERT_TRUE(forme);
        EXPECT_TRUE(forme->testo.contains(QRegularExpression(QStringLiteral("# of Shapes: 5\\b"))))
            << forme->testo.left(200).toStdString();
        EXPECT_EQ(dopo.shp, 5);
        EXPECT_EQ(dopo.shx, 5);
        EXPECT_EQ(dopo.dbf, 5);
        for (int punto = 1; punto <= 5; ++punto)
            EXPECT_TRUE(dopo.nomi.contains(QStringLiteral("B%1").arg(punto)))
                << dopo.nomi.toStdString();
        for (const char* altrui : {"A1", "V1"})
            EXPECT_FALSE(dopo.nomi.contains(QLatin1String(altrui))) << dopo.nomi.toStdString();
        EXPECT_EQ(QDir(Shape()).entryList({"*.tmp", "*.riserva", GiornaliTemi}, QDir::Files),
                  QStringList());
    }
}

TEST(NumeroCampoTema, NumeroIniziale) {
    const struct {
        const char* campo;
        double valore;
    } casi[] = {{" 1234567.125", 1234567.125},
                {"-0.5m", -0.5},
                {".25", 0.25},
                {"abc", 0},
                {"", 0},
                {"12,5", 12},
                {"+7", 7},
                {"-", 0},
                // Values the runtime writes with an exponent, and letters that are none.
                {"5E-05", 5e-5},
                {"-1.25E+16", -1.25e16},
                {"2e3", 2000},
                {"7E", 7},
                {"7E-", 7},
                {"3Est", 3},
                {"1E999", 0}};
    for (const auto& c : casi)
        EXPECT_DOUBLE_EQ(NumeroCampoTema(QString::fromLatin1(c.campo)), c.valore) << c.campo;
}

} // namespace
} // namespace gravo
