// The result listing of a job in a folder shared by two accounts where only a file's owner may
// replace or remove it (the sticky bit): a colleague's traverse computation on the owner's job
// is refused before the listing is touched, naming the job's owner, and leaves the folder as it
// was; the owner's computation then makes the listing, the owner's own.
//
// The accounts are child processes under "daemon" (the job's owner) and "nobody" (the
// colleague); skipped where the tests do not run as root.
#include "app/core/file_lavoro_altrui.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/ui/processo_figlio.h"
#include "compute/core/listato_poligonale.h"
#include "platform/db/database.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"
#include "support/lavoro_prova.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace gravo {
namespace {

const char* const VariabileUtente = "GRAVO_LISTATO_ALTRUI_UTENTE";
const char* const VariabileCartella = "GRAVO_LISTATO_ALTRUI_CARTELLA";
const char* const VariabileProgramma = "GRAVO_LISTATO_ALTRUI_PROGRAMMA";

// The child's part: Visualizza Poligonale of LAVORO.mdb in GRAVO_LISTATO_ALTRUI_CARTELLA under
// the account GRAVO_LISTATO_ALTRUI_UTENTE. nobody is shown the refusal in the error box, daemon
// computes.
TEST(ListatoAltruiFiglio, Scena) {
    if (!qEnvironmentVariableIsSet(VariabileUtente))
        GTEST_SKIP() << "solo come processo figlio dei test ListatoAltroAccount";
    const auto utente = static_cast<uid_t>(qEnvironmentVariableIntValue(VariabileUtente));
    prova::DiventaUtente(utente);
    const QDir cartella(qEnvironmentVariable(VariabileCartella));
    StatoProgramma stato;
    InizializzaStato(stato);
    stato.CartellaProgramma = qEnvironmentVariable(VariabileProgramma);
    stato.CartellaLavoro = cartella.path();
    stato.NomeLavoro = QStringLiteral("LAVORO");
    stato.PercorsoLavoro = cartella.filePath("LAVORO.mdb");
    stato.DbLavoro = db::OpenDatabase(stato.PercorsoLavoro);
    stato.ModoCalcolo = QStringLiteral("I");
    InterazioneScritta ui;
    if (utente == prova::UtenteNobody) {
        ui.attendiMessaggio(
            TestoErrore(75, TestoFileDelLavoroAltrui(stato.PercorsoLavoro, "daemon", false)));
        EXPECT_EQ(ScriviListatoPoligonale(stato, ui), std::nullopt);
        EXPECT_EQ(ui.contaBeep(), 1);
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    } else {
        // A job without a traverse: the listing holds its two empty lines all the same.
        ScriviListatoPoligonale(stato, ui);
    }
    stato.DbLavoro.reset();
}

// The files of the folder, each with its owner.
QStringList FileConProprietario(const QString& cartella) {
    QStringList elenco;
    for (const QString& nome : QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        elenco << nome + u' ' + QString::number(prova::Proprietario(cartella + u'/' + nome));
    return elenco;
}

TEST(ListatoAltroAccount, UnCollegaNonCreaIlListatoDelLavoroDelProprietario) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    prova::CartellaProva cartella;
    const QString comune = prova::CartellaComune(cartella.percorso(), "comune");
    const QString lavoro = comune + QStringLiteral("/LAVORO.mdb");
    prova::CreaLavoroProva(lavoro).Close();
    prova::Cedi(lavoro, prova::UtenteDaemon, 0666);
    const QString programma = prova::CartellaComune(cartella.percorso(), "programma");
    const auto calcola = [&comune, &programma](uid_t utente) {
        QProcess figlio;
        figlio.setWorkingDirectory(comune);
        prova::AvviaFiglio(figlio, "ListatoAltruiFiglio.*",
                           {{VariabileUtente, QString::number(utente)},
                            {VariabileCartella, comune},
                            {VariabileProgramma, programma}});
        prova::AttendiFine(figlio);
    };

    calcola(prova::UtenteNobody);
    EXPECT_EQ(FileConProprietario(comune), QStringList{"LAVORO.mdb 1"});

    calcola(prova::UtenteDaemon);
    EXPECT_EQ(FileConProprietario(comune), (QStringList{"LAVORO.mdb 1", "LAVORO.out 1"}));
}

} // namespace
} // namespace gravo
