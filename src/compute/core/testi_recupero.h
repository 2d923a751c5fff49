// The texts of "Recupero Letture Punti": messages, status, the report's lines and pictures,
// and the failures that stop the command. Kept here because the command and its tests quote
// them.
#pragma once

namespace gravo::testi_recupero {

// Message boxes that end the command (OK button only).
inline constexpr auto ArchivioInconsistente = "Archivio punti inconsistente";
inline constexpr auto DxfNonTrovato = "File DXF non trovato";
inline constexpr auto NessunPunto = "Non sono stati rilevati punti da aggiornare";

inline constexpr auto StatoRecupero = "Recupero letture punti";
inline constexpr auto TitoloRecupero = "RECUPERO LETTURE PUNTI";
inline constexpr auto DomandaAggiornamento = "Aggiornamento letture?";
// Asked for each of the points that the drawing leaves alike as the centre of a star, the last
// taken without a question.
inline constexpr auto DomandaCentro =
    "Nel disegno le linee del layer LN che si incontrano in %1 non dicono quale di questi punti "
    "sia la stazione: nessuno, o pi\u00F9 d'uno, ha il nome di una stazione o di un vertice del "
    "lavoro.\n%2 \u00E8 la stazione da cui partono le letture?";
inline constexpr auto DomandaSenzaOrientamento =
    "Le stazioni %1 non hanno una lettura gi\u00E0 presente su cui orientare le nuove: "
    "aggiungere anche le loro letture, con correzione 0?";

// The report, in the run's own folder, and its lines.
inline constexpr auto FileRapporto = "stampa.out";
inline constexpr auto RigaStazione = " Stazione ";
inline constexpr auto RigaOrientamento = " Orientamento ";
inline constexpr auto RigaCorrezione = " - Correzione ";
inline constexpr auto RigaPunto = "Punto ";
inline constexpr auto RigaPresente = " escluso perch\u00E8 gi\u00E0 presente";
inline constexpr auto RigaRipetuto = " escluso perch\u00E8 gi\u00E0 letto con lo stesso nome";
inline constexpr auto RigaSenzaOrientamento =
    " Orientamento non trovato: nessun punto della stella \u00E8 gi\u00E0 letto dalla stazione; "
    "letture con correzione 0";
inline constexpr auto RigaNonTrovata = "Stazione non trovata per la coordinata ";
// The stretch that carried the star onto its computed station, or why it was used as drawn.
inline constexpr auto RigaScalaX = " Scala x";
inline constexpr auto RigaScalaY = "- y";
inline constexpr auto RigaComeDisegnata = "(stazione non calcolata: stella come disegnata)";

inline constexpr auto FiguraAngolo = "######0.0000";
inline constexpr auto FiguraDistanza = "######0.000";
inline constexpr auto ZenitaleOrizzontale = "100"; // mode "I": a horizontal sight
inline constexpr auto DislivelloNullo = "0";       // mode "R"

// Failures that stop the command (error box), with the number the box shows.
inline constexpr long NumeroNonRiscalabile = 11; // a division by zero in the old runtime
inline constexpr auto CentroNonRiscalabile =
    "La stella della stazione %1 (centro in x %2, y %3) non si pu\u00F2 riscalare: il centro ha "
    "l'ascissa o l'ordinata del P.F. di apertura";
inline constexpr long NumeroFuoriColonna = 6; // an overflow
inline constexpr auto LetturaFuoriColonna =
    "La lettura del punto %1 dalla stazione %2 (%3) non entra nella sua colonna";
inline constexpr auto NienteAggiunto = "Nessuna lettura \u00E8 stata aggiunta.";

} // namespace gravo::testi_recupero
