// The mesh builder's run on a job: the points of layer PT and the fixed lines of layers
// CONTORNO, ISOLE and LINEE_FISSE read from the job drawing, the mesh grown over them, and
// every edge written as a LINE of layer TRI into linee.dxf in the job folder, for the surveyor
// to look over and copy into the job drawing.
#pragma once

#include "terrain/core/maglia_triangoli.h"

#include <QString>
#include <vector>

namespace gravo {

class ScritturaTesto;
struct GlobaliDxf;

namespace testi_maglia {
inline constexpr auto NessunPunto = "Azzo non ci sono punti";
inline constexpr auto NomeLinee = "linee.dxf";
inline constexpr auto NomeElenco = "~grv0000.tmp";
inline constexpr auto LatiNonVisitati =
    "%1 lati aggiunti nell'ultimo passaggio non sono stati esaminati: la maglia può avere dei "
    "buchi. Un \"Numero passaggi\" più alto li chiude.";
inline constexpr auto IncrociFissi =
    "Le seguenti linee fisse si incrociano e sono state mantenute entrambe; correggerle nel "
    "disegno:\n%1";
} // namespace testi_maglia

// The colour group of an edge by its final state: fixed edges blue ("5"), complete edges none,
// edges of more than two triangles red ("1"), incomplete edges green ("3").
QString ColoreLato(StatoLato stato);

struct EsitoMaglia {
    bool nessunPunto = false; // no POINT on layer PT: nothing was written
    std::size_t punti = 0;
    std::size_t lati = 0;
    // The edges by state, as linee.dxf colours them: complete, incomplete (links included),
    // doubtful (more than two triangles, red: to be mended by hand), fixed.
    std::size_t completi = 0;
    std::size_t incompleti = 0;
    std::size_t dubbi = 0;
    std::size_t fissi = 0;
    std::size_t latiNonVisitati = 0; // MagliaTriangoli::LatiNonVisitati
    std::vector<IncrocioFisso> incrociFissi;
    int blocchiNonLetti = 0; // INSERTs of the drawing, whose points and lines were not read
};

// What a built mesh holds, for the status bar.
QString TestoEsitoMaglia(const EsitoMaglia& esito);

// Reads the drawing at `percorsoDisegno` (entity list in `cartellaElenco`), builds the mesh and
// writes `cartellaLavoro`/linee.dxf, the previous one kept as a backup (riserva_disegno.h). Sets
// the drawing extents of `globali` from the edges. Throws Errore when the drawing cannot be read or
// the file written (an earlier linee.dxf stays as it was), MagliaAnnullata when the progress says
// stop (nothing written).
EsitoMaglia CostruisciMaglia(const QString& percorsoDisegno, const QString& cartellaElenco,
                             const QString& cartellaLavoro, const ParametriMaglia& parametri,
                             GlobaliDxf& globali, AvanzamentoMaglia* avanzamento = nullptr);

// Writes the edges as linee.dxf at `percorso` (HEADER with the extents of the edges, or of the
// points when there is no edge; TABLES with the line types and the layer TRI; ENTITIES; EOF),
// the previous file kept as a backup (riserva_disegno.h).
void ScriviLineeDXF(const std::vector<LatoMaglia>& lati, const std::vector<PuntoMaglia>& punti,
                    const QString& percorso, GlobaliDxf& globali,
                    AvanzamentoMaglia* avanzamento = nullptr);

// A text of the crossing fixed edges, one pair a line, for the message to the user.
QString DescriviIncrociFissi(const std::vector<IncrocioFisso>& incroci);

} // namespace gravo
