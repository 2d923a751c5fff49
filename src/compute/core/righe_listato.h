// The lines of the result listing, one function per kind, at the columns that the exports and
// the drawing's coordinate import read back. Each gives the finished line; a number that does
// not fit its column is an Errore naming it (see ListatoRisultati).
#pragma once

#include <QString>

namespace gravo::righe_listato {

inline constexpr auto TitoloOrientata = "POLIGONALE COMPENSATA";
inline constexpr auto TitoloLati = "  AZIMUT E DISTANZE LETTE";
inline constexpr auto TitoloStazioni = "  COORDINATE CALCOLATE PER LE STAZIONI "; // blank kept
inline constexpr auto NomePFChiusura = " P.F. chiusura";

// Lines 3 and 4: the opening (apertura) or closing PF with its coordinates, 4 decimals.
QString PuntoFiduciale(bool apertura, const QString& nome, double x, double y);
// Leg i: its azimuth before the angular compensation and its mean length.
QString Lato(int numero, double azimut, double lunghezza);
// The three closure lines: a gross error is written whole, the line growing past its column.
QString ChiusuraAngolare(double errore, double tolleranza);
QString DifferenzeCoordinate(double erroreX, double erroreY);
QString ChiusuraLineare(double errore, double tolleranza);
// A station (or the closing PF) with its coordinates and elevation.
QString Stazione(const QString& nome, double x, double y, double quota);
QString VerticeIsolato(const QString& lanciatoDa, const QString& nome, double x, double y,
                       double quota);

// The radiated-points block of one station or vertex.
QString TitoloPuntiBattuti(const QString& nome);
QString CoordinateStazione(double x, double y, double correzione);
QString QuotaStazione(double quota, double altezzaStrumento);
QString Regola();
inline constexpr auto IntestazioneColonne1 =
    " NOME             DESCR.          DIST.    ANGOLO      COORD.      COORD.    COORD.";
inline constexpr auto IntestazioneColonne2 =
    " PUNTO            PUNTO          RIDOTTA  CORRETTO       X           Y         Z";
// Description as it goes in: the caller cleans it of characters outside printable ASCII.
QString PuntoBattuto(const QString& punto, const QString& descrizione, double distanza,
                     double azimut, double x, double y, double quota);

// Where X, Y and the height of a radiated point's line stand, columns counted from 1, each
// field with its sign. A blank always parts the azimuth, X and Y, so that a national-grid
// point (X 5000000.000, Y 1500000.000) reads as three numbers: X 53-63, Y 65-75, height 77-84.
// A listing written before the blanks (a line of 82 characters: X 52-62, Y 63-73, height
// 75-82) is read at its own columns.
struct ColonneBattuto {
    int xDa, xA;
    int yDa, yA;
    int quotaDa, quotaA;
};
ColonneBattuto ColonneDelBattuto(const QString& riga);

// A line of the file PUNTI: the first six characters of the name and X, Y with 4 decimals.
QString PuntoFiducialeBattuto(const QString& punto, double x, double y);

} // namespace gravo::righe_listato
