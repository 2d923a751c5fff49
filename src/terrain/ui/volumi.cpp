/*
 * Computes volumes against a reference level typed by the user. Elabora validates the level and
 * owns the cursor, the status line and the error box; Calcola builds the model, computes, writes
 * the volume drawing and then either prints or shows the totals. Exceptions from any of these
 * steps travel up to Elabora, which reports them and keeps the window open. StampaProspetto
 * discards its half-made pages before letting an error through.
 */
#include "terrain/ui/volumi.h"

#include "app/core/cursore_attesa.h"
#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/core/testi_numerici.h"
#include "dxf/core/stato_dxf.h"
#include "platform/interazione/interazione.h"
#include "platform/stampante/stampante_qt.h"
#include "platform/testo/numeri_runtime.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/ui/frm_preview.h"
#include "terrain/core/calcolo_volumi.h"
#include "terrain/ui/grafica.h"
#include "terrain/ui/modello_disegno.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace gravo {

namespace {

namespace T = testi_volumi;

const char* const TestoAiuto = "Per l'elaborazione del calcolo del volume vanno prima "
                               "predisposti i triangoli sul layer TRI.";

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

} // namespace

Volumi::Volumi(StatoProgramma& stato, Interazione& interazione, QPrinter& stampante,
               QWidget* parent)
    : ModuloCampi(stato, interazione, parent), stampante_(stampante) {
    setObjectName(QStringLiteral("Volumi"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Calcolo Volumi"));
    CreaControlli();
}

void Volumi::CreaControlli() {
    const PaginaGenerale pagina = CreaPaginaGenerale();
    pagina.griglia->addWidget(Spiegazione(U(TestoAiuto), pagina, 50), 0, 0, 1, 2);
    // The only box, number 0; Elabora reads the level from it.
    AggiungiCasellaInRiga({QStringLiteral("SOL"), 10, U(" Quota di riferimento")}, pagina, 1);

    const PulsantiElabora pulsanti =
        ImpaginaElabora(pagina.schede, pagina.cornice, nullptr, [this] { Elabora(); });
    stampa_ = pulsanti.elabora;
    chiudi_ = pulsanti.chiudi;
}

void Volumi::Elabora() {
    // An empty level is refused here on its own, because reading it as a number would quietly
    // compute against 0.
    if (Testo(0).trimmed().isEmpty()) {
        interazione_.beep();
        SpostaFuoco(0);
        return;
    }
    if (!ControllaCasella(0)) {
        RifiutaUscita(0);
        return;
    }
    const double quota = Val(NormalizzaNumero(Testo(0)));
    CursoreAttesa(interazione_);
    MessaggioStato(interazione_, U(T::StatoCalcolo), true);
    bool chiudi = false;
    try {
        // Stays false if Calcola throws, but that path returns below without reaching close().
        chiudi = Calcola(quota);
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione_, ErroreDaEccezione(eccezione));
        return;
    }
    MessaggioStato(interazione_, {}, false);
    CursoreNormale(interazione_);
    if (chiudi)
        close();
}

// True means that the window may close, not that volumes were computed: a drawing without a usable
// model also gives true, after ModelloDelDisegno has told the user why.
bool Volumi::Calcola(double quota) {
    Grafica grafica(stato_, interazione_, this);
    const std::optional<ModelloTerreno> modello = ModelloDelDisegno(stato_, interazione_, grafica);
    if (!modello)
        return true;

    // Asked once the model is known to exist, and before the calculation, so no question
    // interrupts the work after this point.
    const bool prospetto = interazione_.domanda(U(T::DomandaStampa));
    const CalcoloVolumi calcolo = CalcolaVolumi(modello->triangoli, quota);
    // The drawing is written whatever the answer; the answer only chooses between the printed
    // report and a message with the totals.
    ScriviVolumeDXF(calcolo,
                    QDir(stato_.CartellaLavoro).filePath(QString::fromLatin1(T::NomeVolume)),
                    DxfDi(stato_), FontDi(stato_).NomeFontDxf);
    if (prospetto)
        StampaProspetto(calcolo);
    else
        interazione_.messaggio(TestoTotaliVolumi(calcolo.totali));
    return true;
}

// Spools the whole report first and previews it afterwards, so the preview opens only on a report
// that was finished.
void Volumi::StampaProspetto(const CalcoloVolumi& calcolo) {
    StampanteQt stampante(stampante_);
    LavoroStampa lavoro(stampante, stato_.Separatori);
    try {
        // Marks the spool as open before the first step that can fail, and is cleared only after
        // FineStampa, so an error in starting, printing or ending leads to the clean-up below.
        lavoro.FileSpool = 1;
        IniziaStampa(lavoro);
        StampaVolumi(calcolo, lavoro);
        FineStampa(lavoro);
        lavoro.FileSpool = 0;
    } catch (...) {
        if (lavoro.FileSpool != 0) {
            // The recorder is abandoned before EliminaPagine removes the pages, and the error then
            // goes on to Elabora.
            lavoro.registratore().abbandona();
            lavoro.FileSpool = 0;
            EliminaPagine(lavoro);
        }
        throw;
    }
    // The hourglass was for the work; the preview waits for the user.
    CursoreNormale(interazione_);
    // The job and the printer wrapper are locals that the preview works on, so they must live
    // until it returns.
    MostraAnteprima(lavoro, stampante, interazione_, this, stato_.PercorsoLavoro);
    lavoro.FattoreZoom = 0;
    // The run is not over: control goes back through Calcola to Elabora, which restores the normal
    // cursor at the end.
    CursoreAttesa(interazione_);
}

void ApriVolumi(StatoProgramma& stato, Interazione& interazione, QPrinter& stampante,
                QWidget* parent) {
    interazione.cursoreNormale();
    Volumi finestra(stato, interazione, stampante, parent);
    finestra.exec();
}

} // namespace gravo
