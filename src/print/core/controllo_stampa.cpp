/*
 * Moves a print job from start to end, with FileSpool choosing the path: not 0, page breaks and
 * the end of the job go to the recorder and its page files; 0, they go to the printer.
 * PaginaCorrente names the page file in use, so it changes together with the file that is opened,
 * dropped or replayed. StampaPagine later brings recorded pages back through RiproduciPagina.
 */
#include "print/core/controllo_stampa.h"

#include "platform/file/eliminazione_file.h"
#include "platform/superficie/superficie_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/riproduci_pagina.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace gravo {

void IniziaStampa(LavoroStampa& lavoro) {
    lavoro.registratore().abbandona();
    lavoro.registratore().azzeraColori();
    lavoro.PaginaCorrente = 0;
    lavoro.FileSpool = 1;
    EliminaPagine(lavoro);
    // Opened after EliminaPagine, whose pattern matches this file's name too and would delete the
    // new page.
    lavoro.registratore().apri(lavoro.FilePagina(0));
}

void IntestazionePagina(LavoroStampa& lavoro) {
    if (lavoro.FileSpool == 0)
        return;
    RegistratorePagine& registratore = lavoro.registratore();
    registratore.intestazionePagina(
        registratore.intestazione(lavoro.AltezzaRiga, lavoro.LarghezzaColonna));
}

void NuovaPagina(LavoroStampa& lavoro) {
    if (lavoro.FileSpool == 0) {
        lavoro.stampante().nuovaPagina();
        return;
    }
    lavoro.registratore().chiudi();
    ++lavoro.PaginaCorrente;
    lavoro.registratore().apri(lavoro.FilePagina(lavoro.PaginaCorrente));
    // StampaPagine may start at any page, so each page file carries its own header and colours
    // instead of relying on the pages before it.
    IntestazionePagina(lavoro);
    lavoro.registratore().ripetiColori();
}

void FineStampa(LavoroStampa& lavoro) {
    if (lavoro.FileSpool == 0) {
        lavoro.stampante().fineDocumento();
        return;
    }
    RegistratorePagine& registratore = lavoro.registratore();
    Q_ASSERT(registratore.aperto());
    if (!registratore.aperto())
        return;
    const bool disegnata = registratore.paginaDisegnata();
    registratore.chiudi();
    if (!disegnata) {
        EliminaFileNormale(lavoro.FilePagina(lavoro.PaginaCorrente));
        // Only the last page is checked: with pages 0 to 2 recorded and page 2 blank the index
        // ends at 1, and with a single blank page at -1.
        --lavoro.PaginaCorrente;
    }
}

void StampaPagine(LavoroStampa& lavoro, int prima, int ultima) {
    // With both at 0 bersaglio() gives the printer target; otherwise the replay could reach the
    // recorder or the preview.
    lavoro.FattoreZoom = 0.0;
    lavoro.FileSpool = 0;
    try {
        for (int pagina = prima - 1; pagina <= ultima - 1; ++pagina) {
            lavoro.PaginaCorrente = pagina;
            RiproduciPagina(lavoro);
            lavoro.stampante().nuovaPagina();
        }
        lavoro.stampante().fineDocumento();
    } catch (...) {
        // Half a report must not stay open on the printer for the next job to add to.
        lavoro.stampante().annullaDocumento();
        throw;
    }
}

void EliminaPagine(LavoroStampa& lavoro) {
    const QDir cartella(lavoro.CartellaTemp());
    // The folder also holds other scratch files of the run, so only names of the form FilePagina
    // builds are taken.
    const QStringList pagine =
        cartella.entryList({QStringLiteral("~GRV*.Tmp")}, QDir::Files | QDir::Hidden);
    for (const QString& nome : pagine)
        EliminaFileNormale(cartella.filePath(nome));
}

void LeggiDimensioniStampante(LavoroStampa& lavoro) {
    const QSizeF pagina = lavoro.stampante().dimensionePagina();
    lavoro.LarghezzaStampante = static_cast<float>(std::round(pagina.width()));
    lavoro.AltezzaStampante = static_cast<float>(std::round(pagina.height()));
}

} // namespace gravo
