// The job's life cycle from the File menu: new, open, the job check, the recent list.
#include "app/core/gestione_lavoro.h"
#include "platform/db/errore_db.h"
#include "programma_prova.h"
#include "support/strumento_sqlite3.h"

#include <QFileInfo>
#include <QProcess>

namespace gravo {
namespace {

using prova::ProgrammaProva;

class GestioneLavoroTest : public ProgrammaProva {
protected:
    void PreparaAgganci(AgganciLavoro& agganci) override {
        agganci.ControllaVersione = [this] { controlli.append(stato().PercorsoLavoro); };
        agganci.MostraDatiGenerali = [this] {
            datiGenerali.append(stato().ValoreScambio);
            statoAiDati = ui->ultimoStato();
            attesaAiDati = ui->attesePendenti();
        };
    }
    QString recente(int n) { return voce(Menu::File, 10 + n)->text(); }

    QStringList controlli;    // the jobs the format check ran on
    QStringList datiGenerali; // ValoreScambio as the general-data form found it
    QString statoAiDati;      // the status text and the hourglass while the form waits
    int attesaAiDati = -1;
};

TEST_F(GestioneLavoroTest, NuovoCreaIlLavoroELoMostra) {
    const int attesePrima = ui->attesePendenti();
    ui->attendiFile(cartella.file("rilievo"));
    scegli(Menu::File, 0);
    const QString percorso = cartella.file("rilievo.MDB");
    EXPECT_EQ(stato().PercorsoLavoro, percorso);
    EXPECT_EQ(finestra().windowTitle(), "Gravo - " + percorso);
    EXPECT_EQ(pannello3(), "Codice lavoro: " + percorso);
    EXPECT_EQ(stato().CartellaLavoro, QDir::toNativeSeparators(cartella.percorso()));
    EXPECT_TRUE(QFileInfo::exists(percorso));
    EXPECT_TRUE(voce(Menu::File, 10)->isVisible());
    EXPECT_EQ(recente(1), "&1 " + percorso);
    EXPECT_TRUE(voce(Menu::File, 11)->isVisible());
    EXPECT_FALSE(voce(Menu::File, 12)->isVisible());
    EXPECT_EQ(datiGenerali, QStringList({"Parametri"}));
    EXPECT_TRUE(stato().ValoreScambio.isEmpty());
    EXPECT_TRUE(controlli.isEmpty()) << "a new job has the current format";
    EXPECT_EQ(
        ui->stati().mid(ui->stati().size() - 2),
        QStringList({"Creazione nuovo lavoro " + percorso + ", Prego attendere...", "Pronto"}));
    // The general data wait for the user: the program says it is ready, the pointer is normal.
    EXPECT_EQ(statoAiDati, "Pronto");
    EXPECT_EQ(attesaAiDati, attesePrima);
    // The job has the tables the schema made.
    EXPECT_TRUE(stato().DbLavoro->OpenRecordset("Punti_battuti").Eof());
}

// The name of an existing file (a job, the open one, any other file; typed with or without
// the extension) is refused in plain words before anything changes: the file stays as it was
// and the open job stays open.
TEST_F(GestioneLavoroTest, NuovoSuUnFileEsistenteLoRifiutaETieneApertoIlLavoro) {
    const QString aperto = lavoro("aperto.MDB", {{"S1", "stazione"}});
    const QString altro = lavoro("altro.MDB");
    cartella.scrivi("note.txt", "appunti");
    apri(aperto);
    const struct {
        QString scelta;
        QString file;
    } casi[] = {{aperto, aperto},
                {cartella.file("altro"), altro},
                {cartella.file("note.txt"), cartella.file("note.txt")}};
    for (const auto& caso : casi) {
        const QByteArray prima = cartella.leggi(caso.file);
        ui->attendiFile(caso.scelta);
        ui->attendiMessaggio("Il file \"" + caso.file +
                             "\" esiste già: il nuovo lavoro non può sostituirlo. Indicare un "
                             "altro nome.");
        scegli(Menu::File, 0);
        EXPECT_EQ(stato().PercorsoLavoro, aperto) << caso.file.toStdString();
        EXPECT_EQ(finestra().windowTitle(), "Gravo - " + aperto);
        EXPECT_EQ(cartella.leggi(caso.file), prima) << caso.file.toStdString();
    }
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(), 1) << "the open job still works";
    EXPECT_TRUE(datiGenerali.isEmpty());
}

// A half-built job is removed, and no job is open afterwards, the one open before included.
TEST_F(GestioneLavoroTest, NuovoCheFallisceNonLasciaLavori) {
    const QString aperto = lavoro("aperto.MDB");
    apri(aperto);
    schemaRotto = true;
    const QString rotto = cartella.file("rotto.MDB");
    ui->attendiFile(rotto);
    ui->attendiMessaggio(prova::TestoErroreAtteso(
        3010, db::ErroreDb::Descrizione(db::ErroreDb::TabellaEsistente, "Gravo")));
    scegli(Menu::File, 0);
    EXPECT_FALSE(QFileInfo::exists(rotto)) << "the half-built job is removed";
    EXPECT_TRUE(stato().PercorsoLavoro.isEmpty());
    EXPECT_EQ(ui->ultimoStato(), "Pronto");
    EXPECT_EQ(recente(1), "&1 " + aperto) << "only jobs that were made are listed";
    EXPECT_EQ(QDir(cartella.percorso()).entryList(QDir::Files), QStringList({"aperto.MDB"}));
}

TEST_F(GestioneLavoroTest, FileCheNonELavoroDaMessaggioConIlNome) {
    const QString aperto = lavoro("aperto.MDB");
    apri(aperto);
    cartella.scrivi("note.MDB", "non un database");
    const QString senzaGravo = cartella.file("senza.MDB");
    db::CreateDatabase(senzaGravo).Close();
    for (const QString& percorso :
         {cartella.file("note.MDB"), senzaGravo, cartella.file("no.MDB")}) {
        ui->attendiFile(percorso);
        ui->attendiMessaggio("DATABASE \"" + percorso + "\" NON CORRETTO");
        scegli(Menu::File, 1);
        EXPECT_EQ(stato().PercorsoLavoro, aperto) << "the open job stays open";
    }
    EXPECT_EQ(ui->contaBeep(), 3);
    EXPECT_EQ(controlli, QStringList({aperto}));
}

// A sound job that cannot be read now (another program holds it alone past the wait) is a job:
// the message gives the cause and names it, never "NON CORRETTO", and the open job stays open.
TEST_F(GestioneLavoroTest, UnLavoroInUsoNonENonCorretto) {
    const QString aperto = lavoro("aperto.MDB");
    const QString occupato = lavoro("occupato.MDB");
    apri(aperto);
    QProcess altro;
    altro.start(prova::ProgrammaSqlite3(), {occupato});
    ASSERT_TRUE(altro.waitForStarted());
    altro.write("BEGIN EXCLUSIVE; SELECT 'tenuto';\n");
    ASSERT_TRUE(altro.waitForReadyRead(10000));
    ASSERT_EQ(altro.readAllStandardOutput().trimmed(), "tenuto");

    ui->attendiFile(occupato);
    ui->attendiMessaggio(db::ErroreDb(db::ErroreDb::Bloccato, occupato).descrizione());
    scegli(Menu::File, 1);
    EXPECT_EQ(stato().PercorsoLavoro, aperto);
    altro.write("COMMIT;\n");
    altro.closeWriteChannel();
    ASSERT_TRUE(altro.waitForFinished());

    ui->attendiFile(occupato);
    scegli(Menu::File, 1);
    EXPECT_EQ(stato().PercorsoLavoro, occupato);
}

// Five jobs opened in turn push the oldest out; a recent item reopens its job, which moves to
// the top; reopening the job at the top keeps the order.
TEST_F(GestioneLavoroTest, ElencoRecentiTieneQuattroLavori) {
    QStringList lavori;
    for (int i = 1; i <= 5; ++i) {
        lavori.append(lavoro(QString("lavoro%1.MDB").arg(i)));
        apri(lavori.last());
    }
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(recente(n), QString("&%1 ").arg(n) + lavori.at(5 - n));

    scegli(Menu::File, 14); // lavoro2
    EXPECT_EQ(stato().PercorsoLavoro, lavori.at(1));
    EXPECT_EQ(finestra().windowTitle(), "Gravo - " + lavori.at(1));
    EXPECT_EQ(recente(1), "&1 " + lavori.at(1));
    EXPECT_EQ(recente(2), "&2 " + lavori.at(4));
    EXPECT_EQ(recente(4), "&4 " + lavori.at(2));

    scegli(Menu::File, 11);
    EXPECT_EQ(recente(1), "&1 " + lavori.at(1));
    EXPECT_EQ(recente(2), "&2 " + lavori.at(4));
    EXPECT_EQ(controlli.size(), 7) << "the format check runs at every open";

    // A listed job that has gone is named in a message and leaves the list; the open job
    // stays open and the places below move up.
    QFile::remove(lavori.at(3));
    ui->attendiMessaggio("Il lavoro \"" + lavori.at(3) +
                         "\" non esiste più: è stato spostato o eliminato. Viene tolto "
                         "dall'elenco dei lavori recenti.");
    scegli(Menu::File, 13);
    EXPECT_EQ(stato().PercorsoLavoro, lavori.at(1));
    EXPECT_EQ(recente(3), "&3 " + lavori.at(2));
    EXPECT_FALSE(voce(Menu::File, 14)->isVisible());
    EXPECT_EQ(ui->contaBeep(), 0);

    // A listed file that is there but is no job keeps its place, with the check's message.
    cartella.scrivi("lavoro3.MDB", "non un database");
    apri(lavori.at(4));
    ui->attendiMessaggio("DATABASE \"" + lavori.at(2) + "\" NON CORRETTO");
    scegli(Menu::File, 13);
    EXPECT_EQ(stato().PercorsoLavoro, lavori.at(4));
    EXPECT_EQ(recente(3), "&3 " + lavori.at(2));

    // The list goes to the settings file at the end and comes back at the next start.
    finestra().close();
    ElencoRecenti riletto;
    riletto.Carica(stato().FileIni());
    EXPECT_EQ(riletto.percorso(0), lavori.at(4));
    EXPECT_EQ(riletto.percorso(1), lavori.at(1));
    EXPECT_EQ(riletto.percorso(2), lavori.at(2));
    EXPECT_EQ(riletto.percorso(3), "");
}

// What the status bar said of a job goes with it: another job opened, or a new one made,
// shows "Pronto".
TEST_F(GestioneLavoroTest, TestoDiStatoDelLavoroChiusoNonResta) {
    const QString primo = lavoro("primo.MDB");
    apri(primo);
    ui->stato("23 letture importate");
    apri(lavoro("secondo.MDB"));
    EXPECT_EQ(ui->ultimoStato(), "Pronto");
    ui->stato("23 letture importate");
    ui->attendiFile(cartella.file("terzo"));
    scegli(Menu::File, 0);
    EXPECT_EQ(statoAiDati, "Pronto");
    EXPECT_EQ(ui->ultimoStato(), "Pronto");
}

// Closing the job runs the job windows' closing steps before the database closes.
TEST_F(GestioneLavoroTest, CambioLavoroChiudePrimaLeFinestre) {
    QStringList visti;
    finestra().AggiungiChiusuraLavoro(
        [&] { visti.append(stato().DbLavoro.has_value() ? stato().PercorsoLavoro : "chiuso"); });
    const QString primo = lavoro("primo.MDB");
    const QString secondo = lavoro("secondo.MDB");
    apri(primo);
    apri(secondo);
    EXPECT_EQ(visti, QStringList({"chiuso", primo}));
}

} // namespace
} // namespace gravo
