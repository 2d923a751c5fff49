#include "platform/stampante/caratteri.h"

#include <algorithm>
#include <cmath>

namespace gravo {

namespace {

struct Sostituto {
    const char* nome;
    const char* famiglia;
};

constexpr Sostituto Sostituti[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

constexpr int TwipsPerPunto = 20;
// Beyond a thousand points a size is a mistake, not a report.
constexpr double DimensioneMassima = 1000.0;

} // namespace

QString FamigliaCarattere(const QString& nome) {
    const QString richiesto = nome.trimmed();
    for (const Sostituto& s : Sostituti) {
        if (richiesto.compare(QLatin1String(s.nome), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.famiglia);
    }
    return richiesto;
}

QFont FontDaCarattere(const Carattere& carattere) {
    QFont font(FamigliaCarattere(carattere.nome));
    const double punti =
        std::clamp(static_cast<double>(carattere.dimensione), 0.0, DimensioneMassima);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(punti * TwipsPerPunto))));
    font.setBold(carattere.grassetto);
    font.setItalic(carattere.corsivo);
    font.setUnderline(carattere.sottolineato);
    // Widths follow the font's design, the same on paper and on the preview at any scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace gravo
