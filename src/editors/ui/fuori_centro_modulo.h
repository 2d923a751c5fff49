// The tie-in editor, "Fuori centro (apertura e chiusura a terra)": the two ground tie-ins of the
// job's traverse, rows 1 (opening, tab "Apertura") and 2 (closing, tab "Chiusura") of
// `Fuori_centro`, with the off-centre reduction of the shown tie-in beside the boxes, and the
// tab "Monografie" of the support points' sketches.
//
// It is a record form without key boxes: the tab chooses the row. Nothing is written while the
// user edits: leaving a changed tie-in for another tab, or closing the window, asks "Vuoi
// salvare i cambiamenti?" and writes the row left on Yes: the boxes the user changed, while what
// another copy stored meanwhile in the others stays and shows. The two point boxes take a point of
// the user's fiducial-point catalogue (F6 or a double click: its description and coordinates);
// "&Ricerca Letture" fills the circle readings and the distance from the readings of the first
// or last traverse station coded (OA)/(AA) or (OC)/(AC).
//
// Numbers are shown and stored with "." as decimal point and typed with "," or "."; every box
// is checked before its value can reach the table (the sheet a whole number of its field, the
// measures numbers of at most 14 characters), a refused value keeping the focus with what the
// box accepts in the status bar.
#pragma once

#include "app/core/confronto_record.h"
#include "app/ui/modulo_record.h"
#include "compute/core/stato_poligonale.h"

#include <array>

class QFrame;
class QLabel;
class QTabBar;

namespace gravo {

class Mappa;
class MenuPopup;
class RigaFuoriCentro;

class ModuloFuoriCentro : public ModuloRecord {
    Q_OBJECT
public:
    // `popup` is the main window's shared popup menu, which offers the removal of a sketch.
    ModuloFuoriCentro(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                      MenuPopup* popup = nullptr);

    // Opens `Fuori_centro` and shows the opening tie-in. A failure shows the error box and gives
    // false: the window is not shown.
    bool Carica() override;

    QTabBar* TabStrip1() const { return schede_; }
    QPushButton* ConsCod() const { return consCod_; }
    QWidget* Frame1() const { return frame1_; }
    QWidget* Frame4() const { return frame4_; }
    // The sketches' maps: 0 `Apertura`, 1 `Chiusura`.
    Mappa* MappaMonografia(int estremo) const { return mappe_.at(static_cast<size_t>(estremo)); }
    // The value labels Valori(8) to Valori(15).
    QLabel* Valore(int indice) const { return valori_.at(static_cast<size_t>(indice)); }
    // 0 opening, 1 closing: the tie-in whose row the boxes show.
    int EstremoMostrato() const { return rigaMostrata_ - 1; }

protected:
    void EntrataCasella(int casella) override;
    bool UscitaCasella(int casella) override;
    void DoppioClicCasella(int casella) override;
    bool ControllaCasella(int casella) override;
    QString TestoAmmesso(int casella) const override;
    void ClicMemorizza() override;
    QPoint PosizioneIniziale(QSize dimensione) const override;

private:
    void CreaCaselle();
    QWidget* CreaValori();
    QWidget* CreaMonografie();
    QString FileSchizzo(int estremo) const;
    void ImportaSchizzo(int estremo);
    void MenuSchizzo(int estremo, double x, double y);
    void ClicScheda(int scheda);
    // The box that still has the focus at a tab switch is left first; false when it refuses its
    // text.
    bool LasciaCasellaCorrente();
    // Asks, then writes the row shown; false when a box refuses its value (nothing written).
    bool SalvaRiga();
    void CaricaRiga(int riga);
    // How the boxes meet row `riga` of the table.
    RigaFuoriCentro Riga(int riga);
    void AggiornaFuoriCentro();
    void CercaPuntoFiduciale(int casella);
    void ClicRicercaLetture();
    int CasellaConFuoco() const;

    // Made by CreaMonografie while frame4_ is initialised, so declared before it.
    MenuPopup* popup_;
    std::array<Mappa*, 2> mappe_{};
    QTabBar* schede_;
    QWidget* frame1_;
    QWidget* frame4_;
    QPushButton* consCod_;
    std::array<QLabel*, 8> valori_{};
    std::array<EstremoFuoriCentro, 2> estremi_{};
    int rigaMostrata_ = 1;
    int schedaMostrata_ = 0;
    // The row shown, as loaded or as the last save left it.
    RigaMemorizzata caricata_;
};

// From the menu and the toolbar: the editor modeless over the main window, or the open one
// brought to the front.
void ApriFuoriCentro(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                     MenuPopup* popup);
// Before the job is closed or replaced, and at the program's end: the open editor closes through
// its closing step (a changed tie-in is stored after the question).
void ChiudiFuoriCentro(QWidget* parent);

} // namespace gravo
