// The view of the graphic window and its zoom history. A view is the height H of the drawing
// area in drawing units and its top-left corner (X0, Y0): the area shows x from X0 to
// X0 + aspect × H and y from Y0 down to Y0 - H, one scale on both axes (aspect = width over
// height of the area). Double precision: survey coordinates run into the millions.
#pragma once

#include <array>
#include <optional>

namespace gravo {

struct GlobaliDxf;

struct VistaGrafica {
    double H = 10.0;
    double X0 = 0.0;
    double Y0 = 0.0;
    bool operator==(const VistaGrafica&) const = default;
};

// The full view of the drawing extents: the larger side, measured against the aspect, times
// 1.3 as height (10 when that is 0), the drawing one eighth of it from the left and top edges.
VistaGrafica VistaCompleta(const GlobaliDxf& estensione, double aspetto);

// The view of a rubber band (corners in any order): its height, or its width when it is wider
// than the aspect (a band of no height counts as 1 high), no margin, its top-left corner at the
// top-left. None when that size is 0: a click, or a flat band narrower than the aspect.
std::optional<VistaGrafica> VistaRiquadro(double x1, double y1, double x2, double y2,
                                          double aspetto);

// The moving corner of a band held square (Shift): the larger side in both directions the
// pointer went; a side of no length stays so.
std::array<double, 2> AngoloQuadrato(double x1, double y1, double x2, double y2);

// Slot 0 the full view, then up to 20 zoom levels. A zoom-in past level 20 drops the oldest
// zoom level, so the full view and the latest 19 stay reachable.
class StoriaZoom {
public:
    static constexpr int Livelli = 20;

    // Level 0 with the full view.
    void Azzera(const VistaGrafica& completa);
    void Ingrandisci(const VistaGrafica& vista);
    // One level back; false at level 0.
    bool Indietro();
    // Back to the full view, the zoom levels forgotten.
    void Estensione() { livello_ = 0; }

    int Livello() const { return livello_; }
    const VistaGrafica& Corrente() const { return viste_[static_cast<std::size_t>(livello_)]; }

private:
    std::array<VistaGrafica, Livelli + 1> viste_{};
    int livello_ = 0;
};

} // namespace gravo
