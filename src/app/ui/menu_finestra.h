// The menu bar and the toolbar of the main window, built from the menus' definitions. Every
// item and button hands its IdVoce to the executor; an item is enabled when the command table
// holds an enabled command for it. The recent jobs are items 11 to 14 of the File menu.
#pragma once

#include "app/core/id_voce.h"

#include <QObject>
#include <functional>
#include <map>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace gravo {

class ElencoRecenti;
class TabellaComandi;
struct DefinizioneMenu;

class MenuFinestra : public QObject {
    Q_OBJECT
public:
    MenuFinestra(QMainWindow& finestra, const TabellaComandi& tabella);

    void ImpostaEsecutore(std::function<void(IdVoce)> esecutore);
    // Enables each item and button as the command table says.
    void AggiornaComandi();
    // Items 11 to 14 show the list, "&1 " and the path onward; a free place and, while the
    // list is empty, the separator above them are hidden.
    void MostraRecenti(const ElencoRecenti& recenti);

    // Null for an index the menu does not have.
    QAction* Azione(IdVoce voce) const;
    QMenu* MenuDi(Menu menu) const;
    QToolBar* BarraStrumenti() const { return barra_; }
    // Toolbar button 1 to 11 (null for the separators 5 and 11).
    QAction* Pulsante(int numero) const;

private:
    QMenu* CostruisciMenu(const DefinizioneMenu& definizione, QWidget* genitore);
    void CostruisciBarra(QMainWindow& finestra);
    void Esegui(IdVoce voce);
    void RilasciaPulsanti();
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

    const TabellaComandi& tabella_;
    std::function<void(IdVoce)> esecutore_;
    std::map<IdVoce, QAction*> azioni_;
    std::map<Menu, QMenu*> menu_;
    std::map<int, std::pair<QAction*, IdVoce>> pulsanti_;
    QToolBar* barra_ = nullptr;
};

} // namespace gravo
