// Page replay: a recorded page turned back into the primitive calls that wrote it, with the
// recorded arguments, onto any target (the preview, the printer, or a recorder again).
#pragma once

#include "app/core/separatori_decimali.h"

#include <QString>

namespace gravo {

class BersaglioStampa;
class LavoroStampa;

// One record line. A line whose code is not a whole number, or names no record, is skipped; a
// field that the line lacks reads as empty. Raises the overflow error for a number beyond
// single precision.
void RiproduciRecord(const QString& riga, BersaglioStampa& bersaglio,
                     const SeparatoriDecimali& separatori);

// Every record of a page file in order. Errors of LeggiFileTesto (53 when the file is gone).
void RiproduciFile(const QString& percorso, BersaglioStampa& bersaglio,
                   const SeparatoriDecimali& separatori);

// The job's page PaginaCorrente onto its current target (the preview or the printer), in black
// until the page sets its colours. Page headers set the job's AltezzaRiga and
// LarghezzaColonna, which keep the last ones replayed.
void RiproduciPagina(LavoroStampa& lavoro);

} // namespace gravo
