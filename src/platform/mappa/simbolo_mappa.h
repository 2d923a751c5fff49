// Symbols and renderers of the map control. Colours are Windows RGB integers (red + 256 × green
// + 65536 × blue), as the layer-style table stores them.
//
// Style codes: points 0 circle, 1 square, 2 triangle, 3 cross, 4 diagonal cross; lines 0 solid,
// 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot; polygons 0 solid fill, 1 no fill, 2 horizontal,
// 3 vertical, 4 left diagonal, 5 right diagonal, 6 cross, 7 diagonal cross hatching, 8 light,
// 9 middle, 10 dark dots. Sizes are in pixels of the screen (marker size, line width).
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

namespace gravo {

QColor ColoreDaWindows(std::int32_t colore);
std::int32_t ColoreWindows(const QColor& colore);

// The kind of a symbol (SymbolType): marker, line, fill.
enum class GenereSimbolo { Marcatore = 0, Linea = 1, Riempimento = 2 };

struct Simbolo {
    std::int32_t Color = 0;
    std::int32_t OutlineColor = 0;
    bool Outline = true;
    double Size = 1;
    int Style = 0;
    GenereSimbolo Tipo = GenereSimbolo::Linea;
};

// Features coloured by the text of one attribute: a value equal to one of the texts takes its
// symbol, any other the default one.
struct RenditoreValori {
    GenereSimbolo TipoSimbolo = GenereSimbolo::Linea;
    QString Campo;
    std::vector<std::pair<QString, Simbolo>> Valori;
    Simbolo Predefinito;
};

// Alignment codes of a label's text symbol. Horizontal: 3 the text starts at the point, 1 it
// is centred on it, 2 it ends at it. Vertical: 6 the text's bottom on the point, 1 its top on
// the point, any other code centred. So 3 and 6 put the text's lower-left corner on the point.
inline constexpr int AllineaSinistra = 3;
inline constexpr int AllineaCentro = 1;
inline constexpr int AllineaDestra = 2;
inline constexpr int AllineaBasso = 6;
inline constexpr int AllineaAlto = 1;

struct SimboloTesto {
    int AllineamentoOrizzontale = AllineaSinistra;
    int AllineamentoVerticale = AllineaBasso;
    std::int32_t Color = 0;
    QString Font = QStringLiteral("Arial");
    // The text height in pixels when the renderer has no height field.
    double Altezza = 12;
};

// Each feature labelled with the text of `Campo`, `CampoAltezza` giving the height in metres
// and `CampoRotazione` the rotation in degrees counter-clockwise; an empty `Campo`, or
// `Attivo` false, shows no label, while the features are drawn with the layer's symbol.
struct RenditoreEtichette {
    QString Campo;
    QString CampoAltezza;
    QString CampoRotazione;
    bool Attivo = false;
    SimboloTesto Testo;
};

// The texts of a drawing's text layer at their own height and rotation, lower-left corner on
// the insertion point, in the layer's symbol colour. `Attivo` and `TestoAttivo` both true show
// them; otherwise the insertion points are drawn as markers.
struct RenditoreTestiDisegno {
    QString Campo = QStringLiteral("Text");
    bool Attivo = false;
    bool TestoAttivo = false;
};

using Renditore =
    std::variant<std::monostate, RenditoreValori, RenditoreEtichette, RenditoreTestiDisegno>;

} // namespace gravo
