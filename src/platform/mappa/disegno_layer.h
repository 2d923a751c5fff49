// Drawing the map's layers with QPainter on any surface (the control, an exported bitmap, a
// printed page). Only the features whose box meets the view are drawn.
#pragma once

#include "platform/modello_mappa/rettangolo.h"

#include <QPointF>
#include <QSize>

class QPainter;

namespace gravo {

class LayerMappa;
struct Simbolo;

// A view: the extent shown on a surface of so many pixels. `fattore` scales the symbols, the
// pixel sizes of the screen, for a surface of finer pixels (an export at 4 times the size).
struct Vista {
    Rettangolo estensione;
    QSize pixel;
    double fattore = 1;

    double PixelPerMetro() const;
    QPointF Schermo(QPointF mappa) const;
    QPointF Mappa(QPointF schermo) const;
};

void DisegnaLayer(QPainter& pittore, const LayerMappa& layer, const Vista& vista);
// What a layer of a drawing's texts (drawn by the drawing-text renderer) covers on the map,
// in metres: each text's box as it is drawn, turned about its point with the text; empty for
// any other layer. A layer's own extent holds only the texts' points, and a frame on it would
// cut the texts that run out of the drawing's lines.
Rettangolo EstensioneTestiDisegno(const LayerMappa& layer);
// A line or a polygon's outline with a symbol, over the view.
void DisegnaLineaSimbolo(QPainter& pittore, const std::vector<QPointF>& linea,
                         const Simbolo& simbolo, const Vista& vista);

} // namespace gravo
