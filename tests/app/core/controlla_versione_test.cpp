// The job's settings brought into the program, the version check and the rebuild of an old job,
// with its recovery when a step fails.
#include "app/core/controlla_versione.h"
#include "app/ui/processo_figlio.h"
#include "app/core/mostra_errore.h"
#include "app/core/parametri_programma.h"
#include "platform/db/scarto_conversione.h"
#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/file/temporanei_file.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"
#include "support/oggetti_estranei.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <QProcess>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace gravo {
namespace {

using namespace db;

const QString Nome = QStringLiteral("Studio tecnico associato geometri Rossi Bianchi e Verdi");

struct Vecchio {
    std::optional<QVariant> versione; // none: no table `Gravo`
    bool impostazioni = false;        // `Dati_generali` has `Tolleranza` and `Modo calcolo`
    bool rigaDatiGenerali = true;
};

void AggiungiRiga(Database& db, const QString& tabella, const QVariantList& valori) {
    Recordset rs = db.OpenRecordset(tabella);
    rs.AddNew();
    for (qsizetype i = 0; i < valori.size(); ++i) {
        if (!valori.at(i).isNull())
            rs.Fields(static_cast<int>(i) + 1).SetValue(valori.at(i));
    }
    rs.Update();
}

QVariantList Chiavi(Database& db, const QString& tabella, int campo = 0) {
    Recordset rs = db.OpenRecordset(tabella);
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    QVariantList valori;
    for (; !rs.Eof(); rs.MoveNext())
        valori << rs.Fields(campo).Value();
    return valori;
}

// A job as an older version of the program left it, with rows in every table; the traverse
// has lost its second station, so its keys are 1, 3 and 4.
void CreaLavoroVecchio(const QString& percorso, const Vecchio& come) {
    Database db = CreateDatabase(percorso);
    for (const SchemaTabella& schema : TabelleLavoro()) {
        const bool gravo = schema.Nome() == "Gravo";
        if (gravo && !come.versione)
            continue;
        const bool senzaImpostazioni = schema.Nome() == "Dati_generali" && !come.impostazioni;
        CreaTabellaSchema(db, schema, senzaImpostazioni ? 7 : -1);
    }
    if (come.versione) {
        Recordset gravo = db.OpenRecordset(QStringLiteral("Gravo"));
        gravo.AddNew();
        gravo.Fields(0).SetValue(*come.versione);
        gravo.Update();
    }
    if (come.rigaDatiGenerali)
        AggiungiRiga(db, "Dati_generali", {"Rilievo di prova"});
    AggiungiRiga(db, "Fuori_centro", {"Roma"});
    AggiungiRiga(db, "Fuori_centro", {"Tivoli"});
    for (const char* vertice : {"A", "B", "C", "D"})
        AggiungiRiga(db, "Poligonale", {vertice, "1.55"});
    Recordset poligonale = db.OpenRecordset(QStringLiteral("Poligonale"));
    poligonale.SetIndex(QStringLiteral("PrimaryKey"));
    poligonale.Seek(QStringLiteral("="), 2);
    poligonale.Delete();
    for (const char* punto : {"", "12", "12*"}) {
        Recordset rs = db.OpenRecordset(QStringLiteral("Punti_battuti"));
        rs.AddNew();
        rs.Fields(0).SetValue(ChiavePunto("S1", punto));
        rs.Fields(1).SetValue("S1");
        rs.Fields(2).SetValue(punto);
        rs.Update();
    }
    Recordset coordinate = db.OpenRecordset(QStringLiteral("Coordinate_punti"));
    coordinate.AddNew();
    coordinate.Fields(0).SetValue(ChiavePunto("S1", "12"));
    coordinate.Fields(3).SetValue("100,5");
    coordinate.Update();
    AggiungiRiga(db, "Relazione_PREGEO", {"Relazione del libretto"});
    AggiungiRiga(db, "Verifica_superfici", {2000, "100/1\r\n100/2\r\n"});
}

class ControllaVersioneTest : public ::testing::Test {
protected:
    void SetUp() override {
        InizializzaStato(stato);
        stato.Tolleranza = 0.03f;
        stato.ModoCalcolo = QStringLiteral("I");
        stato.NomeUtente[0] = Nome;
        ASSERT_TRUE(QDir().mkpath(cartellaLavori));
        stato.PercorsoLavoro = lavoro;
        stato.CartellaLavoro = cartellaLavori;
    }
    void Crea(const Vecchio& come) { CreaLavoroVecchio(lavoro, come); }
    // As the program opens a job: its guard first, then its database.
    void Apri() {
        stato.PresaLavoro = BloccoFile(lavoro, BloccoFile::Modo::Condiviso);
        stato.DbLavoro = OpenDatabase(lavoro);
    }
    void Controlla(const PassoConversione& passo = {}) {
        ControllaVersione(stato, ui, passo);
        EXPECT_EQ(ui.errori(), QStringList());
        EXPECT_EQ(ui.attesePendenti(), 0);
    }
    QByteArray Contenuto() const { return cartella.leggi(lavoro); }
    bool Esiste(const char* nome) const {
        return QFileInfo::exists(QDir(cartellaLavori).filePath(QString::fromLatin1(nome)));
    }

    prova::CartellaProva cartella;
    const QString cartellaLavori = cartella.file(QStringLiteral("lavori"));
    const QString lavoro = cartella.file(QStringLiteral("lavori/Lotto7.mdb"));
    StatoProgramma stato;
    InterazioneScritta ui;
};

TEST_F(ControllaVersioneTest, ImpostazioniMancantiAggiunteConIValoriDelProgramma) {
    for (const bool conRiga : {true, false}) {
        SCOPED_TRACE(conRiga ? "con la riga" : "tabella vuota");
        stato.DbLavoro.reset();
        QFile::remove(lavoro);
        Crea({QStringLiteral("6.01"), false, conRiga});
        Apri();
        Controlla();
        TableDef dati = stato.DbLavoro->TableDefs().Item(QStringLiteral("Dati_generali"));
        ASSERT_EQ(dati.Fields().Count(), 9);
        EXPECT_EQ(dati.Fields().Item(7).Name(), "Tolleranza");
        EXPECT_EQ(dati.Fields().Item(7).Type(), dbSingle);
        EXPECT_EQ(dati.Fields().Item(8).Name(), "Modo calcolo");
        EXPECT_EQ(dati.Fields().Item(8).Size(), 1);
        EXPECT_TRUE(dati.Fields().Item(8).AllowZeroLength());
        Recordset rs = stato.DbLavoro->OpenRecordset(QStringLiteral("Dati_generali"));
        EXPECT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.Fields(1).Value(), conRiga ? QVariant("Rilievo di prova") : QVariant());
        EXPECT_EQ(rs.Fields(7).Value(), QVariant(0.03f));
        EXPECT_EQ(rs.Fields(8).Value(), "I");
        EXPECT_EQ(stato.Tolleranza, 0.03f);
        EXPECT_EQ(stato.ModoCalcolo, "I");
    }
}

// The two settings and their values go into an old job together: when the row refuses the
// values (a trigger stands in for any failure of the write), the job keeps its seven fields, as
// sqlite3 reads them, and its bytes, and the error is shown.
TEST_F(ControllaVersioneTest, ImpostazioniRifiutateNonLascianoICampiSenzaValori) {
    const struct {
        bool conRiga;
        const char* evento; // the write the settings make: Edit on the row, AddNew without it
    } casi[] = {{true, "UPDATE"}, {false, "INSERT"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.evento);
        stato.DbLavoro.reset();
        QFile::remove(lavoro);
        Crea({QStringLiteral("6.01"), false, c.conRiga});
        Apri();
        stato.DbLavoro->Execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE %1 ON Dati_generali "
                                               "BEGIN SELECT RAISE(ABORT, 'rifiutata'); END")
                                    .arg(QString::fromLatin1(c.evento)));
        const QByteArray prima = Contenuto();
        const qsizetype errori = ui.errori().size();
        ControllaVersione(stato, ui, {});
        EXPECT_EQ(ui.errori().size(), errori + 1);
        EXPECT_EQ(prova::Sqlite3(lavoro, QStringLiteral("SELECT count(*) FROM "
                                                        "pragma_table_info('Dati_generali')")),
                  QStringLiteral("7\n"));
        EXPECT_EQ(Contenuto(), prima);
    }
}

// The job's values become the program's; a Null one, and one the general-data form would
// refuse (a tolerance of 0 or below, a mode other than "I" and "R"), leave the program's.
TEST_F(ControllaVersioneTest, ImpostazioniValideDelLavoroPassanoAlProgramma) {
    struct Caso {
        QVariant tolleranza, modo;
        float attesaTolleranza;
        QString attesoModo;
    } casi[] = {
        {0.05f, "R", 0.05f, "R"},        {QVariant(), "R", 0.03f, "R"},
        {0.05f, QVariant(), 0.05f, "I"}, {QVariant(), "", 0.03f, "I"},
        {0.0f, "X", 0.03f, "I"},         {-0.02f, "r", 0.03f, "I"},
    };
    Crea({QStringLiteral("6.01"), true});
    Apri();
    for (const Caso& c : casi) {
        Recordset rs = stato.DbLavoro->OpenRecordset(QStringLiteral("Dati_generali"));
        rs.Edit();
        rs.Fields(7).SetValue(c.tolleranza);
        rs.Fields(8).SetValue(c.modo);
        rs.Update();
        stato.Tolleranza = 0.03f;
        stato.ModoCalcolo = QStringLiteral("I");
        Controlla();
        EXPECT_EQ(stato.Tolleranza, c.attesaTolleranza);
        EXPECT_EQ(stato.ModoCalcolo, c.attesoModo);
    }
}

TEST_F(ControllaVersioneTest, SoloUnaVersioneSotto501ChiedeLaConversione) {
    struct Caso {
        QVariant versione;
        bool domanda;
    } casi[] = {{"5.01", false}, {"6.01", false}, {"4.00", true},
                {"5.00", true},  {"5,01", true},  {QVariant(), true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.versione.toString().toStdString());
        stato.DbLavoro.reset();
        QFile::remove(lavoro);
        Crea({c.versione, true});
        const QByteArray prima = Contenuto();
        Apri();
        if (c.domanda)
            ui.attendiDomanda(QString::fromUtf8(DomandaConversione), false);
        Controlla();
        stato.DbLavoro.reset();
        // Declining leaves every file as it was.
        EXPECT_EQ(Contenuto(), prima);
        EXPECT_FALSE(Esiste("Lotto7.BAK"));
        EXPECT_FALSE(Esiste("mirtillo"));
    }
}

// A job of an old version that another copy of the program has open too is not rebuilt: the
// rebuild would put a new file in place of the one the other copy works on. The user is told
// why, and every file stays as it was.
TEST_F(ControllaVersioneTest, LavoroApertoInUnAltraCopiaNonSiConverte) {
    Crea({QStringLiteral("4.00"), true});
    const QByteArray prima = Contenuto();
    Apri();
    stato.PresaLavoro = BloccoFile(lavoro, BloccoFile::Modo::Condiviso);
    const BloccoFile altraCopia(lavoro, BloccoFile::Modo::Condiviso);
    ASSERT_TRUE(altraCopia.Preso());
    ui.attendiMessaggio("Il lavoro \"" + lavoro +
                        "\" è aperto in un'altra copia del programma: non può essere convertito "
                        "finché vi resta aperto. Chiuderlo nell'altra copia e riprovare.");
    Controlla();
    stato.DbLavoro.reset();
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_FALSE(Esiste("Lotto7.BAK"));
}

// While the rebuild puts its files in place it holds the job alone: a copy opening the job then
// finds it busy. Afterwards the job is held shared again, as any open job.
TEST_F(ControllaVersioneTest, LaRicostruzioneTieneIlLavoroDaSola) {
    Crea({QStringLiteral("4.00"), false});
    Apri();
    stato.PresaLavoro = BloccoFile(lavoro, BloccoFile::Modo::Condiviso);
    ui.attendiDomanda(QString::fromUtf8(DomandaConversione), true);
    std::optional<BloccoFile::Esito> durante;
    Controlla([&](FaseConversione fase) {
        if (fase == FaseConversione::VecchioInBackup)
            durante = BloccoFile(lavoro, BloccoFile::Modo::Condiviso).esito();
    });
    EXPECT_EQ(durante, BloccoFile::Esito::Occupato);
    EXPECT_TRUE(Esiste("Lotto7.BAK"));
    ASSERT_TRUE(stato.PresaLavoro.Preso());
    const BloccoFile altraCopia(lavoro, BloccoFile::Modo::Condiviso);
    EXPECT_TRUE(altraCopia.Preso());
    EXPECT_TRUE(stato.PresaLavoro.AltriUtenti());
}

TEST_F(ControllaVersioneTest, LavoroSenzaGravoRiceveLaVersione400ELUtente) {
    Crea({std::nullopt, true});
    Apri();
    ui.attendiDomanda(QString::fromUtf8(DomandaConversione), false);
    Controlla();
    Recordset gravo = stato.DbLavoro->OpenRecordset(QStringLiteral("Gravo"));
    EXPECT_EQ(gravo.Fields(0).Value(), "4.00");
    EXPECT_EQ(gravo.Fields(1).Value(), Nome.left(50));
}

TEST_F(ControllaVersioneTest, LavoroVersione400RicostruitoConIContatoriRinumerati) {
    Crea({QStringLiteral("4.00"), false});
    cartella.scrivi(QStringLiteral("lavori/Lotto7.BAK"), "copia precedente");
    // Shared with the group: the rebuilt job stays so.
    ASSERT_EQ(::chmod(QFile::encodeName(lavoro).constData(), 0640), 0);
    Apri();
    ui.attendiDomanda(QString::fromUtf8(DomandaConversione), true);
    Controlla();

    ASSERT_TRUE(stato.DbLavoro.has_value());
    EXPECT_EQ(stato.DbLavoro->Name(), lavoro);
    EXPECT_EQ(stato.PercorsoLavoro, lavoro);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(lavoro).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_FALSE(Esiste("mirtillo"));
    Database& db = *stato.DbLavoro;
    Recordset gravo = db.OpenRecordset(QStringLiteral("Gravo"));
    EXPECT_EQ(gravo.RecordCount(), 1);
    EXPECT_EQ(gravo.Fields(0).Value(), "5.01");
    EXPECT_EQ(gravo.Fields(1).Value(), Nome.left(50));

    // Traverse rows 1, 3, 4 become 1, 2, 3 in their order; the next station gets 4.
    EXPECT_EQ(Chiavi(db, "Poligonale"), QVariantList({1, 2, 3}));
    EXPECT_EQ(Chiavi(db, "Poligonale", 1), QVariantList({"A", "C", "D"}));
    Recordset poligonale = db.OpenRecordset(QStringLiteral("Poligonale"));
    poligonale.AddNew();
    poligonale.Update();
    EXPECT_EQ(Chiavi(db, "Poligonale").last(), 4);

    EXPECT_EQ(
        Chiavi(db, "Punti_battuti"),
        QVariantList({ChiavePunto("S1", ""), ChiavePunto("S1", "12"), ChiavePunto("S1", "12*")}));
    EXPECT_EQ(Chiavi(db, "Coordinate_punti", 3), QVariantList({"100,5"}));
    EXPECT_EQ(Chiavi(db, "Fuori_centro", 1), QVariantList({"Roma", "Tivoli"}));
    EXPECT_EQ(Chiavi(db, "Dati_generali", 1), QVariantList({"Rilievo di prova"}));
    EXPECT_EQ(Chiavi(db, "Dati_generali", 7), QVariantList({0.03f}));
    EXPECT_EQ(Chiavi(db, "Relazione_PREGEO", 1), QVariantList({"Relazione del libretto"}));
    EXPECT_EQ(Chiavi(db, "Verifica_superfici", 1), QVariantList({2000}));
    EXPECT_EQ(db.TableDefs().Count(), 9);

    // The old file is the backup, the former backup gone.
    Database backup = OpenDatabase(QDir(cartellaLavori).filePath(QStringLiteral("Lotto7.BAK")));
    EXPECT_EQ(Chiavi(backup, "Poligonale"), QVariantList({1, 3, 4}));
    EXPECT_EQ(backup.OpenRecordset(QStringLiteral("Gravo")).Fields(0).Value(), "4.00");

    // Rebuilt, the job is current: no question at the next opening.
    Controlla();
}

// The rebuild makes the program's tables anew and carries over what another program keeps in
// the job as that program made it: definitions, rows with their stored types, the index, view
// and trigger, their counter, and the writes the constraints refuse.
TEST_F(ControllaVersioneTest, LaRicostruzioneTieneGliOggettiDiAltriProgrammi) {
    Crea({QStringLiteral("4.00"), false});
    const prova::EsitoSqlite3 creati =
        prova::Sqlite3Scrivi(lavoro, QString::fromUtf8(prova::CreaOggettiEstranei));
    ASSERT_EQ(creati.codice, 0) << creati.errori.toStdString();
    const QString prima = prova::StatoEstranei(lavoro);
    const QStringList scrittePrima =
        prova::ScrittureEstranei(lavoro, cartella.file(QStringLiteral("prima.mdb")));
    ASSERT_EQ(scrittePrima.count(QStringLiteral("rifiutata")), 6);
    Apri();
    ui.attendiDomanda(QString::fromUtf8(DomandaConversione), true);
    Controlla();

    ASSERT_TRUE(stato.DbLavoro.has_value());
    EXPECT_EQ(stato.DbLavoro->OpenRecordset(QStringLiteral("Gravo")).Fields(0).Value(), "5.01");
    EXPECT_EQ(Chiavi(*stato.DbLavoro, "Poligonale", 1), QVariantList({"A", "C", "D"}));
    stato.DbLavoro.reset();
    EXPECT_EQ(prova::StatoEstranei(lavoro).toStdString(), prima.toStdString());
    EXPECT_EQ(prova::ScrittureEstranei(lavoro, cartella.file(QStringLiteral("dopo.mdb")))
                  .join(u'|')
                  .toStdString(),
              scrittePrima.join(u'|').toStdString());
}

class GuastoConversioneTest : public ControllaVersioneTest,
                              public ::testing::WithParamInterface<FaseConversione> {};

TEST_P(GuastoConversioneTest, LasciaIlLavoroComEraEApertoELoDice) {
    Crea({QStringLiteral("4.00"), true});
    const QByteArray prima = Contenuto();
    Apri();
    const Errore guasto(999, QStringLiteral("Guasto simulato"));
    ui.attendiDomanda(QString::fromUtf8(DomandaConversione), true);
    ui.attendiMessaggio(TestoErrore(guasto.numero(), guasto.descrizione()));
    ui.attendiMessaggio(QString::fromUtf8(AvvisoConversioneAnnullata));
    Controlla([&](FaseConversione fase) {
        if (fase == GetParam())
            throw guasto;
    });

    ASSERT_TRUE(stato.DbLavoro.has_value());
    EXPECT_EQ(stato.DbLavoro->Name(), lavoro);
    EXPECT_EQ(stato.PercorsoLavoro, lavoro);
    EXPECT_EQ(stato.DbLavoro->OpenRecordset(QStringLiteral("Gravo")).Fields(0).Value(), "4.00");
    stato.DbLavoro.reset();
    stato.PresaLavoro.Rilascia();
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_FALSE(Esiste("mirtillo"));
    // Once the job has been kept as the backup, the backup is the job as it still is.
    if (GetParam() == FaseConversione::VecchioInBackup) {
        EXPECT_EQ(cartella.leggi(QStringLiteral("lavori/Lotto7.BAK")), prima);
        EXPECT_EQ(QDir(cartellaLavori).entryList(QDir::Files),
                  (QStringList{"Lotto7.BAK", "Lotto7.mdb"}));
    } else {
        EXPECT_EQ(QDir(cartellaLavori).entryList(QDir::Files), QStringList{"Lotto7.mdb"});
    }
}

std::string NomeFase(const ::testing::TestParamInfo<FaseConversione>& fase) {
    const char* const nomi[] = {"TabelleCreate", "TabellaCopiata", "RigheVerificate",
                                "VecchioInBackup"};
    return nomi[static_cast<int>(fase.param)];
}

INSTANTIATE_TEST_SUITE_P(Fasi, GuastoConversioneTest,
                         ::testing::Values(FaseConversione::TabelleCreate,
                                           FaseConversione::TabellaCopiata,
                                           FaseConversione::RigheVerificate,
                                           FaseConversione::VecchioInBackup),
                         NomeFase);

// Another program with a database open: Python's sqlite3, idle between its statements or (in a
// read transaction) holding the engine's lock, on a database it made (`crea`) or found; asked, it
// writes a row and says how that went.
class AltroProgramma {
public:
    AltroProgramma(const QString& percorso, bool inLettura, bool crea = false) {
        python_.setProcessChannelMode(QProcess::MergedChannels);
        python_.start(QStringLiteral("python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral(
                           "import sqlite3, sys\n"
                           "c = sqlite3.connect(sys.argv[1], timeout=0, isolation_level=None)\n"
                           "if sys.argv[3] == '1':\n"
                           "    c.execute('CREATE TABLE Spese (Voce TEXT)')\n"
                           "    c.execute(\"INSERT INTO Spese VALUES ('carta')\")\n"
                           "c.execute('SELECT count(*) FROM sqlite_master').fetchall()\n"
                           "if sys.argv[2] == '1':\n"
                           "    c.execute('BEGIN')\n"
                           "    c.execute('SELECT count(*) FROM sqlite_master').fetchall()\n"
                           "print('pronto', flush=True)\n"
                           "sys.stdin.readline()\n"
                           "try:\n"
                           "    if sys.argv[2] == '1':\n"
                           "        c.execute('COMMIT')\n"
                           "    c.execute('CREATE TABLE IF NOT EXISTS Nota (Testo TEXT)')\n"
                           "    c.execute(\"INSERT INTO Nota VALUES ('dopo')\")\n"
                           "    print('scritto')\n"
                           "except sqlite3.Error as e:\n"
                           "    print(e)\n"),
                       percorso, inLettura ? QStringLiteral("1") : QStringLiteral("0"),
                       crea ? QStringLiteral("1") : QStringLiteral("0")});
        QByteArray uscita;
        while (!uscita.contains("pronto\n") && python_.waitForReadyRead(60000))
            uscita += python_.readAll();
        EXPECT_TRUE(uscita.contains("pronto\n")) << uscita.toStdString();
    }
    QString Scrivi() {
        python_.write("\n");
        python_.closeWriteChannel();
        EXPECT_TRUE(python_.waitForFinished(60000));
        return QString::fromUtf8(python_.readAll()).trimmed();
    }

private:
    QProcess python_;
};

// Whatever stands at the scratch file's name beside an old job is kept as it is, unless it is
// what a killed rebuild of this account left (the program's mark, nobody holding it): the
// rebuild goes through under a name of its own beside it and leaves no scratch file behind.
TEST_F(ControllaVersioneTest, CioCheStaAlNomeDelloScartoRestaSalvoLoScartoAbbandonato) {
    enum class Voce {
        DatabaseUtente,    // a user's database, open in another program
        LavoroInAltraCopia, // a job of that name, open in another copy (its guard held)
        Testo,             // any file
        ScartoVivo,        // a living rebuild's scratch file
        ScartoNelMotore,   // a killed rebuild's, held by another program's read
        ScartoAbbandonato, // a killed rebuild's, with its journal
    };
    const struct {
        const char* caso;
        Voce voce;
        bool resta;
    } casi[] = {
        {"database dell'utente", Voce::DatabaseUtente, true},
        {"lavoro aperto in un'altra copia", Voce::LavoroInAltraCopia, true},
        {"testo", Voce::Testo, true},
        {"scarto di una conversione in corso", Voce::ScartoVivo, true},
        {"scarto letto da un altro programma", Voce::ScartoNelMotore, true},
        {"scarto abbandonato", Voce::ScartoAbbandonato, false},
    };
    const QString mirtillo = QDir(cartellaLavori).filePath(QStringLiteral("mirtillo"));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        stato.DbLavoro.reset();
        stato.PresaLavoro.Rilascia();
        for (const QString& nome : QDir(cartellaLavori).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(QDir(cartellaLavori).filePath(nome)));
        Crea({QStringLiteral("4.00"), true});
        const QByteArray prima = Contenuto();
        std::optional<db::ScartoConversione> vivo;
        std::optional<AltroProgramma> altro;
        BloccoFile altraCopia;
        switch (c.voce) {
        case Voce::DatabaseUtente:
            altro.emplace(mirtillo, false, true);
            break;
        case Voce::LavoroInAltraCopia:
            CreaLavoroVecchio(mirtillo, {QStringLiteral("5.01"), true});
            altraCopia = BloccoFile(mirtillo, BloccoFile::Modo::Condiviso);
            ASSERT_TRUE(altraCopia.Preso());
            break;
        case Voce::Testo:
            cartella.scrivi(mirtillo, "dati dell'utente");
            break;
        case Voce::ScartoVivo:
            vivo.emplace(lavoro);
            vivo->ApriDatabase().Execute(QStringLiteral("CREATE TABLE Mezza (Riga INTEGER)"));
            break;
        case Voce::ScartoNelMotore:
        case Voce::ScartoAbbandonato:
            db::ScartoConversione(lavoro).ApriDatabase().Execute(
                QStringLiteral("CREATE TABLE Mezza (Riga INTEGER)"));
            if (c.voce == Voce::ScartoNelMotore)
                altro.emplace(mirtillo, true);
            else
                cartella.scrivi(mirtillo + "-journal", QByteArray(512, 'j'));
            break;
        }
        ASSERT_TRUE(QFileInfo::exists(mirtillo));
        const QByteArray suo = cartella.leggi(mirtillo);
        Apri();
        ui.attendiDomanda(QString::fromUtf8(DomandaConversione), true);
        Controlla();

        ASSERT_TRUE(stato.DbLavoro.has_value());
        EXPECT_EQ(stato.DbLavoro->OpenRecordset(QStringLiteral("Gravo")).Fields(0).Value(), "5.01");
        stato.DbLavoro.reset();
        stato.PresaLavoro.Rilascia();
        altraCopia.Rilascia();
        // The job never takes the scratch file's mark.
        EXPECT_EQ(prova::Sqlite3(lavoro, QStringLiteral("PRAGMA application_id;")),
                  QStringLiteral("0\n"));
        EXPECT_EQ(cartella.leggi(QStringLiteral("lavori/Lotto7.BAK")), prima);
        QStringList attesi{QStringLiteral("Lotto7.BAK"), QStringLiteral("Lotto7.mdb")};
        if (c.resta) {
            attesi << QStringLiteral("mirtillo");
            EXPECT_EQ(cartella.leggi(mirtillo), suo);
        }
        EXPECT_EQ(QDir(cartellaLavori).entryList(QDir::Files | QDir::Hidden, QDir::Name), attesi);
        if (altro) {
            EXPECT_EQ(altro->Scrivi(), QStringLiteral("scritto"));
        }
    }
}

// The child's part of the next test, under the preloaded stand-in of some calls
// (support/nome_preso.cpp): the rebuild's scratch file, just named, is removed by another
// program, which makes its own at the name, before the engine opens it there. The rebuild is
// refused before it writes anything, the job stays as it was, and the other program's file is
// left to it.
TEST_F(ControllaVersioneTest, FiglioScartoPresoDaUnAltraConversione) {
    if (!qEnvironmentVariableIsSet("GRAVO_TEMPORANEO_SOSTITUITO"))
        GTEST_SKIP() << "solo come processo figlio di ControllaVersioneTest.UnoScarto...";
    Crea({QStringLiteral("4.00"), true});
    const QByteArray prima = Contenuto();
    Apri();
    ui.attendiDomanda(QString::fromUtf8(DomandaConversione), true);
    const ErroreDb esistente(ErroreDb::DatabaseEsistente, PercorsoProvvisorio(lavoro));
    ui.attendiMessaggio(TestoErrore(esistente.numero(), esistente.descrizione()));
    ui.attendiMessaggio(QString::fromUtf8(AvvisoConversioneAnnullata));
    Controlla();
    stato.DbLavoro.reset();
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_EQ(cartella.leggi(PercorsoProvvisorio(lavoro)), "altrui\n");
}

TEST(ControllaVersioneScarto, UnoScartoPresoDaUnAltraConversionePrimaDellaPresaNonSiTocca) {
    QProcess figlio;
    prova::AvviaFiglio(figlio, "ControllaVersioneTest.FiglioScartoPresoDaUnAltraConversione",
                       {{"GRAVO_TEMPORANEO_SOSTITUITO", "/mirtillo"}},
                       prova::ConSostituto(GRAVO_NOME_PRESO));
    prova::AttendiFine(figlio);
}

// The child's part of the next test: the account "daemon" opens its old job in the shared
// folder GRAVO_CONVERSIONE_COMUNE and answers "Sì" to the rebuild, which goes through.
TEST(ControllaVersioneFiglio, ConversioneNellaCartellaComune) {
    const QString comune = qEnvironmentVariable("GRAVO_CONVERSIONE_COMUNE");
    if (comune.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di ControllaVersioneComune.LoScarto...";
    prova::DiventaUtente(prova::UtenteDaemon);
    StatoProgramma stato;
    InizializzaStato(stato);
    stato.NomeUtente[0] = Nome;
    stato.PercorsoLavoro = QDir(comune).filePath(QStringLiteral("Lotto7.mdb"));
    stato.CartellaLavoro = comune;
    stato.PresaLavoro = BloccoFile(stato.PercorsoLavoro, BloccoFile::Modo::Condiviso);
    stato.DbLavoro = OpenDatabase(stato.PercorsoLavoro);
    InterazioneScritta ui;
    ui.attendiDomanda(QString::fromUtf8(DomandaConversione), true);
    ControllaVersione(stato, ui, {});
    EXPECT_EQ(ui.errori(), QStringList());
    ASSERT_TRUE(stato.DbLavoro.has_value());
    EXPECT_EQ(stato.DbLavoro->OpenRecordset(QStringLiteral("Gravo")).Fields(0).Value(), "5.01");
}

// In a folder open to all where only a file's owner may remove it, another account's rebuild was
// killed and left its scratch file "mirtillo": this account's rebuild of its own job goes
// through beside it, and leaves that file, which is not its own, as it was.
TEST(ControllaVersioneComune, LoScartoDiUnAltroUtenteUccisoNonFermaLaConversione) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    prova::CartellaProva cartella;
    const QString comune = prova::CartellaComune(cartella.percorso(), QStringLiteral("comune"));
    const QString lavoro = QDir(comune).filePath(QStringLiteral("Lotto7.mdb"));
    CreaLavoroVecchio(lavoro, {QStringLiteral("4.00"), true});
    prova::Cedi(lavoro, prova::UtenteDaemon, 0644);
    const QString mirtillo = QDir(comune).filePath(QStringLiteral("mirtillo"));
    db::ScartoConversione(lavoro).ApriDatabase().Execute(
        QStringLiteral("CREATE TABLE Mezza (Riga INTEGER)"));
    prova::Cedi(mirtillo, prova::UtenteNobody, 0600);
    const QByteArray suo = cartella.leggi(mirtillo);

    QProcess figlio;
    prova::AvviaFiglio(figlio, "ControllaVersioneFiglio.ConversioneNellaCartellaComune",
                       {{"GRAVO_CONVERSIONE_COMUNE", comune}});
    prova::AttendiFine(figlio);
    EXPECT_EQ(prova::Sqlite3(lavoro, QStringLiteral("SELECT Versione FROM Gravo;")),
              QStringLiteral("5.01\n"));
    EXPECT_EQ(cartella.leggi(mirtillo), suo);
    EXPECT_EQ(prova::Proprietario(mirtillo), long{prova::UtenteNobody});
    EXPECT_EQ(QDir(comune).entryList({QStringLiteral("mirtillo*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("mirtillo")});
}

TEST(PercorsoBackup, NomeDelLavoroSenzaEstensioneConBAK) {
    EXPECT_EQ(PercorsoBackup("/lavori/Lotto7.mdb"), "/lavori/Lotto7.BAK");
    EXPECT_EQ(PercorsoBackup("/lavori/Lotto.7.mdb"), "/lavori/Lotto.7.BAK");
    EXPECT_EQ(PercorsoBackup("/lavori/Lotto7"), "/lavori/Lotto7.BAK");
    EXPECT_EQ(PercorsoProvvisorio("/lavori/Lotto7.mdb"), "/lavori/mirtillo");
}

} // namespace
} // namespace gravo
