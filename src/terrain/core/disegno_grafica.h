// What the graphic window draws, read from the terrain model's exchange files: the edge list
// LINEE, the triangle list TRIANG, the contour chains CATENA and the section lines SEZIONI and
// PROFILI. A terrain command writes them into the folder of its run's own that its window
// reads (Grafica::CartellaScambio), never into the job folder or the program folder, which
// other copies of the program share: there, another copy running a terrain command meanwhile
// would replace them, and the window would draw that copy's model over this one's. Each file
// is read when the window is shown (again when a drawing is opened under the model) into a
// list of plain segments and dots in drawing coordinates (x east, y north, metres, double
// precision); every repaint draws from the list.
#pragma once

#include "platform/errore.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace gravo {

struct GlobaliDxf;

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t ColoreLinee = 0x000080;     // edges and triangles
inline constexpr std::uint32_t ColoreCatene = 0xFF0000;    // contour chains and sections
inline constexpr std::uint32_t ColoreProfili = 0x00FF00;   // survey profiles
inline constexpr std::uint32_t ColoreSfondoDxf = 0xA0A0A0; // a drawing opened under the model

// A segment from (x1, y1) to (x2, y2), or a dot at (x1, y1).
struct ElementoGrafica {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    std::uint32_t colore = ColoreLinee;
    bool punto = false;
};

struct DisegnoGrafica {
    std::vector<ElementoGrafica> elementi; // in drawing order
    // The failure that stopped the reading (LINEE, SEZIONI or PROFILI unreadable); what was
    // read before it is drawn.
    std::optional<Errore> errore;
};

inline constexpr auto NomeCatene = "CATENA";
inline constexpr auto NomeSezioni = "SEZIONI";
inline constexpr auto NomeProfili = "PROFILI";

// Each appends the segments of its file in `cartella`, the run's folder of exchange files. A
// line too short for a field reads 0 there.
// LINEE: one segment per edge. Throws Errore when the file cannot be read.
void DisegnaLinee(DisegnoGrafica& disegno, const QString& cartella);
// TRIANG: the three sides, then a dot at the centroid, per triangle. A file that cannot be
// read draws nothing.
void DisegnaTriangoli(DisegnoGrafica& disegno, const QString& cartella);
// CATENA: each line a chain of 42-character points; a line of one point draws nothing. A
// file that cannot be read draws nothing.
void DisegnaCatene(DisegnoGrafica& disegno, const QString& cartella);
// SEZIONI (red), then PROFILI (green): chains of 30-character points in ten-thousandths of a
// metre, counted from the local origin of the triangles of TRIANG. Throws Errore when a file
// cannot be read.
void DisegnaSezioni(DisegnoGrafica& disegno, const QString& cartella);

// The lines of a DXF drawing the user opens in the window (LINE, POLYLINE and LWPOLYLINE of
// every layer shown), in grey, to lie under the model; the entity list goes in
// `cartellaElenco`. Throws Errore when the drawing cannot be read.
void DisegnaDxf(DisegnoGrafica& disegno, const QString& percorsoDxf, const QString& cartellaElenco);

// The drawing of a mode: 0 the edges; 1 the triangles; 2 the edges and the contour chains;
// any other the edges and the section lines; the files of `cartella`.
DisegnoGrafica CaricaGrafica(int modo, const QString& cartella);

// The drawing extents from the edges' ends (the segments of the list), from the first one on:
// survey coordinates run into the millions, so no fixed starting value will do. A list with
// no segment sets them to 0.
void EstensioneDisegno(const DisegnoGrafica& disegno, GlobaliDxf& globali);

} // namespace gravo
