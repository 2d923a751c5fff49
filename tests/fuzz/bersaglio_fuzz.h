// The fuzz targets: each parser of the program fed arbitrary bytes through the entry the program
// itself uses, with the check of what must hold after any input. The same table serves the
// libFuzzer drivers (`make fuzz`) and the regression test that replays the stored inputs.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace gravo::fuzz {

// What a target found wrong after an input: absent when everything held.
using Violazione = std::optional<QString>;

struct BersaglioFuzz {
    const char* nome;
    Violazione (*esegui)(std::span<const std::uint8_t> dati);
};

// Every target, by name (the names of tests/fuzz/bersagli.txt).
std::span<const BersaglioFuzz> BersagliFuzz();
const BersaglioFuzz* TrovaBersaglio(std::string_view nome);

// The calculation modes an instrument reader or a PREGEO book is read in. The replay of the
// stored inputs reads each in both. A fuzzing run reads each input in one, picked from its
// bytes: the reading is the same in both modes and only the reduction of the measures
// differs, so the run covers both modes across its inputs, and every input costs half.
enum class ModiDiCalcolo { Entrambi, UnoPerIngresso };
void ImpostaModiDiCalcolo(ModiDiCalcolo modi);

// Whether a stored text reads as a number as the program reads survey numbers: blanks dropped,
// the first comma taken as the decimal point, then sign, digits with at most one point and at
// least one digit, and an optional exponent (E or D). The empty text stands for no value.
bool NumeroValido(const QString& testo);

// The targets of each parser, for the table.
Violazione FuzzLettore(int codice, std::span<const std::uint8_t> dati);
Violazione FuzzPregeo(int versione, std::span<const std::uint8_t> dati);
Violazione FuzzIni(std::span<const std::uint8_t> dati);
Violazione FuzzVersione3(std::span<const std::uint8_t> dati);
Violazione FuzzDxf(std::span<const std::uint8_t> dati);
Violazione FuzzTaf(std::span<const std::uint8_t> dati);
Violazione FuzzDis(std::span<const std::uint8_t> dati);
Violazione FuzzShapefile(std::span<const std::uint8_t> dati);
Violazione FuzzFileLibretto(std::span<const std::uint8_t> dati);
Violazione FuzzElaborazione(std::span<const std::uint8_t> dati);
Violazione FuzzArchivio(std::span<const std::uint8_t> dati);

} // namespace gravo::fuzz
