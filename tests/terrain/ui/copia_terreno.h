// Another copy of the program on the folders of the test's own, for the tests of two copies that
// run a terrain command at once: a program state of its own on a job of its own, its own scripted
// interaction, and each of its graphic windows looked at and closed as it comes.
#pragma once

#include "app/core/stato_programma.h"
#include "platform/interazione/interazione_scritta.h"
#include "terrain/core/disegno_grafica.h"
#include "terrain/ui/grafica.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <vector>

namespace gravo::prova {

struct CopiaTerreno {
    // The job `percorsoLavoro` (its drawing beside it), on the program folder of `primo`.
    CopiaTerreno(const StatoProgramma& primo, const QString& percorsoLavoro) {
        stato.CartellaProgramma = primo.CartellaProgramma;
        stato.PercorsoLavoro = percorsoLavoro;
        stato.CartellaLavoro = QFileInfo(percorsoLavoro).path();
        stato.Separatori = primo.Separatori;
        stato.ModoGrafica = -1;
    }

    // Runs the command's window with its fields filled with `valori`, as the user does. It may
    // run while a window of the test's copy waits for its user: only this copy's graphic
    // windows (the children of its command's window) are closed here.
    template <class Finestra> void Esegui(const QStringList& valori) {
        Finestra finestra(stato, ui, nullptr);
        QTimer osservatore;
        QObject::connect(&osservatore, &QTimer::timeout, [&] {
            auto* g = qobject_cast<Grafica*>(QApplication::activeModalWidget());
            if (g && g->parentWidget() == &finestra) {
                disegni.push_back(g->Disegno());
                cartelle << g->CartellaScambio();
                g->Chiudi()->trigger();
            }
        });
        osservatore.start(10);
        for (int i = 0; i < valori.size(); ++i)
            qobject_cast<QLineEdit*>(finestra.Dati(i))->setText(valori[i]);
        finestra.Stampa()->click();
    }

    StatoProgramma stato;
    InterazioneScritta ui;
    std::vector<DisegnoGrafica> disegni; // what each showing of its graphic window drew
    QStringList cartelle;                // the folder of the files it read
};

// The segments of a drawing by side of the meridian `est` and by colour, the grey of a drawing
// opened under the model left aside: {west, east, red, green}.
inline std::vector<int> ContaSegmenti(const DisegnoGrafica& disegno, double est) {
    std::vector<int> conta(4, 0);
    for (const ElementoGrafica& e : disegno.elementi) {
        if (e.colore == ColoreSfondoDxf || e.punto)
            continue;
        ++conta[e.x1 < est && e.x2 < est ? 0 : 1];
        conta[2] += e.colore == ColoreCatene;
        conta[3] += e.colore == ColoreProfili;
    }
    return conta;
}

} // namespace gravo::prova
