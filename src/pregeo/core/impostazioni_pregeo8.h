// The workspace window without the window: its grids as it sets them up, its settings in
// GRAVO.INI and the emptying of the map themes' folder at opening.
//
// Settings: section "Pregeo8" ("Stato", "Altezza", "Larghezza" in twips, the book grid's
// "Colonna0" and "Colonna1"), "CoordPreg" and "Navig" ("Colonna<i>" of those grids),
// "PregeoMisurate" ("Col_mis<i>" of the measured distances' grid). A key that is absent, empty
// or no width leaves the design value.
#pragma once

#include "app/core/geometria_finestra.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace gravo {

class ModelloGriglia;

inline constexpr auto SezionePregeo8 = "Pregeo8";
inline constexpr auto SezioneCoordPreg = "CoordPreg";
inline constexpr auto SezioneNavig = "Navig";
inline constexpr auto SezionePregeoMisurate = "PregeoMisurate";

// The book grid's widths stored: the type code and the fields text. Its third column,
// "Origine", keeps its design width.
inline constexpr int ColonneLibretto = 2;
inline constexpr int ColonneCoordPreg = 5;
inline constexpr int ColonneNavig = 10;
inline constexpr int ColonneMisuratePregeo = 14;

// The design size of the window's client area, twips.
inline constexpr int LarghezzaPregeo8 = 11970;
inline constexpr int AltezzaPregeo8 = 8895;
// The design width of the book grid's fields column, twips.
inline constexpr int LarghezzaDettaglio = 10500;
// The design width of the book grid's column "Origine", twips.
inline constexpr int LarghezzaOrigine = 800;

template <std::size_t N> using LarghezzeColonne = std::array<std::optional<int>, N>;

struct ImpostazioniPregeo8 {
    GeometriaFinestra geometria;
    LarghezzeColonne<ColonneLibretto> libretto;
    LarghezzeColonne<ColonneCoordPreg> coordPreg;
    LarghezzeColonne<ColonneNavig> navig;
    LarghezzeColonne<ColonneMisuratePregeo> misurate;
};

ImpostazioniPregeo8 LeggiImpostazioniPregeo8(const QString& fileIni);
// "Stato" always, the size only in the normal state, every column width given.
void ScriviImpostazioniPregeo8(const QString& fileIni, const ImpostazioniPregeo8& impostazioni);

// The grids as the window sets them up: the header row and one empty row, fixed first row and
// column, alignments, column 0 `larghezzaPrima` twips wide (the width of " 00 " in the window's
// font) unless a width is stored, then the stored widths.
void ImpostaGrigliaLibretto(ModelloGriglia& griglia, int larghezzaPrima,
                            const LarghezzeColonne<ColonneLibretto>& larghezze);
void ImpostaGrigliaCoordPreg(ModelloGriglia& griglia, int larghezzaPrima,
                             const LarghezzeColonne<ColonneCoordPreg>& larghezze);
void ImpostaGrigliaNavig(ModelloGriglia& griglia, int larghezzaPrima,
                         const LarghezzeColonne<ColonneNavig>& larghezze);

// The map themes' folder emptied of the workspace's own files ("punti", "quote", "linee",
// "testi", "letture" as .txt, .shp, .shx, .dbf, .cpg, and "ln.txt"), only when it holds a
// shapefile; other files stay. What an interrupted write of the themes left is put in order
// first (RiordinaTemi, whose Errore goes to the caller), then the files are removed in
// the themes' turn (TurnoTemi, whose Errore goes to the caller too). Returns the files that
// could not be deleted, and those of the themes that a dead write left to its owner, kept.
QStringList SvuotaCartellaShape(const QString& cartellaShape);

} // namespace gravo
