// The records of the PREGEO field book. A record line is the one-character type code, "|",
// then the fields, each followed by "|" ("1|S1|1.550|CHIODO|"). In the workspace grid a record
// is one row: column 0 the type code, column 1 the fields text (the line without its first two
// characters). Fields are plain texts split at "|": nothing quotes or escapes a "|", so one
// typed into a note splits the note in two.
//
// The book's text forms: the field-book file and PREGEO's archive text (record lines, each
// followed by CR LF) and the workspace text (type code, TAB, fields text, each row followed
// by CR LF). In the workspace text and in the row buffer a TAB, a line end or the escape
// character inside the fields text is written as the escape character and a letter, so that a
// note holding a TAB comes back whole; a text stored before had no escapes and reads the same.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace gravo {

// The type codes.
inline constexpr auto RecordIntestazione = "0";
inline constexpr auto RecordStazione = "1";
inline constexpr auto RecordLettura = "2";
inline constexpr auto RecordNota = "6";
inline constexpr auto RecordLinee = "7";
inline constexpr auto RecordPunto = "8";
inline constexpr auto RecordParametri = "9";

inline constexpr auto SeparatoreCampi = "|";

// One record as a grid row holds it. `aggiunta`: a record that PREGEO keeps in the archive's
// `agg` column, which it reads after the book's own lines: shown with the book, marked in the
// grid, and never written into the book's own text by a save, since PREGEO appends it again.
struct RigaLibretto {
    QString tipo;
    QString campi;
    bool aggiunta = false;

    bool operator==(const RigaLibretto&) const = default;

    // A row with neither a type code nor fields: no record, never written.
    bool Vuota() const { return tipo.trimmed().isEmpty() && campi.trimmed().isEmpty(); }
};

// The mark of a record from `agg`, as the book grid's column "Origine", the workspace text and
// the row buffer hold it.
inline constexpr auto MarcaAggiunta = "agg";

// The fields text split at every "|": the pieces from 0, the piece after the last "|" too
// (empty when the text ends with "|"), and the count of separators, which is the record's
// number of fields; field k (from 1) is piece k - 1. An empty text gives one empty piece and 0.
struct PezziRecord {
    QStringList pezzi;
    int conteggio = 0;

    // Field k from 1; empty past the last piece.
    QString Campo(int k) const { return k >= 1 && k <= pezzi.size() ? pezzi.at(k - 1) : QString(); }
};
PezziRecord DividiCampi(const QString& campi);

// The forms of a reading, told apart by their number of fields alone.
enum class FormaLettura {
    Sconosciuta,
    AzimutDistanzaRidotta,      // 4 fields: point, azimuth, reduced distance, note
    AzimutZenitDistanza,        // 5 fields: point, azimuth, zenith, slope distance, note
    AzimutZenitDistanzaAltezza, // 6 fields: the same and the target height before the note
};
FormaLettura FormaDiLettura(const QString& campi);

// The header's sheet as written: a trimmed sheet of fewer than four characters not ending in a
// letter gets "0" appended (the annex place), then the last four characters of "0000" and the
// text. "12" -> "0120", "12A" -> "012A", "1234" -> "1234", "" -> "0000".
QString FoglioIntestazione(const QString& foglio);

// What a point record is, read from its fields: planimetric when field 3 holds "."; a
// fiducial point when field 1 begins with "PF" (as written); a planimetric user point refers
// to an approved subdivision when field 5 is longer than two characters.
struct VariantePunto {
    bool planimetrico = false;
    bool fiduciale = false;
    bool riferimento = false;
};
VariantePunto LeggiVariantePunto(const QString& campi);

// Record line <-> grid row: the first character is the type code, the text from the third on
// the fields text.
QString LineaRecord(const RigaLibretto& riga);
RigaLibretto RigaDaLinea(const QString& linea);

// The longest field a record may hold. The longest that any editor takes is a note of 72
// characters; a field past this limit is no field of a book, and a line that holds one (the
// megabytes of a file that is no book) is left out rather than carried into the grid.
inline constexpr int LunghezzaMassimaCampo = 255;
// The longest line a record may be. A record of fixed fields stays under 200 characters (at
// most eight fields, none typed longer than 72); the line list, the one record of open length,
// reaches this only with over two thousand points of seven characters, and a longer line goes
// on in the next line-list record anyway. A line past it (the one line of megabytes of a file
// that is no book) is left out by its length, never split into its fields.
inline constexpr int LunghezzaMassimaLinea = 16384;

// The record lines of a text, numbered from `primoNumero`. A line that is empty, whose type
// code is not a digit, whose second character is not "|", longer than LunghezzaMassimaLinea
// or that holds a field longer than LunghezzaMassimaCampo is no record: it is left out and
// named in `scarti` ("Riga 12: ...", the line itself cut to a readable length), never passed
// on as a record. The records whose count of fields their type does not take are kept and
// named in `fuoriForma`.
struct LibrettoLetto {
    std::vector<RigaLibretto> righe;
    QStringList scarti;
    // Records kept whose number of fields fits no form of their type ("Riga 3: ..."), named
    // so that the surveyor can put them right before the book reaches PREGEO.
    QStringList fuoriForma;
};
LibrettoLetto LeggiLineeLibretto(const QStringList& linee, int primoNumero = 1);

// Whether a record of type `tipo` may have `campi` fields: header 8, station 3, reading 4 to
// 6, note 1, line list 2 or more, point 2 to 6, parameters 7. A type the book does not list
// takes any count.
bool ConteggioAmmesso(const QString& tipo, int campi);

// The field-book file (Windows-1252, CR LF): the errors of the text file layer (53, 75, 76).
// A line longer than LunghezzaMassimaLinea is judged as it is read, never held whole.
LibrettoLetto LeggiFileLibretto(const QString& percorso);
void ScriviFileLibretto(const QString& percorso, const std::vector<RigaLibretto>& righe);

// PREGEO's archive text: every record line followed by CR LF.
QString TestoArchivioLibretto(const std::vector<RigaLibretto>& righe);

// The fields text as the workspace text and the row buffer hold it, and back: TAB, CR, LF and
// the escape character (U+001B) become the escape character and "t", "r", "n", "e". An escape
// followed by any other character is kept as it stands.
QString CodificaCampiArea(const QString& campi);
QString DecodificaCampiArea(const QString& testo);
// A row of the workspace text or the row buffer: type code, TAB, the coded fields text, and
// for a record from `agg` TAB and the mark, then, when `origine` is given, TAB and the
// `IDLibretto` of the archived book whose `agg` holds it.
QString RigaArea(const RigaLibretto& riga, std::optional<qint64> origine = std::nullopt);
// The row back from its text, and the archived book its mark names into `origine` when given.
// A text stored before the fields were coded may hold a TAB of a record's own: what follows the
// first TAB is the fields text, but for a last piece that is the mark alone, or the last two
// the mark and a number.
RigaLibretto RigaDaArea(const QString& testo, std::optional<qint64>* origine = nullptr);
// The workspace text: every row followed by CR LF; the records from `agg` name the archived
// book `origine` when it is known.
QString TestoAreaLibretto(const std::vector<RigaLibretto>& righe,
                          std::optional<qint64> origine = std::nullopt);
// The rows of a workspace text; the empty piece after the last CR LF is no row. `origine`, when
// given, gets the archived book that the records from `agg` name (none when none does).
std::vector<RigaLibretto> RigheAreaLibretto(const QString& testo,
                                            std::optional<qint64>* origine = nullptr);

} // namespace gravo
