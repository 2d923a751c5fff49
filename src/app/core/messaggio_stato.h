// The status text of panel 1 of the main window: "Pronto" when idle, the phase text followed
// by ", Prego attendere..." while a command is busy.
#pragma once

#include <QString>

namespace gravo {

class Interazione;

inline constexpr auto TestoPronto = "Pronto";
inline constexpr auto SuffissoAttesa = ", Prego attendere...";

// The text that panel 1 shows for a status message.
QString TestoStato(const QString& testo, bool occupato);

// Sets panel 1; the implementation repaints the bar at once, since busy commands do not yield.
void MessaggioStato(Interazione& interazione, const QString& testo, bool occupato);

} // namespace gravo
