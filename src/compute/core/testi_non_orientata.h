// The texts of the unoriented traverse: its listing's marker and notes, the viewer's caption and
// the messages about known values given on stations outside the traverse.
#pragma once

namespace gravo::testi_non_orientata {

// The first line of the unoriented listing: the readers of the listing choose its layout by it.
inline constexpr auto MarcaListato = "POLIGONALE NON ORIENTATA";
inline constexpr auto TitoloVisualizzazione = "VISUALIZZAZIONE POLIGONALE NON ORIENTATA";

// Listing notes, written when more than one station of the traverse carries the value: which
// station's value was used.
inline constexpr auto NotaOrientamento =
    "  Orientamento dalla correzione angolare della stazione %1";
inline constexpr auto NotaRiferimento = "  Coordinate riferite alla stazione %1";

// A value found only on stations outside the traverse is not used (message, then the
// computation goes on).
inline constexpr auto CorrezioneEstranea =
    "Correzione angolare della stazione %1 non usata: %1 non \u00E8 una stazione della "
    "poligonale";
inline constexpr auto CoordinateEstranee =
    "Coordinate note della stazione %1 non usate: %1 non \u00E8 una stazione della poligonale "
    "n\u00E9 un vertice isolato";

} // namespace gravo::testi_non_orientata
