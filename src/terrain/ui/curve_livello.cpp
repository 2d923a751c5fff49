/*
 * Runs the contour window from the typed interval to the finished curves. Elabora checks the
 * interval, sets the cursor and catches failures, while Curve does the work: it gets the triangles
 * from the drawing, computes the contours and shows them. The bool that Curve returns is the only
 * link between the two and decides whether the window closes or takes another interval.
 */
#include "terrain/ui/curve_livello.h"

#include "app/core/cursore_attesa.h"
#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/core/testi_numerici.h"
#include "platform/interazione/interazione.h"
#include "terrain/core/curve_livello.h"
#include "terrain/ui/grafica.h"
#include "terrain/ui/modello_disegno.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace gravo {

namespace {

const char* const TestoAiuto = "Per l'elaborazione delle curve di livello vanno prima "
                               "predisposti i triangoli sul layer TRI.";

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

} // namespace

CurveLivello::CurveLivello(StatoProgramma& stato, Interazione& interazione, QWidget* parent)
    : ModuloCampi(stato, interazione, parent) {
    setObjectName(QStringLiteral("CurveLivello"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Elaborazione curve di livello"));
    CreaControlli();
}

void CurveLivello::CreaControlli() {
    const PaginaGenerale pagina = CreaPaginaGenerale();
    auto* linea = new QFrame(pagina.cornice);
    linea->setObjectName(QStringLiteral("Line1"));
    linea->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    pagina.griglia->addWidget(Spiegazione(U(TestoAiuto), pagina, 50), 0, 0, 1, 2);
    pagina.griglia->addWidget(linea, 1, 0, 1, 2);
    AggiungiCasellaInRiga({QStringLiteral("SOL"), 10, U(" Equidistanza curve in metri")}, pagina,
                          2);

    const PulsantiElabora pulsanti =
        ImpaginaElabora(pagina.schede, pagina.cornice, nullptr, [this] { Elabora(); });
    stampa_ = pulsanti.elabora;
    chiudi_ = pulsanti.chiudi;
}

void CurveLivello::Elabora() {
    // Field 0 is the SOL box, the only one added to this form; its text is normalised before it is
    // read as a number.
    const std::optional<Equidistanza> equidistanza = LeggiEquidistanza(NormalizzaNumero(Testo(0)));
    if (!equidistanza) {
        interazione_.beep();
        SpostaFuoco(0);
        return;
    }
    CursoreAttesa(interazione_);
    bool chiudi = false;
    try {
        // An exception leaves through the catch, so the window is not closed and the typed
        // interval can be changed.
        chiudi = Curve(*equidistanza);
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione_, ErroreDaEccezione(eccezione));
        return;
    }
    MessaggioStato(interazione_, {}, false);
    CursoreNormale(interazione_);
    if (chiudi)
        close();
    else
        SpostaFuoco(0);
}

bool CurveLivello::Curve(const Equidistanza& equidistanza) {
    // One graphic window serves the whole run: it goes to the model reading, lends its exchange
    // folder to the output paths and then shows the curves, so it has to live until the end of
    // this method.
    Grafica grafica(stato_, interazione_, this);
    const std::optional<ModelloTerreno> modello = ModelloDelDisegno(stato_, interazione_, grafica);
    // Without a model another interval would not help, so true lets the window close.
    if (!modello)
        return true;

    const EsitoCurve esito = ElaboraCurveLivello(
        modello->triangoli, equidistanza,
        PercorsiCurveLivello(stato_.CartellaLavoro, grafica.CartellaScambio()), interazione_);
    // This test comes before the showing: with too many levels no curves are shown, and false
    // sends the user back to the interval.
    if (esito.livelli > MassimoLivelliCurve) {
        interazione_.beep();
        interazione_.messaggio(TestoTroppiLivelli(esito, equidistanza));
        return false;
    }
    MostraGrafica(grafica, 2);
    interazione_.beep();
    interazione_.messaggio(TestoCurveCreate(esito, equidistanza));
    return true;
}

void ApriCurveLivello(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    interazione.cursoreNormale();
    CurveLivello finestra(stato, interazione, parent);
    finestra.exec();
}

} // namespace gravo
