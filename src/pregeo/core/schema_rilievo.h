// The survey sketch of the field book as the job's DXF drawing <job>.dxf: a coordinate frame,
// five title lines, every point of the points grid with its name and height, the stations and
// fiducial points of the book circled (unless their radius is 0), the lines between the fiducial
// points, the stations' connections and the boundary lines of the book's line-list records.
//
// Layers (ScriviTabellaLayerSchema): PT the points and the circles, DSST the names of stations
// and fiducial points, DSPT the names of the other points, DSQT the heights, LINEE every line and
// the boundary symbols, TESTO the titles and the frame's labels, PARAM the frame. Colours are
// DXF colour numbers: 1 red for stations and other points, 3 green for fiducial points, 5 blue
// for the boundary symbols. East is the drawing's x, north its y.
//
// The points come from the workspace's points grid as punti_schizzo.h reads them, so that the
// drawing and the map themes place every point alike. The drawing is written whole or not at
// all: into a temporary file first, the drawing it replaces kept as a backup
// (riserva_disegno.h), and `Pregeo8_ORD` refilled meanwhile in a transaction that commits only
// once the new drawing stands: a failure of the table leaves the old drawing in place, and a
// failed commit puts it back.
#pragma once

#include "pregeo/core/estrai_colleg.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace gravo {

class Interazione;
class ModelloGriglia;
class ScritturaTesto;
struct GlobaliDxf;
struct StatoProgramma;

namespace testi_schema_dxf {
inline constexpr auto Creato = "Creato il file ";
inline constexpr auto SenzaPunti =
    "La griglia delle coordinate non contiene punti: il disegno %1 non \u00E8 stato creato.";
inline constexpr auto SenzaIntestazione =
    "Il libretto non ha il record di intestazione (tipo 0): il disegno non \u00E8 stato creato.";
inline constexpr auto Titolo = "SCHEMA DEL RILIEVO";
inline constexpr auto TitoloComune = "Comune di ";
inline constexpr auto TitoloFoglio = "Foglio n.";
inline constexpr auto TitoloScala = "Disegno scala 1:";
inline constexpr auto TitoloAllegato = "Allegato al tipo pr. n. ";
} // namespace testi_schema_dxf

// The six parameters of the tab "DXF", as the drawing takes them.
struct ParametriSchema {
    float scala = 1000.0f; // the scale's denominator
    QString comune;
    float raggioStazione = 0.0f;
    float raggioPF = 0.0f;      // also the width of a boundary dot
    float altezzaTesto = 0.0f;  // h: labels, and the unit of the titles' places and sizes
    float distanzaTesto = 0.0f; // d: a point's labels from the point

    bool operator==(const ParametriSchema&) const = default;
};

// The boxes' texts Dati(0..5): the scale is the text's leading number, 0 (an empty text too)
// giving 1000; the municipality as typed; the radii, text height and distance read with "," or
// "." as decimal separator and rounded to three decimals. A missing text reads as empty.
ParametriSchema LeggiParametriSchema(const QStringList& dati);

// The title's reference of the survey: the header record's protocol without its surrounding
// blanks, "/" and the two-digit year of its date (ddmmyyyy). The header is the book's first
// record of type 0; without one an Errore (SenzaIntestazione).
QString AllegatoSchema(const std::vector<RigaLibretto>& libretto);

// Everything the drawing shows. `quote` holds the height of each point of `punti`, in metres
// (0: no height).
struct DisegnoSchema {
    ParametriSchema parametri;
    QString allegato;
    SchemaLibretto schema;
    std::vector<PuntoSchizzo> punti;
    std::vector<double> quote;
};

// Writes the whole drawing into `canale`: the program's mark, header, tables (line types, the
// sketch's layers, styles with the font `nomeFontDxf`), then frame, titles, points, fiducial
// lines, connections and boundaries on the extents and label values of `globali`. Heights are
// written with the decimal separator `separatore`. Gives the scan matched to the points, with
// the entries that could not be drawn. The frame refuses extents it cannot draw (Errore) before
// any entity is written.
SchemaRisolto SchemaRilievo8(const DisegnoSchema& disegno, const GlobaliDxf& globali,
                             const QString& nomeFontDxf, QChar separatore, ScritturaTesto& canale);

// "&Elabora" of the workspace's tab "DXF": the book's records `libretto`, the points grid
// `coordPreg` and the tab's texts `dati` (Dati(0..5)) drawn into the job's drawing, the
// drawing values of the run left in the program state (extents, h, d, line-type scale =
// scale / 2000 x 15). Then the one message naming what could not be drawn (a beep first when a
// fiducial side is among it), and "Creato il file " with the drawing's path.
// Without a point in the grid: a message and nothing changed. Throws Errore, the old drawing
// and `Pregeo8_ORD` left as they were: a book without a header record, a value beyond the
// millimetres the sketch keeps (naming the point), extents the frame refuses, the drawing or
// the table that cannot be written; before anything else, a job whose files this account may
// not make (VerificaFileDelLavoro).
void DisegnaSchemaRilievo(StatoProgramma& stato, const std::vector<RigaLibretto>& libretto,
                          const ModelloGriglia& coordPreg, const QStringList& dati,
                          Interazione& interazione);

} // namespace gravo
