// Polar readings of stored coordinates: for every station of the job table "Coordinate_punti",
// each of its points as the reduced distance from the station, the azimuth and the field
// azimuth (the azimuth plus the station's circle correction: the reading to set on the
// instrument's horizontal circle). Given as a text listing for the viewer and as report pages.
//
// Units: metres, gon (400 to the turn), X north and Y east.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace gravo::db {
class Database;
}

namespace gravo {

class Interazione;
class LavoroStampa;
struct PagineRapporto;
struct StatoProgramma;

// A station's points go in blocks (a listing heading, a printed page) of at most this many.
inline constexpr int PuntiPerBlocco = 61;

struct Polari {
    double distanza = 0.0; // reduced, never negative
    double azimut = 0.0;   // 0 to 400, north 0, east 100
};

// The polar values of a point ΔX north and ΔY east of its station. A point on the station gives
// azimuth 300 and distance 0.
Polari CalcolaPolari(double dX, double dY);

// Correction plus azimuth, folded by one turn into 0 to 400 (400 itself stays).
double AzimutDiCampagna(double correzione, double azimut);

struct PuntoPolare {
    QString nome;
    double x = 0.0;
    double y = 0.0;
    Polari polari;
    double azimutCampagna = 0.0;
};

struct StazionePolare {
    QString nome;
    double x = 0.0;
    double y = 0.0;
    double correzione = 0.0; // gon
    std::vector<PuntoPolare> punti;
};

// A row left out because its X or Y is empty or not a number: station and point as the key
// names them (an empty point: the station's own row, whose points are left out with it).
struct RigaScartata {
    QString stazione;
    QString punto;
};

struct LetturePolari {
    std::vector<StazionePolare> stazioni; // in key order, those without points included
    std::vector<RigaScartata> scartate;
};

// The table in key order: each station row opens a station, and the point rows of the same
// station name that follow it are its points. Points whose station has no row of its own are
// not read. A Null or non-numeric correction reads 0.
LetturePolari RaccogliPolari(const db::Database& lavoro);

// The lines of the text listing: each block's ten heading lines and its point lines, two empty
// lines, then the rows left out, when there are any.
QStringList RighePolari(const LetturePolari& letture);

// One page a block, numbered on from pagine.NumPagina, on the print job the caller started;
// then the rows left out, as the listing names them, on a last page.
void StampaPaginePolari(const LetturePolari& letture, LavoroStampa& lavoro, PagineRapporto& pagine);

// "Visualizza Rettangolari in Polari": the open job's listing written to the file "stampa" of
// `cartella`, the command's own folder (CartellaComando: the viewer reads it there, and no
// other copy of the program writing its listing meanwhile replaces it), never left
// half-written. Its path, or none after a failure: the error box has been shown and the
// status is "Pronto".
std::optional<QString> ScriviListatoPolari(const StatoProgramma& stato, Interazione& interazione,
                                           const QString& cartella);

// "Stampa Rettangolari in Polari": the open job's pages recorded for the preview, numbered from
// 1 (stato.NumPagina is left at the last). True when there are pages to show; a job without a
// station with points records none. A failure leaves no page file and shows the error box.
bool RegistraPolari(StatoProgramma& stato, Interazione& interazione, LavoroStampa& lavoro);

} // namespace gravo
