// The check of a PREGEO field book's fiducial points against the measured distances of the
// archive (`Misurate`): every distance the office measured between any two fiducial points of
// the book, in either order of the pair, listed in the table's order.
//
// A fiducial point of the book is a type-8 record whose identifier (its first field) begins
// with "PF": "PF07/0120/A123" names PF 7 of sheet 12, annex "0", municipality A123. Two sides
// of a row name a pair of the book's points when municipality (without regard to case), sheet
// and PF number agree and, for a point whose annex is greater than "0", the annex too (the
// row's annex without its blanks, without regard to case).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QLocale;

namespace gravo {

class ModelloGriglia;
namespace db {
class Database;
}

inline constexpr auto TestoIdentificativiScartati =
    "Identificativi di punti fiduciali non nella forma PFnn/fffa/cccc, non considerati:\n%1";

struct PuntoFiduciale {
    QString identificativo;
    QString comune;   // part 3, upper case
    double foglio;    // the leading number of part 2's first three characters
    QString allegato; // part 2's last character
    double numero;    // the leading number of part 1 after "PF"
};

struct PuntiLibretto {
    std::vector<PuntoFiduciale> punti; // distinct identifiers, in the order of their first record
    QStringList scartati;              // identifiers without two "/", once each
};

// The fiducial points of the book grid (row 0 headings, row 1 the header record, column 0 the
// type code, column 1 the fields each followed by "|").
PuntiLibretto PuntiFiducialiLibretto(const ModelloGriglia& lavori);

// CercaMisurate's fill of the measured-distances grid: one pass over `Misurate` in the table's
// order. Fewer than two points: no query, the grid's one empty row. Returns the rows listed.
int CercaMisurate(ModelloGriglia& flex1, db::Database& archivio,
                  const std::vector<PuntoFiduciale>& punti, const QLocale& locale);

} // namespace gravo
