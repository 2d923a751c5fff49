// The points editor's data: the points measured from one station, as readings
// (`Punti_battuti`) or as rectangular coordinates (`Coordinate_punti`), one grid row per point;
// the station list, the load and save of a station's points, the marking of repeated names,
// the renumbering of numeric names and the rows pasted from a spreadsheet.
#pragma once

#include "editors/core/editor_cella.h"

#include <optional>

namespace gravo {

// The two tables the editor serves, by their table numbers.
inline constexpr int TabellaLetture = 4;
inline constexpr int TabellaCoordinate = 5;

// The table's name; any number but 5 gives the readings.
QString NomeTabellaPunti(int tabella);
// Grid columns after the row number: point, description and the four readings, or point, X, Y.
int ColonneDatiPunti(int tabella);
QString IntestazioniPunti(int tabella, const QString& modoCalcolo);
// The cell editor of a column: the name 16 characters, the readings' description 40, every
// other column a number of 14.
TagEditor TagColonnaPunti(int tabella, int colonna);
TipoColonna TipoColonnaPunti(int tabella, int colonna);

// The stations offered by the window, sorted without regard to case: for the readings the
// traverse stations, the isolated vertices and the stations with a row of their own in
// `Punti_battuti`; for the coordinates the stations with such a row in `Coordinate_punti`.
QStringList StazioniPunti(const db::Database& lavoro, int tabella);

// The station's points (rows whose point name is not blank) in key order, the station compared
// trimmed and without regard to case.
std::vector<QStringList> LeggiPuntiStazione(const db::Database& lavoro, int tabella,
                                            const QString& stazione);
// The same rows with the keys of their records, as the window loads them.
RigheCaricate PuntiCaricati(const db::Database& lavoro, int tabella, const QString& stazione);

// Repeated names get "*" once for each earlier occurrence: A, a, A become A, A*, A**. Names are
// compared trimmed and in upper case; blank names are left alone.
void MarcaRipetuti(std::vector<QStringList>& righe);

// The first row (1-based) whose point key repeats an earlier row's, with a message naming both;
// none when every stored name gives its own key.
std::optional<QString> ConflittoChiavi(const std::vector<QStringList>& righe,
                                       const QString& stazione);

// Writes the rows as the station's points in one transaction: the records the grid was loaded
// from are deleted and every named row written under its key; the station's own row and the
// points added since the load stay. A key already held by a record that was not loaded (a
// point added meanwhile, another station's row) is refused, and the table is left as it was.
void MemorizzaPuntiStazione(db::Database& lavoro, int tabella, const QString& stazione,
                            const RigheCaricate& caricate, const std::vector<QStringList>& righe);

// Renumbers the numeric names after the station's own number: a name that reads as a number
// other than 0 and is not a station's name takes the next number. Other names keep theirs.
void RinumeraPunti(std::vector<QStringList>& righe, const QString& stazione,
                   const QStringList& stazioni);

// A pasted line's separator: TAB when the line holds one, else ";".
QChar SeparatoreIncollato(const QString& linea);

// A pasted line's fields at `separatore`: those before `primoNumero` unchanged, the later ones
// as numbers with "." as decimal point and no thousands separator ("1.234,56" gives "1234.56").
QStringList CampiIncollati(const QString& linea, QChar separatore, int primoNumero);

// The rows of a spreadsheet copy: lines at CR LF, LF or a lone CR (the last one also without
// it), fields at TAB when the first line holds one, else at ";", through CampiIncollati; the
// points editor's name and description (fields 1 and 2) are its text fields. A row has
// `colonne` fields: those beyond are dropped, missing ones empty.
std::vector<QStringList> RigheIncollate(const QString& testo, int colonne, int primoNumero = 2);

} // namespace gravo
