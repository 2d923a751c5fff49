// The tools of a map window: the toolbar `Toolbar1` above the map, the status bar `StatusBar1`
// below it, and the map's mouse and drawing handlers.
//
// Four tool buttons, one pressed at a time ("Ident", "Selez", "Pan", "Zoom"), decide what a left
// press on the map does: nothing, measure a distance, pan, zoom to a dragged window. The other
// buttons are commands: zoom in, out and back through the program's zoom history (StoriaZoom of
// the program state, shared with the other map windows), the full extent, the theme dialog,
// the labels of the points and frame texts ("Label", a toggle), the rebuild of the base themes,
// a background, and the print. The status bar shows the map point under the mouse (north ;
// east), the scale and the last distance measured; a right press on it offers the standard
// scales. Moving over a point of the layer "punti" shows its name as the map's tooltip.
//
// The window owns what the tools only start: the theme dialog, the map build, the loading of the
// base themes and the import of a background reach the tools as commands; a button whose
// command is not set does nothing.
#pragma once

#include "map/ui/temi_mappa.h"
#include "platform/mappa/simbolo_mappa.h"

#include <QObject>
#include <QPointF>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QPrinter;
class QToolBar;
class QWidget;

namespace gravo {

class Interazione;
class Mappa;
class MenuPopup;
struct StatoProgramma;

// A toolbar button: a tool of the group pressed one at a time, a push button or a toggle,
// with a separator after it or not.
enum class GenerePulsante { Strumento, Comando, Interruttore };
struct VoceToolbar {
    const char* chiave;
    const char* testo;        // the button's caption
    const char* suggerimento; // its tooltip; empty for none
    GenerePulsante genere;
    bool separatore;
};

// The buttons of the fiducial-points map, and those of the survey sketch's map: no pointer,
// search or export, and the toggle "Punti" of the points grid beside the map.
std::span<const VoceToolbar> ToolbarPF();
std::span<const VoceToolbar> ToolbarSchizzo();

// The document name of the printed map.
inline constexpr auto DocumentoCartina = "Cartina";

class StrumentiMappa : public QObject {
    Q_OBJECT
public:
    // `popup`: the main window's shared popup menu (no scale popup without one); `stampante`:
    // the program's printer ("Stampa" is disabled without one). The toolbar and the status bar
    // are made as children of `contenitore`, which lays them out. `pulsanti` and `etichette`:
    // the toolbar's buttons and the themes that "Label" switches, the fiducial map's when empty.
    StrumentiMappa(Mappa& mappa, StatoProgramma& stato, Interazione& interazione, MenuPopup* popup,
                   QPrinter* stampante, QWidget* contenitore,
                   std::span<const VoceToolbar> pulsanti = {},
                   std::span<const EtichetteTema> etichette = {});

    QToolBar* Toolbar1() const { return toolbar_; }
    QWidget* StatusBar1() const { return statusBar_; }
    // Panels 1 to 3 of the status bar.
    QLabel* Pannello(int numero) const;
    QAction* Pulsante(const QString& chiave) const;

    // "Label" shown pressed or released without acting, as the loading of the base themes sets
    // it after giving the layers their labels.
    void ImpostaEtichettePremute(bool premuto);

    // The window's commands.
    std::function<void()> Prop;          // the theme (or layer-property) dialog on this map
    std::function<void()> GraficizzaPF;  // "Aggiorna": the rebuild of the base themes...
    std::function<void()> CaricaTemi;    // ...and then their reload
    std::function<void()> ImportaSfondo; // "Sfondo"
    std::function<void(bool)> Punti;     // "Punti": the points grid shown or hidden

    // The handler of a toolbar button, by its key.
    void ClicPulsante(const QString& chiave);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaToolbar(QWidget* contenitore);
    void CreaStatusBar(QWidget* contenitore);
    void MouseDown(int pulsante);
    void MouseMove(double x, double y);
    void DopoDisegnoLayer(int posizione);
    void MenuScale(const QPoint& puntoSchermo);
    void ImpostaScala(int scala);
    void Etichette(bool accese);
    void Zoom(double fattore);
    bool Premuto(const char* chiave) const;
    double Scala() const;

    Mappa& mappa_;
    StatoProgramma& stato_;
    Interazione& interazione_;
    MenuPopup* popup_;
    QPrinter* stampante_;
    std::span<const VoceToolbar> pulsanti_;
    std::span<const EtichetteTema> etichette_;
    QToolBar* toolbar_ = nullptr;
    QActionGroup* strumenti_ = nullptr;
    QWidget* statusBar_ = nullptr;
    QLabel* pannelli_[3] = {};
    // The last line measured, drawn once over the next redraw.
    std::optional<std::vector<QPointF>> lineaMisurata_;
    Simbolo simboloMisura_;
};

} // namespace gravo
