// The terrain model of a job: the triangles that the user keeps as lines on layer TRI of the job
// drawing. Every terrain command rebuilds it from the drawing: the lines reduced to unique
// edges, written as the edge list LINEE; every triangle closed by three edges found and written
// as the triangle list TRIANG (both in the run's own folder, where the graphic window reads
// them: see disegno_grafica.h); each stage shown in the graphic window.
//
// Points, edges and triangles are text keys of fixed columns, which the exchange files hold
// and every terrain command reads back:
//   ChiaveVertice   (42 characters) x, y, z, each " #######0.0000": a blank, then the value
//                   with four decimals right-aligned in 13 characters;
//   ChiaveLato      (84) the two ends' ChiaveVertice, the lower first;
//   ChiaveTriangolo (126) the three corners' ChiaveVertice in ascending order.
// Keys compare by character code (blank < "-" < "." < digits): this makes them canonical and
// is not the numeric order. Coordinates are drawing units (x east, y north, metres).
#pragma once

#include "terrain/core/sovrapposizioni_triangoli.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace gravo {

class Interazione;
struct GlobaliDxf;

namespace testi_modello {
inline constexpr auto NomeLinee = "LINEE";
inline constexpr auto NomeTriangoli = "TRIANG";
inline constexpr auto NomeElenco = "~grv0000.tmp";
inline constexpr auto CoordinataTroppoLunga =
    "La coordinata %1 di una linea del layer TRI non entra nei 13 caratteri del modello del "
    "terreno";
} // namespace testi_modello

inline constexpr int LunghezzaChiaveVertice = 42;
inline constexpr int LunghezzaCampoChiave = 14;

// The key of a point. Throws Errore 6 naming the value when one needs more than 13 characters
// (nine integer digits, eight when negative): a cut number would put the point elsewhere.
QString ChiaveVertice(double x, double y, double z);

// Coordinate c (0 x, 1 y, 2 z) of vertex v of a key (LINEE, TRIANG, CATENA lines): the number
// in the 14 characters from v × 42 + c × 14; a field beyond the end of the text reads 0.
double CoordinataChiave(const QString& chiave, int vertice, int coordinata);

// An exchange file of the terrain model in `cartella`: an existing file whose name differs only
// in letter case is the same file; otherwise the name as given.
QString FileScambio(const QString& cartella, const QString& nome);

// The graphic window as the model's builder sees it: shown modally in a mode (0 edges,
// 1 triangles), returning when the user has closed it.
class VisoreGrafica {
public:
    virtual ~VisoreGrafica() = default;
    virtual void MostraGrafica(int modo) = 0;
};

// The unique edges of the entity list's LINE lines (TAB-separated: kind, layer, colour,
// "x,y,z" start, "x,y,z" end), in the order they first occur. A line drawn twice, or once in
// each direction, is one edge. The status bar counts the new edges ("Linea n. 12").
std::vector<QString> LatiDaElenco(const std::vector<QString>& righeElenco,
                                  Interazione& interazione);

// Every triangle closed by three edges, numbered in the order found: for each edge, any two
// edges that touch its ends (ends closer than 1 mm in plan, heights aside) and whose far ends
// meet close a triangle, whose third corner is the far end of the first of the two. The
// status bar counts the triangles ("Triangolo logico n.    12").
std::vector<QString> CercaTriangoli(const std::vector<QString>& lati, Interazione& interazione);

struct ModelloTerreno {
    std::int32_t lineeTRI = 0;      // LINE entities read from layer TRI
    std::vector<QString> lati;      // as written to LINEE
    std::vector<QString> triangoli; // as written to TRIANG: triangle k is entry k - 1
    std::vector<SovrapposizioneTriangoli> sovrapposizioni;
    // The triangles left out because they hold another's corner (TriangoliAvvolgenti), in the
    // order found.
    std::vector<QString> esclusi;
};

// The whole run on a job: the drawing's TRI lines (entity list in `cartellaElenco`), LINEE,
// the window in mode 0, TRIANG, the window in mode 1; LINEE and TRIANG in `cartellaScambio`,
// the folder whose files `visore` shows. A triangle that holds another's corner
// strictly inside is left out of TRIANG and of the model's triangles, which are numbered
// without it, and kept in `esclusi`. The drawing extents of `globali` are set from the edges.
// Throws Errore when the drawing cannot be read or a file written.
ModelloTerreno CostruisciModelloTerreno(const QString& percorsoDisegno,
                                        const QString& cartellaScambio,
                                        const QString& cartellaElenco, GlobaliDxf& globali,
                                        Interazione& interazione, VisoreGrafica& visore);

} // namespace gravo
