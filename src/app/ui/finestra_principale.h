// The main window Main: a multiple-document frame whose status bar has three panels (panel 1
// the status text, panel 3 the open job). Closing it is the program's end: the job windows
// close first, then its state, geometry and the recent jobs go back to the settings file.
#pragma once

#include "app/core/geometria_finestra.h"

#include <QMainWindow>

class QLabel;
class QMdiArea;

namespace gravo {

class ElencoRecenti;
struct StatoProgramma;

class FinestraPrincipale : public QMainWindow {
    Q_OBJECT
public:
    FinestraPrincipale(StatoProgramma& stato, ElencoRecenti& recenti, QWidget* parent = nullptr);

    QMdiArea* areaFigli() const { return area_; }
    // Panels 1 to 3 of the status bar.
    QLabel* pannello(int numero) const;

    // Applies the geometry read from the settings file; absent values keep the design ones.
    void RipristinaGeometria(const GeometriaFinestra& geometria);
    // Shows the window in the restored state (maximised by design).
    void Mostra();
    GeometriaFinestra GeometriaAttuale() const;

protected:
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void AggiornaLimiti();

    StatoProgramma& stato_;
    ElencoRecenti& recenti_;
    StatoFinestra statoIniziale_ = StatoFinestra::Massimizzata;
    QMdiArea* area_;
    QLabel* pannelli_[3];
};

} // namespace gravo
