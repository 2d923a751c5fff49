#include "compute/core/coordinate_stazioni.h"

#include "compute/core/listato_risultati.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/righe_listato.h"
#include "compute/core/stazioni_note.h"
#include "compute/core/testi_non_orientata.h"
#include "platform/interazione/interazione.h"

namespace gravo {

namespace {

namespace T = testi_non_orientata;

struct Spostamento {
    QString riferimento;
    double x0 = 0.0;
    double y0 = 0.0;
    double dX = 0.0;
    double dY = 0.0;
    bool daVertice = false; // the offset comes from an isolated vertex

    // The reference takes its known coordinates exactly; everything else moves by the offset.
    // A station named like a vertex that gave the offset (or the other way round) is another
    // point: it moves with the figure, or the figure would no longer be the one measured.
    void Applica(const QString& nome, bool vertice, double& x, double& y) const {
        if (!riferimento.isEmpty() && vertice == daVertice && StessoNome(nome, riferimento)) {
            x = x0;
            y = y0;
        } else {
            x += dX;
            y += dY;
        }
    }
};

// The offset that brings the reference onto its known coordinates. A vertex named like a
// station wins over it, as the vertices come last.
Spostamento Calcola(const StatoPoligonale& stato, const StazioneNota& nota) {
    Spostamento s{nota.nome, nota.x, nota.y};
    for (int k = 1; k <= stato.NumStazioni(); ++k) {
        if (StessoNome(stato.Stazioni[k].Vertice, nota.nome)) {
            s.dX = nota.x - stato.Stazioni[k].CoordX;
            s.dY = nota.y - stato.Stazioni[k].CoordY;
        }
    }
    for (const VerticeIsolato& v : stato.Isolati) {
        if (StessoNome(v.Vertice, nota.nome)) {
            s.dX = nota.x - v.CoordX;
            s.dY = nota.y - v.CoordY;
            s.daVertice = true;
        }
    }
    return s;
}

Spostamento Riferimento(const StatoPoligonale& stato, const ContestoCalcolo& c) {
    const SceltaStazioneNota scelta =
        ScegliStazioneNota(LeggiStazioniNote(c.lavoro), stato, true,
                           [](const StazioneNota& n) { return n.x != 0 || n.y != 0; });
    if (!scelta.scelta) {
        if (scelta.estranea) {
            c.interazione.beep();
            c.interazione.messaggio(
                QString::fromUtf8(T::CoordinateEstranee).arg(scelta.estranea->nome));
        }
        return {};
    }
    if (scelta.candidate > 1 && c.listato) {
        c.listato->riga(QString::fromUtf8(T::NotaRiferimento).arg(scelta.scelta->nome));
        c.listato->rigaVuota();
    }
    return Calcola(stato, *scelta.scelta);
}

} // namespace

void CoordinateStazioni(StatoPoligonale& stato, const ContestoCalcolo& c) {
    namespace R = righe_listato;
    const Spostamento spostamento = Riferimento(stato, c);
    if (c.listato) {
        c.listato->riga(QString::fromUtf8(R::TitoloStazioni));
    }
    for (int i = 1; i <= stato.NumStazioni(); ++i) {
        StazionePoligonale& s = stato.Stazioni[i];
        spostamento.Applica(s.Vertice, false, s.CoordX, s.CoordY);
        if (c.listato) {
            c.listato->riga(R::Stazione(s.Vertice, s.CoordX, s.CoordY, s.QuotaAssoluta));
        }
    }
    if (c.listato) {
        c.listato->rigaVuota();
    }
    for (VerticeIsolato& v : stato.Isolati) {
        spostamento.Applica(v.Vertice, true, v.CoordX, v.CoordY);
        if (c.listato) {
            c.listato->riga(
                R::VerticeIsolato(v.Lanciato_da, v.Vertice, v.CoordX, v.CoordY, v.QuotaAssoluta));
        }
    }
}

} // namespace gravo
