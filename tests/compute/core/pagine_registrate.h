// A recorded print job for the report tests: the stand-in printer measures, the pages are
// recorded as the preview would get them, and each page file is read back record by record as
// the calls it replays ("sinistra(14|7|0|S1)": row, column, width, text).
#pragma once

#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/riproduci_pagina.h"
#include "print/core/superficie_finta.h"

#include "support/cartella_prova.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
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

// Every page's calls, one a line, each page under a line "== pagina n ==" (from 1).
inline QStringList TrascrizionePagine(const std::vector<QStringList>& pagine) {
    QStringList righe;
    for (size_t i = 0; i < pagine.size(); ++i) {
        righe << QStringLiteral("== pagina %1 ==").arg(i + 1) << pagine[i];
    }
    return righe;
}

// Compares lines with the expected file of tests/fixtures (UTF-8, LF), naming the first line
// that differs. With GRAVO_SCRIVI_ATTESI set the file is written from the lines instead, to
// be reviewed by hand before it is committed.
inline void ConfrontaConAtteso(const QStringList& righe, const QString& nomeFixture) {
    QFile file(fixture(nomeFixture));
    if (qEnvironmentVariableIsSet("GRAVO_SCRIVI_ATTESI")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((righe.join(u'\n') + u'\n').toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << nomeFixture.toStdString();
    const QStringList attese = QString::fromUtf8(file.readAll()).split(u'\n');
    const qsizetype n = std::min(righe.size(), attese.size() - 1);
    for (qsizetype i = 0; i < n; ++i) {
        ASSERT_EQ(righe[i], attese[i]) << nomeFixture.toStdString() << ", riga " << i + 1;
    }
    EXPECT_EQ(righe.size(), attese.size() - 1) << nomeFixture.toStdString();
}

} // namespace gravo::prova
