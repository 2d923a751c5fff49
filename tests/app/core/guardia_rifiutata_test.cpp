// The job's guard where the system refuses every lock on its lock file, as a lock service that
// does not answer refuses it (ENOLCK): a preloaded stand-in of fcntl (support/guasto_fcntl.cpp)
// in a child process of the test.
#include "app/core/elenco_recenti.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/stato_programma.h"
#include "app/ui/processo_figlio.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/finestra_senza_figli.h"
#include "support/lavoro_prova.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cerrno>
#include <dlfcn.h>

namespace gravo {
namespace {

const char* const VariabileLavoro = "GRAVO_GUARDIA_RIFIUTATA";

// The child's part: File > Apri on the job GRAVO_GUARDIA_RIFIUTATA while every lock call on its
// guard's lock file fails. The job opens, and the user is told that the system refused the lock
// of that file and why, not that rights are missing: the file was made.
TEST(GuardiaRifiutataFiglio, Apertura) {
    const QString lavoro = qEnvironmentVariable(VariabileLavoro);
    if (lavoro.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di GuardiaRifiutata.*";
    using ImpostaGuasto = void (*)(int, const char*);
    const auto guasto =
        reinterpret_cast<ImpostaGuasto>(::dlsym(RTLD_DEFAULT, "gravo_guasto_fcntl"));
    ASSERT_NE(guasto, nullptr) << "the stand-in of fcntl is not preloaded";
    const QString blocco = QFileInfo(lavoro).canonicalFilePath() + ".lock";
    const QString atteso = TestoGuardiaRifiutata(lavoro, ENOLCK);
    for (const QString& parole : {blocco, QStringLiteral("il sistema ha rifiutato il blocco"),
                                  QStringLiteral("il servizio dei blocchi dei file non risponde")})
        EXPECT_TRUE(atteso.contains(parole)) << parole.toStdString();
    EXPECT_FALSE(atteso.contains(QStringLiteral("permessi"))) << atteso.toStdString();

    StatoProgramma stato;
    ElencoRecenti recenti;
    InterazioneScritta ui;
    prova::FinestraSenzaFigli finestra;
    GestioneLavoro gestione(stato, recenti, ui, finestra, {});
    guasto(ENOLCK, QFile::encodeName(blocco).constData());
    ui.attendiFile(lavoro);
    ui.attendiMessaggio(atteso);
    gestione.ApriLavoro();
    guasto(0, "");
    EXPECT_EQ(stato.PercorsoLavoro, lavoro);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(ui.attesePendenti(), 0);
}

TEST(GuardiaRifiutata, AllAperturaSiDiceIlBloccoRifiutato) {
    prova::CartellaProva cartella;
    const QString lavoro = cartella.file(QStringLiteral("rilievo.MDB"));
    prova::CreaLavoroProva(lavoro, {{"S1", "stazione"}}).Close();
    QProcess figlio;
    prova::AvviaFiglio(figlio, "GuardiaRifiutataFiglio.*", {{VariabileLavoro, lavoro}},
                       prova::ConSostituto(GRAVO_GUASTO_FCNTL));
    prova::AttendiFine(figlio);
}

} // namespace
} // namespace gravo
