// The menu command "Recupero Letture Punti": readings taken back from the job drawing, with the
// report shown in the text viewer (F3 there opens the table browser, `apriTabelle`) before the
// question.
#pragma once

#include <functional>

class QWidget;

namespace gravo {

class Interazione;
struct StatoProgramma;

void RecuperoLetturePunti(StatoProgramma& stato, Interazione& interazione, QWidget* finestra,
                          std::function<void(QWidget*)> apriTabelle);

} // namespace gravo
