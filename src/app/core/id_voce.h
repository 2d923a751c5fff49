// Names a command of the main window: the menu array it belongs to and the item's index in
// that array, as the menus number their items.
#pragma once

namespace gravo {

// The menu arrays of the main window. LibrettoPregeo is the submenu of the two field-book
// items "Pregeo 7" (index 0) and "Pregeo 8" (index 1) under the readers.
enum class Menu {
    File,
    Poligonale,
    Grafica,
    Pregeo,
    Utilita,
    Registratore,
    LibrettoPregeo,
    Esporta,
    Guida,
};

struct IdVoce {
    Menu menu;
    int indice;
};

// Written out: Qt's moc reads the headers of the windows and does not parse <=>.
inline bool operator==(IdVoce a, IdVoce b) {
    return a.menu == b.menu && a.indice == b.indice;
}
inline bool operator<(IdVoce a, IdVoce b) {
    return a.menu != b.menu ? a.menu < b.menu : a.indice < b.indice;
}

} // namespace gravo
