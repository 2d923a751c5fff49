/*
 * Supplies the computation that ScriviListato runs for an unoriented traverse, while ScriviListato
 * itself opens the provisional listing, catches an Errore thrown here, copies the file into the
 * job's folder and shows the error.
 */
#include "compute/core/listato_non_orientata.h"

#include "app/core/messaggio_stato.h"
#include "app/core/stato_programma.h"
#include "compute/core/listato_poligonale.h"
#include "compute/core/listato_risultati.h"
#include "compute/core/poligonale_non_orientata.h"
#include "compute/core/punti_battuti.h"
#include "compute/core/testi_non_orientata.h"
#include "compute/core/testi_poligonale.h"

#include <QDir>

namespace gravo {

namespace {

// Whether the computation found a traverse to compute.
bool CalcolaNelListato(const StatoProgramma& stato, Interazione& interazione,
                       ListatoRisultati& listato) {
    const ContestoCalcolo contesto{*stato.DbLavoro,           stato.ModoCalcolo, stato.Tolleranza,
                                   stato.Separatori.decimale, interazione,       &listato};
    // Written before anything is computed, so the marker heads the listing also when no station is
    // found or the computation throws.
    listato.riga(QString::fromUtf8(testi_non_orientata::MarcaListato));
    listato.rigaVuota();
    MessaggioStato(interazione, QString::fromUtf8(testi_poligonale::StatoElaborazione), false);
    const auto poligonale = CalcolaPoligonaleNonOrientata(contesto);
    if (poligonale) {
        ElencoPuntiBattuti(*poligonale, contesto,
                           QDir(stato.CartellaProgramma).filePath(QStringLiteral("PUNTI")));
    }
    listato.rigaVuota();
    listato.rigaVuota();
    // The listing is kept either way; false only makes ScriviListato return nullopt, so no path is
    // handed to a viewer.
    return poligonale.has_value();
}

} // namespace

std::optional<QString> ScriviListatoPoligonaleNonOrientata(const StatoProgramma& stato,
                                                           Interazione& interazione) {
    return ScriviListato(stato, interazione, CalcolaNelListato);
}

} // namespace gravo
