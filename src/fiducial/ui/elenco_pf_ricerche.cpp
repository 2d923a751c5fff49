// The fiducial-points window's searches and printouts: the distance search on the catalogue,
// the filter of the measured distances, and the print of the grid shown.
#include "app/core/cursore_attesa.h"
#include "app/core/messaggio_stato.h"
#include "app/core/stato_programma.h"
#include "fiducial/ui/elenco_pf.h"
#include "fiducial/ui/stampa_griglia_pf.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>

namespace gravo {

namespace {

// A running search lets the window's events through at most this often (milliseconds).
constexpr qint64 IntervalloRicerca = 50;

} // namespace

void ElencoPF::Cerca() {
    Protetto([this] {
        if (tabStrip_->currentIndex() == Misurate)
            FiltraMisurate();
        else
            CercaPFDistanza();
    });
    if (chiusuraChiesta_) {
        chiusuraChiesta_ = false;
        close();
    }
}

void ElencoPF::CercaPFDistanza() {
    const std::optional<RicercaDistanza> ricerca = LeggiRicercaDistanza(
        Testo(CoordinataX), Testo(CoordinataY), Testo(Distanza), Testo(CodiceComune));
    if (!ricerca) {
        interazione_.beep();
        return;
    }
    foglioCaricato_.clear();
    const EsitoRicerca esito = EseguiRicerca(lavori_, [&](const ProseguiRicerca& prosegui) {
        const EsitoRicerca trovati = gravo::CercaPFDistanza(lavori_->modello(), *stato_.DbArchivio,
                                                            *ricerca, QLocale(), prosegui);
        // The points found are drawn, also those of a search the user stopped.
        GraficizzaPF();
        return trovati;
    });
    const QString esclusi = TestoPuntiEsclusi(esito);
    if (!esclusi.isEmpty())
        MessaggioStato(interazione_, esclusi, false);
}

void ElencoPF::FiltraMisurate() {
    if (combo1_->currentIndex() < 0) {
        interazione_.beep();
        return;
    }
    const auto codice = [this](const QComboBox* elenco) {
        return elenco->currentIndex() < 0 ? QString()
                                          : CodiceCatastale(elenco->currentData().toInt());
    };
    const RicercaMisurate filtro{codice(combo1_),
                                 codice(combo2_),
                                 {Testo(Sezione1), Testo(Foglio1), Testo(Allegato1), Testo(PF1)},
                                 {Testo(Sezione2), Testo(Foglio2), Testo(Allegato2), Testo(PF2)}};
    const std::optional<CondizioneSql> condizione = CondizioneMisurate(filtro);
    if (!condizione) {
        interazione_.beep();
        MessaggioStato(interazione_, QString::fromUtf8(TestoValoreNonIntero), false);
        return;
    }
    EseguiRicerca(flex1_, [&](const ProseguiRicerca& prosegui) {
        return gravo::FiltraMisurate(flex1_->modello(), *stato_.DbArchivio, *condizione, QLocale(),
                                     prosegui);
    });
}

EsitoRicerca
ElencoPF::EseguiRicerca(Griglia* risultato,
                        const std::function<EsitoRicerca(const ProseguiRicerca&)>& ricerca) {
    ricercaInterrotta_ = false;
    ultimoAggiornamento_ = -1;
    risultato->setFocus();
    CursoreAttesa(interazione_);
    ImpostaRicercaInCorso(true);
    EsitoRicerca esito;
    try {
        esito = ricerca([this] { return Prosegui(); });
    } catch (...) {
        ImpostaRicercaInCorso(false);
        CursoreNormale(interazione_);
        throw;
    }
    ImpostaRicercaInCorso(false);
    CursoreNormale(interazione_);
    return esito;
}

// After a row: the window's events now and then (the first row included, so that a stop asked
// at once is seen at once), then whether to go on.
bool ElencoPF::Prosegui() {
    const qint64 adesso = QDateTime::currentMSecsSinceEpoch();
    if (ultimoAggiornamento_ < 0 || adesso - ultimoAggiornamento_ >= IntervalloRicerca) {
        ultimoAggiornamento_ = adesso;
        QCoreApplication::processEvents();
    }
    return !ricercaInterrotta_;
}

void ElencoPF::ImpostaRicercaInCorso(bool inCorso) {
    ricercaInCorso_ = inCorso;
    for (QWidget* controllo : std::initializer_list<QWidget*>{tabStrip_, toolbar2_, chiudi_})
        controllo->setEnabled(!inCorso);
}

void ElencoPF::Stampa() {
    const bool misurate = tabStrip_->currentIndex() == Misurate;
    StampaGrigliaPF(misurate ? GrigliaPF::Misurate : GrigliaPF::Catalogo,
                    misurate ? flex1_->modello() : lavori_->modello(), stato_, interazione_,
                    stampante_, this);
}

} // namespace gravo
