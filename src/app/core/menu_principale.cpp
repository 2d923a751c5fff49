/*
 * Builds the program's fixed menu tables and answers lookups in them. Small builders turn an
 * index, a caption and a set of rule bits into entries, one function per larger menu lists its
 * entries, and Costruisci joins them with the shorter menus into a single list. That list is made
 * on the first call of MenuPrincipale and then shared, read only, by Definizione, which finds a
 * menu, and TrovaVoce, which finds an entry in it. Entries are matched by their stored index and
 * not by their position, so an index must be unique within its menu.
 */
#include "app/core/menu_principale.h"

#include <algorithm>
#include <cassert>

namespace gravo {

namespace {

// How an item is made: plain, needing a job, with the hourglass, hidden, opening a submenu.
enum Regola : unsigned {
    // The values are separate bits, so rules combine with |: Lavoro | Clessidra is 3, and Voce
    // tests each bit on its own. A further rule needs the next free bit, 8.
    Semplice = 0,
    Lavoro = 1,
    Clessidra = 2,
    Nascosta = 4,
};

// Captions are read as UTF-8, so they may hold accented letters; shortcuts are read as Latin-1. An
// & in a caption marks the letter after it as the keyboard mnemonic.
VoceMenu Voce(int indice, const char* titolo, unsigned regole = Semplice,
              const char* scorciatoia = "") {
    VoceMenu v;
    v.indice = indice;
    v.titolo = QString::fromUtf8(titolo);
    v.scorciatoia = QString::fromLatin1(scorciatoia);
    v.richiedeLavoro = (regole & Lavoro) != 0;
    v.clessidra = (regole & Clessidra) != 0;
    v.nascosta = (regole & Nascosta) != 0;
    return v;
}

// The entry carries no rule bits, so it does not itself ask for an open job: that condition is set
// on the entries of the submenu it names.
VoceMenu Sottomenu(int indice, const char* titolo, Menu sottomenu) {
    VoceMenu v = Voce(indice, titolo);
    v.sottomenu = sottomenu;
    return v;
}

// The recent jobs: captions come from the list; hidden while their place is free.
std::vector<VoceMenu> MenuFile() {
    std::vector<VoceMenu> voci = {
        Voce(0, "&Nuovo..."),
        Voce(1, "&Apri ..."),
        Voce(2, "&Salva come ..."),
        Voce(3, "&Elimina ..."),
        Voce(4, "-"),
        Voce(5, "&Riparazione Archivi"),
        Voce(6, "&Compattamento Archivi"),
        Voce(7, "-"),
        Voce(8, "&Imposta Stampante ..."),
        Voce(9, "&Visualizza Archivi", Semplice, "F3"),
        Voce(SeparatoreRecenti, "-", Nascosta),
    };
    // Four hidden places with consecutive indices from PrimaVoceRecente. They must stay clear of
    // 15 and 16 below, because a lookup stops at the first entry with a matching index.
    for (int i = 0; i < 4; ++i)
        voci.push_back(Voce(PrimaVoceRecente + i, "", Nascosta));
    voci.push_back(Voce(15, "-"));
    voci.push_back(Voce(16, "&Uscita", Semplice, "Ctrl+U"));
    return voci;
}

std::vector<VoceMenu> MenuPoligonale() {
    // Both bits, value 3: every entry here except the separators needs an open job and shows the
    // hourglass.
    const unsigned r = Lavoro | Clessidra;
    return {
        Voce(0, "&Dati Generali", r),
        Voce(1, "-"),
        Voce(2, "&Apertura e Chiusura a Terra", r),
        Voce(3, "Sviluppo &Poligonale", r),
        Voce(4, "Vertici &Isolati", r),
        Voce(5, "Stazioni Poligonale non Orientata", r),
        Voce(6, "&Punti Battuti", r),
        Voce(7, "-"),
        Voce(8, "Stampa &Libretto di Campagna", r),
        Voce(9, "-"),
        Voce(10, "Visualizza Poligonale", r),
        Voce(11, "Stampa Poligonale", r),
        Voce(12, "-"),
        Voce(13, "Visualizza Poligonale non Orientata", r),
        Voce(14, "Stampa Poligonale non Orientata", r),
        Voce(15, "-"),
        Voce(16, "Coordinate Rettangolari Stazioni", r),
        Voce(17, "Coordinate Rettangolari Punti", r),
        Voce(18, "Visualizza Rettangolari in Polari", r),
        Voce(19, "Stampa Rettangolari in Polari", r),
        Voce(20, "Coordinate Rettangolari in DXF", r),
    };
}

std::vector<VoceMenu> MenuGrafica() {
    return {
        Voce(0, "&Esporta Rilievo in DXF", Lavoro),
        Voce(1, "Costruzione &Triangoli", Lavoro),
        Voce(2, "Elaborazione &Curve di Livello", Lavoro),
        Voce(3, "Calcolo Profili e &Sezioni", Lavoro),
        Voce(4, "Calcolo Profili di &Progetto", Lavoro),
        Voce(5, "Calcolo &Volumi", Lavoro),
        Voce(6, "-"),
        Voce(7, "Recupero &Letture Punti", Lavoro),
    };
}

// Most of these entries work without a job; the archive merge at index 3 asks for one. The hidden
// entry 4 still holds its index, so the numbers after it do not shift.
std::vector<VoceMenu> MenuUtilita() {
    VoceMenu registratore =
        Sottomenu(10, "Lettura da registratore di campagna", Menu::Registratore);
    VoceMenu esporta = Sottomenu(11, "Esporta dati", Menu::Esporta);
    return {
        Voce(0, "Parametri &Operativi", Clessidra),
        Voce(1, "Catalogo &Relazioni", Clessidra),
        Voce(2, "Catalogo Punti &Fiduciali", Clessidra),
        Voce(3, "F&usione Archivio Punti", Lavoro | Clessidra),
        Voce(4, "Co&nversione Dati da Versione 3", Clessidra | Nascosta),
        Voce(5, "-"),
        Voce(6, "Conv. coord. Gauss-Boaga<->Catastali", Clessidra),
        Voce(7, "Risoluzione triangoli", Clessidra),
        Voce(8, "Pothenot", Clessidra),
        Voce(9, "-"),
        registratore,
        esporta,
        Voce(12, "-"),
        Voce(13, "Attiva il &CAD", Clessidra),
        Voce(14, "Attiva &PREGEO", Clessidra),
    };
}

// Entry 7 leads one level deeper, to Menu::LibrettoPregeo, whose two entries each require the job.
std::vector<VoceMenu> MenuRegistratore() {
    return {
        Voce(0, "Dati da FC-&2 o FC-2C", Lavoro),
        Voce(1, "Dati da &MEMOTOP", Lavoro),
        Voce(2, "Dati da PS&ION", Lavoro),
        Voce(3, "Dati da &HP1000CX", Lavoro),
        Voce(4, "Dati da memory Card &Leica", Lavoro),
        Voce(5, "Dati da Teod. &SET4C 5820", Lavoro),
        Voce(6, "Dati da file GeoNI&K", Lavoro),
        Sottomenu(7, "Dati da Libretto PR&EGEO", Menu::LibrettoPregeo),
        Voce(8, "Dati da &NIKON DTM 520", Lavoro),
        Voce(9, "Dati da &GEO", Lavoro),
        Voce(10, "Dati S&CR", Lavoro),
        Voce(11, "Dati &Trimble Geotronics", Lavoro),
        Voce(12, "Dati da GTS-&600", Lavoro),
        Voce(13, "Dati da Pentax Serie R300", Lavoro),
    };
}

// Help has no viewer on this platform: of the help menu only the About item is left.
std::vector<DefinizioneMenu> Costruisci() {
    // The flag after the caption is true for the menus that stand on their own and false for the
    // three that are opened through a Sottomenu entry. Each Menu value used in a Sottomenu call
    // needs a definition here, or Definizione cannot find it. The About entry keeps index 3
    // although it is alone in its menu.
    return {
        {Menu::File, QStringLiteral("Voce_File"), QStringLiteral("&File"), true, MenuFile()},
        {Menu::Poligonale, QStringLiteral("Voce_Poligonale"), QStringLiteral("&Poligonale"), true,
         MenuPoligonale()},
        {Menu::Grafica, QStringLiteral("Voce_Grafica"), QStringLiteral("&Grafica"), true,
         MenuGrafica()},
        {Menu::Pregeo,
         QStringLiteral("Voce_Pregeo"),
         QStringLiteral("P&regeo"),
         true,
         {Voce(0, "Gestione libretti PREGEO", Lavoro), Voce(1, "&Consultazione PF e misurate")}},
        {Menu::Utilita, QStringLiteral("Voce_util"), QStringLiteral("&Utilità"), true,
         MenuUtilita()},
        {Menu::Guida,
         QStringLiteral("VoceGuida"),
         QStringLiteral("Gui&da"),
         true,
         {Voce(3, "&About Gravo ...")}},
        {Menu::Registratore, QStringLiteral("Voce_reg"),
         QStringLiteral("Lettura da registratore di campagna"), false, MenuRegistratore()},
        {Menu::LibrettoPregeo,
         QStringLiteral("DatiPreg"),
         QStringLiteral("Dati da Libretto PR&EGEO"),
         false,
         {Voce(0, "Pregeo 7", Lavoro), Voce(1, "Pregeo 8", Lavoro)}},
        {Menu::Esporta,
         QStringLiteral("Voce_export"),
         QStringLiteral("Esporta dati"),
         false,
         {Voce(0, "Uscita verso &GEOSOFT", Lavoro | Clessidra),
          Voce(1, "Leica TPS 1100", Lavoro | Clessidra)}},
    };
}

} // namespace

const std::vector<DefinizioneMenu>& MenuPrincipale() {
    // Built once, on first use, and never changed afterwards, so references and pointers into it
    // stay valid until the program ends.
    static const std::vector<DefinizioneMenu> menu = Costruisci();
    return menu;
}

const DefinizioneMenu& Definizione(Menu menu) {
    const auto& tutti = MenuPrincipale();
    auto trovato = std::find_if(tutti.begin(), tutti.end(),
                                [menu](const DefinizioneMenu& d) { return d.menu == menu; });
    // A menu without a definition is a programming error and not a case for callers to handle,
    // unlike an unknown index in TrovaVoce.
    assert(trovato != tutti.end());
    return *trovato;
}

// Returns null when the menu has no entry with that index: in Menu::Guida, 3 finds the About entry
// and 0 gives null. The menu itself must be defined. The pointer leads into the shared table, so
// the caller must not delete it.
const VoceMenu* TrovaVoce(IdVoce voce) {
    const auto& voci = Definizione(voce.menu).voci;
    auto trovata = std::find_if(voci.begin(), voci.end(),
                                [&](const VoceMenu& v) { return v.indice == voce.indice; });
    return trovata != voci.end() ? &*trovata : nullptr;
}

} // namespace gravo
