// The texts of the traverse computations: message boxes, listing pictures and the descriptions
// of the failures that stop a computation. Kept here because the computations, the listing and
// the tests all quote them.
#pragma once

namespace gravo::testi_poligonale {

// Message boxes (OK button only); the computation goes on after each.
inline constexpr auto VerificareApertura = "Verificare valori apertura e chiusura";
inline constexpr auto StazioniInsufficienti = "Numero stazioni insufficente";
inline constexpr auto ErroreDislivello = "ERRORE NEL DISLIVELLO - Letture tra le stazioni ";
inline constexpr auto ErroreDistanza = "ERRORE NELLA DISTANZA - Letture tra le stazioni ";
inline constexpr auto StazioniCongiunzione = " e ";
inline constexpr auto DifferenzaCalcolo = "  diff. = ";     // in the computation's messages
inline constexpr auto DifferenzaEditor = " - differenza ="; // in the editors' check
inline constexpr auto FiguraDifferenzaCalcolo = "###0.000";
inline constexpr auto FiguraDifferenzaEditor = "0.0000";
inline constexpr auto ZenitaleNullo =
    "Letture non valide - l'angolo zenitale deve essere diverso da zero";
inline constexpr auto StazioneCaposaldoNonTrovata = "Corrispondenza stazioni non trovata ";
inline constexpr auto CaposaldoNonTrovato =
    "CAPOSALDO DI QUOTA NON TROVATO - Rif. 1\u00B0 staz. Q=100.00";
inline constexpr auto FuoriTolleranzaAngolare = "FUORI TOLLERANZA ANGOLARE";
inline constexpr auto FiguraTolleranzaAngolare =
    "TOLLERANZA ANGOLARE ##0.0000  -  ERRORE ANGOLARE ##0.0000";
inline constexpr auto FuoriTolleranzaLineare = "FUORI TOLLERANZA LINEARE";
inline constexpr auto FiguraTolleranzaLineare =
    "TOLLERANZA LINEARE ###0.0000  -  ERRORE LINEARE ###0.0000";
// An isolated vertex whose launching station is neither a traverse station nor a vertex that
// can be computed before it: named and left out of the results.
inline constexpr auto VerticeSenzaLancio = "Vertice isolato %1 non calcolato - stazione di lancio "
                                           "%2 non trovata";

// Status texts of "Visualizza Poligonale".
inline constexpr auto StatoElaborazione = "Elaborazione poligonale";
inline constexpr auto StatoPuntiBattuti = "Calcolo punti battuti";
inline constexpr auto TitoloVisualizzazione = "VISUALIZZAZIONE POLIGONALE";

// Failures that stop the command (error box), with the number the box shows.
inline constexpr long NumeroNonCalcolabile = 11; // a division by zero in the old runtime
inline constexpr long NumeroFuoriColonna = 6;    // an overflow
inline constexpr auto FuoriCentroNonRiducibile =
    "Fuori centro di %1 (PF %2, trig %3) non riducibile: le letture non concordano con le "
    "coordinate note";
inline constexpr auto LatoNonRiducibile =
    "Poligonale non calcolabile: angolo zenitale nullo nelle letture tra le stazioni %1 e %2";
inline constexpr auto CaposaldoNonRiducibile =
    "Caposaldo di quota %1 della stazione %2 non calcolabile: angolo zenitale nullo";
inline constexpr auto LatiNulli =
    "Poligonale non compensabile: la somma delle lunghezze dei lati \u00E8 zero";
// A reading of direction only (an orientation sight) has no zenith angle: the hint says how the
// surveyor leaves it out of the computation, as the listing leaves out every reading whose
// description holds "#".
inline constexpr auto PuntoNonCalcolabile =
    "Punto %1 della stazione %2 non calcolabile: angolo zenitale nullo. Una lettura di sola "
    "direzione (per esempio di orientamento) si esclude dal calcolo scrivendo # nella sua "
    "descrizione";
inline constexpr auto ValoreFuoriColonna =
    "Il valore %1 (%2) non entra nella sua colonna del listato, che ha posto per %3 caratteri "
    "prima del punto decimale, segno compreso: il listato non \u00E8 stato completato";
inline constexpr auto Apertura = "apertura";
inline constexpr auto Chiusura = "chiusura";

} // namespace gravo::testi_poligonale
