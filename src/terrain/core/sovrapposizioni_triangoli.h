// Triangles of the terrain model that cover the same ground: a triangle drawn around others
// (three lines joining the outer corners of a fan) or two triangles that cross. Volumes and
// contours count such ground twice, so the model reports them with its triangles.
#pragma once

#include <QString>
#include <vector>

namespace gravo {

// Two triangles (numbers from 1, primo < secondo) whose areas overlap in plan. Triangles that
// only share a side or a corner, and triangles of no area, do not overlap.
struct SovrapposizioneTriangoli {
    int primo = 0;
    int secondo = 0;
    bool operator==(const SovrapposizioneTriangoli&) const = default;
};

// The overlapping pairs of a triangle list (ChiaveTriangolo texts), in number order.
std::vector<SovrapposizioneTriangoli> TrovaSovrapposizioni(const std::vector<QString>& triangoli);

// The message that names them (the first 20 pairs, then how many more).
QString DescriviSovrapposizioni(const std::vector<SovrapposizioneTriangoli>& sovrapposizioni);

// The triangles (numbers from 1, ascending) that hold a corner of another triangle strictly
// inside in plan, among the overlapping pairs: three lines drawn around a fan, or a mesh's
// doubtful edges closing over other triangles. Such a triangle is no face of the surface.
// The test is exact on the keys' ten-thousandths.
std::vector<int> TriangoliAvvolgenti(const std::vector<QString>& triangoli,
                                     const std::vector<SovrapposizioneTriangoli>& sovrapposizioni);

// The message that names the triangles left out (ChiaveTriangolo texts) by their centroids,
// which the user can find in the drawing (the first 20, then how many more).
QString DescriviEsclusi(const std::vector<QString>& esclusi);

} // namespace gravo
