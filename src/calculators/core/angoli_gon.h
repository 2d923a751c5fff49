// What the resection and the triangle solver share: angles in gon converted with the stored
// constant 63.66197724 gon a radian (not 200/pi), as their results were always computed, and
// the numbers of the failures they report.
#pragma once

namespace gravo::gon {

inline constexpr double Rho = 63.66197724;

// The old runtime's numbers: a division by zero, and an argument a step cannot take.
inline constexpr long NumeroDivisionePerZero = 11;
inline constexpr long NumeroArgomentoNonValido = 5;

} // namespace gravo::gon
