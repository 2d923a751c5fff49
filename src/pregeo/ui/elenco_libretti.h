// The list of PREGEO's archived books, "Elenco Libretti": one row per book (number, protocol,
// year, municipality code, sheet, surveyor, state), chosen by a double click or Enter; "&File
// ..." asks for a field-book file instead; "&Chiudi" and Esc choose nothing. F2 shows the
// current cell whole. The window keeps its size and column widths in section "Libretti".
#pragma once

#include "app/ui/modulo_campi.h"

#include <vector>

namespace gravo {

class Griglia;

inline constexpr auto SezioneLibretti = "Libretti";

// What the list hands back: nothing, a field-book file, or the archived book of that id.
struct SceltaLibretto {
    enum Tipo { Nessuna, File, Archivio } tipo = Nessuna;
    qint64 id = 0;
};

class ElencoLibretti : public ModuloCampi {
    Q_OBJECT
public:
    ElencoLibretti(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

    Griglia* Lavori() const { return lavori_; }
    QPushButton* Command1() const { return command1_; }
    QPushButton* BtUscita() const { return btUscita_; }
    const SceltaLibretto& Scelta() const { return scelta_; }

protected:
    void ScaricaModulo() override;

private:
    void LeggiLibrettiArchivio();
    void Scegli();
    void Zoom();
    bool ArchivioDisponibile();

    Griglia* lavori_;
    QPushButton* command1_;
    QPushButton* btUscita_;
    std::vector<qint64> id_; // the id of each listed row, from row 1
    SceltaLibretto scelta_;
};

// Shows the list modally and gives the choice.
SceltaLibretto ScegliLibretto(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

} // namespace gravo
