// The technique shared by the grid editors of the survey data (traverse stations, isolated
// vertices): a floating box edits the current cell with a key filter chosen by the column's
// kind, the grid keeps a fixed column of row numbers, and the row commands (add, insert,
// delete) keep that column numbered. Everything here works on the grid's model, so the rules
// are tested without a window; the windows only route keys and focus to them.
#pragma once

#include "app/core/filtro_tasti.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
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
// other key starts the edit with that one character when the column can hold it, a "," in a
// number column as the decimal point "." that the key filter would put, else empty (no beep:
// the key only opened the editor).
struct InizioModifica {
    QString testo;
    int cursore = 0;
};

InizioModifica IniziaModifica(TipoColonna tipo, int tasto, const QString& testoCella);

// The editor's key filter, by the first letter of its Tag: FiltraTasto's rule, with Enter
// swallowed here (it acts when it goes down, as a commit). A key it accepts puts into the box
// what it puts into the program's number boxes (CarattereDigitato): "." for a ",".
EsitoTasto FiltraTastoCella(const QString& tag, QChar tasto, const QString& testo,
                            qsizetype posizione);

// A number cell's text as the number boxes keep it: its decimal comma becomes the point that
// CarattereDigitato puts for a typed ",", so "1,5" is stored 1.5 whether it was typed, pasted
// or edited over a value an older version stored as typed. A text that is no number
// (NumeroLeggibile) is left as it is, for its refusal to quote.
QString PuntoDecimale(const QString& numero);

// One rule holds for every number cell, whether typed, pasted or stored: NumeroLeggibile, so
// an optional sign, digits with one "," or ".", nothing else ("1-2", "-" and "." are refused).
// The refusal of a number cell: Riga 3, colonna "dist.rid": "1-2" non è un numero.
QString TestoNonNumero(int riga, const QString& colonna, const QString& testo);
// The first cell of a number column (`numerica` of its data column, from 1) that breaks the
// rule, as its refusal naming the header of `intestazioni` ("|A|B|..."); none when all pass.
std::optional<QString> CellaNonNumerica(const std::vector<QStringList>& righe,
                                        const QString& intestazioni,
                                        const std::function<bool(int)>& numerica);

// A number copied from a spreadsheet with both separators, "1.234,56" or "1,234.56": the last
// one is the decimal point, the others group thousands and go. Any other text unchanged.
QString SenzaSeparatoreMigliaia(const QString& numero);

// The cell's text after pasting the clipboard's first line over the selection (`inizio`,
// `lunghezza` characters of `testo`), cut at `massimo` characters in a text column. In a
// number column the pasted value loses its thousands separators and blanks around it, and the
// whole must pass the rule and fit `massimo` characters; none when it does not. What passes has
// "." as its decimal point (PuntoDecimale).
std::optional<QString> TestoDopoIncolla(TipoColonna tipo, const QString& incollato,
                                        const QString& testo, int inizio, int lunghezza,
                                        int massimo);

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
void LeggiLarghezzeColonne(ModelloGriglia& griglia, const QString& fileIni, const QString& sezione);
void ScriviLarghezzeColonne(const ModelloGriglia& griglia, const QString& fileIni,
                            const QString& sezione);

// The rows a grid was loaded from, each with the key of its record. A save rewrites these
// records and no others, so rows that another command (an import, "Recupero Letture Punti")
// added meanwhile are kept; read again before the save, they tell whether the table changed
// since the grid was filled.
struct RigheCaricate {
    std::vector<QVariant> chiavi;
    std::vector<QStringList> righe;
    bool operator==(const RigheCaricate&) const = default;
};

// The records the grid holds after a save: those of the table read after it (`dopo`), less
// the ones that were in the table before it (`prima`) without being among those the grid was
// loaded from (`caricate`). Rows another command added meanwhile thus stay outside the grid's
// records, however many saves follow, and no save rewrites or deletes them.
RigheCaricate RigheDopoSalvataggio(const RigheCaricate& dopo, const RigheCaricate& prima,
                                   const RigheCaricate& caricate);

// The rows of a counter-keyed job table in key order, fields 1 to `campi`, Null as empty.
RigheCaricate LeggiRigheCaricate(const db::Database& lavoro, const QString& tabella, int campi);
std::vector<QStringList> LeggiRigheTabella(const db::Database& lavoro, const QString& tabella,
                                           int campi);

// The question of a save whose table changed since the grid was loaded (Yes loads it again,
// the edits going), and the one that follows a No (Yes writes the grid all the same, over what
// the other copy stored in the loaded rows). Each says what is lost on either answer.
QString DomandaRigheCambiate(const QString& oggettoRighe);
inline constexpr char DomandaMemorizzaComunque[] =
    "Memorizzare comunque le righe della finestra?\r\nCon S\u00EC le righe caricate sono "
    "riscritte come sono nella finestra: le modifiche di un'altra copia del programma a queste "
    "righe andranno perse; le righe aggiunte nel frattempo restano. Con No nulla viene "
    "memorizzato e le modifiche della finestra restano da memorizzare.";

// Writes `righe` over the loaded records of a counter-keyed table, in one transaction: the
// loaded keys are reused in order (one deleted meanwhile is skipped), further rows are added
// and the loaded records left over are deleted. Records that were not loaded stay as they are.
// A failure leaves the table as it was.
void RiscriviRighe(db::Database& lavoro, const QString& tabella, int campi,
                   const RigheCaricate& caricate, const std::vector<QStringList>& righe);

} // namespace gravo
