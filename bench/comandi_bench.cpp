#include "comandi_bench.h"

#include "app/core/parametri_programma.h"
#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/db/db_engine.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "transfer/core/lettori_registratore.h"

#include <QElapsedTimer>
#include <QTextStream>

namespace gravo::bench {

namespace {

constexpr int CodiceLeica = 5;
constexpr std::size_t NumeroPuntiBattuti = 4; // table number of `Punti_battuti`

// No user is there: messages go to the error stream, questions are answered No.
class InterazioneConsole : public Interazione {
public:
    void messaggio(const QString& testo) override { Scrivi(testo); }
    bool domanda(const QString& testo) override {
        Scrivi(testo);
        return false;
    }
    void beep() override {}
    void stato(const QString&) override {}
    void cursoreAttesa() override {}
    void cursoreNormale() override {}
    QString scegliFile(const RichiestaFile&) override { return {}; }

private:
    static void Scrivi(const QString& testo) { QTextStream(stderr) << testo << '\n'; }
};

} // namespace

int ImportaGsi(const QStringList& argomenti) {
    if (argomenti.size() != 2) {
        QTextStream(stderr) << "uso: gravo-bench import-gsi FILE LAVORO\n";
        return 2;
    }
    StatoProgramma stato;
    InizializzaStato(stato);
    stato.ModoCalcolo = QStringLiteral("I");
    InterazioneConsole interazione;
    try {
        QElapsedTimer tempo;
        tempo.start();
        db::Database lavoro = db::CreateDatabase(argomenti.at(1));
        {
            db::Transazione tabelle(lavoro); // as the new-job command makes them
            CreaTabelleBase(lavoro, stato.Tolleranza, stato.ModoCalcolo);
            tabelle.Commit();
        }
        const qint64 creazione = tempo.restart();
        const auto conteggi =
            ImportaLetture(lavoro, stato.NomiTabelle[NumeroPuntiBattuti], Lettore(CodiceLeica),
                           argomenti.at(0), stato.ModoCalcolo, stato.PiGreco, interazione);
        QTextStream(stdout) << conteggi.stazioni << " stazioni, " << conteggi.letture
                            << " letture; lavoro nuovo " << creazione << " ms, importazione "
                            << tempo.elapsed() << " ms\n";
    } catch (const Errore& errore) {
        QTextStream(stderr) << "Errore " << errore.numero() << ": " << errore.descrizione() << '\n';
        return 1;
    }
    return 0;
}

} // namespace gravo::bench
