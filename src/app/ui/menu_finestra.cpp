/*
 * Builds the main window's menus and toolbar from the definition tables and sends the user's
 * choices to one executor. An IdVoce, the menu and the index in it, is the common key: it finds
 * the menu action, ties a toolbar button to its entry, asks the command table whether the command
 * is enabled and tells the executor what to run. The constructor fills the maps that the later
 * calls look up. Until ImpostaEsecutore is called, a choice runs nothing.
 */
#include "app/ui/menu_finestra.h"

#include "app/core/barra_strumenti.h"
#include "app/core/elenco_recenti.h"
#include "app/core/menu_principale.h"
#include "app/core/tabella_comandi.h"
#include "platform/twips.h"

#include <QAction>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace gravo {

namespace {

// Name and index in brackets: a menu named `X` with index 3 gives `X(3)`.
QString NomeAzione(const DefinizioneMenu& definizione, int indice) {
    return QStringLiteral("%1(%2)").arg(definizione.nome).arg(indice);
}

// Pictures for the buttons: the style's own, so the toolbar matches the platform.
QStyle::StandardPixmap Immagine(int numero) {
    // A number without a case, such as 5, gets the information picture of the default.
    switch (numero) {
    case 1:
        return QStyle::SP_FileIcon;
    case 2:
        return QStyle::SP_DialogOpenButton;
    case 3:
        return QStyle::SP_DialogSaveButton;
    case 4:
        return QStyle::SP_TrashIcon;
    case 6:
        return QStyle::SP_ArrowUp;
    case 7:
        return QStyle::SP_FileDialogDetailedView;
    case 8:
        return QStyle::SP_FileDialogListView;
    case 9:
        return QStyle::SP_FileDialogContentsView;
    default:
        return QStyle::SP_FileDialogInfoView;
    }
}

// A least height: the bar may grow if its pictures and texts need more.
constexpr int AltezzaBarra = 600; // twips

} // namespace

// The order matters: AggiornaComandi walks the actions and buttons, so the menus and the bar must
// exist first. Menus outside the menu bar are not built here but by CostruisciMenu, where an entry
// names them as its submenu.
MenuFinestra::MenuFinestra(QMainWindow& finestra, const TabellaComandi& tabella)
    : QObject(&finestra), tabella_(tabella) {
    for (const DefinizioneMenu& definizione : MenuPrincipale())
        if (definizione.nellaBarra)
            finestra.menuBar()->addMenu(CostruisciMenu(definizione, &finestra));
    CostruisciBarra(finestra);
    AggiornaComandi();
    finestra.installEventFilter(this);
}

// Back from a command's windows, the main window is active again.
bool MenuFinestra::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::WindowActivate)
        RilasciaPulsanti();
    // The event is only observed: the base class gives false, so the window still receives it.
    return QObject::eventFilter(oggetto, evento);
}

// Builds a menu and, by calling itself, the submenus under it; each is owned by the menu that
// holds it. The definitions must not lead back to a menu above them, or the calls would not end.
QMenu* MenuFinestra::CostruisciMenu(const DefinizioneMenu& definizione, QWidget* genitore) {
    auto* menu = new QMenu(definizione.titolo, genitore);
    menu->setObjectName(definizione.nome);
    menu_[definizione.menu] = menu;
    for (const VoceMenu& voce : definizione.voci) {
        QAction* azione = nullptr;
        if (voce.separatore()) {
            azione = menu->addSeparator();
        } else if (voce.sottomenu) {
            azione = menu->addMenu(CostruisciMenu(Definizione(*voce.sottomenu), menu));
        } else {
            azione = menu->addAction(voce.titolo);
            if (!voce.scorciatoia.isEmpty())
                azione->setShortcut(QKeySequence(voce.scorciatoia));
            // The key is copied into the slot, which thus does not depend on the loop's variables.
            const IdVoce id{definizione.menu, voce.indice};
            connect(azione, &QAction::triggered, this, [this, id] { Esegui(id); });
        }
        azione->setObjectName(NomeAzione(definizione, voce.indice));
        azione->setVisible(!voce.nascosta);
        // Separators and submenu entries are recorded too: MostraRecenti needs the separator's
        // action to hide it.
        azioni_[IdVoce{definizione.menu, voce.indice}] = azione;
    }
    return menu;
}

void MenuFinestra::CostruisciBarra(QMainWindow& finestra) {
    barra_ = finestra.addToolBar(QStringLiteral("Toolbar2"));
    barra_->setObjectName(QStringLiteral("Toolbar2"));
    barra_->setMovable(false);
    barra_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra_->setMinimumHeight(PixelDaTwips(AltezzaBarra));
    for (const PulsanteBarra& p : PulsantiBarra()) {
        if (!p.voce) {
            barra_->addSeparator();
            continue;
        }
        QAction* azione =
            barra_->addAction(finestra.style()->standardIcon(Immagine(p.numero)), p.testo);
        azione->setObjectName(QStringLiteral("Toolbar2(%1)").arg(p.numero));
        const IdVoce id = *p.voce;
        // The button ends its click, and is drawn released, before the command runs.
        connect(
            azione, &QAction::triggered, this, [this, id] { Esegui(id); }, Qt::QueuedConnection);
        // The button keeps its entry's key, by which AggiornaComandi enables both alike.
        pulsanti_[p.numero] = {azione, id};
    }
}

// A command's windows (a menu over the toolbar, a dialog) take the pointer away without the
// button under it seeing it leave: after a command, and whenever the main window is active
// again, a button that the pointer is no longer on loses its raised look.
void MenuFinestra::RilasciaPulsanti() {
    if (!barra_)
        return;
    for (QToolButton* pulsante : barra_->findChildren<QToolButton*>()) {
        // The cursor's place is in screen coordinates and the rectangle in the button's own, hence
        // the mapping.
        if (!pulsante->rect().contains(pulsante->mapFromGlobal(QCursor::pos()))) {
            // The raised look is drawn from this attribute; clearing it shows only at the next
            // repaint, which is asked for here.
            pulsante->setAttribute(Qt::WA_UnderMouse, false);
            pulsante->update();
        }
    }
}

void MenuFinestra::ImpostaEsecutore(std::function<void(IdVoce)> esecutore) {
    esecutore_ = std::move(esecutore);
}

// Menu entries and toolbar buttons both end here. The buttons are released after the executor
// returns, when a dialog it ran modally has already closed.
void MenuFinestra::Esegui(IdVoce voce) {
    if (esecutore_)
        esecutore_(voce);
    RilasciaPulsanti();
}

// The actions keep the state set here, so this has to run again whenever the command table's
// answers change.
void MenuFinestra::AggiornaComandi() {
    for (const DefinizioneMenu& definizione : MenuPrincipale())
        for (const VoceMenu& voce : definizione.voci) {
            if (voce.separatore() || voce.sottomenu)
                continue;
            const IdVoce id{definizione.menu, voce.indice};
            // `at` throws for a missing key, so every menu of the definitions must have been
            // built, from the menu bar or as a submenu.
            azioni_.at(id)->setEnabled(tabella_.Abilitata(id));
        }
    for (auto& [numero, pulsante] : pulsanti_)
        pulsante.first->setEnabled(tabella_.Abilitata(pulsante.second));
}

void MenuFinestra::MostraRecenti(const ElencoRecenti& recenti) {
    bool qualcuno = false;
    for (int posto = 0; posto < ElencoRecenti::Posti; ++posto) {
        QAction* azione = azioni_.at(IdVoce{Menu::File, PrimaVoceRecente + posto});
        QString percorso = recenti.percorso(posto);
        // A "&" of the path is shown as it is, not taken for the access key.
        percorso.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Places count from 0 and the shown numbers from 1: place 0 with the path `R&D` reads `&1
        // R&&D`, with 1 as access key. Both arguments go in with one call, so a `%1` inside a path
        // is not replaced.
        azione->setText(QStringLiteral("&%1 %2").arg(QString::number(posto + 1), percorso));
        azione->setVisible(!percorso.isEmpty());
        qualcuno = qualcuno || !percorso.isEmpty();
    }
    // With no recent job the separator goes too, or it would stand there with nothing to divide.
    azioni_.at(IdVoce{Menu::File, SeparatoreRecenti})->setVisible(qualcuno);
}

// Null when the menu has no such entry.
QAction* MenuFinestra::Azione(IdVoce voce) const {
    auto trovata = azioni_.find(voce);
    return trovata != azioni_.end() ? trovata->second : nullptr;
}

// Unlike Azione and Pulsante, this throws for a menu that was not built.
QMenu* MenuFinestra::MenuDi(Menu menu) const {
    return menu_.at(menu);
}

// Looks up by the button's number, not its position in the bar; null when no button has it.
QAction* MenuFinestra::Pulsante(int numero) const {
    auto trovato = pulsanti_.find(numero);
    return trovato != pulsanti_.end() ? trovato->second.first : nullptr;
}

} // namespace gravo
