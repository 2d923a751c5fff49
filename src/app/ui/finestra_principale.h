// The main window Main: a multiple-document frame with the status bar whose panel 1 holds the
// status text. Its menus are filled from the table of commands.
#pragma once

#include <QMainWindow>

class QLabel;
class QMdiArea;

namespace gravo {

class FinestraPrincipale : public QMainWindow {
    Q_OBJECT
public:
    explicit FinestraPrincipale(QWidget* parent = nullptr);

    QMdiArea* areaFigli() const { return area_; }
    // Panels 1 to 3 of the status bar.
    QLabel* pannello(int numero) const;

private:
    QMdiArea* area_;
    QLabel* pannelli_[3];
};

} // namespace gravo
