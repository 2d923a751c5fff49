// The reciprocal-reading check of the traverse and isolated-vertex editors: the readings of one
// leg taken from either end, reduced and compared with the job's tolerance, as the traverse
// computation compares them. The result is the text the editor shows under its grid, empty
// when the readings agree.
#pragma once

#include "compute/core/stato_poligonale.h"

#include <QChar>
#include <QString>

namespace gravo {

struct ImpostazioniControllo {
    QString ModoCalcolo; // "I" slope distance and zenith angle; otherwise reduced readings
    float Tolleranza = 0.0f;
    QChar separatore; // the locale's decimal separator for the differences
};

// The traverse leg from `precedente` (its fore readings and instrument height) to `stazione`
// (its back readings and instrument height).
QString ControllaLetture(const StazionePoligonale& precedente, const StazionePoligonale& stazione,
                         const ImpostazioniControllo& impostazioni);

// The leg of an isolated vertex: fore readings taken at the launching station, whose
// instrument height the caller gives, back readings at the vertex with its own height.
QString ControllaLetture(const VerticeIsolato& vertice, float altezzaLancio,
                         const ImpostazioniControllo& impostazioni);

} // namespace gravo
