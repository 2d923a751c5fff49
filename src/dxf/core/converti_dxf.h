// The reader of DXF drawings: a drawing in text form (any release, R12 to the latest) turned
// into the entity list, one line per entity of the kinds and layers the caller asks for. The
// terrain model and the field-book import read the job drawing through it.
//
// The entity list (Windows-1252, CR LF, fields separated by TAB): kind, layer, colour, then
// one group "x,y,z" per point, then the kind's own values:
//   punto      POINT        x,y,z (10, 20, 30)
//   linea      LINE         x,y,z (10, 20, 30)  x,y,z (11, 21, 31)
//   cerchio    CIRCLE       x,y,z  radius (40)
//   testo      TEXT         x,y,z  height (40)  rotation (50)  text (1)
//   arco       ARC          x,y,z  radius (40)  start angle (50)  end angle (51), degrees
//   polilinea  POLYLINE with its VERTEX entities, or LWPOLYLINE: one x,y,z per vertex
// Every value is the drawing's text copied unchanged, trimmed of blanks at both ends (the
// numbers checked to be numbers, see below; a TAB inside a text or a layer name becomes a
// blank); a value the entity does not carry is empty (a point without z gives "x,y,").
// Entities inside blocks are not expanded: when the ENTITIES section holds INSERTs, the list
// ends with the line "blocchi_non_espansi", TAB, their number, which the entity count does
// not include.
#pragma once

#include "platform/file/apertura_file.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace gravo {

inline constexpr auto TipoBlocchiNonEspansi = "blocchi_non_espansi";

// One entry of the drawing's LAYER table, as texts: name (2), flags (70), colour (62).
struct LayerDxf {
    QString nome;
    QString flag;
    QString colore;
};

struct EsitoConversione {
    std::vector<LayerDxf> layer; // the LAYER table, every entry, in the drawing's order
    int insertNonEspansi = 0;    // INSERT entities of the ENTITIES section passed over
};

// Reads the drawing at `percorsoDxf` and writes the entity list at `percorsoElenco` (replacing
// it, an empty file when nothing is accepted); adds to `contatore` one for every entity line.
//
// `tipi` and `layer` are filters written ";NOME;ALTRO;" (exact names, case included); an empty
// filter takes everything. With a layer filter an entity is dropped when its layer is missing
// from the LAYER table, is frozen (odd flags) or off (negative colour), or is not in the list;
// an entity without a layer is never dropped.
//
// The drawing is read through LettoreCoppieDxf, a bounded buffer at a time. Lines may end in
// CR LF, LF or a lone CR. Values are Windows-1252 up to release R2004 and
// UTF-8 from R2007 ($ACADVER AC1021 on); the list is written in Windows-1252.
//
// The drawing is opened as ApriFileNormale opens a file: never waiting (a FIFO), only a
// regular file, through a link only as `collegamento` lets it. A job's drawing lies in a folder
// other accounts may write, so by default only a link of this account's own is gone through;
// a drawing the user chose in a file dialog is read with Collegamento::Segui.
//
// Throws Errore: 53/75 when the drawing cannot be read or is no regular file (the list is not
// touched; the words name what stands there), 76/75 when the list cannot be written, 62 when
// the drawing ends between a group code and its value or before its closing pair "0"/"EOF",
// when a line is longer than any drawing's (RigaMassimaDxf), or when a value the list gives
// as a number (a coordinate, the colour, a height, an angle) is none, or a coordinate lies
// beyond a survey's range (CoordinataMassimaRilievo) (the description names the file and the
// line). On any failure the list keeps what it held before.
EsitoConversione ConvertiDXF(const QString& percorsoDxf, const QString& percorsoElenco,
                             const QString& tipi, const QString& layer, std::int32_t& contatore,
                             Collegamento collegamento = Collegamento::SoloProprio);

// The folder of this run's scratch files (entity lists for the previews and the terrain
// model): a folder of its own, made on first use and removed when the program ends. Throws
// Errore 75 when it cannot be made.
QString CartellaTemporanea();

} // namespace gravo
