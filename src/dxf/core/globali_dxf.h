// The drawing values that every DXF producer sets before it writes and the writers read as
// they stand: extents, label height and distance, line-type scale. One set for the whole run,
// kept in the program state; each keeps what the last producer gave it.
#pragma once

namespace gravo {

// Drawing units are metres. The horizontal axis carries survey east (Y), the vertical survey
// north (X). Zero until a producer sets them. The extents are held in double precision, since
// a single-precision value of a national-grid coordinate (5 000 000) is only good to half a
// metre; the other values in single precision.
struct GlobaliDxf {
    double DxfXMin = 0.0;
    double DxfXMax = 0.0;
    double DxfYMin = 0.0;
    double DxfYMax = 0.0;
    // Height of the survey drawings' labels; the map frame's margin is twice it.
    float DxfAltezzaTesto = 0.0f;
    // Distance of a point's label from the point (read by the producers only).
    float DxfDistanzaTesto = 0.0f;
    // Value of $LTSCALE.
    float DxfScalaTipiLinea = 0.0f;
};

} // namespace gravo
