// The printouts of the fiducial windows: a report recorded with the hourglass on and shown in
// the preview, from which the user prints. A failure puts back the pointer and the status text
// and shows no preview.
#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace gravo {

class Interazione;
class LavoroStampa;
class ModelloGriglia;
struct StatoProgramma;

// `registra` records the job and says whether there is anything to preview; `stampante` is the
// program's printer, without one the system's default printer. True when the preview was shown.
bool RegistraEAnteprima(StatoProgramma& stato, Interazione& interazione, QPrinter* stampante,
                        QWidget* finestra, const std::function<bool(LavoroStampa&)>& registra);

enum class GrigliaPF { Catalogo, Misurate };

// The toolbar's "Stampa": the catalogue grid or a measured-distances grid.
void StampaGrigliaPF(GrigliaPF tipo, const ModelloGriglia& griglia, StatoProgramma& stato,
                     Interazione& interazione, QPrinter* stampante, QWidget* finestra);

} // namespace gravo
