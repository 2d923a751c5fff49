/*
 * Ties the field data menu items to the functions that run them. The loop offers each index of the
 * readers submenu to `CodiceRegistratore` and registers those that have a code and an available
 * reader; the two field books have a menu of their own.
 */
#include "transfer/core/comandi_trasferimento.h"

#include "app/core/tabella_comandi.h"
#include "transfer/core/importa_letture_pregeo.h"
#include "transfer/core/leggi_registratore.h"

namespace gravo {

// The gap at item 7 makes the codes run on without a break: items 0 to 6 give 1 to 7, items 8 to
// 13 give 8 to 13, so no two items share a code. An index outside these ranges gives 0.
int CodiceRegistratore(int indiceMenu) {
    if (indiceMenu >= 0 && indiceMenu <= 6)
        return indiceMenu + 1;
    if (indiceMenu >= 8 && indiceMenu <= 13)
        return indiceMenu;
    return 0;
}

// The menu runs the job prologue before each reader and each PREGEO field book.
void RegistraComandiTrasferimento(TabellaComandi& comandi, StatoProgramma& stato,
                                  Interazione& interazione) {
    for (int indice = 0; indice <= 13; ++indice) {
        const int codice = CodiceRegistratore(indice);
        if (codice == 0 || !RegistratoreDisponibile(codice))
            continue;
        // `codice` is captured by value because it ends with each turn of the loop; `stato` and
        // `interazione` are captured by reference and must outlive the registered commands.
        comandi.Registra({Menu::Registratore, indice}, [&stato, &interazione, codice] {
            LeggiRegistratore(stato, interazione, codice);
        });
    }
    comandi.Registra({Menu::LibrettoPregeo, 0},
                     [&stato, &interazione] { DatiPreg7(stato, interazione); });
    comandi.Registra({Menu::LibrettoPregeo, 1},
                     [&stato, &interazione] { DatiPreg8(stato, interazione); });
}

} // namespace gravo
