// The menus of the main window as data: every item with its index, caption, shortcut and the
// rules the frame applies around its command (the job prologue, the hourglass). The frame
// builds its menu bar from this; which items work is up to the command table.
#pragma once

#include "app/core/id_voce.h"

#include <QString>
#include <optional>
#include <vector>

namespace gravo {

struct VoceMenu {
    int indice = 0;
    QString titolo;              // "-" draws a separator line
    QString scorciatoia;         // in Qt's portable key text ("F3", "Ctrl+U"); empty for none
    bool richiedeLavoro = false; // the prologue RichiediLavoro runs first
    bool clessidra = false;      // the hourglass shows while the command runs
    bool nascosta = false;
    std::optional<Menu> sottomenu; // the item opens this submenu rather than a command

    bool separatore() const { return titolo == QStringLiteral("-"); }
};

struct DefinizioneMenu {
    Menu menu;
    QString nome; // the menu array's name, also the widgets' object name
    QString titolo;
    bool nellaBarra = false; // a menu of the menu bar rather than a submenu
    std::vector<VoceMenu> voci;
};

// Every menu: those of the menu bar in their order, then the submenus.
const std::vector<DefinizioneMenu>& MenuPrincipale();
const DefinizioneMenu& Definizione(Menu menu);
// Null when the menu has no item with that index.
const VoceMenu* TrovaVoce(IdVoce voce);

// File menu: the separator above the recent jobs, the first recent item, and their count.
inline constexpr int SeparatoreRecenti = 10;
inline constexpr int PrimaVoceRecente = 11;

} // namespace gravo
