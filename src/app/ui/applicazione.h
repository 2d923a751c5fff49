// The running program: owns the program state, the services, the command table and the main
// window, and runs the start-up in its fixed order.
#pragma once

#include "app/core/agganci_lavoro.h"
#include "app/core/elenco_recenti.h"
#include "app/core/guardia_archivio.h"
#include "app/core/stato_programma.h"
#include "app/core/tabella_comandi.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;

namespace gravo {

class EsecutoreComandi;
class FinestraPrincipale;
class GestioneLavoro;
class Interazione;
class ManutenzioneLavoro;

class Applicazione {
public:
    // What the program is made of beyond its frame: registers every subsystem's commands and
    // start-up steps on the application, while the start-up prepares the commands.
    using Composizione = std::function<void(Applicazione&)>;

    // cartellaEseguibile: where the program file lies (its data/ folder seeds the program folder).
    Applicazione(const QString& cartellaEseguibile, Composizione componi);
    // The same with the given interaction in place of the screen's (the tests' scripted one).
    Applicazione(const QString& cartellaEseguibile, Composizione componi,
                 std::unique_ptr<Interazione> interazione);
    ~Applicazione();

    // The start-up; false when the program cannot start and must end (the reason was shown).
    bool Avvia();

    StatoProgramma& stato() { return stato_; }
    FinestraPrincipale& finestra() { return *finestra_; }
    ElencoRecenti& recenti() { return recenti_; }
    Interazione& interazione() { return *interazione_; }
    TabellaComandi& comandi() { return comandi_; }
    EsecutoreComandi& esecutore() { return *esecutore_; }
    // The printer the setup command chose, for every print job.
    QPrinter& stampante() { return *stampante_; }
    GestioneLavoro& lavoro() { return *lavoro_; }
    ManutenzioneLavoro& manutenzione() { return *manutenzione_; }
    // The job steps that other parts provide; set before Avvia.
    AgganciLavoro& agganciLavoro() { return agganci_; }
    // Takes the archive's guard before the archive opens; a test may set how long it waits.
    GuardiaArchivio& guardiaArchivio() { return guardiaArchivio_; }
    // A step of the start-up once the window shows, before the archive upgrade; steps run in
    // the order they were added.
    void AggiungiPassoAvvio(std::function<void()> passo) {
        passiAvvio_.push_back(std::move(passo));
    }

    // Ends the program after a failure that leaves it unable to go on: the normal shutdown,
    // then the end of the event loop.
    void Termina();
    // How Termina ends the event loop; the program's loop by default. A host that runs the
    // program inside its own process (the widget tests) gives its own, since ending Qt's loop
    // would end every modal loop that runs after it as well.
    void ImpostaFineProgramma(std::function<void(int)> fine) { fineProgramma_ = std::move(fine); }

private:
    bool PreparaCartella();
    bool ApriArchivio();
    void LeggiImpostazioni();
    void PreparaComandi();

    QString cartellaEseguibile_;
    Composizione componi_;
    StatoProgramma stato_;
    ElencoRecenti recenti_;
    TabellaComandi comandi_;
    std::unique_ptr<FinestraPrincipale> finestra_;
    std::unique_ptr<Interazione> interazione_;
    AgganciLavoro agganci_;
    GuardiaArchivio guardiaArchivio_;
    std::unique_ptr<GestioneLavoro> lavoro_;
    std::unique_ptr<ManutenzioneLavoro> manutenzione_;
    std::unique_ptr<EsecutoreComandi> esecutore_;
    std::unique_ptr<QPrinter> stampante_;
    std::function<void(int)> fineProgramma_;
    std::vector<std::function<void()>> passiAvvio_;
};

} // namespace gravo
