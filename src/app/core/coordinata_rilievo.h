// The largest coordinate a survey can hold. Cadastral and national grids stay within a few
// million metres; a drawn point beyond a thousand million is a slip (a stray entity, a value
// in millimetres, an exponent typed wrong), and taken as a point it would give readings and
// extents that no computation can use.
#pragma once

#include <cmath>

namespace gravo {

inline constexpr double CoordinataMassimaRilievo = 1e9; // metres

// Whether a coordinate, in metres, lies within the range of a survey (a non-finite value does
// not).
inline bool CoordinataRilievoAmmessa(double metri) {
    return std::fabs(metri) <= CoordinataMassimaRilievo;
}

} // namespace gravo
