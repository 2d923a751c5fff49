// The table browser VidArch, "Lista Archivi": the names of the job tables that can be browsed
// (table numbers 0 to UltimaTabella); "&Apri", a double click or Enter shows the rows of the
// selected one in the record list.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace gravo {

class Interazione;
struct StatoProgramma;

class VidArch : public QDialog {
    Q_OBJECT
public:
    VidArch(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

    QListWidget* ListaArch() const { return lista_; }
    QPushButton* BtApri() const { return apri_; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void ApriTabellaScelta();

    StatoProgramma& stato_;
    Interazione& interazione_;
    QListWidget* lista_;
    QPushButton* apri_;
};

// Shows the browser modal.
void ApriVidArch(StatoProgramma& stato, Interazione& interazione, QWidget* parent);
// The browser as the commands open it (the menu item and its F3, the text viewer's F3): nothing
// at all while no job is open.
void ApriVidArchLavoro(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

} // namespace gravo
