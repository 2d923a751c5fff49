#include "dxf/core/larghezza_testo_dxf.h"
#include "dxf/core/tabelle_font.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

// Advances of every character but the last, then the last one's own shape; characters by
// their Windows-1252 code.
TEST(LarghezzaTestoDXF, AvanzamentiPiuLUltimaForma) {
    TabelleFont font;
    font.TabellaLarghezzeDxf['A'] = {0.30f, 0.65f};
    font.TabellaLarghezzeDxf['B'] = {0.32f, 0.70f};
    font.TabellaLarghezzeDxf[0x80] = {0.25f, 0.55f}; // the euro sign
    const struct {
        const char* testo;
        float altezza, fattore, attesa;
    } casi[] = {
        {"", 2.0f, 0.8f, 0.0f},
        {"A", 2.0f, 0.8f, 2 * 0.30f * 2.0f * 0.8f},
        {"AB", 2.0f, 0.8f, 1.6f * 0.65f + 3.2f * 0.32f},
        {"BAB", 1.5f, 1.0f, 1.5f * 0.70f + 1.5f * 0.65f + 2 * 0.32f * 1.5f},
        {"€€", 1.0f, 1.0f, 0.55f + 2 * 0.25f},
        {"A?", 1.0f, 1.0f, 0.65f}, // a character without width adds nothing
    };
    for (const auto& c : casi)
        EXPECT_FLOAT_EQ(LarghezzaTestoDXF(QString::fromUtf8(c.testo), c.altezza, c.fattore, font),
                        c.attesa)
            << c.testo;
}

} // namespace
} // namespace gravo
