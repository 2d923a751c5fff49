// The menu commands of the survey computations that are built: "Stampa Libretto di Campagna",
// "Visualizza Poligonale" and "Visualizza Poligonale non Orientata", their two print dialogs,
// "Visualizza Rettangolari in Polari" and "Stampa Rettangolari in Polari", the two exports of
// the result listing and "Recupero Letture Punti".
#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace gravo {

class Interazione;
class TabellaComandi;
struct StatoProgramma;

// apriTabelle: the table browser over the window it is given, for the text viewer's F3;
// stampante: the program's printer, which the print dialogs print on.
void RegistraComandiCalcolo(TabellaComandi& comandi, StatoProgramma& stato,
                            Interazione& interazione, QWidget* finestra,
                            std::function<void(QWidget*)> apriTabelle, QPrinter& stampante);

} // namespace gravo
