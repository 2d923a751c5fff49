// The repair command's final words on what another program keeps in a job: what the repaired
// file would not take is named there, never passed over as "nessuna riga persa".
#include "app/core/elenco_recenti.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/finestra_senza_figli.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

TEST(RiparazioneLavoro, CioCheNonSiRicostruisceENominatoNelleParoleFinali) {
    prova::CartellaProva cartella;
    const QString lavoro = cartella.file(QStringLiteral("rilievo.MDB"));
    prova::CreaLavoroProva(lavoro, {{"S1", "stazione"}}).Close();
    const prova::EsitoSqlite3 creata = prova::Sqlite3Scrivi(
        lavoro, QStringLiteral("create virtual table testi using fts5(nota);"
                               "insert into testi values ('stazione sul tetto');"));
    ASSERT_EQ(creata.codice, 0) << creata.errori.toStdString();

    StatoProgramma stato;
    InizializzaStato(stato);
    ElencoRecenti recenti;
    InterazioneScritta ui;
    prova::FinestraSenzaFigli finestra;
    GestioneLavoro gestione(stato, recenti, ui, finestra, {});
    ManutenzioneLavoro manutenzione(stato, ui, gestione);
    ui.attendiFile(lavoro);
    manutenzione.RiparaArchivio();

    EXPECT_TRUE(ui.ultimoStato().startsWith(QStringLiteral("Ricostruito ")))
        << ui.ultimoStato().toStdString();
    EXPECT_FALSE(ui.ultimoStato().contains(QStringLiteral("nessuna riga persa")))
        << ui.ultimoStato().toStdString();
    // The closing message, left unscripted here, is the one event the script did not expect.
    const QStringList detti = ui.errori();
    ASSERT_EQ(detti.size(), 1) << detti.join('\n').toStdString();
    EXPECT_TRUE(detti[0].contains(QStringLiteral("\"testi\""))) << detti[0].toStdString();
    EXPECT_EQ(prova::LetturePunti(lavoro), (QMap<QString, QString>{{"S1", "stazione"}}));
}

} // namespace
} // namespace gravo
