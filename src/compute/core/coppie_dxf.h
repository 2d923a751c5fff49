// A small reader of the job drawing for the readings taken back from it: the drawing read as
// group-code / value pairs, and the entities of its ENTITIES section with the few codes the
// command needs (type, layer, first and second point, text).
//
// The file is read as text in Windows-1252 with CR LF, LF or a lone CR as line end. Every
// coordinate is held as a whole number of ten-thousandths of a metre, rounded to the nearest
// (a half to the even neighbour), so that points drawn at one place compare exactly equal.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace gravo {

// A point of the drawing in ten-thousandths: x is the drawing's horizontal axis (survey Y,
// east), y its vertical axis (survey X, north).
struct PuntoDisegno {
    std::int64_t x = 0;
    std::int64_t y = 0;

    bool operator==(const PuntoDisegno&) const = default;
};

inline constexpr double DecimillesimiMetro = 10000.0;

// A value in metres as ten-thousandths, rounded to the nearest, a half to the even neighbour.
// Throws Errore 6 (Overflow) beyond the range of the count.
std::int64_t InDecimillesimi(double metri);
inline double InMetri(std::int64_t decimillesimi) {
    return static_cast<double>(decimillesimi) / DecimillesimiMetro;
}

// One entity of the ENTITIES section. Values are upper case and trimmed; a point the entity
// does not give is (0, 0); the text keeps its first 16 characters (a point name's whole
// field), blank-padded to 16.
struct EntitaDxf {
    QString tipo;         // code 0
    QString layer;        // code 8
    PuntoDisegno primo;   // codes 10 and 20
    PuntoDisegno secondo; // codes 11 and 21
    QString testo;        // code 1
};

inline constexpr int LunghezzaTestoDxf = 16;

// What every command that reads the job drawing says when it passed blocks (INSERT) over, so
// that points or lines drawn as blocks do not vanish without a word.
inline constexpr auto BlocchiNonLetti =
    "%1 blocchi non letti: le entit\u00E0 dentro i blocchi (INSERT) del disegno %2 non sono "
    "state considerate.";
QString TestoBlocchiNonLetti(std::int64_t blocchi, const QString& percorsoDxf);

// The entities that follow the pair (2, "ENTITIES") to the end of the file, each taken when
// the next code 0 arrives. Throws Errore 53/75 when the file cannot be read, 62 when it ends
// after a group-code line, 6 for a coordinate beyond a survey's range
// (CoordinataMassimaRilievo); the description names the file and the line.
std::vector<EntitaDxf> LeggiEntitaDxf(const QString& percorso);

} // namespace gravo
