// The menu command "Recupero Letture Punti": readings taken back from the job drawing, with the
// report shown in the text viewer before the question.
#pragma once

class QWidget;

namespace gravo {

class Interazione;
struct StatoProgramma;

void RecuperoLetturePunti(StatoProgramma& stato, Interazione& interazione, QWidget* finestra);

} // namespace gravo
