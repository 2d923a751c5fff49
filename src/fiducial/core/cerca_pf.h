// The two searches of the fiducial-points window, without the window: the catalogued points
// within a distance of a position (`PF_Catasto` into the catalogue grid) and the measured
// distances of one point or of a pair of points, in either order the office recorded them
// (`Misurate` into the measured-distances grid).
//
// Both go through the rows in the table's order and call `prosegui` after every row: the
// window lets its events through there and answers false when the user has stopped the search.
// The rows found up to then stay in the grid. Every typed value reaches the query as a
// parameter; texts compare as the archive compares them, without regard to case.
#pragma once

#include <QString>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>

class QLocale;

namespace gravo {

class ModelloGriglia;
namespace db {
class Database;
class Istruzione;
} // namespace db

inline constexpr auto TestoValoreNonIntero = "Foglio e numero PF vanno indicati con numeri interi.";
inline constexpr auto TestoCoordinateNonNumeriche =
    "Punti esclusi dalla ricerca perché le loro coordinate non sono numeri: %1.";
inline constexpr auto TestoSenzaCoordinate = "Punti senza coordinate, esclusi dalla ricerca: %1.";

// Called after each row read; false stops the search.
using ProseguiRicerca = std::function<bool()>;

struct EsitoRicerca {
    int righe = 0;           // result rows appended
    int scartati = 0;        // rows left out because a coordinate is no number
    int senzaCoordinate = 0; // rows left out because a coordinate is blank or Null
    bool interrotta = false;
};

// The status text of the points a distance search left out, the blank ones apart from those
// that are no number; empty when none was.
QString TestoPuntiEsclusi(const EsitoRicerca& esito);

// The distance search's input, as read from the window's boxes.
struct RicercaDistanza {
    double x0 = 0.0;
    double y0 = 0.0;
    double distanza = 0.0; // D, metres
    QString comune;        // cadastral code, upper case; empty for the whole catalogue
};

// The boxes X0, Y0, D and the optional municipality code read as the window reads them
// (NormalizzaNumero, then the leading number: empty or "-" reads 0). Nothing when D reads 0.
std::optional<RicercaDistanza> LeggiRicercaDistanza(const QString& x0, const QString& y0,
                                                    const QString& distanza, const QString& comune);

// CercaPFDistanza's fill of the catalogue grid: the points whose distance from (X0, Y0) is
// strictly below D, every field as CaricaPuntiFoglio shows it. The catalogue's coordinates are
// millimetres: the values are taken to the nearest millimetre and the squared distances
// compared in whole numbers, so a point exactly at D is never listed. A point with a blank or
// Null coordinate is passed over and counted apart; one whose X or Y is no number (or none a
// position can have, beyond 9e12 m) is passed over and counted.
EsitoRicerca CercaPFDistanza(ModelloGriglia& lavori, db::Database& archivio,
                             const RicercaDistanza& ricerca, const QLocale& locale,
                             const ProseguiRicerca& prosegui);

// One point of the measured-distance filter, the window's texts as typed.
struct PuntoFiltro {
    QString sezione;
    QString foglio;
    QString allegato;
    QString pf;

    bool vuoto() const {
        return sezione.isEmpty() && foglio.isEmpty() && allegato.isEmpty() && pf.isEmpty();
    }
};

// The filter as the window gives it: the codes of the two municipality lists (empty when no
// entry is chosen) and the two points' boxes.
struct RicercaMisurate {
    QString comune1;
    QString comune2;
    PuntoFiltro punto1;
    PuntoFiltro punto2;
};

// The WHERE clause of the filter with its values. Pair mode when a box of point 2 holds any
// character, a blank too (the list of point 2 alone does not count); point 2 without a
// municipality takes point 1's. Nothing when a sheet or PF text is no whole number.
struct CondizioneSql {
    QString testo;
    QVariantList valori;
};
std::optional<CondizioneSql> CondizioneMisurate(const RicercaMisurate& filtro);

// FiltraMisurate's fill of the measured-distances grid: the rows of `Misurate` that satisfy
// the condition, numbered from 1 in column 0. An annex compares without its blanks, so the
// letter typed finds the two columns the import keeps ("B ").
EsitoRicerca FiltraMisurate(ModelloGriglia& flex1, db::Database& archivio,
                            const CondizioneSql& condizione, const QLocale& locale,
                            const ProseguiRicerca& prosegui);

// The scan under the searches: the rows of `tabella` that satisfy `condizione` (all of them
// when its text is empty), in the table's order, each read as rowid then `colonne` (a list of
// the table's columns, or empty); `scelta` says from the row being read whether it is a result.
// The rows are read by rowid in batches, each statement over before `prosegui` runs for the
// batch's rows, so that no read of the archive stays open while the window handles its events:
// a copy of the program saving to the archive meanwhile is not kept waiting. Results are fetched
// whole from `tabella` by batches and fill the grid from column `primaColonna` with field
// `primoCampo` on; with primaColonna 1 column 0 numbers them. The grid is emptied first and
// never ends without a data row.
using SceltaRiga = std::function<bool(const db::Istruzione&, EsitoRicerca&)>;
EsitoRicerca ScorriRisultati(ModelloGriglia& griglia, db::Database& archivio, const char* tabella,
                             const QString& colonne, const CondizioneSql& condizione,
                             int primaColonna, int primoCampo, const QLocale& locale,
                             const ProseguiRicerca& prosegui, const SceltaRiga& scelta);

// Appends a row to a result grid that SvuotaGriglia emptied: the first goes into the empty
// row under the header, each later one after the last. Returns the row's index.
int AggiungiRigaRisultato(ModelloGriglia& griglia, int righeScritte);

} // namespace gravo
