// The world file of a picture: six numbers, one a line, that place its pixels in map metres:
// the pixel's width (A), two rotation terms (D, B), the pixel's height, negative (E), and the
// map position of the centre of the upper-left pixel (C, F). Map x = A·col + B·row + C, map
// y = D·col + E·row + F.
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace gravo {

struct FileMondo {
    std::array<double, 6> termini{}; // A, D, B, E, C, F in the file's order
};

// The world file beside a picture: the extension's first and last letters followed by "w"
// (.tfw, .bpw, .jgw), the whole extension followed by "w" (.tifw), or .wld; none when there is
// none. Throws Errore naming the file and the line when one exists but holds no six numbers.
std::optional<FileMondo> LeggiFileMondo(const QString& percorsoImmagine);

} // namespace gravo
