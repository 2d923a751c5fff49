// The extents of a survey drawing, gathered from its points and set on whole hundreds for the
// header and the frame.
#pragma once

#include <optional>

namespace gravo {

struct GlobaliDxf;

// Minimum and maximum east and north over the points added, in single precision. They start
// from the first point, not from a fixed bound, so that coordinates of any size (Gauss-Boaga
// east above 1,000,000 m, north above 4,000,000 m) give their own frame.
class EstensioneDisegno {
public:
    void Aggiungi(float est, float nord);
    bool Vuota() const { return !minEst_.has_value(); }

    // DxfXMin/DxfYMin: the multiple of 100 at or below the minimum; DxfXMax/DxfYMax: the next
    // multiple of 100 above the maximum, one step further when the maximum is itself one. Without
    // points the extents are 0 to 100 on both axes.
    void Imposta(GlobaliDxf& globali) const;

private:
    std::optional<float> minEst_;
    float maxEst_ = 0.0f;
    float minNord_ = 0.0f;
    float maxNord_ = 0.0f;
};

} // namespace gravo
