/*
 * Draws the coordinate frame from extents and label height already set in the shared globals, so
 * both must be filled in before the call. Tick ranges for the two axes are worked out first, and
 * only then do lines and labels go to the channel: inner rectangle, outer rectangle, east ticks,
 * north ticks. Small helpers fix the layer and text width for every entity.
 */
#include "dxf/core/cornice_dxf.h"

#include "dxf/core/globali_dxf.h"
#include "dxf/core/scrittori_dxf.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace gravo {
namespace {

constexpr double PassoTacche = 100.0;

// The tick numbers of one axis: tick i stands at 100·i.
struct Tacche {
    std::int32_t prima;
    std::int32_t ultima;
};

// Both 32-bit limits are exact in a double, so the inclusive comparison is exact too; NaN and
// infinities fail the first test.
bool NumeroDiTacca(double i) {
    return std::isfinite(i) && i >= std::numeric_limits<std::int32_t>::min() &&
           i <= std::numeric_limits<std::int32_t>::max();
}

Tacche TaccheAsse(double minimo, double massimo, const char* asse) {
    const double prima = std::floor(minimo / PassoTacche);
    const double ultima = std::floor(massimo / PassoTacche);
    // The range tests come before the casts below, since converting an out-of-range double to an
    // integer is undefined. Extents 1234.5 to 1510 give ticks 12 to 15, four in all, the first at
    // 1200, left of the minimum.
    if (!NumeroDiTacca(prima) || !NumeroDiTacca(ultima) ||
        ultima - prima + 1 > MassimoTaccheCornice) {
        throw Errore(ErroreCornice,
                     QStringLiteral("Cornice del disegno non tracciabile: l'estensione in %1 "
                                    "va da %2 a %3 (al massimo %4 tacche di 100 m per lato)")
                         .arg(QString::fromLatin1(asse))
                         .arg(minimo, 0, 'f', 3)
                         .arg(massimo, 0, 'f', 3)
                         .arg(MassimoTaccheCornice));
    }
    return {std::int32_t(prima), std::int32_t(ultima)};
}

QString Etichetta(std::int32_t i) {
    // The product is taken in 64 bits because a large tick number times 100 overflows 32.
    return QString::number(i * std::int64_t(PassoTacche));
}

void ScriviLineaCornice(double x1, double y1, double x2, double y2, ScritturaTesto& canale) {
    ScriviLineaDXF(QStringLiteral("PARAM"), x1, y1, x2, y2, QString(), QString(), canale);
}

void ScriviEtichetta(double x, double y, float altezza, std::int32_t i, const QString& rotazione,
                     ScritturaTesto& canale) {
    ScriviTestoDXF(QStringLiteral("TESTO"), x, y, altezza, Etichetta(i), QStringLiteral("0.8"),
                   QString(), rotazione, canale);
}

} // namespace

void ScriviCorniceDXF(const GlobaliDxf& g, ScritturaTesto& canale) {
    const double e0 = g.DxfXMin, e1 = g.DxfXMax, n0 = g.DxfYMin, n1 = g.DxfYMax;
    const Tacche est = TaccheAsse(e0, e1, "est");
    const Tacche nord = TaccheAsse(n0, n1, "nord");

    // Margin and label offset are taken in single precision, as the label height is.
    const float h = g.DxfAltezzaTesto;
    // With height 2 the margin is 4 and the offset 1.
    const float m = 2.0f * h;
    const float q = m / 4.0f;
    const double md = m, qd = q;

    ScriviLineaCornice(e0, n0, e1, n0, canale);
    ScriviLineaCornice(e1, n0, e1, n1, canale);
    ScriviLineaCornice(e1, n1, e0, n1, canale);
    ScriviLineaCornice(e0, n1, e0, n0, canale);

    ScriviLineaCornice(e0 - md, n0 - md, e1 + md, n0 - md, canale);
    ScriviLineaCornice(e1 + md, n0 - md, e1 + md, n1 + md, canale);
    ScriviLineaCornice(e1 + md, n1 + md, e0 - md, n1 + md, canale);
    ScriviLineaCornice(e0 - md, n1 + md, e0 - md, n0 - md, canale);

    // The counter runs in 64 bits so that it can step past the last tick of any axis.
    for (std::int64_t i = est.prima; i <= est.ultima; ++i) {
        const double t = double(i) * PassoTacche;
        ScriviLineaCornice(t, n0 - md, t, n0 + md, canale);
        ScriviLineaCornice(t, n1 - md, t, n1 + md, canale);
        // An axis with a single tick therefore gets no label at all.
        if (i != est.ultima) {
            // At height 2 the baseline is 3 below the rectangle, centring the text in the margin
            // of 4; the upper label starts 1 above its side for the same reason.
            ScriviEtichetta(t + qd, n0 - 3.0 * md / 4.0, h, std::int32_t(i), QString(), canale);
            ScriviEtichetta(t + qd, n1 + qd, h, std::int32_t(i), QString(), canale);
        }
    }
    const QString verticale = QStringLiteral("90.0");
    for (std::int64_t i = nord.prima; i <= nord.ultima; ++i) {
        const double t = double(i) * PassoTacche;
        ScriviLineaCornice(e0 - md, t, e0 + md, t, canale);
        ScriviLineaCornice(e1 - md, t, e1 + md, t, canale);
        if (i != nord.ultima) {
            // Text turned by 90 degrees rises towards smaller x, so the offsets swap: 1 outside
            // the left side, 3 outside the right.
            ScriviEtichetta(e0 - qd, t + qd, h, std::int32_t(i), verticale, canale);
            ScriviEtichetta(e1 + 3.0 * qd, t + qd, h, std::int32_t(i), verticale, canale);
        }
    }
}

} // namespace gravo
