// The running program: owns the program state, the services and the main window, and runs
// the start-up in its fixed order.
#pragma once

#include "app/core/elenco_recenti.h"
#include "app/core/stato_programma.h"

#include <QString>
#include <memory>

namespace gravo {

class FinestraPrincipale;
class InterazioneQt;

class Applicazione {
public:
    // cartellaEseguibile: where the program file lies (its data/ folder seeds the program folder).
    explicit Applicazione(const QString& cartellaEseguibile);
    ~Applicazione();

    // The start-up; false when the program cannot start and must end (the reason was shown).
    bool Avvia();

    StatoProgramma& stato() { return stato_; }
    FinestraPrincipale& finestra() { return *finestra_; }
    ElencoRecenti& recenti() { return recenti_; }

private:
    bool PreparaCartella();
    bool ApriArchivio();
    void LeggiImpostazioni();

    QString cartellaEseguibile_;
    StatoProgramma stato_;
    ElencoRecenti recenti_;
    std::unique_ptr<FinestraPrincipale> finestra_;
    std::unique_ptr<InterazioneQt> interazione_;
};

} // namespace gravo
