// The plane triangle A, B, C solved from one of five sets of data: its three sides (BC opposite
// A, AC opposite B, AB opposite C, metres) and its three angles (alfa at A, beta at B, gamma at
// C, gon). Angles at a vertex are given as two horizontal circle readings, the first less the
// second (plus 400 when negative). Conversions use 63.66197724 gon a radian.
//
// Data that make no triangle (a side or an angle that is not positive, angles of 200 gon or
// more, sides that break the triangle inequality, a side too short to reach) are refused with
// a message saying why. Two sides and an angle not between them may fit two triangles: the
// answer to "angle > 100 gon?" picks one; when only one fits, that one is given.
#pragma once

#include <QChar>
#include <QString>
#include <array>

namespace gravo {

// The window's five tabs, in their order.
enum class CasoTriangolo {
    LatoEDueAngoli = 1,  // BC; readings B->A, B->C, C->B, C->A
    DueLatiEAngoloA = 2, // AC, AB; readings A->C, A->B (the angle between the two sides)
    LatiBCACAngoloA = 3, // BC, AC; right and left reading at A
    LatiBCACAngoloB = 4, // BC, AC; right and left reading at B
    TreLati = 5,         // BC, AC, AB
};

struct DatiTriangolo {
    CasoTriangolo caso = CasoTriangolo::LatoEDueAngoli;
    std::array<double, 5> valori{}; // the tab's boxes 0 to 4, in order
    // Tabs 3 and 4: where two triangles fit, the one whose angle at B (tab 3) or at A (tab 4)
    // is above 100 gon.
    bool angoloOttuso = false;
};

struct Triangolo {
    double bc = 0.0, ac = 0.0, ab = 0.0;
    double alfa = 0.0, beta = 0.0, gamma = 0.0;
};

// Fails (Errore) with the reason when the data make no triangle.
Triangolo RisolviTriangolo(const DatiTriangolo& dati);

// The seven lines of the result: the three sides with four decimals, an empty line, the three
// angles with six decimals, in the given decimal separator, each line ending with CR LF.
QString TestoTriangolo(const Triangolo& triangolo, QChar separatore);

} // namespace gravo
