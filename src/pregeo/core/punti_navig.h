// The points grid `Navig` of the field-book workspace without the window: new points with
// known coordinates, from which the readings of a station of the book are computed. Its rows
// come by hand, from the run's row buffer, from pasted or imported coordinates and from the
// texts of a drawing; its row popup, the row handed to the point editor and the points text
// that draws the grid on the map.
//
// The grid: row 0 the header, then one row per point; column 0 the row number, 1 the station,
// 2 the point, 3 east, 4 north, 5 height (m), 6 direction, 7 zenith (gon), 8 distance and
// 9 target height (m), all texts. Numbers are written with "." as decimal point.
#pragma once

#include "pregeo/core/comandi_libretto.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace gravo {

class ModelloGriglia;

enum ColonnaNavig {
    NavigId,
    NavigStazione,
    NavigPunto,
    NavigEst,
    NavigNord,
    NavigQuota,
    NavigAzimut,
    NavigZenit,
    NavigDistanza,
    NavigAltezzaPrisma,
};
inline constexpr int ColonneRigaNavig = 10;

// The popup's sixteen items, by the numbers of the shared popup menu.
enum VocePopupNavig {
    VoceAggiungiPunto = 0,
    VoceEliminaPunto = 1,
    VoceCopiaPunto = 3,
    VoceTagliaPunto = 4,
    VoceIncollaPunto = 5,
    VoceIncollaIdXYZ = 7,
    VoceIncollaXYZ = 8,
    VoceImportaIdXYZ = 10,
    VoceImportaXYZ = 11,
    VoceImportaDxf = 12,
    VoceGraficizza = 14,
    VoceCalcolaLetture = 15,
};
inline constexpr int VociPopupNavig = 16;

// Item `voce` (0 to 15) as the popup shows it for the grid and this row buffer: "Elimina riga"
// and "Taglia" need a second row, "Incolla" a buffer that is not empty.
VocePopup VocePopupNavigDi(int voce, const ModelloGriglia& navig, const QString& righeCopiate);

// The items that work on the rows alone: "Aggiungi riga", "Elimina riga", "Copia", "Taglia"
// and "Incolla". A copy leaves the current row's cells 1 to 9 in the buffer, joined by TAB; a
// paste inserts each line of the buffer at the current row (which moves down), its TAB pieces
// from column 1, so a row copied in the book grid comes here and back whole. An item that is
// disabled for the grid does nothing; false for the other items.
bool EseguiVoceRigheNavig(int voce, ModelloGriglia& navig, QString& righeCopiate);

// Column 0 of every data row takes the row's number, 1 for the first.
void NumeraRigheNavig(ModelloGriglia& navig);

// The forms of a coordinate line: point, east, north, height; or east, north, height.
enum class FormaCoordinate { IdXYZ, XYZ };

// One point read from coordinates: cells 2 to 5 of its row.
struct PuntoNuovo {
    QString punto;
    QString est;
    QString nord;
    QString quota;

    bool operator==(const PuntoNuovo&) const = default;
};

// The points of a text and the lines (numbered from 1) that gave none: too few fields for the
// form, or a coordinate that is no number (east and north must be there; the height may be
// empty). Blank lines are passed over.
struct PuntiLetti {
    std::vector<PuntoNuovo> punti;
    std::vector<int> righeCorte;
    std::vector<int> righeNonNumeriche;
};

// The clipboard's lines, split as the points editor splits a paste: the separator of every line
// is TAB when the first line holds one, else ";"; the last line is taken also without its line
// end. Numbers take "." as decimal point and lose a spreadsheet's thousands separators; the
// point's name is taken as it is.
PuntiLetti PuntiIncollati(const QString& testo, FormaCoordinate forma);

// A coordinate text file (Windows-1252, any line end): each line split at TAB when it holds
// one, else at ";", numbers as for a paste. Throws Errore 53/75 when the file cannot be read.
PuntiLetti PuntiDaFileCoordinate(const QString& percorso, FormaCoordinate forma);

// The texts of a drawing's entity list (ConvertiDXF): each text gives a point named by its
// string at its insertion point (east, north, height as the list writes them).
std::vector<PuntoNuovo> PuntiDaElencoDxf(const QString& percorsoElenco);

// The lines a read passed over, for one message; nothing when every line gave a point.
// `origine` names where the lines came from (the file, or the clipboard).
QString MessaggioRigheScartate(const PuntiLetti& letti, const QString& origine);

// Appends a row per point: empty station and readings. The one empty row a new grid keeps takes
// the first point.
void AggiungiPuntiNavig(ModelloGriglia& navig, const std::vector<PuntoNuovo>& punti);

// The points text of the grid's map theme: one line per row that has both coordinates, in grid
// order: point, east, north, height and the labels' height `altezzaTesto` (m, as the sketch's
// own points take it), each followed by TAB. A row without coordinates would be a point at the
// origin, far from the survey: it is left out.
QStringList TestoLetture(const ModelloGriglia& navig, double altezzaTesto);

// The point editor's station list: field 0 of every station record (type 1) of the book grid
// from its second data row (the first holds the header), in grid order, repeats kept.
QStringList StazioniDelLibretto(const ModelloGriglia& lavori);

// The row handed to the point editor: cells 1 to 9 of `riga`, each followed by TAB.
QString RigaPerEditor(const ModelloGriglia& navig, int riga);
// The editor's answer written back: its TAB pieces 0 to 8 into cells 1 to 9 of `riga`.
void RigaDaEditor(ModelloGriglia& navig, int riga, const QString& testo);

} // namespace gravo
