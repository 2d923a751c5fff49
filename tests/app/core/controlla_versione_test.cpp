// The job's settings brought into the program, the version check and the rebuild of an old job,
// with its recovery when a step fails.
#include "app/core/controlla_versione.h"
#include "app/ui/processo_figlio.h"
#include "app/core/mostra_errore.h"
#include "app/core/parametri_programma.h"
#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/file/temporanei_file.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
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

// A file of the scratch name that the rebuild did not make is never touched.
TEST_F(ControllaVersioneTest, FileProvvisorioGiaPresenteFermaLaConversione) {
    Crea({QStringLiteral("4.00"), true});
    const QByteArray prima = Contenuto();
    cartella.scrivi(QStringLiteral("lavori/mirtillo"), "dati dell'utente");
    Apri();
    QString atteso;
    try {
        CreateDatabase(PercorsoProvvisorio(lavoro));
    } catch (const Errore& e) {
        atteso = TestoErrore(e.numero(), e.descrizione());
    }
    ASSERT_FALSE(atteso.isEmpty());
    ui.attendiDomanda(QString::fromUtf8(DomandaConversione), true);
    ui.attendiMessaggio(atteso);
    ui.attendiMessaggio(QString::fromUtf8(AvvisoConversioneAnnullata));
    Controlla();
    stato.DbLavoro.reset();
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_EQ(cartella.leggi(QStringLiteral("lavori/mirtillo")), "dati dell'utente");
}

// A rebuild killed while it filled its scratch file left it: the next rebuild, of this job or
// of another in the folder, removes it and goes on. One that a living rebuild holds stops the
// rebuild as any file of that name does, and stays as it is.
TEST_F(ControllaVersioneTest, FileProvvisorioDiUnaConversioneUccisaVaEPoiSiConverte) {
    for (const bool tenuto : {false, true}) {
        SCOPED_TRACE(tenuto ? "tenuto da una conversione in corso" : "abbandonato");
        stato.DbLavoro.reset();
        stato.PresaLavoro.Rilascia();
        QFile::remove(lavoro);
        QFile::remove(QDir(cartellaLavori).filePath(QStringLiteral("Lotto7.BAK")));
        Crea({QStringLiteral("4.00"), true});
        const QByteArray prima = Contenuto();
        const QString provvisorio = PercorsoProvvisorio(lavoro);
        QFile::remove(provvisorio);
        CreateDatabase(provvisorio).Execute(QStringLiteral("CREATE TABLE Mezza (Riga INTEGER)"));
        const QByteArray scarto = cartella.leggi(provvisorio);
        FileTrattenuto inCorso;
        if (tenuto) {
            ASSERT_TRUE(inCorso.trattieni(provvisorio));
        }
        Apri();
        ui.attendiDomanda(QString::fromUtf8(DomandaConversione), true);
        if (tenuto) {
            const ErroreDb esistente(ErroreDb::DatabaseEsistente, provvisorio);
            ui.attendiMessaggio(TestoErrore(esistente.numero(), esistente.descrizione()));
            ui.attendiMessaggio(QString::fromUtf8(AvvisoConversioneAnnullata));
        }
        Controlla();
        if (tenuto) {
            stato.DbLavoro.reset();
            EXPECT_EQ(Contenuto(), prima);
            EXPECT_EQ(cartella.leggi(provvisorio), scarto);
            continue;
        }
        ASSERT_TRUE(stato.DbLavoro.has_value());
        EXPECT_EQ(stato.DbLavoro->OpenRecordset(QStringLiteral("Gravo")).Fields(0).Value(), "5.01");
        EXPECT_FALSE(Esiste("mirtillo"));
        EXPECT_EQ(cartella.leggi(QStringLiteral("lavori/Lotto7.BAK")), prima);
    }
}

// The child's part of the next test, under the preloaded stand-in of some calls
// (support/nome_preso.cpp): the rebuild's scratch file, just made, is removed by another
// rebuild in the folder, which took it for a dead one's, and that rebuild makes its own at the
// name, before this one holds it. The rebuild is refused as for a living rebuild's file, the
// job stays as it was, and the other rebuild's file is left to it.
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

TEST(PercorsoBackup, NomeDelLavoroSenzaEstensioneConBAK) {
    EXPECT_EQ(PercorsoBackup("/lavori/Lotto7.mdb"), "/lavori/Lotto7.BAK");
    EXPECT_EQ(PercorsoBackup("/lavori/Lotto.7.mdb"), "/lavori/Lotto.7.BAK");
    EXPECT_EQ(PercorsoBackup("/lavori/Lotto7"), "/lavori/Lotto7.BAK");
    EXPECT_EQ(PercorsoProvvisorio("/lavori/Lotto7.mdb"), "/lavori/mirtillo");
}

} // namespace
} // namespace gravo
