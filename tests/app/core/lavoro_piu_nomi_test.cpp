// A job whose file has two names (a hard link, "j.MDB" and "altro.MDB"): opened through either
// name it is only read, and the opening says why and what to do; an import, a single write and
// every maintenance command on it are refused in those words, naming the job, and leave the
// file as it was. A copy made with Duplica is a job of one name, written as any other. A write
// killed through one name is undone through that name, never overwritten through the other.
#include "app/core/elenco_recenti.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "platform/db/errore_db.h"
#include "platform/db/piu_nomi.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/finestra_senza_figli.h"
#include "support/lavoro_prova.h"
#include "support/scrittore_esterno.h"
#include "support/strumento_sqlite3.h"
#include "transfer/core/leggi_registratore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

constexpr int CodiceLeica = 5;

QString Fixture() {
    return prova::fixture(QStringLiteral("transfer/rilievo.gsi"));
}

// The number of names of a file, as the file system counts them.
nlink_t Nomi(const QString& percorso) {
    struct stat info {};
    return ::stat(QFile::encodeName(percorso).constData(), &info) == 0 ? info.st_nlink : 0;
}

// One copy of the program, as far as its job's commands go.
struct Copia {
    Copia() { InizializzaStato(stato); }

    // File > Apri on `percorso`, expecting `messaggi`.
    void Apri(const QString& percorso, const QStringList& messaggi) {
        ui.attendiFile(percorso);
        for (const QString& m : messaggi)
            ui.attendiMessaggio(m);
        gestione.ApriLavoro();
        stato.ModoCalcolo = QStringLiteral("I");
        stato.NomeLavoro = QFileInfo(percorso).completeBaseName();
    }

    // The import of the GSI fixture into the open job, expecting `messaggi`.
    void Importa(const QStringList& messaggi = {}) {
        ui.attendiFile(Fixture());
        ui.attendiDomanda(DomandaRegistratore(Fixture(), stato.PercorsoLavoro), true);
        for (const QString& m : messaggi)
            ui.attendiMessaggio(m);
        LeggiRegistratore(stato, ui, CodiceLeica);
    }

    void Verifica() const {
        EXPECT_EQ(ui.errori(), QStringList());
        EXPECT_EQ(ui.attesePendenti(), 0);
    }

    StatoProgramma stato;
    ElencoRecenti recenti;
    InterazioneScritta ui;
    prova::FinestraSenzaFigli finestra;
    GestioneLavoro gestione{stato, recenti, ui, finestra, {}};
    ManutenzioneLavoro manutenzione{stato, ui, gestione};
};

// An import refused because the job has two names.
QString ImportazioneRifiutata(const QString& percorso) {
    return TestoErrore(db::ErroreDb::SolaLettura, db::TestoScritturaConPiuNomi(percorso) +
                                                      QStringLiteral("\r\n") +
                                                      QString::fromUtf8(TestoNienteImportato));
}

class LavoroPiuNomi : public ::testing::Test {
protected:
    void SetUp() override {
        prova::CreaLavoroProva(lavoro, {{"S1", "stazione"}}).Close();
        ASSERT_EQ(
            ::link(QFile::encodeName(lavoro).constData(), QFile::encodeName(altro).constData()), 0);
        ASSERT_EQ(Nomi(lavoro), 2U);
    }

    QString Dump() const {
        return prova::Sqlite3(lavoro, QStringLiteral(".dump")).value_or(QString());
    }
    QStringList Files() const {
        return QDir(cartella.percorso()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    prova::CartellaProva cartella;
    const QString lavoro = cartella.file(QStringLiteral("j.MDB"));
    const QString altro = cartella.file(QStringLiteral("altro.MDB"));
};

// D has the job open through one name, N through the other: both only read it, told why, naming
// the other name. Their imports, a single write, and N's compaction, repair and delete of its
// name (with D's copy holding the other: the guard of one name does not see the other) are
// refused in those words; a duplicate over the job is too. Nothing of the job changed, and it
// keeps its two names. D's Salva come makes a job of one name, which opens for writing and
// takes the import.
TEST_F(LavoroPiuNomi, DaOgniNomeSiLeggeSoltantoEOgniScritturaERifiutata) {
    ASSERT_EQ(db::TestoLavoroConPiuNomi(lavoro).count(QDir::toNativeSeparators(altro)), 1)
        << "the opening names the other name";
    const QString prima = Dump();
    const QByteArray byte = cartella.leggi(lavoro);
    Copia d;
    Copia n;
    d.Apri(lavoro, {db::TestoLavoroConPiuNomi(lavoro)});
    n.Apri(altro, {db::TestoLavoroConPiuNomi(altro)});
    ASSERT_EQ(d.stato.PercorsoLavoro, lavoro);
    ASSERT_EQ(n.stato.PercorsoLavoro, altro);
    EXPECT_TRUE(d.stato.DbLavoro->SolaLettura());
    EXPECT_TRUE(n.stato.DbLavoro->SolaLettura());

    d.Importa({ImportazioneRifiutata(lavoro)});
    n.Importa({ImportazioneRifiutata(altro)});
    try {
        n.stato.DbLavoro->Execute(QStringLiteral("DELETE FROM Punti_battuti"));
        ADD_FAILURE() << "a write landed";
    } catch (const db::ErroreDb& e) {
        EXPECT_EQ(e.numero(), db::ErroreDb::SolaLettura);
        EXPECT_EQ(e.descrizione(), db::TestoScritturaConPiuNomi(altro));
    }

    for (const char* azione : {"compattato", "riparato", "eliminato"}) {
        SCOPED_TRACE(azione);
        n.ui.attendiFile(altro);
        n.ui.attendiMessaggio(db::TestoManutenzioneConPiuNomi(altro, QString::fromUtf8(azione)));
        if (QByteArray(azione) == "compattato")
            n.manutenzione.CompattaArchivio();
        else if (QByteArray(azione) == "riparato")
            n.manutenzione.RiparaArchivio();
        else
            n.manutenzione.EliminaLavoro();
        EXPECT_EQ(n.stato.PercorsoLavoro, altro) << "the job stays open";
    }

    // The way out the words give: a copy of one name, written as any other job.
    const QString copia = cartella.file(QStringLiteral("copia.MDB"));
    d.ui.attendiFile(copia);
    d.manutenzione.DuplicaLavoro();
    ASSERT_EQ(d.stato.PercorsoLavoro, copia);
    EXPECT_FALSE(d.stato.DbLavoro->SolaLettura());
    d.Importa();
    EXPECT_TRUE(d.ui.ultimoStato().endsWith(QStringLiteral("letture importate, 2 stazioni")))
        << d.ui.ultimoStato().toStdString();

    // Over the job with two names: the destination is refused before any question.
    d.ui.attendiFile(lavoro);
    d.ui.attendiMessaggio(db::TestoManutenzioneConPiuNomi(lavoro, QStringLiteral("sostituito")));
    d.manutenzione.DuplicaLavoro();
    EXPECT_EQ(d.stato.PercorsoLavoro, copia);

    d.Verifica();
    n.Verifica();
    ASSERT_TRUE(d.gestione.ChiudiLavoro());
    ASSERT_TRUE(n.gestione.ChiudiLavoro());
    EXPECT_EQ(cartella.leggi(lavoro), byte);
    EXPECT_EQ(Dump(), prima);
    EXPECT_EQ(Nomi(lavoro), 2U);
    EXPECT_EQ(prova::Sqlite3(copia, QStringLiteral("SELECT count(*) > 1 FROM Punti_battuti;")),
              QStringLiteral("1\n"));
    EXPECT_EQ(Files(), (QStringList{"altro.MDB", "copia.MDB", "j.MDB"}));
}

// Another program's write through "j.MDB" killed half-way through its commit leaves its journal
// beside that name alone. N, who has the job open through "altro.MDB", is refused its import,
// rather than write into the half-written file and see its work undone without a word when the
// journal is played back; N's next opening through "altro.MDB" is refused, saying where the
// interrupted save is and what to do, rather than read the half-written file. D's opening
// through "j.MDB" plays it back; N's opening then goes as before. The job is whole, as it was
// before the killed write.
TEST_F(LavoroPiuNomi, UnaScritturaInterrottaDaUnNomeNonSiPerdeDallAltro) {
    const QString prima = Dump();
    Copia n;
    n.Apri(altro, {db::TestoLavoroConPiuNomi(altro)});
    ASSERT_EQ(n.stato.PercorsoLavoro, altro);
    ASSERT_NO_FATAL_FAILURE(prova::GiornaleInterrotto(lavoro));
    n.Importa({ImportazioneRifiutata(altro)});
    ASSERT_TRUE(n.gestione.ChiudiLavoro());
    n.Apri(altro, {db::TestoSalvataggioInterrottoAltroNome(
                      altro, QDir::toNativeSeparators(lavoro),
                      QDir::toNativeSeparators(lavoro + QStringLiteral("-journal")))});
    EXPECT_TRUE(n.stato.PercorsoLavoro.isEmpty()) << "nothing opened";

    Copia d;
    d.Apri(lavoro, {db::TestoLavoroConPiuNomi(lavoro)});
    ASSERT_EQ(d.stato.PercorsoLavoro, lavoro) << d.ui.errori().join('\n').toStdString();
    EXPECT_EQ(QFileInfo(lavoro + QStringLiteral("-journal")).size(), 0) << "played back";
    n.Apri(altro, {db::TestoLavoroConPiuNomi(altro)});
    EXPECT_EQ(n.stato.PercorsoLavoro, altro);
    d.Verifica();
    n.Verifica();
    ASSERT_TRUE(d.gestione.ChiudiLavoro());
    ASSERT_TRUE(n.gestione.ChiudiLavoro());
    EXPECT_EQ(prova::Sqlite3(lavoro, QStringLiteral("PRAGMA integrity_check;")),
              QStringLiteral("ok\n"));
    EXPECT_EQ(Dump(), prima);
}

} // namespace
} // namespace gravo
