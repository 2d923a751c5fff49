// The user's own catalogue of fiducial points (`PuntiFiduciali`, table 30 of the archive):
// the record form "Catalogo dei Punti Fiduciali", one record per code (stored in upper case),
// with its description, coordinates and notes. Tab "Immissione" holds the boxes, the record
// buttons and "Consultazione", which lists the catalogue and loads the code picked there; tab
// "Stampa" prints the catalogue for a range of codes (both empty: all of it) in the preview.
#pragma once

#include "app/ui/modulo_record.h"

class QLineEdit;
class QPrinter;
class QTabBar;

namespace gravo {

class CatalogoFiduciali : public ModuloRecord {
    Q_OBJECT
public:
    // `stampante`: the program's printer; without one, the system's default printer.
    CatalogoFiduciali(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                      QPrinter* stampante = nullptr);

    QTabBar* TabStrip1() const { return schede_; }
    QPushButton* ConsCod() const { return consCod_; }
    // " DAL codice" (0) and " AL codice" (1).
    QLineEdit* DatiS(int indice) const { return datiS_[indice]; }
    QPushButton* BtStampa() const { return btStampa_; }

private:
    QWidget* CreaFrameImmissione();
    QWidget* CreaFrameStampa();
    void ClicConsCod();
    void ClicStampa();

    QPrinter* stampante_;
    QTabBar* schede_ = nullptr;
    QWidget* frame_[2] = {};
    QPushButton* consCod_ = nullptr;
    QLineEdit* datiS_[2] = {};
    QPushButton* btStampa_ = nullptr;
};

// Utilities' "Catalogo Punti Fiduciali": the form, modally; nothing when the archive's table
// cannot be opened (the error box has said why).
void ApriCatalogoFiduciali(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                           QPrinter* stampante);

} // namespace gravo
