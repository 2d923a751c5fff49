// The grid control of the program's windows: a table view over a ModelloGriglia, which carries
// the control's vocabulary (Rows, FixedRows, TextMatrix, ColWidth in twips, AddItem...). Fixed
// rows and columns are ordinary cells drawn grey, not selectable and scrolled with the rest.
// The grid is read-only on screen; windows that edit cells lay their own box over a cell.
// A cell shows its text on one line, and a column whose texts are wider than it grows to show
// them whole (never narrower; a hidden column, of width 0, stays hidden).
//
// Keys reach the window first: tastoPremuto comes before the grid acts on the key, and a
// handler that accepts the event keeps it from the grid (no move for an accepted arrow).
#pragma once

#include "platform/modello_griglia/modello_griglia.h"

#include <QTableView>

namespace gravo {

class Griglia : public QTableView {
    Q_OBJECT
public:
    explicit Griglia(QWidget* parent = nullptr);

    ModelloGriglia& modello() { return *modello_; }
    const ModelloGriglia& modello() const { return *modello_; }

    // A cell's rectangle in the grid's own coordinates, grid line included: where an editing
    // box is laid over it.
    QRect rettangoloCella(int riga, int colonna) const;

    // The width that shows every column whole, pixels: the columns as wide as the grid makes
    // them for their texts, the frame and a vertical scroll bar.
    int larghezzaColonne() const;
    // With true the grid asks its window for that width (sizeHint), so a window that takes
    // its first size from its layout shows all its columns; without, the view's usual hint.
    void setLarghezzaDalleColonne(bool attiva);
    QSize sizeHint() const override;

signals:
    // codice: the key's code as the windows test it (CodiceTasto): 13 Enter, 113 F2...
    void tastoPremuto(int codice, QKeyEvent* evento);
    void tastoRilasciato(int codice, QKeyEvent* evento);
    // After the double-clicked cell has become the current one; a double click outside the
    // cells or on a fixed cell gives none.
    void doppioClic();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void currentChanged(const QModelIndex& corrente, const QModelIndex& precedente) override;
    // Typing does not jump to a cell starting with the typed letters: keys are the window's.
    void keyboardSearch(const QString&) override {}

private:
    void seguiCellaCorrente(int riga, int colonna);
    void applicaLarghezza(int colonna);
    void applicaLarghezze();
    void allargaPiuTardi();
    void allargaColonne();
    int larghezzaTesti(int colonna) const;

    ModelloGriglia* modello_;
    bool allargamentoInAttesa_ = false;
    bool larghezzaDalleColonne_ = false;
};

} // namespace gravo
