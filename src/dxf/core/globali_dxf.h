// The drawing values that every DXF producer sets before it writes and the writers read as
// they stand: extents, label height and distance, line-type scale. One set for the whole run,
// kept in the program state; each keeps what the last producer gave it.
#pragma once

namespace gravo {

// Drawing units are metres. The horizontal axis carries survey east (Y), the vertical survey
// north (X). All values in single precision, zero until a producer sets them.
struct GlobaliDxf {
    float DxfXMin = 0.0f;
    float DxfXMax = 0.0f;
    float DxfYMin = 0.0f;
    float DxfYMax = 0.0f;
    // Height of the survey drawings' labels; the map frame's margin is twice it.
    float DxfAltezzaTesto = 0.0f;
    // Distance of a point's label from the point (read by the producers only).
    float DxfDistanzaTesto = 0.0f;
    // Value of $LTSCALE.
    float DxfScalaTipiLinea = 0.0f;
};

} // namespace gravo
