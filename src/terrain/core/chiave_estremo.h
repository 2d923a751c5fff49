// The key of a point of the triangle mesh builder. Every point of a drawing gets one, so it is
// written straight into its text for the coordinates a survey has; the general way through the
// number's text, Val and Format stays as the reference and for the rare values the direct
// writing leaves to it.
#pragma once

#include <QString>

namespace gravo {

// The key that orders the two ends of an edge: X and Y in two runs of 15 characters with six
// decimals, compared as text by character code.
QString ChiaveEstremo(double x, double y);

namespace detail {

// ChiaveEstremo the general way, as the line formatter fills the picture
// " ########.###### ########.###### " with the numbers' 9-decimal texts: each text read back
// by Val, written through the run's pattern by Format, right-aligned in the run's 15
// characters and cut on the left when longer. ChiaveEstremo must give exactly this text for
// every pair of doubles.
QString ChiaveEstremoLenta(double x, double y);

} // namespace detail

} // namespace gravo
