// The user's commands on the book grid `Lavori`, without the window: the reading-form buttons a
// click sets, the editor a double click opens, and the row popup (copy, cut, paste, insert)
// over the run's row buffer.
//
// The grid: row 0 the header ("", "Dettaglio"), then one row per record, column 0 the type
// code and column 1 the fields text. Rows 1 and 2 hold the header and the parameters records:
// no command removes them. The grid always keeps one row under its header.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace gravo {

class ModelloGriglia;

// The rows the user selected: the current row and the row at the other end of the selection,
// whichever end was started from.
struct SelezioneRighe {
    int corrente = 1;
    int altra = 1;

    int Prima() const { return corrente < altra ? corrente : altra; }
    int Ultima() const { return corrente < altra ? altra : corrente; }
    bool Multipla() const { return corrente != altra; }
};

// The reading-form buttons "due", "tre", "quattro" after a click on the current row.
enum class PulsantiLettura {
    Disabilitati, // not a reading: all three released and disabled
    Invariati,    // a reading of another number of fields: enabled, pressed as they were
    Due,          // four fields: azimuth and reduced distance
    Tre,          // five fields: azimuth, zenith and slope distance
    Quattro,      // six fields: the same and the target height
};
PulsantiLettura ClicLibretto(const ModelloGriglia& lavori);

// The editor a double click opens on the current row; Nessuno for a line list, an empty or
// unknown code, and a point whose identifier holds "%" or "*".
enum class EditorRecord { Nessuno, Intestazione, Stazione, Lettura, Nota, Punto, Parametri };
EditorRecord EditorDellaRiga(const ModelloGriglia& lavori);

// The popup's items 1 to 10, by the numbers of the shared popup menu.
enum VocePopupLibretto {
    VoceElimina = 1,
    VoceCopia = 3,
    VoceTaglia = 4,
    VoceIncolla = 5,
    VoceInserisci1 = 7,
    VoceInserisci2 = 8,
    VoceInserisci6 = 9,
    VoceInserisci8 = 10,
};
inline constexpr int PrimaVocePopupLibretto = 1;
inline constexpr int UltimaVocePopupLibretto = 10;

struct VocePopup {
    QString didascalia; // "-" for a separator
    bool abilitata = true;
};
// Item `voce` (1 to 10) as the popup shows it for this selection and buffer.
VocePopup VocePopupDi(int voce, const SelezioneRighe& selezione, const QString& righeCopiate);

// The first row a cut or a delete may remove.
inline constexpr int PrimaRigaRimovibile = 3;

// What a copy or a cut of the book grid keeps beside the row buffer on the records of `agg`:
// the archived book (`IDLibretto`) the grid's book was opened from, none when unknown, and,
// line by line of the buffer, whether the row was marked. They belong to the buffer text they
// were taken with (`righe`): a buffer filled since by another hand (the points grid) carries
// no mark.
struct MarcheAggiunte {
    QString righe;
    std::optional<qint64> origine;
    std::vector<bool> aggiunte;

    // The marks of the lines of `righeCopiate` pasted into the book opened from the archived
    // book `libretto`: their own back in the book of their row, since that row's `agg` still
    // holds them; none anywhere else (another row, a book of a file or of unknown origin),
    // where a pasted row is the book's own.
    std::vector<bool> Incollate(const QString& righeCopiate, std::optional<qint64> libretto) const;
};

// Runs the chosen item on the grid of the book opened from the archived book `origine`;
// `selezione` becomes what the grid shows afterwards; a copy or a cut sets `marche` beside
// the buffer. An item that is disabled for this selection does nothing.
void EseguiVocePopup(int voce, ModelloGriglia& lavori, SelezioneRighe& selezione,
                     QString& righeCopiate, MarcheAggiunte& marche, std::optional<qint64> origine);

// The commands one by one. The buffer's rows are coded as the workspace text codes them
// (RigaArea): a TAB in a record goes with the row; the mark of a record from `agg` stays out
// of the text, which the points grid pastes too, and goes beside it (MarcheAggiunte).
QString CopiaRighe(const ModelloGriglia& lavori, const SelezioneRighe& selezione);
// The marks of the selected rows, copied into `righe` from the book opened from `origine`.
MarcheAggiunte MarcheDelleRighe(const ModelloGriglia& lavori, const SelezioneRighe& selezione,
                                const QString& righe, std::optional<qint64> origine);
// Removes the selected rows; a removal of every row under the header leaves one empty row.
void RimuoviRighe(ModelloGriglia& lavori, SelezioneRighe& selezione);
// Inserts the buffer's rows at the current row, in their order; the rows there move down. A
// line whose entry of `aggiunte` is true is marked as a record of `agg`, every other is the
// book's own.
void IncollaRighe(ModelloGriglia& lavori, const QString& righeCopiate,
                  const std::vector<bool>& aggiunte = {});
// Inserts a row of the type with empty fields at the current row.
void InserisciRigaTipo(ModelloGriglia& lavori, const QString& tipo);

} // namespace gravo
