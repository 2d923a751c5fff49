// The writers on a disk that really fills: a file system of 1 MiB that support/disco_piccolo.sh
// mounts for these tests alone and names in GRAVO_DISCO_PICCOLO. Each test fills it with a
// file of its own, then frees the pages it wants the writer to find.
#include "platform/file/scrittura_file.h"

#include "app/core/archivio.h"
#include "app/core/elenco_recenti.h"
#include "app/core/finestra_lavoro.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/parametri_programma.h"
#include "app/core/stato_programma.h"
#include "dxf/core/globali_dxf.h"
#include "map/core/scrittore_shp.h"
#include "platform/db/database.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/file_testo.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/core/griglia_punti_prova.h"
#include "pregeo/core/memorizza_grafica.h"
#include "pregeo/core/schema_rilievo.h"
#include "support/disco_simulato.h"
#include "support/disco_piccolo.h"
#include "support/finestra_senza_figli.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"
#include "terrain/core/costruisci_maglia.h"
#include "transfer/core/leggi_registratore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace gravo {
namespace {

class DiscoVeroPieno : public prova::CartellaDiscoPiccolo {
protected:
    QByteArray Leggi(const char* nome) const {
        QFile file(File(nome));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << nome;
        return file.readAll();
    }
    void Scrivi(const char* nome, const QByteArray& byte) const {
        QFile file(File(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(byte), byte.size());
    }
    QStringList Files() const {
        return QDir(cartella_).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Empties the test's folder, for a test that runs several cases.
    void Svuota() const {
        QDir(cartella_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(cartella_));
    }
};

void AttendiErrore(const std::function<void()>& azione, long numero, const QString& testo) {
    try {
        azione();
        ADD_FAILURE() << "nessun errore";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), numero) << e.descrizione().toStdString();
        EXPECT_TRUE(e.descrizione().contains(testo)) << e.descrizione().toStdString();
    }
}

// An export of 5 pages on a disk with 2 free: the disk-full error names the file and the earlier
// export stays whole.
TEST_F(DiscoVeroPieno, UnEsportazioneLasciaLaPrecedente) {
    Scrivi("lavoro.gsi", "vecchio\r\n");
    QStringList righe;
    for (int i = 0; i < 5 * Pagina / 40; ++i)
        righe.append(
            QStringLiteral("110001+%1 81..00+00001234 82..00+00005678").arg(i, 8, 10, QChar('0')));
    Riempi(2);
    AttendiErrore([&] { ScriviFileTesto(File("lavoro.gsi"), righe); }, ErroreDiscoPieno,
                  QString::fromUtf8(TestoDiscoPieno) +
                      QDir::toNativeSeparators(File("lavoro.gsi")));
    EXPECT_EQ(Leggi("lavoro.gsi"), QByteArray("vecchio\r\n"));
    EXPECT_EQ(Files(), (QStringList{"lavoro.gsi", "riempitivo"}));
}

// Room for the new linee.dxf but not for a copy of the old one: without hard links the earlier
// backup is kept, and so is the old drawing; with them the old drawing becomes the backup.
TEST_F(DiscoVeroPieno, LaRiservaDiLineeDxfNonSiPerde) {
    std::vector<LatoMaglia> lati;
    for (int i = 0; i < 120; ++i) {
        LatoMaglia lato;
        lato.estremo[0] = {1000.0 + i, 2000.0, 10.0};
        lato.estremo[1] = {1000.0 + i, 2010.0, 11.0};
        lati.push_back(lato);
    }
    GlobaliDxf globali;
    ScriviLineeDXF(lati, {}, File("linee.dxf"), globali);
    const QByteArray vecchio = Leggi("linee.dxf");
    ASSERT_GT(vecchio.size(), 3 * Pagina);
    Scrivi("linee.dxf.bak", "riserva precedente\r\n");
    const qint64 pagine = (vecchio.size() + Pagina - 1) / Pagina;
    Riempi(pagine);
    {
        const prova::DiscoSenzaCollegamenti senzaCollegamenti;
        AttendiErrore(
            [&] { ScriviLineeDXF(lati, {}, File("linee.dxf"), globali); }, ErroreDiscoPieno,
            QString::fromUtf8(TestoDiscoPieno) + QDir::toNativeSeparators(File("linee.dxf.bak")));
    }
    EXPECT_EQ(Leggi("linee.dxf.bak"), QByteArray("riserva precedente\r\n"));
    EXPECT_EQ(Leggi("linee.dxf"), vecchio);
    EXPECT_EQ(Files(), (QStringList{"linee.dxf", "linee.dxf.bak", "riempitivo"}));

    // The earlier backup is not the program's drawing: the old drawing goes beside it.
    ScriviLineeDXF(lati, {}, File("linee.dxf"), globali);
    EXPECT_EQ(Leggi("linee.dxf.bak"), QByteArray("riserva precedente\r\n"));
    EXPECT_EQ(Leggi("linee.dxf.bak2"), vecchio);
    EXPECT_EQ(Files(), (QStringList{"linee.dxf", "linee.dxf.bak", "linee.dxf.bak2", "riempitivo"}));
}

// A job opened and written on a full disk: the error says so and names the job.
TEST_F(DiscoVeroPieno, UnLavoroSulDiscoPieno) {
    const QString percorso = File("lavoro.mdb");
    db::CreateDatabase(percorso).Close();
    Riempi(0);
    AttendiErrore(
        [&] {
            db::Database lavoro = db::OpenDatabase(percorso);
            lavoro.Execute(QStringLiteral("CREATE TABLE Prova (Testo TEXT)"));
            for (int i = 0; i < 100; ++i)
                lavoro.Execute(QStringLiteral("INSERT INTO Prova VALUES (?)"),
                               {QString(2000, QChar('x'))});
        },
        db::ErroreDb::DiscoPieno, QDir::toNativeSeparators(percorso));
}

// A compaction that does not fit names the compacted file asked for, and leaves nothing.
TEST_F(DiscoVeroPieno, UnaCompattazioneSulDiscoPieno) {
    const QString percorso = File("lavoro.mdb");
    {
        db::Database lavoro = db::CreateDatabase(percorso);
        lavoro.Execute(QStringLiteral("CREATE TABLE Prova (Testo TEXT)"));
        for (int i = 0; i < 50; ++i)
            lavoro.Execute(QStringLiteral("INSERT INTO Prova VALUES (?)"),
                           {QString(2000, QChar('a' + i % 26))});
    }
    const QByteArray prima = Leggi("lavoro.mdb");
    Riempi(4);
    const QString compattato = File("compattato.mdb");
    AttendiErrore([&] { db::CompactDatabase(percorso, compattato); }, db::ErroreDb::DiscoPieno,
                  QDir::toNativeSeparators(compattato));
    EXPECT_EQ(Leggi("lavoro.mdb"), prima);
    EXPECT_EQ(Files().filter(QStringLiteral("compattato")), QStringList());
}

// A repair whose rebuilt file outgrows the disk while its rows are copied: the error is the
// full disk's, naming the rebuilt file asked for (not a failure of undoing the copy, which the
// engine had undone already), and nothing is left.
TEST_F(DiscoVeroPieno, UnaRiparazioneSulDiscoPieno) {
    const QTemporaryDir altrove;
    ASSERT_TRUE(altrove.isValid());
    const QString origine = altrove.filePath(QStringLiteral("lavoro.mdb"));
    {
        // 3 MB of rows: more than the engine keeps in memory before it writes, and than the disk.
        db::Database lavoro = db::CreateDatabase(origine);
        lavoro.Execute(QStringLiteral("CREATE TABLE Prova (Testo TEXT)"));
        db::Transazione righe(lavoro);
        for (int i = 0; i < 1500; ++i)
            lavoro.Execute(QStringLiteral("INSERT INTO Prova VALUES (?)"),
                           {QString(2000, QChar('a' + i % 26))});
        righe.Commit();
    }
    const QString riparato = File("riparato.mdb");
    AttendiErrore([&] { db::RepairDatabase(origine, riparato); }, db::ErroreDb::DiscoPieno,
                  QDir::toNativeSeparators(riparato));
    EXPECT_EQ(Files(), QStringList());
}

// The archive a first start creates, on a disk that ends at every page it needs: it fails on
// the full disk naming GRAVO.MDB and leaves nothing, never a half-made archive under that name
// that the next start would keep.
TEST_F(DiscoVeroPieno, UnArchivioCheNonEntraNonLasciaNulla) {
    const QString archivio = File("GRAVO.MDB");
    bool fatto = false;
    for (qint64 libere = 0; libere < 128 && !fatto; ++libere) {
        SCOPED_TRACE(libere);
        Svuota();
        Riempi(libere);
        try {
            CreaArchivio(archivio);
            fatto = true;
        } catch (const db::ErroreDb& e) {
            EXPECT_EQ(e.numero(), db::ErroreDb::DiscoPieno) << e.descrizione().toStdString();
            EXPECT_TRUE(e.descrizione().contains(QDir::toNativeSeparators(archivio)))
                << e.descrizione().toStdString();
            EXPECT_EQ(Files(), QStringList{"riempitivo"});
        }
    }
    ASSERT_TRUE(fatto) << "the archive fits in 128 pages";
    EXPECT_EQ(db::OpenDatabase(archivio).TableDefs().Count(), 6);
}

// A sound job checked and opened on a full disk: reading it makes no file, so it is the job it
// is, never "NON CORRETTO", and its readings are there.
TEST_F(DiscoVeroPieno, UnLavoroSanoSiApreSulDiscoPieno) {
    const QString percorso = File("lavoro.mdb");
    {
        db::Database lavoro = db::CreateDatabase(percorso);
        lavoro.Execute(QStringLiteral("CREATE TABLE Gravo (Versione TEXT)"));
        lavoro.Execute(QStringLiteral("INSERT INTO Gravo VALUES ('8')"));
    }
    Riempi(0);
    StatoProgramma stato;
    ElencoRecenti recenti;
    InterazioneScritta ui;
    prova::FinestraSenzaFigli finestra;
    GestioneLavoro gestione(stato, recenti, ui, finestra, {});
    EXPECT_TRUE(gestione.VerificaLavoro(percorso));
    EXPECT_EQ(ui.errori(), QStringList());
    EXPECT_EQ(Files(), (QStringList{"lavoro.mdb", "riempitivo"}));
}

// An import that does not fit on the disk: its commit is refused as a full disk naming the job,
// nothing of it is in the job, which is one file again (its journal gone), the job stays open
// and usable, and once there is room the same import lands whole.
TEST_F(DiscoVeroPieno, UnImportazioneCheNonStaSulDiscoLasciaIlLavoroComEra) {
    const QString percorso = File("lavoro.mdb");
    {
        db::Database lavoro = db::CreateDatabase(percorso);
        lavoro.Execute(QStringLiteral("CREATE TABLE Prova (Testo TEXT)"));
        lavoro.Execute(QStringLiteral("INSERT INTO Prova VALUES ('prima')"));
    }
    StatoProgramma stato;
    ElencoRecenti recenti;
    InterazioneScritta ui;
    prova::FinestraSenzaFigli finestra;
    GestioneLavoro gestione(stato, recenti, ui, finestra, {});
    gestione.AttivaLavoro(db::OpenDatabase(percorso), percorso, false,
                          BloccoFile(percorso, BloccoFile::Modo::Condiviso));
    const auto importa = [&] {
        db::Transazione importazione(*stato.DbLavoro);
        for (int i = 0; i < 24; ++i)
            stato.DbLavoro->Execute(QStringLiteral("INSERT INTO Prova VALUES (?)"),
                                    {QString(2000, QChar('a' + i % 26))});
        importazione.Commit();
    };
    Riempi(6);
    AttendiErrore(importa, db::ErroreDb::DiscoPieno, QDir::toNativeSeparators(percorso));
    EXPECT_EQ(prova::Sqlite3(percorso, "SELECT group_concat(Testo) FROM Prova;"), "prima\n");
    EXPECT_FALSE(QFileInfo::exists(percorso + "-journal"));

    ASSERT_TRUE(QFile::remove(File("riempitivo")));
    importa();
    ASSERT_TRUE(gestione.ChiudiLavoro());
    EXPECT_EQ(Files(), QStringList({"lavoro.mdb"})) << "the job at rest is one file";
    EXPECT_EQ(prova::Sqlite3(percorso, "SELECT count(*), sum(length(Testo)) FROM Prova;"),
              "25|48005\n");
    EXPECT_EQ(ui.errori(), QStringList());
}

// A transaction that ends without its commit, on a disk with no room: thrown through by a
// failure of its command, or left by a commit that the full disk refused. Either way it is over
// when the object ends, and the rows written after it are kept through the job's close.
TEST_F(DiscoVeroPieno, UnaTransazioneFallitaNonRestaAperta) {
    // The first change of a table writes the page as it was into the job's journal: with no
    // room at all the change itself is refused; with room for that, the command's own failure
    // throws through its transaction.
    const struct {
        const char* caso;
        qint64 libere;
        long atteso;
    } casi[] = {{"a command that fails", 8, ErroreDiscoPieno},
                {"a change the full disk refuses", 0, db::ErroreDb::DiscoPieno}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Svuota();
        const QString percorso = File("lavoro.mdb");
        {
            db::Database lavoro = db::CreateDatabase(percorso);
            lavoro.Execute(QStringLiteral("CREATE TABLE Prova (Testo TEXT)"));
            lavoro.Execute(QStringLiteral("INSERT INTO Prova VALUES ('prima')"));
        }
        db::Database lavoro = db::OpenDatabase(percorso);
        Riempi(c.libere);
        try {
            db::Transazione comando(lavoro);
            lavoro.Execute(QStringLiteral("DELETE FROM Prova"));
            lavoro.Execute(QStringLiteral("INSERT INTO Prova VALUES ('perduta')"));
            throw Errore(ErroreDiscoPieno, QStringLiteral("il comando"));
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), c.atteso) << e.descrizione().toStdString();
        }
        ASSERT_TRUE(QFile::remove(File("riempitivo")));
        {
            db::Transazione dopo(lavoro);
            lavoro.Execute(QStringLiteral("INSERT INTO Prova VALUES ('dopo')"));
            dopo.Commit();
        }
        lavoro.Execute(QStringLiteral("INSERT INTO Prova VALUES ('sola')"));
        lavoro.Close();
        EXPECT_EQ(prova::Sqlite3(percorso, "SELECT group_concat(Testo, ' ') FROM Prova;"),
                  "prima dopo sola\n");
    }
}

// "Elabora" of the DXF tab and "Scrivi" of the Elaborazione tab, each failing on a disk with
// 0 or 4 KB free while its transaction on the sketch's tables is open: the error is the full
// disk's, and once there is room again a readings import of 4 readings from 2 stations is kept
// through the job's close, beside the sketch's table as the last good run left it.
TEST_F(DiscoVeroPieno, UnoSchizzoFallitoNonTrattieneLeLettureSeguenti) {
    const std::vector<RigaLibretto> libro = {
        RigaDaLinea(QStringLiteral("0|15032024| 123456 |H501|0120|"))};
    ModelloGriglia griglia;
    prova::RiempiGrigliaPunti(griglia, {{"100", "1000", "2000", "100.5"},
                                        {"200", "1050", "2000", "0"},
                                        {"300", "1020", "2040", "12.5"}});
    const QStringList dati = {"2000", "Roma", "0.4", "0.7", "3", "3"};
    const struct {
        const char* comando;
        std::function<void(StatoProgramma&, InterazioneScritta&)> esegui;
        const char* disegno; // the file whose creation a good run announces
    } comandi[] = {
        {"Elabora",
         [&](StatoProgramma& stato, InterazioneScritta& ui) {
             DisegnaSchemaRilievo(stato, libro, griglia, dati, ui);
         },
         "LAVORO.dxf"},
        {"Scrivi",
         [&](StatoProgramma& stato, InterazioneScritta&) {
             MemorizzaGrafica(*stato.DbLavoro, CartellaShape(cartella_), griglia, libro, 3, u',');
         },
         nullptr},
    };
    // Two stations (a word 84 makes a station's line), two readings from each.
    const QByteArray gsi = "110001+00000101 84..10+00001000 85..10+00002000 88..10+00001500 \r\n"
                           "110002+00000P01 21.322+12345678 22.322+09876540 31..00+00045678 \r\n"
                           "110003+00000P02 21.322+20000000 22.322+10500000 31..00+00010000 \r\n"
                           "110004+00000102 84..10+00001100 85..10+00002100 88..10+00001600 \r\n"
                           "110005+00000P03 21.322+30000000 22.322+10000000 31..00+00020000 \r\n"
                           "110006+00000P04 21.322+31000000 22.322+10000000 31..00+00021000 \r\n";
    constexpr int CodiceLeica = 5;
    for (const auto& c : comandi) {
        for (const qint64 libere : {0, 1}) {
            SCOPED_TRACE(std::string(c.comando) + ", pagine libere " + std::to_string(libere));
            Svuota();
            StatoProgramma stato;
            InizializzaStato(stato);
            stato.Separatori = {u'.', u','};
            stato.PercorsoLavoro = File("LAVORO.mdb");
            stato.CartellaLavoro = cartella_;
            stato.NomeLavoro = QStringLiteral("LAVORO");
            stato.ModoCalcolo = QStringLiteral("I");
            stato.DbLavoro = prova::CreaLavoroProva(stato.PercorsoLavoro);
            VerificaDBpregeo8(*stato.DbLavoro);
            InterazioneScritta ui;
            if (c.disegno != nullptr)
                ui.attendiMessaggio(QString::fromUtf8(testi_schema_dxf::Creato) +
                                    QDir::toNativeSeparators(File(c.disegno)));
            c.esegui(stato, ui); // the last good run: 3 points
            Riempi(libere);
            // Whichever file the command meets first with no room: the drawing, a theme, or
            // the job's journal, which its first change of a table writes.
            try {
                c.esegui(stato, ui);
                ADD_FAILURE() << "nessun errore";
            } catch (const Errore& e) {
                EXPECT_TRUE(e.numero() == ErroreDiscoPieno ||
                            e.numero() == db::ErroreDb::DiscoPieno)
                    << e.numero();
                EXPECT_TRUE(e.descrizione().startsWith("Disco pieno: impossibile scrivere"))
                    << e.descrizione().toStdString();
            }
            ASSERT_TRUE(QFile::remove(File("riempitivo")));

            Scrivi("rilievo.gsi", gsi);
            ui.attendiFile(File("rilievo.gsi"));
            ui.attendiDomanda(DomandaRegistratore(File("rilievo.gsi"), stato.PercorsoLavoro), true);
            LeggiRegistratore(stato, ui, CodiceLeica);
            EXPECT_EQ(ui.ultimoStato(), QStringLiteral("4 letture importate, 2 stazioni"));
            EXPECT_EQ(ui.errori(), QStringList());
            EXPECT_EQ(ui.attesePendenti(), 0);
            stato.DbLavoro->Close();
            stato.DbLavoro.reset();
            EXPECT_EQ(prova::Sqlite3(File("LAVORO.mdb"),
                                     "SELECT count(*), count(NULLIF(Punto, '')) FROM "
                                     "Punti_battuti; SELECT count(*) FROM Pregeo8_ORD;"),
                      "6|4\n3\n");
        }
    }
}

} // namespace
} // namespace gravo
