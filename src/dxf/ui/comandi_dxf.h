// The menu commands of the survey export to DXF: Grafica > "&Esporta Rilievo in DXF" (the
// result listing and the point index) and Poligonale > "Coordinate Rettangolari in DXF" (the
// coordinates table), both through the export dialog.
#pragma once

class QWidget;

namespace gravo {

class Interazione;
class TabellaComandi;
struct StatoProgramma;

void RegistraComandiDxf(TabellaComandi& comandi, StatoProgramma& stato, Interazione& interazione,
                        QWidget* finestra);

} // namespace gravo
