// The print job: the state that the report producers, the primitives, the page replay and the
// preview share, in one object passed by reference. Which target a primitive reaches is decided
// at every call: the page recorder while FileSpool is not 0, else the preview picture while
// FattoreZoom is not 0 and a preview is registered, else the printer. The printer always
// carries the report's font, also while recording, so the report measures its texts on it.
// The page files live in a temporary folder of this job's own, removed with the job.
#pragma once

#include "app/core/separatori_decimali.h"
#include "print/core/disegno_stampa.h"
#include "print/core/registratore_pagine.h"

#include <QString>
#include <memory>

namespace gravo {

class CartellaProvvisoria;
class SuperficieStampa;

class LavoroStampa {
public:
    // The printer outlives the job. Page files carry the locale's decimal separator.
    LavoroStampa(SuperficieStampa& stampante, const SeparatoriDecimali& separatori);
    ~LavoroStampa();
    LavoroStampa(const LavoroStampa&) = delete;
    LavoroStampa& operator=(const LavoroStampa&) = delete;

    // Not 0 while a job is recorded: the producer sets 1, IniziaStampa opens page 0, the
    // producer sets 0 after FineStampa.
    int FileSpool = 0;
    // The preview scale (picture width over page width, times the zoom level); 0 draws on the
    // printer.
    double FattoreZoom = 0.0;
    // The page being recorded or replayed, 0 for the first; after FineStampa the last page's
    // index (-1 for a job without pages).
    int PaginaCorrente = 0;
    // Cell of the report grid, twips.
    float AltezzaRiga = 0.0f;
    float LarghezzaColonna = 0.0f;
    // The printer's page, whole twips, as last read.
    float LarghezzaStampante = 0.0f;
    float AltezzaStampante = 0.0f;

    BersaglioStampa& bersaglio();
    DisegnoStampa& disegnoStampante() { return disegnoStampante_; }
    RegistratorePagine& registratore() { return registratore_; }
    SuperficieStampa& stampante() { return stampante_; }

    // The preview registers its picture (null when it closes); it outlives the registration.
    void impostaAnteprima(SuperficieStampa* anteprima);
    bool anteprimaRegistrata() const { return disegnoAnteprima_.superficie() != nullptr; }

    const SeparatoriDecimali& separatori() const { return separatori_; }

    // The folder of the page files and of other scratch files of this run, created on first
    // use. Throws Errore 76 when the system's temporary folder cannot hold it.
    QString CartellaTemp();
    // The page file of a page index: "~GRV" and at least five digits, ".Tmp".
    QString FilePagina(int indice);

private:
    SuperficieStampa& stampante_;
    SeparatoriDecimali separatori_;
    DisegnoStampa disegnoStampante_;
    DisegnoStampa disegnoAnteprima_;
    RegistratorePagine registratore_;
    std::unique_ptr<CartellaProvvisoria> cartella_;
};

} // namespace gravo
