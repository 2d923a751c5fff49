// Where the preview puts the page. At zoom level 1 the whole page fits in 80 % of the window
// below its toolbar, at the printer page's proportions; level 2 doubles it. The scroll bars
// (0 to 1000, 500 at rest) move the picture by up to half its size either way.
#pragma once

namespace gravo {

struct GeometriaAnteprima {
    double larghezza = 0.0; // picture, pixels
    double altezza = 0.0;
    double FattoreZoom = 0.0; // screen twips of the picture per twip of the page
};

// Window and toolbar in pixels, page in twips; a window too small for a picture still gets one
// of a pixel.
GeometriaAnteprima DimensionaAnteprima(float larghezzaStampante, float altezzaStampante,
                                       double larghezzaFinestra, double altezzaFinestra,
                                       double altezzaBarra, int zoom);

// The picture's left (or top) edge for a scroll value, from its place at rest.
double PosizioneScorrimento(int valore, double posizioneRiposo, double dimensione);

// The scroll value that brings a point of the page (twips along a side of the given length)
// to the middle of the view.
int ValoreScorrimento(double punto, double lunghezza);

} // namespace gravo
