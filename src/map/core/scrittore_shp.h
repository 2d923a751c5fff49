// The themes the program draws itself reach the map as shapefiles of the folder `shape` of the
// program folder. A producer writes a TAB text per theme (ScriviRigaPunto for point and label
// lines), then ScriviShpPunti or ScriviShpLinee turns it into <base>.shp, .shx and .dbf (with
// a .cpg naming the tables' code page, 1252).
//
// Point and label lines: name, horizontal (east), vertical (north), value, label height, label
// rotation, colour, kind. Attribute table, by position: Numero (record number), Punto (field 0),
// Valore (number of field 3), Quota (field 3 as text), H_Txt, R_Txt, Colore (numbers of fields
// 4 to 6), Tipo (field 7; Null when the line lacks it).
//
// Polyline lines: style, colour, then X, Y, Z per vertex (Z is read and not stored). Attribute
// table: Numero, Colore (field 1 as text), Stile (field 0 as text).
//
// Numbers in the texts have "." as decimal point whatever the locale; a field that does not
// begin with a number, or that the line lacks, reads 0.
#pragma once

#include "platform/file/blocco_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/turno_file.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gravo {

class ScritturaTesto;

// The most fields a point line and a polyline line may have (99 vertices).
inline constexpr int CampiMassimiPunto = 101;
inline constexpr int CampiMassimiLinea = 301;

// The folder `shape` of the program folder, made when missing. Throws Errore 76 when it cannot
// be made.
QString CartellaShape(const QString& cartellaProgramma);

// Appends one point or label line to a theme text.
void ScriviRigaPunto(ScritturaTesto& canale, const QString& nome, double x, double y, double valore,
                     float altezza, float rotazione, std::int32_t colore, const QString& tipo);

// The number a theme text's field begins with: leading blanks skipped, "." as the point, an
// exponent ("5E-05", "1E+16") read with it; 0 when it does not begin with a number or the
// number is beyond the doubles.
double NumeroCampoTema(QStringView campo);

// Write <cartella>/<base>.shp, .shx, .dbf, .cpg from <cartella>/<fileTesto>. The files are
// written under temporary names and put in place at the end: on any failure the earlier
// shapefile stays as it was. Throws Errore: 53 when the text is missing, 5 for a line with
// more fields than its kind allows or a name too long for its field (the file and the line
// named), 75 when a file cannot be written.
void ScriviShpPunti(const QString& cartella, const QString& fileTesto, const QString& base);
void ScriviShpLinee(const QString& cartella, const QString& fileTesto, const QString& base);

// A shapefile's files written beside their places and not yet put in place: a command that
// writes several files puts them there together (ConfermaInsieme), or leaves them all.
struct ShapefileTema {
    std::vector<std::unique_ptr<ScritturaFile>> file;
};

// The journals of the writes of the themes, in the folder `shape`: each write's renames, one
// line each ("temporary TAB target TAB earlier file kept aside", that last empty where the
// target had none; names in the folder, UTF-8), or, once a rename failed, the renames of its
// put-back ("earlier file TAB target", or "TAB target" for a file that goes), under a name
// chosen within the themes' turn (temi_in_corso.000000.lst, the first of the names derived
// from the guard's that is free, so that the next write finds it where it may not list the
// folder), there only while they are being made.
inline constexpr auto GiornaliTemi = "temi_in_corso*.lst";

// One write of the themes into `cartellaShape`, held from before its first file is begun
// until its files are in place or dropped: made before them and so gone after them. Made, it
// puts in order what an interrupted write left (RiordinaTemi), then holds the
// folder's guard among the other writers, those of other copies of the program included:
// while it is held no one puts the folder in order, so no one takes this write's temporary
// files or journal for leftovers. The guard is the system's lock on temi_in_corso.lock in the
// folder, which goes with the process however it ends, so a killed write's leftovers are
// removed by the next one. Throws Errore 75 naming that file when it cannot be made, or when
// the guard is still refused after a few seconds (only one putting the folder in order holds
// it alone, and briefly); the Errore of RiordinaTemi.
class ScritturaTemi {
public:
    explicit ScritturaTemi(const QString& cartellaShape);
    ScritturaTemi(const ScritturaTemi&) = delete;
    ScritturaTemi& operator=(const ScritturaTemi&) = delete;

    const QString& cartella() const { return cartella_; }

private:
    QString cartella_;
    BloccoFile guardia_;
};

// The refusal of a change of the theme files while another copy of the program (or another
// account) holds their turn; %1 is the folder.
inline constexpr auto TemiOccupati =
    "I temi della mappa nella cartella %1 sono in corso di scrittura da parte di un'altra copia "
    "del programma (o di un altro utente): i temi non sono stati cambiati. Riprovare tra "
    "qualche istante.";

// The turn of the theme files of `cartellaShape`, whichever copy of the program and whichever
// account changes them: held by a write from its first rename to its last (ConfermaTemi) and
// by the emptying of the folder, so that the renames of two writes never interleave (one's
// punti.shp with the other's punti.dbf) and no one removes a theme another is putting in
// place. It is a turn of the files' replacements (TurnoFile) whose lock file,
// "temi_in_corso.turno.lock", lives in the folder itself: every account that may write the
// themes may take it, whatever the rights of the folder around them. Earlier versions took the
// turn of the folder's path ("shape.lock" beside the folder): that one is taken too, after
// the first, where this account may make files beside the folder, so that a copy of an earlier
// version still running never renames among this one's renames; where it cannot be had for
// any reason but another holder it is gone without. Throws Errore 75 with TemiOccupati when
// another holds either still after the turn's wait, the errors of TurnoFile for the first.
class TurnoTemi {
public:
    explicit TurnoTemi(const QString& cartellaShape);

private:
    std::optional<TurnoFile> turno_;
    std::optional<TurnoFile> turnoPrecedente_; // released first
};

// The words for a dead write that this account cannot put in order (see RiordinaTemi), said at
// a write of one of its themes. %1 the themes, %2 the folder, %3 whose write it was, %4 why this
// account cannot finish or undo it.
inline constexpr auto TemiInSospesoScrittura =
    "La scrittura dei temi %1 nella cartella %2, fatta dall'utente \"%3\", si \u00E8 interrotta "
    "a met\u00E0, e questo utente non pu\u00F2 n\u00E9 completarla n\u00E9 annullarla (%4). I "
    "temi non sono stati scritti: nessun file \u00E8 stato cambiato. La prossima lettura o "
    "scrittura dei temi da parte dell'utente \"%3\" li rimetter\u00E0 in ordine; gli altri temi "
    "si possono scrivere.";
// The same at a reading of the themes.
inline constexpr auto TemiInSospesoLettura =
    "La scrittura dei temi %1 nella cartella %2, fatta dall'utente \"%3\", si \u00E8 interrotta "
    "a met\u00E0, e questo utente non pu\u00F2 n\u00E9 completarla n\u00E9 annullarla (%4). "
    "Questi temi non sono stati letti: i loro file sono in parte di quella scrittura e in parte "
    "di prima. La prossima lettura o scrittura dei temi da parte dell'utente \"%3\" li "
    "rimetter\u00E0 in ordine.";
// A file at a journal's name that the program does not act on: %1 the file, %2 its owner, %3 why
// it is no journal of the program's (its line that names what no write of the themes makes),
// %4 who can remove it (apertura_file.h).
inline constexpr auto GiornaleTemiEstraneo =
    "Il file %1, dell'utente \"%2\", non \u00E8 un registro delle scritture dei temi di questo "
    "programma (%3): non \u00E8 stato usato n\u00E9 eliminato, e i temi sono rimasti come erano. "
    "%4";
inline constexpr auto GiornaleTemiRigaEstranea =
    "la riga %1 nomina \"%2\", che non \u00E8 un file di un tema di questa cartella";
// A journal this account may not read: %1 the file, %2 its owner, %3 the system's reason.
inline constexpr auto GiornaleTemiIlleggibile =
    "Il registro delle scritture dei temi %1, dell'utente \"%2\", non pu\u00F2 essere letto da "
    "questo utente (%3): non \u00E8 stato eseguito, e i temi che nomina sono rimasti come erano. "
    "La prossima lettura o scrittura dei temi da parte dell'utente \"%2\" li rimetter\u00E0 in "
    "ordine.";
// After VoceNonApribile's words for an entry that a journal names, or that stands at its name.
inline constexpr auto GiornaleTemiNonEseguito =
    "Il registro delle scritture dei temi %1 non \u00E8 stato eseguito: i temi sono rimasti come "
    "erano.";

// Puts the theme files of one write (texts and shapefiles of its folder) in place together,
// so that no theme is ever made of the files of two writes, even when the program is killed
// or the machine stops among the renames: each file is completed first, then the turn of the
// themes is taken (TurnoTemi), what a killed write's journal left is finished or undone (no
// journal is then a living write's), the renames are noted in this write's journal, made, and
// the journal removed. The next write, or reading (RiordinaTemi), finishes them from
// the journal, each rename only over the file this write left at its target: where a later
// write has put its own file there since, this write's rename is dropped. A rename that fails
// (Errore 75, naming the file) leaves the folder as it was: every earlier file that a rename
// replaced was kept aside under a second name (or a copy, where the file system gives none)
// and is put back, and a file of this write
// that had no earlier one is removed; the files of other writes are never touched. The
// put-back is noted in the journal in place of the renames before it begins, so that a kill
// among its steps is finished the same way, the earlier theme whole.
//
// A write of a theme that a dead write left for its owner (RiordinaTemi) is refused, nothing
// put in place (Errore 75 with TemiInSospesoScrittura); so is one whose file would replace
// anything but a regular file (a link, a FIFO: never opened, never copied), in VoceNonApribile's
// words.
void ConfermaTemi(const ScritturaTemi& scrittura, const std::vector<ScritturaFile*>& file);

// What RiordinaTemi left as it found it, for a reading of the themes to tell.
struct TemiRiordinati {
    // The themes (a file's name without its extension) that a dead write this account cannot
    // put in order left, perhaps made of the files of two writes: not to be read.
    QStringList sospesi;
    // What the user is told, one text for each journal left: those dead writes
    // (TemiInSospesoLettura), and files at a journal's name that are none of the program's
    // (GiornaleTemiEstraneo, VoceNonApribile).
    QStringList avvisi;
};

// What the interrupted writes of the themes left in `cartellaShape`, once no write of them is
// running in any copy of the program (none holds the guard of ScritturaTemi): the renames that
// their journals note are finished or undone, as ConfermaTemi does, so that their themes are
// whole, and the temporary files and earlier files set aside (<file>.<six hex digits>.tmp,
// .riserva) are removed; the journals are found by their derived names where the folder
// cannot be listed. While a write runs nothing is touched: its files
// and those of a killed one cannot be told apart, and the killed one's are put in order by a
// later call. Run before the themes are written and before they are read. Throws Errore 75
// when a rename fails, the journal kept, or when a journal is found in a folder where the
// guard's file cannot be made.
//
// A journal is input from whoever may write the folder: it is acted on only when it is a
// regular file with one name, opened without following a link or waiting, whose every line
// names plain names of the folder, of a theme's files (.shp, .shx, .dbf, .cpg, .prj, .txt),
// their temporaries and the files set aside for them, each a regular file where it stands.
// Anything else is left as it is, with the themes, and told (TemiRiordinati::avvisi). So is a
// dead write that this account cannot put in order (another account's, in a folder where only
// a file's owner may rename or remove it): its themes are not to be read until its owner's next
// reading or writing of the themes finishes it, and the other themes are read and written as
// usual. The temporary files and files set aside that such a journal names stay with it.
TemiRiordinati RiordinaTemi(const QString& cartellaShape);

// As RiordinaTemi, for a reader that reads every theme or none: throws Errore 75 with the
// words of what was left as it was found, when something was.
void RiordinaCartellaShape(const QString& cartellaShape);

// As ScriviShpPunti and ScriviShpLinee, from a theme text not yet put in place: the text is
// completed and read where it is being written, its place named in the messages; nothing is
// put in place.
ShapefileTema PreparaShpPunti(const QString& cartella, ScritturaTesto& testo, const QString& base);
ShapefileTema PreparaShpLinee(const QString& cartella, ScritturaTesto& testo, const QString& base);

namespace prova {

// Calls `osserva` while ConfermaTemi runs, as a kill could find the folder: with 0 once every
// file is complete and before the journal is written, then with the number of files renamed
// after each rename. An empty function ends it. For the tests of interrupted writes.
void OsservaConfermaTemi(std::function<void(int rinominati)> osserva);

} // namespace prova

} // namespace gravo
