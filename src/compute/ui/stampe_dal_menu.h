// The traverse menu's prints that need no dialog: "Stampa Libretto di Campagna" and "Stampa
// Rettangolari in Polari" record their pages and show them in the preview window, modal over
// the main window; "Visualizza Rettangolari in Polari" shows its listing in the text viewer.
#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace gravo {

class Interazione;
struct StatoProgramma;

void StampaLibrettoDalMenu(StatoProgramma& stato, Interazione& interazione, QPrinter& stampante,
                           QWidget* finestra);

void StampaPolariDalMenu(StatoProgramma& stato, Interazione& interazione, QPrinter& stampante,
                         QWidget* finestra);

// apriTabelle: the table browser over the viewer, for its F3.
void VisualizzaPolari(const StatoProgramma& stato, Interazione& interazione, QWidget* finestra,
                      std::function<void(QWidget*)> apriTabelle);

} // namespace gravo
