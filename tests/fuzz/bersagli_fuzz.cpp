#include "bersaglio_fuzz.h"

#include <QRegularExpression>

#include <array>

namespace gravo::fuzz {

namespace {

template <int Codice> Violazione Lettore(std::span<const std::uint8_t> dati) {
    return FuzzLettore(Codice, dati);
}

template <int Versione> Violazione Pregeo(std::span<const std::uint8_t> dati) {
    return FuzzPregeo(Versione, dati);
}

// The instrument readers by their reader code, then the other parsers.
constexpr std::array Bersagli = {
    BersaglioFuzz{"fc2", Lettore<1>},
    BersaglioFuzz{"memotop", Lettore<2>},
    BersaglioFuzz{"psion", Lettore<3>},
    BersaglioFuzz{"hp1000", Lettore<4>},
    BersaglioFuzz{"leica", Lettore<5>},
    BersaglioFuzz{"set4c", Lettore<6>},
    BersaglioFuzz{"geonik", Lettore<7>},
    BersaglioFuzz{"nikon", Lettore<8>},
    BersaglioFuzz{"geo", Lettore<9>},
    BersaglioFuzz{"scr", Lettore<10>},
    BersaglioFuzz{"trimble", Lettore<11>},
    BersaglioFuzz{"gts600", Lettore<12>},
    BersaglioFuzz{"pentax", Lettore<13>},
    BersaglioFuzz{"pregeo7", Pregeo<7>},
    BersaglioFuzz{"pregeo8", Pregeo<8>},
    BersaglioFuzz{"ini", FuzzIni},
    BersaglioFuzz{"versione3", FuzzVersione3},
    BersaglioFuzz{"dxf", FuzzDxf},
    BersaglioFuzz{"taf", FuzzTaf},
    BersaglioFuzz{"dis", FuzzDis},
    BersaglioFuzz{"shp", FuzzShapefile},
};

} // namespace

std::span<const BersaglioFuzz> BersagliFuzz() {
    return Bersagli;
}

const BersaglioFuzz* TrovaBersaglio(std::string_view nome) {
    for (const BersaglioFuzz& bersaglio : Bersagli) {
        if (nome == bersaglio.nome)
            return &bersaglio;
    }
    return nullptr;
}

bool NumeroValido(const QString& testo) {
    static const QRegularExpression forma(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([EeDd][+-]?[0-9]+)?$"));
    QString numero = testo.trimmed();
    const qsizetype virgola = numero.indexOf(u',');
    if (virgola >= 0)
        numero[virgola] = u'.';
    numero.remove(u' ');
    return numero.isEmpty() || forma.match(numero).hasMatch();
}

} // namespace gravo::fuzz
