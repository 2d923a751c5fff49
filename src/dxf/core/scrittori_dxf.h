// The writers of the DXF drawings (R12 layout: HEADER, an optional TABLES section with line
// types, layers and text styles, ENTITIES; no handles). Each appends its fixed run of lines to
// the drawing that the producer has opened and passes last, the channel; none opens, closes or
// remembers anything.
//
// A producer writes one drawing in this order: sets the drawing values (GlobaliDxf); opens a
// ScritturaTesto on the drawing; ScriviIntestazioneDXF; optionally ScriviTabellaTipiLinea, a
// layer table (ScriviTabellaLayer, ScriviTabellaLayerSemplice, its own or none) and
// ScriviTabellaStili, which open and close the TABLES section together (TEXT entities need it:
// they refer to the style TESTO; a drawing without text may close the section with the pair
// "0" ENDSEC instead);
// the pairs "0" SECTION "2" ENTITIES; the entity writers and the frame in any order, appending
// pairs of its own with ScriviCoppiaDXF where it needs; the pairs "0" ENDSEC "0" EOF; then
// ScritturaTesto::conferma puts the drawing in place.
//
// The group-code lines are fixed texts whose leading blanks differ from writer to writer
// ("  0", "0", " 6"...); each writer keeps its own. Coordinates, radii and widths go in the
// fixed form of numeri_dxf.h, text heights and $LTSCALE in the short form; layer, text,
// colour, linetype, width factor and rotation are written as given (an empty colour,
// linetype, width factor or rotation leaves its pair out), every line break replaced by a
// blank so that a value stays one line.
#pragma once

#include <QString>
#include <QStringList>

namespace gravo {

class ScritturaTesto;
struct GlobaliDxf;

// One group: the code line, then the value line (line breaks in the value become blanks).
void ScriviCoppiaDXF(const QString& codice, const QString& valore, ScritturaTesto& canale);

// The HEADER section: $EXTMIN, $EXTMAX, $LIMMIN, $LIMMAX from the extents, $LTSCALE.
void ScriviIntestazioneDXF(const GlobaliDxf& globali, ScritturaTesto& canale);
// Opens the TABLES section and writes the line types CONTINUOUS, DASHED and DOT.
void ScriviTabellaTipiLinea(ScritturaTesto& canale);
// The layers of the survey drawing: 0, PT, DS, QT, TESTO, PARAM.
void ScriviTabellaLayer(ScritturaTesto& canale);
// The layers of the PREGEO survey sketch: 0, PT (points and their circles), DSPT and DSST (the
// names of the other points and of stations and fiducial points), DSQT (heights), LINEE,
// TESTO and PARAM.
void ScriviTabellaLayerSchema(ScritturaTesto& canale);
// A layer table of the given layers, each on, thawed, white (7) and CONTINUOUS: for a drawing
// that holds only entities of its own layers, so that a reader which takes only declared
// layers finds them.
void ScriviTabellaLayerSemplice(const QStringList& nomi, ScritturaTesto& canale);
// The styles STANDARD and TESTO, then the end of the TABLES section. The font of TESTO is
// `nomeFontDxf` in upper case, cut before its first NUL (trailing blanks stay).
void ScriviTabellaStili(const QString& nomeFontDxf, ScritturaTesto& canale);

void ScriviPuntoDXF(const QString& layer, double x, double y, const QString& colore,
                    ScritturaTesto& canale);
void ScriviPunto3DDXF(const QString& layer, double x, double y, double z, const QString& colore,
                      ScritturaTesto& canale);
void ScriviLineaDXF(const QString& layer, double x1, double y1, double x2, double y2,
                    const QString& colore, const QString& tipoLinea, ScritturaTesto& canale);
void ScriviLinea3DDXF(const QString& layer, double x1, double y1, double z1, double x2, double y2,
                      double z2, const QString& colore, const QString& tipoLinea,
                      ScritturaTesto& canale);
void ScriviCerchioDXF(const QString& layer, double x, double y, float raggio, const QString& colore,
                      ScritturaTesto& canale);
// A filled dot of radius `larghezza` centred on (x, y): a closed POLYLINE of constant width
// `larghezza` through two vertices `larghezza` apart, joined by half circles. Its colour
// pairs are written even when the colour is empty.
void ScriviPallinoDXF(const QString& layer, double x, double y, float larghezza,
                      const QString& colore, ScritturaTesto& canale);
// A TEXT in style TESTO whose insertion point is (x, y).
void ScriviTestoDXF(const QString& layer, double x, double y, float altezza, const QString& testo,
                    const QString& fattoreLarghezza, const QString& colore,
                    const QString& rotazione, ScritturaTesto& canale);

} // namespace gravo
