// A disk that fills after a chosen number of bytes, and one without hard links, for the tests
// of the program's writers.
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

// Makes the backups of replaced files copies while it lives, as on a file system without hard
// links: the only way a full disk can stop a backup.
class DiscoSenzaCollegamenti {
public:
    DiscoSenzaCollegamenti() { SimulaRiservaSoloPerCopia(true); }
    ~DiscoSenzaCollegamenti() { SimulaRiservaSoloPerCopia(false); }
    DiscoSenzaCollegamenti(const DiscoSenzaCollegamenti&) = delete;
    DiscoSenzaCollegamenti& operator=(const DiscoSenzaCollegamenti&) = delete;
};

} // namespace gravo::prova
