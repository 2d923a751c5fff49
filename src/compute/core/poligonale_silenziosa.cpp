#include "compute/core/poligonale_silenziosa.h"

#include "compute/core/calcola_poligonale.h"
#include "compute/core/carica_poligonale.h"
#include "compute/core/compensa_poligonale.h"
#include "compute/core/contesto_calcolo.h"
#include "compute/core/vertici_isolati.h"
#include "platform/db/lettura.h"
#include "platform/interazione/interazione.h"

#include <limits>

namespace gravo {

namespace {

// The computation's findings (readings and closures beyond tolerance, a vertex that cannot be
// launched) are not this command's business: they are dropped unseen. The computation asks
// nothing.
class InterazioneMuta : public Interazione {
public:
    void messaggio(const QString&) override {}
    bool domanda(const QString&) override {
        Q_ASSERT(false);
        return false;
    }
    void beep() override {}
    void stato(const QString&) override {}
    void cursoreAttesa() override {}
    void cursoreNormale() override {}
    QString scegliFile(const RichiestaFile&) override {
        Q_ASSERT(false);
        return {};
    }
};

// The coordinates the traverse has with its partials as the angular compensation leaves them:
// the linear compensation left out.
void CoordinateSoloAngolari(PosizioniStazioni& risultato, const ContestoCalcolo& c) {
    StatoPoligonale angolare = risultato.poligonale;
    const int n = angolare.NumStazioni();
    double x = angolare.FuoriCentro[0].XPF;
    double y = angolare.FuoriCentro[0].YPF;
    risultato.XStazione.assign(n + 2, 0.0);
    risultato.YStazione.assign(n + 2, 0.0);
    for (int i = 1; i <= n + 1; ++i) {
        StazionePoligonale& s = angolare.Stazioni[i];
        s.ParzialeCompensatoX = s.ParzialeX;
        s.ParzialeCompensatoY = s.ParzialeY;
        x = s.CoordX = x + s.ParzialeX;
        y = s.CoordY = y + s.ParzialeY;
        risultato.XStazione[i] = x;
        risultato.YStazione[i] = y;
    }
    CoordinateVerticiIsolati(angolare, c);
    for (const VerticeIsolato& v : angolare.Isolati) {
        risultato.XIsolato.push_back(v.CoordX);
        risultato.YIsolato.push_back(v.CoordY);
    }
}

// The traverse records when the traverse can be computed: the opening trig point entered and
// at least one station.
std::optional<StatoPoligonale> PoligonaleCalcolabile(const db::Database& lavoro) {
    db::Lettura lettura(lavoro);
    StatoPoligonale stato;
    stato.FuoriCentro = CaricaFuoriCentro(lavoro);
    if (stato.FuoriCentro[0].XTrig == 0 && stato.FuoriCentro[0].YTrig == 0) {
        return std::nullopt;
    }
    stato.Stazioni = CaricaPoligonale(lavoro);
    if (stato.NumStazioni() < 1) {
        return std::nullopt;
    }
    stato.Isolati = CaricaVerticiIsolati(lavoro);
    return stato;
}

} // namespace

std::optional<PosizioniStazioni> CalcolaCoordinateStazioni(const db::Database& lavoro,
                                                           const QString& modoCalcolo) {
    InterazioneMuta muta;
    // No tolerance bounds the reciprocal readings here.
    const ContestoCalcolo c{lavoro, modoCalcolo, std::numeric_limits<float>::infinity(), u'.',
                            muta};
    auto caricata = PoligonaleCalcolabile(lavoro);
    if (!caricata) {
        return std::nullopt;
    }
    PosizioniStazioni risultato;
    StatoPoligonale& stato = risultato.poligonale;
    stato = std::move(*caricata);
    RiduciPoligonale(stato, c);
    CompensaPoligonale(stato, c);
    CoordinateSoloAngolari(risultato, c);
    return risultato;
}

std::optional<StatoPoligonale> PoligonaleCalcolataInSilenzio(const db::Database& lavoro,
                                                             const QString& modoCalcolo) {
    InterazioneMuta muta;
    const ContestoCalcolo c{lavoro, modoCalcolo, std::numeric_limits<float>::infinity(), u'.',
                            muta};
    // Silent throughout: the whole computation reads the job at one moment.
    db::Lettura lettura(lavoro);
    auto stato = PoligonaleCalcolabile(lavoro);
    if (stato) {
        CalcolaPoligonaleCaricata(*stato, c);
    }
    return stato;
}

} // namespace gravo
