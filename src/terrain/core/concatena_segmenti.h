// The joining of short segments into lines, shared by the terrain commands that cut the model
// (contour lines, section lines). The segments come numbered from 0; their ends are points
// named by number, and two ends with the same number are the same point.
//
// The joining rule is the one the drawings have always been built with, and it decides which
// way a line turns where more than two segments meet:
//  1. the lowest-numbered free segment seeds a line (its first end, then its second) and is used;
//  2. passes run over the segments 1 to the last, in number order; a free segment whose first
//     end is the line's first point goes in front (its second end becomes the first point),
//     else one whose second end is the first point goes in front, else one whose first end is
//     the last point is appended, else one whose second end is the last point; a segment that
//     joins is used at once, so the rest of the pass sees the longer line;
//  3. the passes stop when one joins nothing (at most segments − 1 of them), and the next free
//     segment seeds the next line.
// Segment 0 is always the first seed, so the passes start from 1.
//
// The passes are simulated through an index of the segments by end point: from where a pass
// has got to, the next segment it would join is the lowest-numbered free one, at or after that
// place, that touches either end of the line. Each join is a search, so the cost is near-linear
// in the number of segments rather than cubic, and the lines are the same, point for point.
#pragma once

#include <cstddef>
#include <vector>

namespace gravo {

struct EstremiSegmento {
    std::size_t a = 0; // first end
    std::size_t b = 0; // second end
};

// The lines, in the order they are seeded, each as its points in order. `punti` is one more
// than the highest point number used.
std::vector<std::vector<std::size_t>> ConcatenaSegmenti(const std::vector<EstremiSegmento>& segmenti,
                                                        std::size_t punti);

} // namespace gravo
