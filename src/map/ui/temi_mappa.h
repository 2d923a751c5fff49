// The layers of the fiducial-points map, in two groups told apart by their `Tag`: the base
// themes ("Base"), the program's own shapefiles `punti`, `linee`, `testi` of the folder
// `shape`, rebuilt at each map build; and the backgrounds ("Sfondo"), shapefiles and drawings
// the user adds, which come back at the next opening when the window stored them in
// `PF_LAYER` on closing.
//
// Drawing order: a layer added comes first (position 0, drawn on top). The base themes go on
// top in the order points, lines, labels, so the labels lie above the lines and the lines
// above the points; a background the user adds goes to the bottom.
#pragma once

#include "map/core/stili_layer.h"
#include "platform/mappa/simbolo_mappa.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace gravo {

class Mappa;
namespace db {
class Database;
}

// The colour of a background as it is added (middle grey).
inline constexpr std::int32_t ColoreSfondo = 8421504;

// What the user set on a base theme (in "Temi" or the layer's properties), by theme name:
// carried over when the themes are built again for another sheet.
struct ImpostazioniTema {
    Simbolo simbolo;
    bool visibile = true;
    std::optional<RenditoreEtichette> etichette;
};
using ImpostazioniTemi = std::map<QString, ImpostazioniTema>;

// Removes every layer of the group "Base"; gives back their settings.
ImpostazioniTemi RimuoviTemiBase(Mappa& mappa);

// Replaces the base themes by fresh layers on the shapefiles of `cartellaShape`: the points
// styled from the `PF_LAYER` row "punti" (else red crosses of size 5), the lines coloured by
// their `Colore` value, the label points from the row "testi" (else invisible); points and
// labels labelled from `Punto`, `H_Txt`, `R_Txt` unless their rows store labels (a row of the
// group "Sfondo" under a base theme's name is no style of it); the view on the lines enlarged
// by 1.1. A base theme already on the map keeps its symbol, visibility and labels as the user
// left them, and so does one taken off the map before (`tolti`, given back by
// RimuoviTemiBase) when the map no longer holds it.
// A step that fails leaves out only its own layer or setting and the others run: the result
// lists the failures, each in words naming its theme; empty when every step ran.
QStringList CaricaTemi(Mappa& mappa, db::Database& archivio, const QString& cartellaShape,
                       const ImpostazioniTemi& tolti = {});

// Adds every background stored in `PF_LAYER`, by ascending name, each with its name,
// visibility, symbol and labels. A background whose file cannot be read is left out; the result
// lists those, each naming its file. What the readers noted of the files (a drawing's entities
// the map does not show) goes to `note`, once a file.
QStringList CaricaSfondo(Mappa& mappa, db::Database& archivio, QStringList* note = nullptr);

// Adds the file as a background at the bottom of the drawing order, under a name no other
// layer bears nor a base theme's (letter case aside), cut to fit the 50 characters of the
// layer-style table: a shapefile as one layer; a drawing (".dxf", ".dwg") as its lines and, under
// them, its texts. Gives the reason when the file cannot be read, and then adds nothing;
// empty when it was added. What the reader noted of the file goes to `nota`.
QString AggiungiSfondo(Mappa& mappa, const QString& percorso, QString* nota = nullptr);

// The labels a map window switches with its "Label" button: a theme by name, the colour of its
// texts (0 keeps the text symbol's own) and its alignment codes.
struct EtichetteTema {
    const char* tema;
    std::int32_t colore;
    int orizzontale;
    int verticale;
};

// The survey sketch's labels switched by "Label": point names, heights and reading points.
inline constexpr EtichetteTema EtichetteSchizzo[] = {
    {"punti", 255, AllineaSinistra, AllineaBasso},
    {"quote", 16711680, AllineaSinistra, AllineaAlto},
    {"letture", 0, AllineaSinistra, AllineaBasso},
};

// Labels the named themes from `Punto`, `H_Txt`, `R_Txt` in Arial; `accese` false gives them
// an empty label field, which shows none. A theme not on the map is passed over.
void ImpostaEtichetteTemi(Mappa& mappa, std::span<const EtichetteTema> temi, bool accese);

// Replaces every layer of the map, backgrounds included, by the survey sketch's themes of
// `cartellaShape`, bottom to top: `punti` (red crosses), `quote` (blue), `linee` (by their
// `Colore` value), `testi` (the frame's labels, invisible points) and `letture` (black crosses);
// all labelled, the view on the lines enlarged by 1.1 (left as it was without them). A theme
// whose shapefile is absent is simply not shown; one that is there but cannot be read is
// left out and named in the result, empty when every theme present was loaded.
QStringList CaricaTemiSchizzo(Mappa& mappa, const QString& cartellaShape);

// What the closing stores of the map's layers, from the top one to the last.
std::vector<StileLayer> StiliMappa(const Mappa& mappa);

} // namespace gravo
