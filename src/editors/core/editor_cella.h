// The technique shared by the grid editors of the survey data (traverse stations, isolated
// vertices): a floating box edits the current cell with a key filter chosen by the column's
// kind, the grid keeps a fixed column of row numbers, and the row commands (add, insert,
// delete) keep that column numbered. Everything here works on the grid's model, so the rules
// are tested without a window; the windows only route keys and focus to them.
#pragma once

#include "app/core/filtro_tasti.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace gravo {

class ModelloGriglia;

namespace db {
class Database;
}

enum class TipoColonna {
    Testo,  // station and vertex names: every key, 16 characters
    Numero, // heights, distances, angles: digits, one "-", one ".", 14 characters
};

struct TagEditor {
    QString tag;
    int maxLength = 0;
};

TagEditor TagColonna(TipoColonna tipo);

// What the editor holds when an edit starts. `tasto` is the character that started it: 0 for
// F2, 32 for a double click, which both take the cell's text with the caret at its end; any
// other key starts the edit with that one character when the column can hold it, else empty
// (no beep: the key only opened the editor).
struct InizioModifica {
    QString testo;
    int cursore = 0;
};

InizioModifica IniziaModifica(TipoColonna tipo, int tasto, const QString& testoCella);

// The editor's key filter, by the first letter of its Tag. Enter is swallowed here (it acts
// when it goes down, as a commit); Backspace passes; a refused key beeps.
EsitoTasto FiltraTastoCella(const QString& tag, QChar tasto, const QString& testo);

// A grid of one fixed header row and one fixed column of row numbers over the data rows:
// `intestazioni` is "|A|B|...|", column i taking the text before the (i+1)-th "|". At least
// one data row is kept: no rows give one empty row numbered 1. The current cell is row 1,
// column 1.
void RiempiGriglia(ModelloGriglia& griglia, const QString& intestazioni, int colonneDati,
                   const std::vector<QStringList>& righe);

// The data rows (1 to Rows - 1), each with the texts of columns 1 to Cols - 1.
std::vector<QStringList> RigheDati(const ModelloGriglia& griglia);
// Writes the rows back over the data cells; the grid must have as many rows.
void ScriviRigheDati(ModelloGriglia& griglia, const std::vector<QStringList>& righe);

// "Aggiungi": a row at the end, numbered.
void AggiungiRiga(ModelloGriglia& griglia);
// "Inserisci": an empty row at the current row, which stays current; the rows below renumbered.
void InserisciRiga(ModelloGriglia& griglia);
// "Elimina" (after the question): the current row goes and the rows below are renumbered; the
// only data row is emptied instead, so the grid never has zero data rows. The current row stays
// where it was, or goes to the new last row.
void EliminaRiga(ModelloGriglia& griglia);
// Enter on the grid: the next column, or column 1 of the next row; nothing in the last cell.
void SpostaConInvio(ModelloGriglia& griglia);

// Column widths "Colonna0", "Colonna1"... of a window's section of the settings file: read
// where present, written for every column.
void LeggiLarghezzeColonne(ModelloGriglia& griglia, const QString& fileIni,
                           const QString& sezione);
void ScriviLarghezzeColonne(const ModelloGriglia& griglia, const QString& fileIni,
                            const QString& sezione);

// The rows of a counter-keyed job table in key order, fields 1 to `campi`, Null as empty.
std::vector<QStringList> LeggiRigheTabella(const db::Database& lavoro, const QString& tabella,
                                           int campi);

} // namespace gravo
