/*
 * Works out views from the drawing extents or from two corners of a band, and keeps the stack of
 * views that zooming in and out moves through. The view functions are plain arithmetic on drawing
 * units and hold no state. The history needs Azzera first, since its slots start as default views.
 */
#include "terrain/core/vista_grafica.h"

#include "dxf/core/globali_dxf.h"

#include <cmath>

namespace gravo {

namespace {

double Segno(double v) {
    return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
}

} // namespace

VistaGrafica VistaCompleta(const GlobaliDxf& e, double aspetto) {
    const double dx = e.DxfXMax - e.DxfXMin;
    const double dy = e.DxfYMax - e.DxfYMin;
    const double base = std::abs(dy) == 0.0 ? 1.0 : std::abs(dy);
    // With aspect 1.5, extents 300 wide and 100 high give 3 >= 1.5, so h is 1.3 × 300 = 390.
    double h = std::abs(dx) / base >= aspetto ? 1.3 * dx : 1.3 * dy;
    if (h == 0.0)
        h = 10.0;
    return {h, e.DxfXMin - h / 8.0, e.DxfYMax + h / 8.0};
}

std::optional<VistaGrafica> VistaRiquadro(double x1, double y1, double x2, double y2,
                                          double aspetto) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const double dy = y2 - y1 == 0.0 ? 1.0 : y2 - y1;
    const double h = (x2 - x1) / dy >= aspetto ? x2 - x1 : y2 - y1;
    if (h == 0.0)
        return std::nullopt;
    return VistaGrafica{h, x1, y2};
}

std::array<double, 2> AngoloQuadrato(double x1, double y1, double x2, double y2) {
    const double lato = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    return {x1 + Segno(x2 - x1) * lato, y1 + Segno(y2 - y1) * lato};
}

void StoriaZoom::Azzera(const VistaGrafica& completa) {
    viste_[0] = completa;
    livello_ = 0;
}

void StoriaZoom::Ingrandisci(const VistaGrafica& vista) {
    if (livello_ == Livelli) {
        // The loop starts at 1 to spare the full view in slot 0: slot 2 moves to 1, up to 20 to
        // 19.
        for (int k = 1; k < Livelli; ++k)
            viste_[static_cast<std::size_t>(k)] = viste_[static_cast<std::size_t>(k + 1)];
        --livello_;
    }
    ++livello_;
    viste_[static_cast<std::size_t>(livello_)] = vista;
}

bool StoriaZoom::Indietro() {
    if (livello_ == 0)
        return false;
    --livello_;
    return true;
}

} // namespace gravo
