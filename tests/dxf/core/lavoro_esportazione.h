// The job and the parameters that the survey export tests hand the export: a job named LAVORO
// in `cartella`, in calculation mode "I", and points drawn with no circle.
#pragma once

#include "app/core/parametri_programma.h"
#include "app/core/stato_programma.h"
#include "dxf/core/esporta_rilievo.h"

#include <QDir>
#include <QString>

namespace gravo::prova {

inline StatoProgramma StatoLavoro(const QString& cartella) {
    StatoProgramma stato;
    InizializzaStato(stato);
    stato.PercorsoLavoro = QDir(cartella).filePath("LAVORO.mdb");
    stato.CartellaLavoro = cartella;
    stato.NomeLavoro = QStringLiteral("LAVORO");
    stato.ModoCalcolo = QStringLiteral("I");
    return stato;
}

inline ParametriEsportazione Parametri() {
    ParametriEsportazione p;
    p.raggio = 0;
    return p;
}

} // namespace gravo::prova
