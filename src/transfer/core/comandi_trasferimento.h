// The menu commands of the field data transfer: the items of the readers submenu whose reader
// is built, and the two PREGEO field books.
#pragma once

namespace gravo {

class Interazione;
class TabellaComandi;
struct StatoProgramma;

// The reader code of a readers submenu item: the index plus 1 for items 0 to 6, the index for
// items 8 to 13; item 7 is the PREGEO field-book submenu and has none (0).
int CodiceRegistratore(int indiceMenu);

void RegistraComandiTrasferimento(TabellaComandi& comandi, StatoProgramma& stato,
                                  Interazione& interazione);

} // namespace gravo
