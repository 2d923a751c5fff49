// What the fiducial-points window shows, without the window: the municipality list of
// `Codici Comuni`, the sheets of a municipality and the points of a sheet from `PF_Catasto`,
// the two result grids (the catalogue `Lavori` and the measured distances `Flex1`), their
// copy to the clipboard and the window's settings in section "PF Catasto" of GRAVO.INI.
//
// A result grid never ends empty: a fill that finds no row leaves one empty row under the
// header, and the current cell goes to row 1, column 0.
#pragma once

#include "app/core/geometria_finestra.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class QLocale;

namespace gravo {

class ModelloGriglia;
namespace db {
class Database;
}

inline constexpr auto SezionePFCatasto = "PF Catasto";
inline constexpr int ColonneLavori = 15;
inline constexpr int ColonneMisurate = 14;

// An entry of the municipality lists: the name shown (`Comune`, or `Chiave` when it is Null)
// and the cadastral code the queries use (`Codice Comune`, or `Chiave`), in upper case.
struct ComuneElenco {
    QString testo;
    QString codice;
};

// The rows of `Codici Comuni` in key order.
std::vector<ComuneElenco> LeggiComuni(db::Database& archivio);

// The distinct sheets of the municipality in `PF_Catasto`, in numeric order (a sheet that is
// no number after those that are, by their text).
QStringList FogliComune(db::Database& archivio, const QString& codice);

// The grids as the window sets them up: headers, alignments and the column widths (twips) of
// `larghezze`, a design width where one is absent.
void ImpostaGrigliaLavori(ModelloGriglia& griglia,
                          const std::array<std::optional<int>, ColonneLavori>& larghezze);
void ImpostaGrigliaMisurate(ModelloGriglia& griglia,
                            const std::array<std::optional<int>, ColonneMisurate>& larghezze);

// Empties a grid down to its header row, then appends one empty row: what a fill without rows
// leaves (header fixed, current cell row 1, column 0).
void SvuotaGriglia(ModelloGriglia& griglia);

// CaricaPFFoglio's fill: the points of the sheet of the municipality, in key order, column j
// from field j + 1; Null as an empty cell, numbers in the locale's form. Returns the rows.
int CaricaPuntiFoglio(ModelloGriglia& griglia, db::Database& archivio, const QString& codice,
                      const QString& foglio, const QLocale& locale);

// CopiaContenutoGriglia's text: every row from the header on, each cell followed by TAB but a
// row's last, which is followed by CR LF.
QString TestoContenutoGriglia(const ModelloGriglia& griglia);

// The window's settings of section "PF Catasto".
struct ImpostazioniElencoPF {
    GeometriaFinestra geometria;                           // "Stato", "Altezza", "Larghezza"
    std::array<std::optional<int>, ColonneLavori> colonne; // "Colonna0".."Colonna14"
    std::array<std::optional<int>, ColonneMisurate> colonneMisure; // "Col_mis0".."Col_mis13"
    std::optional<QString> ultimoComune;                           // "UltimoComune"
    std::optional<QString> ultimoFoglio;                           // "UltimoFoglio"
};

ImpostazioniElencoPF LeggiImpostazioniElencoPF(const QString& fileIni);
// Writes every value; the window's size only in the normal state. Absent texts are written
// empty, as a list with nothing chosen.
void ScriviImpostazioniElencoPF(const QString& fileIni, const ImpostazioniElencoPF& impostazioni);

} // namespace gravo
