/*
 * Converts between Windows colour integers and QColor; red is the lowest byte, so 255 is pure red.
 * Alpha is dropped.
 */
#include "platform/mappa/simbolo_mappa.h"

namespace gravo {

QColor ColoreDaWindows(std::int32_t colore) {
    const auto c = static_cast<std::uint32_t>(colore);
    // The mask drops the top byte.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

std::int32_t ColoreWindows(const QColor& colore) {
    return colore.red() + 256 * colore.green() + 65536 * colore.blue();
}

} // namespace gravo
