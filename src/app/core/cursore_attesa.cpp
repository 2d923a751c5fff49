/*
 * Passes the two pointer changes on to the Interazione it is given, nothing more.
 */
#include "app/core/cursore_attesa.h"

#include "platform/interazione/interazione.h"

namespace gravo {

void CursoreAttesa(Interazione& interazione) {
    interazione.cursoreAttesa();
}

void CursoreNormale(Interazione& interazione) {
    interazione.cursoreNormale();
}

} // namespace gravo
