// A FIFO that a colleague N leaves at the name of a job in a folder shared by group (2775), and
// the job's owner D's commands on that name: File > Apri, Compattamento, Riparazione and Elimina
// end at once, each saying what stands there and whose it is, and the FIFO stays as it was.
//
// D is "daemon" (group 1, the folder's), N "nobody"; this process takes D's account for each
// command (its saved user id stays root), so the test is skipped where it does not run as root.
// A reader left waiting at the FIFO is let go after a few seconds (SecondiCon), so that a command
// that waits there fails the test rather than hang it.
#include "app/core/elenco_recenti.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/come_utente.h"
#include "support/due_account.h"
#include "support/finestra_senza_figli.h"
#include "support/intralci_altrui.h"

#include <QDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

constexpr gid_t GruppoComune = 1; // daemon's own group, which the shared folder has

struct Comando {
    const char* nome;
    std::function<void(GestioneLavoro&, ManutenzioneLavoro&)> esegui;
};

TEST(LavoroNonFile, UnaFifoAlNomeDelLavoroNonFermaNessunComandoEDiceDiChiE) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    prova::CartellaProva cartella;
    const QString comune =
        prova::CartellaComune(cartella.percorso(), QStringLiteral("comune"), 02775);
    ASSERT_EQ(::chown(QFile::encodeName(comune).constData(), 0, GruppoComune), 0);
    const QString lavoro = QDir(comune).filePath(QStringLiteral("JOB.MDB"));
    prova::CreaFifo(lavoro);
    ASSERT_FALSE(HasFatalFailure());
    prova::Cedi(lavoro, prova::UtenteNobody, 0666);
    const struct stat prima = prova::Voce(lavoro);
    // The words the rule gives for a FIFO of another account's in a folder where D may remove it.
    const QString parole =
        QStringLiteral("Al posto del file \"%1\" c'è una FIFO (pipe con nome) dell'utente "
                       "\"nobody\", non un file: il programma non lo apre e non lo elimina. "
                       "Questo utente può eliminarlo e riprovare.")
            .arg(QDir::toNativeSeparators(lavoro));

    const Comando comandi[] = {
        {"File > Apri", [](GestioneLavoro& g, ManutenzioneLavoro&) { g.ApriLavoro(); }},
        {"Compattamento", [](GestioneLavoro&, ManutenzioneLavoro& m) { m.CompattaArchivio(); }},
        {"Riparazione", [](GestioneLavoro&, ManutenzioneLavoro& m) { m.RiparaArchivio(); }},
        {"Elimina", [](GestioneLavoro&, ManutenzioneLavoro& m) { m.EliminaLavoro(); }},
    };
    for (const Comando& comando : comandi) {
        SCOPED_TRACE(comando.nome);
        StatoProgramma stato;
        ElencoRecenti recenti;
        InterazioneScritta ui;
        prova::FinestraSenzaFigli finestra;
        GestioneLavoro gestione(stato, recenti, ui, finestra, {});
        ManutenzioneLavoro manutenzione(stato, ui, gestione);
        ui.attendiFile(lavoro);
        ui.attendiMessaggio(parole);
        QString errore;
        const double secondi = prova::SecondiCon({lavoro}, std::chrono::seconds(5), [&] {
            prova::ComeUtente d(prova::UtenteDaemon);
            try {
                comando.esegui(gestione, manutenzione);
            } catch (const Errore& e) {
                errore = e.descrizione();
            }
        });
        EXPECT_LT(secondi, 2.0);
        EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
        EXPECT_EQ(ui.attesePendenti(), 0);
        EXPECT_TRUE(stato.PercorsoLavoro.isEmpty());
        EXPECT_TRUE(prova::StessaVoce(prova::Voce(lavoro), prima));
    }
}

} // namespace
} // namespace gravo
