/*
 * Puts the commands behind the buttons of the measured distances' toolbar and gives the grid its
 * sort popup. Each command runs inside a wrapper that turns a standard exception into an error
 * message, so the helpers only restore what they changed and let the error pass. The import
 * reports to a progress object that drives the window's bar and keeps the window disabled, while
 * the search takes its points from the book grid and works on this tab's grid. The toolbar and
 * both grids must exist before the commands are attached.
 */
#include "pregeo/ui/scheda_misurate.h"

#include "app/core/cursore_attesa.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/ui/codici_comuni.h"
#include "fiducial/core/coppie_misurate.h"
#include "fiducial/core/elenco_pf_dati.h"
#include "fiducial/core/importa_catasto.h"
#include "fiducial/ui/ordina_griglia.h"
#include "fiducial/ui/stampa_griglia_pf.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione.h"
#include "pregeo/ui/pregeo8.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLocale>
#include <QProgressBar>
#include <QToolBar>

namespace gravo {

namespace {

// The window is repainted at most this often (milliseconds) during an import.
constexpr qint64 IntervalloAggiornamento = 50;

// The import's progress on the workspace's bar; the workspace takes no input meanwhile.
class AvanzamentoPregeo : public AvanzamentoCatasto {
public:
    explicit AvanzamentoPregeo(Pregeo8& finestra) : finestra_(finestra) {}

    void Inizia() override {
        finestra_.ProgrBar()->setRange(0, 100);
        finestra_.ProgrBar()->setValue(0);
        finestra_.ProgrBar()->setVisible(true);
        // Segnala runs the event loop in the middle of the import; with the window disabled, a
        // click handled there cannot start a second command. Termina has to follow to make the
        // window usable again.
        finestra_.setEnabled(false);
        ultimo_ = -1;
    }
    bool Segnala(int percento) override {
        finestra_.ProgrBar()->setValue(percento);
        const qint64 adesso = QDateTime::currentMSecsSinceEpoch();
        // The negative start value lets the first call through at once. After a repaint at 1000
        // ms, a call at 1030 only moves the bar's value, and one at 1050 handles events again.
        if (ultimo_ < 0 || adesso - ultimo_ >= IntervalloAggiornamento) {
            ultimo_ = adesso;
            QCoreApplication::processEvents();
        }
        return true;
    }
    void Termina() override {
        finestra_.ProgrBar()->setVisible(false);
        finestra_.setEnabled(true);
    }

private:
    Pregeo8& finestra_;
    qint64 ultimo_ = -1;
};

// CercaMisurate: the book's fiducial points, those not in the identifiers' form named in one
// message, then the pass over the measured distances.
void CercaMisurateLibretto(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione) {
    const PuntiLibretto libretto = PuntiFiducialiLibretto(finestra.Lavori()->modello());
    // Discarded identifiers are only reported: the search still runs on the remaining points. The
    // message comes before the wait cursor is set.
    if (!libretto.scartati.isEmpty())
        interazione.messaggio(
            QString::fromUtf8(TestoIdentificativiScartati).arg(libretto.scartati.join(u'\n')));
    CursoreAttesa(interazione);
    try {
        CercaMisurate(finestra.Flex1()->modello(), *stato.DbArchivio, libretto.punti, QLocale());
    } catch (...) {
        // The cursor is restored before the error travels on to the wrapper that reports it.
        CursoreNormale(interazione);
        throw;
    }
    CursoreNormale(interazione);
}

} // namespace

void AttivaSchedaMisurate(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione,
                          MenuPopup* popup) {
    auto* barra = finestra.findChild<QToolBar*>(QStringLiteral("Toolbar4"));
    Q_ASSERT(barra);
    Griglia* flex1 = finestra.Flex1();
    // The command is copied into the returned closure, which outlives this function; `interazione`
    // is held by reference and must outlive the window's connections.
    const auto azione = [&interazione](std::function<void()> comando) {
        return [&interazione, comando] {
            try {
                comando();
            } catch (const std::exception& eccezione) {
                ConcludiConErrore(interazione, ErroreDaEccezione(eccezione));
            }
        };
    };
    const std::pair<const char*, std::function<void()>> comandi[] = {
        {"Comuni", [&] { ApriCodiciComuni(stato, interazione, &finestra); }},
        {"Apri",
         [&] {
             AvanzamentoPregeo avanzamento(finestra);
             ImportaCatasto(TipoCatasto::Misurate, *stato.DbArchivio, stato.CartellaLavoro,
                            interazione, avanzamento);
         }},
        {"Copia",
         [flex1] { QApplication::clipboard()->setText(TestoContenutoGriglia(flex1->modello())); }},
        {"Cerca", [&] { CercaMisurateLibretto(finestra, stato, interazione); }},
        {"Stampa",
         [&, flex1] {
             StampaGrigliaPF(GrigliaPF::Misurate, flex1->modello(), stato, interazione,
                             finestra.Stampante(), &finestra);
         }},
    };
    // Buttons are matched by object name, and those without an entry keep their state. A second
    // call on the same window would connect the commands twice, running each one twice per click.
    for (const auto& [chiave, comando] : comandi)
        for (QAction* pulsante : barra->actions())
            if (pulsante->objectName() == QLatin1String(chiave)) {
                pulsante->setEnabled(true);
                QObject::connect(pulsante, &QAction::triggered, &finestra, azione(comando));
            }
    AttivaOrdinaGriglia(*flex1, popup, stato);
}

} // namespace gravo
