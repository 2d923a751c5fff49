// The unoriented-station form: the known coordinates X, Y and the circle correction of a
// station, stored in the station's own row of the readings ("Stazioni Poligonale non
// Orientata") or of the coordinates ("Coordinate Rettangolari Stazioni"). The window takes its
// table from TabellaSorgente when it opens and keeps it. Leaving the station box loads its
// row; the save writes the values the user changed, keeping what another copy stored meanwhile
// in the others; "&Elimina" removes the row, after a second question also every point of the
// station in that table; "C&onsultazione" lists the stored stations and loads the one picked.
#pragma once

#include "app/ui/modulo_record.h"
#include "editors/core/stazioni_non_orientate_dati.h"

namespace gravo {

class StazioniNonOrientate : public ModuloRecord {
    Q_OBJECT
public:
    StazioniNonOrientate(StatoProgramma& stato, Interazione& interazione, int tabella,
                         QWidget* parent);

    QPushButton* ConsCod() const { return consCod_; }

protected:
    bool UscitaCasella(int casella) override;
    void ClicMemorizza() override;
    void ClicElimina() override;
    // A job is open as long as the form is.
    void TastoF3() override;

private:
    void ClicConsCod();
    // False after saying which box holds no number, with the focus put there.
    bool ValoriNumerici();
    void DopoEliminazione();
    // How the boxes meet the row of the station in the station box.
    RigaStazioneNonOrientata Riga();

    QPushButton* consCod_;
};

inline constexpr auto DomandaAggiorna = "Vuoi aggiornare i cambiamenti?";
inline constexpr auto DomandaEliminaPunti = "Eliminare anche i punti?";

// The menu commands: the window of the table in TabellaSorgente, or the open one brought to the
// front.
void ApriStazioniNonOrientate(StatoProgramma& stato, Interazione& interazione, QWidget* parent);
// Closes every open window of the form, for the job or the program that closes.
void ChiudiStazioniNonOrientate(QWidget* parent);

} // namespace gravo
