// The libFuzzer entry of one target, chosen when the program is built (GRAVO_BERSAGLIO): an
// input that breaks the target's rule ends the run as a crash, with the rule named.
#include "bersaglio_fuzz.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

const gravo::fuzz::BersaglioFuzz& Bersaglio() {
    static const gravo::fuzz::BersaglioFuzz* bersaglio =
        gravo::fuzz::TrovaBersaglio(GRAVO_BERSAGLIO);
    if (bersaglio == nullptr) {
        std::fprintf(stderr, "bersaglio sconosciuto: %s\n", GRAVO_BERSAGLIO);
        std::abort();
    }
    return *bersaglio;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication applicazione(*argc, *argv);
    gravo::fuzz::ImpostaModiDiCalcolo(gravo::fuzz::ModiDiCalcolo::UnoPerIngresso);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    if (const gravo::fuzz::Violazione violazione = Bersaglio().esegui({dati, dimensione})) {
        std::fprintf(stderr, "%s: %s\n", GRAVO_BERSAGLIO, qPrintable(*violazione));
        std::abort();
    }
    return 0;
}
