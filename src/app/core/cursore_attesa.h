// The hourglass of a busy command and the normal pointer that ends it. Each lets pending
// window events run once: a busy command yields as it starts and as it ends, not between.
#pragma once

namespace gravo {

class Interazione;

void CursoreAttesa(Interazione& interazione);
void CursoreNormale(Interazione& interazione);

} // namespace gravo
