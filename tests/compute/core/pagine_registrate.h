// A recorded print job for the report tests: the stand-in printer measures, the pages are
// recorded as the preview would get them, and each page file is read back record by record as
// the calls it replays ("sinistra(14|7|0|S1)": row, column, width, text).
#pragma once

#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/riproduci_pagina.h"
#include "print/core/superficie_finta.h"

#include <QStringList>
#include <vector>

namespace gravo::prova {

struct PagineRegistrate {
    PagineRegistrate() {
        lavoro.FileSpool = 1;
        IniziaStampa(lavoro);
    }

    // Ends the recorded job and reads every page back.
    std::vector<QStringList> fine() {
        FineStampa(lavoro);
        lavoro.FileSpool = 0;
        return pagine();
    }

    std::vector<QStringList> pagine() {
        std::vector<QStringList> tutte;
        for (int i = 0; i <= lavoro.PaginaCorrente; ++i) {
            BersaglioFinto bersaglio;
            RiproduciFile(lavoro.FilePagina(i), bersaglio, lavoro.separatori());
            tutte.push_back(bersaglio.chiamate);
        }
        return tutte;
    }

    SuperficieFinta stampante;
    LavoroStampa lavoro{stampante, SeparatoriDecimali{u',', u'.'}};
};

// The texts a page draws, in order, trimmed.
inline QStringList TestiPagina(const QStringList& chiamate) {
    QStringList testi;
    for (const QString& c : chiamate) {
        if (c.startsWith(QStringLiteral("sinistra(")) || c.startsWith(QStringLiteral("destra(")) ||
            c.startsWith(QStringLiteral("centro("))) {
            testi << c.section(u'|', 3).chopped(1).trimmed();
        }
    }
    return testi;
}

} // namespace gravo::prova
