// Where a dialog goes: centred on the main window's extent (LimiteDestro, LimiteBasso, its
// right and bottom edges in twips), then moved back inside it and to no less than 0. All values
// in twips.
#pragma once

#include <QPoint>
#include <QSize>

namespace gravo {

// Top-left corner of a window of the given size.
QPoint PosizioneCentrata(float limiteDestro, float limiteBasso, QSize dimensione);

// Pulls a corner back so that the window ends within the limits, then to no less than 0.
QPoint DentroLimiti(QPoint angolo, float limiteDestro, float limiteBasso, QSize dimensione);

} // namespace gravo
