// Another copy of the program on the same machine, for the tests of what copies do to each
// other's jobs and archive: a program state of its own with a scripted interaction that can
// act at a given moment of a command.
#pragma once

#include "app/core/elenco_recenti.h"
#include "app/core/finestra_lavoro.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/interazione/interazione_scritta.h"

#include <functional>
#include <utility>

namespace gravo::prova {

// The scripted interaction with moments of its own: what another copy does while this one shows
// the hourglass (a maintenance command does so once it holds the job alone), its file chooser or
// a question, before the user answers.
struct InterazioneConPausa : InterazioneScritta {
    void cursoreAttesa() override {
        InterazioneScritta::cursoreAttesa();
        if (allaClessidra)
            std::exchange(allaClessidra, {})();
    }
    QString scegliFile(const RichiestaFile& richiesta) override {
        if (allaScelta)
            std::exchange(allaScelta, {})();
        return InterazioneScritta::scegliFile(richiesta);
    }
    bool domanda(const QString& testo) override {
        if (allaDomanda)
            std::exchange(allaDomanda, {})();
        return InterazioneScritta::domanda(testo);
    }
    std::function<void()> allaClessidra;
    std::function<void()> allaScelta;
    std::function<void()> allaDomanda;
};

// A program state of its own, with its own interaction `Interazione` and a frame without job
// windows, opening and maintaining jobs as the program does.
template <typename Interazione> struct CopiaCon : FinestraLavoro {
    void MostraLavoro(const QString&) override {}
    bool ChiudiFinestreLavoro() override { return true; }
    void MostraRecenti() override {}
    void EseguiEventi() override {}

    StatoProgramma stato;
    ElencoRecenti recenti;
    Interazione ui;
    GestioneLavoro lavoro{stato, recenti, ui, *this, {}};
    ManutenzioneLavoro manutenzione{stato, ui, lavoro};
};

// Another copy with a scripted interaction.
using AltraCopia = CopiaCon<InterazioneConPausa>;

} // namespace gravo::prova
