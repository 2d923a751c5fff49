// The volume between the terrain model and a horizontal reference plane: every triangle
// contributes its area in plan times its mean height above the plane. The results go to the
// drawing VOLUME.DXF (the triangles with their numbers) and to a printout or a message with
// the totals.
//
// Coordinates and areas in double precision: a single resolves only decimetres at the
// northings of Gauss-Boaga. The area is the cross product's (Heron's formula loses slivers to
// rounding); a triangle whose corners lie on one line has area 0. Beside the net volume the
// part above the plane (cut) and the part below it (fill, negative) are split exactly, also
// inside a triangle that the plane crosses.
#pragma once

#include <QString>
#include <array>
#include <vector>

namespace gravo {

class LavoroStampa;
struct GlobaliDxf;

namespace testi_volumi {
inline constexpr auto NomeVolume = "VOLUME.DXF";
inline constexpr auto LineeInsufficienti = "Linee insufficenti";
inline constexpr auto TriangoliInsufficienti = "Triangoli insufficenti";
inline constexpr auto DomandaStampa = "Stampa prospetto riepilogo volumi?";
inline constexpr auto StatoCalcolo = "Calcolo volumi";
} // namespace testi_volumi

struct VolumeTriangolo {
    std::array<std::array<double, 3>, 3> vertici{}; // corner v, coordinate x, y, z
    double area = 0.0;
    double cx = 0.0; // centroid in plan
    double cy = 0.0;
    double altezza = 0.0; // mean height above the reference level
    double volume = 0.0;  // area × altezza
    double sterro = 0.0;  // the part above the plane
    double riporto = 0.0; // the part below it, negative
};

struct TotaliVolumi {
    double area = 0.0;
    double volume = 0.0;
    double sterro = 0.0;
    double riporto = 0.0;
};

struct CalcoloVolumi {
    double quota = 0.0;                     // the reference level
    std::vector<VolumeTriangolo> triangoli; // triangle k is entry k - 1
    TotaliVolumi totali;
};

// One triangle against the plane at `quota`.
VolumeTriangolo VolumeDiTriangolo(const std::array<std::array<double, 3>, 3>& vertici,
                                  double quota);

// The triangles of the model (ChiaveTriangolo texts) in their order.
CalcoloVolumi CalcolaVolumi(const std::vector<QString>& triangoli, double quota);

// VOLUME.DXF at `percorso`: HEADER with the extents `globali`, line types and text styles,
// then per triangle its three sides (LINE, layer 0) and its number at the centroid (TEXT,
// height 3). Written through a temporary file. Throws Errore when it cannot be written.
void ScriviVolumeDXF(const CalcoloVolumi& calcolo, const QString& percorso,
                     const GlobaliDxf& globali, const QString& nomeFontDxf);

// The printout "CALCOLO VOLUME" on a job the caller has started recording (FileSpool 1 and
// IniziaStampa): Arial 10, 50 triangles a page, the totals at the end.
void StampaVolumi(const CalcoloVolumi& calcolo, LavoroStampa& lavoro);

// The text of the totals' message box.
QString TestoTotaliVolumi(const TotaliVolumi& totali);

} // namespace gravo
