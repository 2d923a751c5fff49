// The main window as far as opening and closing a job need it, for the tests of the job's
// management without widgets: no window to show or close.
#pragma once

#include "app/core/finestra_lavoro.h"

namespace gravo::prova {

class FinestraSenzaFigli : public FinestraLavoro {
public:
    void MostraLavoro(const QString&) override {}
    bool ChiudiFinestreLavoro() override { return true; }
    void MostraRecenti() override {}
    void EseguiEventi() override {}
};

} // namespace gravo::prova
