// The one error box that every command's error handler ends with: a beep, then four lines:
// the heading, an empty line, the error's description and its number.
#pragma once

#include <QString>

#include <exception>

namespace gravo {

class Errore;
class Interazione;

QString TestoErrore(long numero, const QString& descrizione);

void MostraErrore(Interazione& interazione, const Errore& errore);

// Anything thrown past a window's action as the error box shows it: an Errore as it is, the
// memory run out as error 7, any other failure by its own words.
Errore ErroreDaEccezione(const std::exception& eccezione);

// The error convention of a command that failed: status back to "Pronto", normal pointer,
// then the error box.
void ConcludiConErrore(Interazione& interazione, const Errore& errore);

} // namespace gravo
