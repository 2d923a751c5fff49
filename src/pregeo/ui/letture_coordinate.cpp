#include "pregeo/ui/letture_coordinate.h"

#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione.h"
#include "pregeo/core/griglia_libretto.h"
#include "pregeo/core/letture_coordinate.h"
#include "pregeo/ui/pregeo8.h"

#include <algorithm>

namespace gravo {

namespace {

// Columns of `CoordPreg` and `Navig` (column 0 is the row number).
enum ColonnaCoordPreg { CpPunto = 1, CpEst, CpNord, CpQuota };
enum ColonnaNavig {
    NvStazione = 1,
    NvPunto,
    NvEst,
    NvNord,
    NvQuota,
    NvAzimut,
    NvZenit,
    NvDistanza,
    NvAltezzaMira
};

std::vector<PuntoCoordinate> PuntiDiCoordPreg(const ModelloGriglia& g) {
    std::vector<PuntoCoordinate> punti;
    punti.reserve(static_cast<std::size_t>(std::max(g.Rows() - 1, 0)));
    for (int r = 1; r < g.Rows(); ++r)
        punti.push_back({g.TextMatrix(r, CpPunto), g.TextMatrix(r, CpEst), g.TextMatrix(r, CpNord),
                         g.TextMatrix(r, CpQuota)});
    return punti;
}

std::vector<RigaNavig> RigheDiNavig(const ModelloGriglia& g) {
    std::vector<RigaNavig> righe;
    righe.reserve(static_cast<std::size_t>(std::max(g.Rows() - 1, 0)));
    for (int r = 1; r < g.Rows(); ++r)
        righe.push_back({g.TextMatrix(r, NvStazione), g.TextMatrix(r, NvPunto),
                         g.TextMatrix(r, NvEst), g.TextMatrix(r, NvNord), g.TextMatrix(r, NvQuota),
                         g.TextMatrix(r, NvAzimut), g.TextMatrix(r, NvZenit),
                         g.TextMatrix(r, NvDistanza), g.TextMatrix(r, NvAltezzaMira)});
    return righe;
}

void ScriviCalcolate(ModelloGriglia& navig,
                     const std::vector<std::optional<LetturaCalcolata>>& calcolate) {
    for (std::size_t i = 0; i < calcolate.size(); ++i) {
        if (!calcolate[i])
            continue;
        const int r = static_cast<int>(i) + 1;
        navig.setTextMatrix(r, NvAzimut, calcolate[i]->azimut);
        navig.setTextMatrix(r, NvZenit, calcolate[i]->zenit);
        navig.setTextMatrix(r, NvDistanza, calcolate[i]->distanza);
    }
}

// The book grid grown to the new book: the rows above the first station that gets a reading
// stay as they are, the current record stays current. The rows below move down with the mark
// of a record from `agg`: left in place, it would fall on another record, which a save would
// then drop, while the record of `agg` would be written into the book.
void InserisciNelLibretto(ModelloGriglia& lavori, const std::vector<RigaLibretto>& libretto,
                          const std::vector<LetturaDaInserire>& inserimenti) {
    const std::vector<RigaLibretto> nuovo = LibrettoConLetture(libretto, inserimenti);
    std::size_t primo = libretto.size();
    for (const LetturaDaInserire& l : inserimenti)
        primo = std::min(primo, l.dopo + 1);
    const int corrente = lavori.Row();
    const auto sopra = std::count_if(
        inserimenti.begin(), inserimenti.end(),
        [corrente](const LetturaDaInserire& l) { return static_cast<int>(l.dopo) + 1 < corrente; });
    lavori.setRows(1 + static_cast<int>(nuovo.size()));
    const bool origine = lavori.Cols() > ColonnaOrigine;
    for (std::size_t k = primo; k < nuovo.size(); ++k) {
        const int r = static_cast<int>(k) + 1;
        lavori.setTextMatrix(r, 0, nuovo[k].tipo);
        lavori.setTextMatrix(r, 1, nuovo[k].campi);
        if (origine)
            lavori.setTextMatrix(r, ColonnaOrigine,
                                 nuovo[k].aggiunta ? QString::fromLatin1(MarcaAggiunta)
                                                   : QString());
    }
    lavori.setRow(corrente + static_cast<int>(sopra));
}

} // namespace

void ElaboraLetture(Pregeo8& finestra, Interazione& interazione) {
    ModelloGriglia& lavori = finestra.Lavori()->modello();
    ModelloGriglia& navig = finestra.Navig()->modello();
    const std::vector<RigaLibretto> libretto = RigheDelLibretto(lavori);
    const LettureDaCoordinate letture = CalcolaLetture(
        libretto, PuntiDiCoordPreg(finestra.CoordPreg()->modello()), RigheDiNavig(navig));
    ScriviCalcolate(navig, letture.calcolate);
    const QString avviso = MessaggioLetture(letture);
    if (!avviso.isEmpty())
        interazione.messaggio(avviso);
    if (letture.inserimenti.empty() ||
        !interazione.domanda(QString::fromUtf8(DomandaAggiuntaLetture)))
        return;
    InserisciNelLibretto(lavori, libretto, letture.inserimenti);
    finestra.SegnaLibrettoModificato();
}

} // namespace gravo
