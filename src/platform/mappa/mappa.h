// The map control: the one map of the program (monograph sketches, fiducial points, field
// book). Metres; horizontal = cadastral Y (east), vertical = X (north).
//
// Layers: a new layer enters at position 0, the top, drawn last. Extent: setting one shows
// that area, widened to the control's proportions; the first layer added to an empty map
// shows its extent. Tools (TracciaLinea, TracciaRettangolo, Panoramica) are started from the
// mouse-down handler and return when the user has finished, or as cancelled when the map is
// hidden or destroyed. Drawing is kept in a picture of
// the view, so a pan drags that picture and only the features inside the view are drawn.
//
// Events: MouseDown and MouseMove (button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl,
// 4 Alt; x, y in pixels of the control), DopoDisegnoLayer (the layer's position, once per
// layer, hidden ones too, from the bottom to the top at each redraw), DoppioClic (no
// arguments).
#pragma once

#include "platform/mappa/disegno_layer.h"
#include "platform/mappa/layer_mappa.h"
#include "platform/modello_mappa/rettangolo.h"

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QEventLoop;
class QPainter;
class QPrinter;

namespace gravo {

// Pointer codes.
inline constexpr int PuntatoreNormale = 0;
inline constexpr int PuntatoreZoom = 50;
inline constexpr int PuntatorePanoramica = 53;
inline constexpr int PuntatoreTrascina = 54;
// The export kind of a bitmap.
inline constexpr int EsportaBitmap = 1;

class Mappa : public QWidget {
    Q_OBJECT
public:
    explicit Mappa(QWidget* parent = nullptr);
    ~Mappa() override;

    // Layer list.
    int NumeroLayer() const { return static_cast<int>(layer_.size()); }
    LayerMappa* Layer(int posizione) const;
    // The first layer of that name, without regard to case; null when none.
    LayerMappa* Layer(const QString& nome) const;
    LayerMappa* AggiungiLayer(std::unique_ptr<LayerMappa> layer);
    void RimuoviLayer(int posizione);
    void RimuoviTutti();
    // Moves the layer at position 0 to the bottom of the drawing order.
    void PortaInFondo();

    // The area shown, as the control's proportions widen it.
    Rettangolo Estensione() const;
    void ImpostaEstensione(const Rettangolo& estensione);
    // The extent of every valid layer.
    Rettangolo EstensioneCompleta() const;

    int Puntatore() const { return puntatore_; }
    void ImpostaPuntatore(int codice);

    // The line the user draws: a click for each vertex from the press that started it, a
    // double click ends; Esc or the right button give none, as does a line of no length.
    std::optional<std::vector<QPointF>> TracciaLinea();
    // The rectangle the user drags from the press to the release.
    std::optional<Rettangolo> TracciaRettangolo();
    // The user drags the view from the press to the release.
    void Panoramica();

    QPointF PuntoMappa(QPointF pixel) const;
    QPointF PuntoControllo(QPointF mappa) const;
    double DistanzaMappa(double pixel) const;
    int LarghezzaTwips() const;

    // Only inside DopoDisegnoLayer: draws a line over the view; the next redraw removes it.
    void DisegnaForma(const std::vector<QPointF>& linea, const Simbolo& simbolo);

    // Redraws every layer.
    void Aggiorna();
    // The view drawn on a picture of `pixel` pixels, symbols scaled by `fattore`.
    QImage Immagine(QSize pixel, double fattore) const;
    // Writes the view as a bitmap of the control's size times `fattore`, through a temporary
    // file. Throws Errore: 5 for a kind other than EsportaBitmap, 75 when the file cannot be
    // written.
    void Esporta(int tipo, const QString& file, double fattore) const;
    // Prints the view on the default printer, or into `fileUscita` as PDF when one is given.
    void Stampa(const QString& documento, const QString& fileUscita);
    // Prints the view on the program's printer, as it was set up. Throws Errore 482 when the
    // printer cannot start the document; into a PDF, the errors of ScritturaFile naming the
    // file (61 when the disk is full), the earlier file then left as it was.
    void Stampa(QPrinter& stampante, const QString& documento);

signals:
    void MouseDown(int pulsante, int shift, double x, double y);
    void MouseMove(int pulsante, int shift, double x, double y);
    void DopoDisegnoLayer(int posizione);
    void DoppioClic();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    enum class Strumento { Nessuno, Linea, Rettangolo, Panoramica };

    Vista VistaCorrente() const;
    void DisegnaLayer(QPainter& pittore, const Vista& vista, bool eventi) const;
    void Ridisegna();
    void AvviaStrumento(Strumento strumento);
    void ChiudiStrumento(bool riuscito);

    std::vector<std::unique_ptr<LayerMappa>> layer_;
    Rettangolo richiesta_;
    int puntatore_ = PuntatoreNormale;
    QImage disegno_;
    bool disegnoValido_ = false;
    // While DopoDisegnoLayer runs: where DisegnaForma draws.
    mutable QPainter* pittoreEvento_ = nullptr;
    mutable Vista vistaEvento_;

    Strumento strumento_ = Strumento::Nessuno;
    QEventLoop* ciclo_ = nullptr;
    bool riuscito_ = false;
    QPointF pressione_; // where the last press outside a tool fell: a tool starts there
    QPointF inizio_;
    QPointF corrente_;
    std::vector<QPointF> vertici_;
};

// The length of a line in its own units.
double LunghezzaLinea(const std::vector<QPointF>& linea);

} // namespace gravo
