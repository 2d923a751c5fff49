// The three-point resection: the station P from three points A, B, C of known coordinates and
// the horizontal circle readings taken at P towards them, worked out step by step through the
// quadrilateral P, A, B, C (the angles at A and at C from their half sum and half difference).
// The points are taken in the order A, B, C as seen from P, readings increasing from A to C.
//
// Angles in gon (400 to the circle), converted with the program's 63.66197724 gon a radian;
// azimuths from north towards east; coordinates north and east in metres.
#pragma once

#include <QChar>
#include <QString>
#include <vector>

namespace gravo {

struct PuntoNoto {
    double nord = 0.0;
    double est = 0.0;
    double lettura = 0.0; // reading at P towards the point, gon
};

struct DatiPothenot {
    PuntoNoto a, b, c;
};

struct PassoPothenot {
    QString etichetta; // " [AB] = " ...
    double valore = 0.0;
};

struct RisultatoPothenot {
    std::vector<PassoPothenot> passi; // the fifteen steps in order, the station last
    double nordP = 0.0;
    double estP = 0.0;
    // How far the quadrilateral is from being inscribed in a circle: the angle at P plus the
    // angle at B, less 200, in gon. Near 0 the station lies near the circle through A, B and
    // C, where the resection has no definite answer.
    double scartoCerchio = 0.0;
    bool vicinoCerchioPericoloso = false;
};

// Closer than this to the danger circle (in gon of the sum above) a reading error of a few
// milligon moves the station by decimetres: the result comes with a warning.
inline constexpr double SogliaCerchioPericoloso = 10.0;

inline constexpr auto AvvisoCerchioPericoloso =
    "ATTENZIONE: LA STAZIONE È VICINA AL CERCHIO PERICOLOSO (A, B, C E LA STAZIONE QUASI "
    "SULLA STESSA CIRCONFERENZA): IL RISULTATO È POCO AFFIDABILE";

// Fails (Errore) at the first step that cannot be worked out (coincident points, equal or
// opposite readings), naming the step: no later value would be valid.
RisultatoPothenot RisolviPothenot(const DatiPothenot& dati);

// The result text: one line per step, the label and the value with six decimals and the given
// decimal separator, each line ending with CR LF; the danger-circle warning as the last line.
QString TestoPothenot(const RisultatoPothenot& risultato, QChar separatore);

} // namespace gravo
