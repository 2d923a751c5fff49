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

#include "platform/file/scrittura_file.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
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

// The journal of a write of the themes, in the folder `shape`: the renames of its files, one
// line each ("temporary TAB target", names in the folder, UTF-8), there only while they are
// being made.
inline constexpr auto GiornaleTemi = "temi_in_corso.lst";

// Puts the theme files of one write (texts and shapefiles of `cartellaShape`) in place
// together, so that no theme is ever made of the files of two writes, even when the program is
// killed or the machine stops among the renames: each file is completed first, then the
// renames are noted in the journal, made, and the journal removed. The next write or reading
// of the themes finishes them from the journal (RiordinaCartellaShape). A rename that fails
// (Errore 75, naming the file) leaves no theme mixed either: the themes it would leave half
// new are removed whole, every file of their names.
void ConfermaTemi(const QString& cartellaShape, const std::vector<ScritturaFile*>& file);

// What an interrupted write of the themes left in `cartellaShape`: the renames that its journal
// notes are finished, so that its themes are whole, and the temporary files of a write that
// never reached them (<file>.<six hex digits>.tmp) are removed. Run before the themes are
// written and before they are read. Throws Errore 75 when a rename fails, the journal kept.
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
