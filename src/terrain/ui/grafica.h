// The graphic window `Grafica`, the terrain model's viewer. A terrain command shows it modally
// (MostraGrafica) after writing one of its exchange files; the window draws them by mode
// (0 edges, 1 triangles, 2 contour chains, 3 sections), shows the pointer's coordinates, zooms
// into a rubber band (Shift: a square), steps back with the right button and returns to the
// full view from its toolbar. Each showing reads its files once; every view change and
// repaint draws from what was read. It edits and writes nothing.
//
// The files it reads are its own: a terrain command makes one window for its run, and writes
// them into the window's folder (CartellaScambio), made with the window under a name no other
// process has and removed with it when the command ends, whichever way it ends. Two copies of
// the program share the job folder and the program folder: files of fixed names there would be
// replaced by the other copy's run while this window is up, and drawn over this model.
#pragma once

#include "platform/file/cartella_comando.h"
#include "terrain/core/disegno_grafica.h"
#include "terrain/core/modello_terreno.h"
#include "terrain/core/vista_grafica.h"

#include <QDialog>
#include <QImage>
#include <QPointF>

class QAction;
class QLabel;
class QToolBar;

namespace gravo {

class Interazione;
struct StatoProgramma;

class Grafica;
void MostraGrafica(Grafica& grafica, double modo);

// The drawing area `Graf`: the picture of the current view, and the rubber band over it.
class AreaGrafica : public QWidget {
public:
    explicit AreaGrafica(Grafica& grafica, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    Grafica& grafica_;
};

class Grafica : public QDialog, public VisoreGrafica {
    Q_OBJECT
public:
    // Throws Errore 75 when its folder cannot be made (CartellaComando).
    Grafica(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

    // The folder of the exchange files it shows, for the command to write them into.
    QString CartellaScambio() const { return cartella_.percorso(); }

    // VisoreGrafica: MostraGrafica(*this, modo).
    void MostraGrafica(int modo) override;

    int Modo() const { return modo_; }
    const VistaGrafica& Vista() const { return storia_.Corrente(); }
    int Livello() const { return storia_.Livello(); }
    const DisegnoGrafica& Disegno() const { return disegno_; }
    QWidget* Area() const { return area_; }
    QLabel* Coord() const { return coord_; }
    QAction* ZoomEstensione() const { return zoomEstensione_; }
    QAction* ApriFile() const { return apriFile_; }
    QAction* Chiudi() const { return chiudi_; }
    // Width over height of the drawing area.
    double Aspetto() const;
    // A pixel of the drawing area in drawing units, and back.
    QPointF InDisegno(QPointF pixel) const;
    QPointF InPixel(QPointF punto) const;
    // The picture of the current view.
    const QImage& Immagine() const { return immagine_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    friend class AreaGrafica;
    friend void MostraGrafica(Grafica& grafica, double modo);

    void CreaControlli();
    // The first drawing of a showing: mode, files, extents (mode 0), full view.
    void PrimoDisegno();
    // The picture of the view now in the history.
    void RidisegnaGrafico();
    void DisegnaImmagine();
    void ApriNuovoFile();
    void VistaCompletaTornata();

    void Premuto(QMouseEvent* evento);
    void Mosso(QMouseEvent* evento);
    void Rilasciato(QMouseEvent* evento);

    StatoProgramma& stato_;
    Interazione& interazione_;
    CartellaComando cartella_;
    QToolBar* barra_ = nullptr;
    QAction* chiudi_ = nullptr;
    QAction* apriFile_ = nullptr;
    QAction* zoomEstensione_ = nullptr;
    QLabel* coord_ = nullptr;
    AreaGrafica* area_ = nullptr;

    // The drawing opened with "Apri file DXF" during this showing, drawn under the model.
    QString fileAperto_;
    int modo_ = -1;
    bool dipinto_ = false;
    DisegnoGrafica disegno_;
    StoriaZoom storia_;
    QImage immagine_;
    // Rubber band: the button dragging (0 none, 1 left) and its corners in drawing units.
    int trascina_ = 0;
    QPointF angolo1_;
    QPointF angolo2_;
};

// Shows the window modally in `modo` (rounded to a whole number and kept in ModoGrafica while
// it is shown); ModoGrafica is -1 again when the user has closed it.
void MostraGrafica(Grafica& grafica, double modo);

} // namespace gravo
