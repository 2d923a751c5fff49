// The merge of another job's readings: the rows whose key the job lacks are added, the job's own
// rows stay as they are, and the other job is only read. Expected rows worked by hand, read
// back with sqlite3.
#include "app/core/fusione_archivio.h"

#include "app/core/elenco_recenti.h"
#include "app/core/finestra_lavoro.h"
#include "app/core/gestione_lavoro.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/archivio_prova.h"
#include "support/finestra_senza_figli.h"
#include "support/strumento_sqlite3.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace gravo {
namespace {

void Lettura(db::Database& database, const char* punto, const char* descrizione) {
    prova::AggiungiRiga(
        database, QStringLiteral("Punti_battuti"),
        {QStringLiteral("S1 ") + QString::fromLatin1(punto), "S1", punto, descrizione});
}

TEST(FondiArchivioPunti, AggiungeSoloLeChiaviMancantiELeggeSoltantoLAltroLavoro) {
    const struct {
        const char* nome;
        std::vector<const char*> sorgente; // the other job's points, described "altro"
        QString attese;                    // the job's rows afterwards, in key order
        int aggiunte;
    } casi[] = {
        {"altro lavoro vuoto", {}, "1|lavoro\n2|lavoro\n", 0},
        {"una chiave in comune", {"2", "3", "4"}, "1|lavoro\n2|lavoro\n3|altro\n4|altro\n", 2},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        prova::ArchivioProva prova;
        prova.ApriLavoro();
        StatoProgramma& stato = prova.stato;
        stato.CartellaLavoro = prova.cartella.file(QString());
        Lettura(*stato.DbLavoro, "1", "lavoro");
        Lettura(*stato.DbLavoro, "2", "lavoro");
        const QString altro = prova.cartella.file(QStringLiteral("Altro.mdb"));
        {
            db::Database sorgente = db::CreateDatabase(altro);
            CreaTabelleBase(sorgente, 0.03f, QStringLiteral("R"));
            for (const char* punto : c.sorgente)
                Lettura(sorgente, punto, "altro");
        }
        const QByteArray primaAltro = prova.cartella.leggi(altro);

        InterazioneScritta ui;
        ElencoRecenti recenti;
        prova::FinestraSenzaFigli finestra;
        GestioneLavoro lavoro(stato, recenti, ui, finestra, {});
        ui.attendiFile(altro);
        ui.attendiDomanda("Confermi l'aggiunta delle letture del database " + altro +
                              " nel lavoro " + stato.PercorsoLavoro + "?",
                          true);
        FondiArchivioPunti(stato, ui, lavoro);
        EXPECT_EQ(ui.errori(), QStringList());
        EXPECT_EQ(ui.ultimoStato(), TestoRigheAggiunte(c.aggiunte));
        EXPECT_EQ(prova::Sqlite3(stato.PercorsoLavoro,
                                 "SELECT Punto, Descrizione FROM Punti_battuti ORDER BY Chiave;"),
                  c.attese);
        EXPECT_EQ(prova.cartella.leggi(altro), primaAltro);
        EXPECT_FALSE(QFileInfo::exists(altro + QStringLiteral("-journal")));
    }
}

} // namespace
} // namespace gravo
