// A disk that fills after a chosen number of bytes, for the tests of the program's writers.
#pragma once

#include "platform/file/scrittura_file.h"

namespace gravo::prova {

// Simulates the full disk while it lives, whatever the test's outcome.
class DiscoSimulato {
public:
    explicit DiscoSimulato(qint64 byte) { SimulaDiscoPieno(byte); }
    ~DiscoSimulato() { SimulaDiscoPieno(-1); }
    DiscoSimulato(const DiscoSimulato&) = delete;
    DiscoSimulato& operator=(const DiscoSimulato&) = delete;
};

} // namespace gravo::prova
