// The shared popup menu Zpregeo of the main window: sixteen items that the grids and maps of
// the job windows set up for the moment and show at the pointer. A window resets it
// (AzzeraMenuPopup), gives the items it needs a caption, sets ValoreScambio to "" or "-1",
// shows it, and reads back the chosen item's index from ValoreScambio as decimal digits;
// closing the menu without a choice leaves ValoreScambio as the window set it.
#pragma once

#include <QObject>
#include <QPoint>
#include <array>

class QAction;
class QMenu;
class QWidget;

namespace gravo {

struct StatoProgramma;

class MenuPopup : public QObject {
    Q_OBJECT
public:
    static constexpr int NumeroVoci = 16;

    MenuPopup(StatoProgramma& stato, QWidget* finestra);

    // Zzpregeo(indice), 0 to 15.
    QAction* Zzpregeo(int indice) const;
    QMenu* menu() const { return menu_; }
    // Shows the menu at the given screen point and returns when it has closed.
    void Mostra(const QPoint& puntoSchermo);

private:
    StatoProgramma& stato_;
    QMenu* menu_;
    std::array<QAction*, NumeroVoci> voci_{};
};

// Item 0 visible, 1 to 15 hidden; every item enabled and without caption.
void AzzeraMenuPopup(MenuPopup& Zzpregeo);

} // namespace gravo
