// The job text file of version 3 of the program (".grv"): the two ground tie-ins, the
// traverse stations and the isolated vertices, every value as the text the file holds.
#pragma once

#include "compute/core/stato_poligonale.h"

#include <QString>
#include <array>
#include <vector>

namespace gravo {

// Number of the failure raised when the file ends before its last value.
inline constexpr long ErroreFineFileV3 = 62;
// Number of the failure raised by a value of a numeric field that is not a number.
inline constexpr long ErroreNumeroV3 = 13;

struct LavoroV3 {
    std::array<EstremoFuoriCentro, 2> FuoriCentro; // 0 opening, 1 closing
    QString TestoNumStazioni;
    int NumStazioni = 0;
    std::vector<StazionePoligonale> Stazioni; // stations 1 to N at places 0 to N - 1
    QString TestoNumIsolati;
    int NumIsolati = 0;
    std::vector<VerticeIsolato> Isolati; // vertices 1 to M at places 0 to M - 1
};

// Fills every field of a tie-in from a fixed-column record: Comune 1-25, Foglio 26-29, Trig
// 30-54, PF 55-79, then X Trig, X PF, Y Trig, Y PF, Hz PF, Hz Trig and Distanza dal PF, 15
// columns each from column 80. Texts as they stand, blanks included; a record shorter than a
// field gives the characters it has. The numbers are the same columns read as Val reads them.
void LeggiFuoriCentroRiga(EstremoFuoriCentro& estremo, const QString& riga);

// Reads the job text file `percorso` (Windows-1252). A file that cannot be opened gives blank
// tie-ins (as from a record of 200 blanks) and no stations or vertices. A file that ends
// before its last value, a count above 205 stations or 204 vertices, or a value of a numeric
// field (the tie-in numbers, heights and readings) that is not a number (`NumeroLeggibile`)
// throws Errore naming the file and the line where reading stopped. Readings the file does
// not hold (station 1's backward ones, the last station's forward ones) are empty.
LavoroV3 LeggiFileLavoroV3(const QString& percorso);

} // namespace gravo
