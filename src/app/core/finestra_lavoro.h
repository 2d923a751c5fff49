// What the job commands need of the main window: show which job is open, close the windows
// that hold the job's rows, show the recent list, and let the screen repaint.
#pragma once

#include <QString>

namespace gravo {

class FinestraLavoro {
public:
    virtual ~FinestraLavoro() = default;

    // Caption "Gravo - " and the path, panel 3 "Codice lavoro: " and the path; with an empty
    // path caption "Gravo" and an empty panel 3.
    virtual void MostraLavoro(const QString& percorsoLavoro) = 0;
    // Every job window runs its own closing step (a changed grid or record is stored after its
    // question). A window whose save failed or was refused stays open, with its message shown:
    // then the windows after it stay too, and the result is false.
    [[nodiscard]] virtual bool ChiudiFinestreLavoro() = 0;
    // The File menu shows the recent list as it is now.
    virtual void MostraRecenti() = 0;
    // Pending window events run once.
    virtual void EseguiEventi() = 0;
};

} // namespace gravo
