/*
 * Builds the print dialog of the traverse and runs the print the user asks for. The kind given at
 * construction fixes the captions and the list of sections, and goes on to the print functions
 * with the ticked choices and the first page number. Both print paths set up a job of their own on
 * the shared printer, work under the hourglass and close the dialog; only one of them passes
 * through the preview. The dialog is modal and lives on the stack of the function that opens it.
 */
#include "compute/ui/dialogo_stampa_poligonale.h"

#include "app/core/cursore_attesa.h"
#include "app/core/messaggio_stato.h"
#include "app/core/stato_programma.h"
#include "platform/stampante/stampante_qt.h"
#include "print/core/lavoro_stampa.h"
#include "print/ui/frm_preview.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace gravo {

namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// The order matters: the position of a name here becomes the index of its check box and of its
// flag in the list that Opzioni hands on. A section moved or inserted here shifts the flags after
// it.
std::vector<const char*> Sezioni(TipoStampaPoligonale tipo) {
    if (tipo == TipoStampaPoligonale::NonOrientata) {
        return {"Copertina", "Relazione", "Vertici"};
    }
    return {"Copertina",  "Relazione",       "Apertura e chiusura",
            "Poligonale", "Vertici isolati", "Punti battuti"};
}

// Index of the page number field, the only one this dialog adds, for Testo, Dati and Deslbl. A
// field added before it would need this value changed.
constexpr int PrimaPagina = 0;

} // namespace

StampaPoligonale::StampaPoligonale(TipoStampaPoligonale tipo, StatoProgramma& stato,
                                   Interazione& interazione, QPrinter& stampante, QWidget* parent)
    : ModuloCampi(stato, interazione, parent), tipo_(tipo), stampante_(stampante) {
    const bool nonOrientata = tipo == TipoStampaPoligonale::NonOrientata;
    setObjectName(nonOrientata ? U("StampaPoligonaleNonOr") : U("StampaPoligonale"));
    setWindowTitle(nonOrientata ? U("Stampa POLIGONALE NON ORIENTATA") : U("Stampa POLIGONALE"));

    auto* spiegazione = new QLabel(U("In fase di stampa la poligonale viene ricalcolata e vengono "
                                     "evidenziati eventuali errori e riferimenti con le "
                                     "tolleranze."),
                                   this);
    spiegazione->setObjectName(U("Label1"));
    spiegazione->setWordWrap(true);
    auto* schede = new QTabBar(this);
    schede->setObjectName(U("TabStrip1"));
    schede->addTab(U("Generale"));
    schede->setExpanding(false);

    auto* cornice = new QFrame(this);
    cornice->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The field has to exist before ImpostaTesto, Deslbl and Dati can address it by index.
    AggiungiCasella({U("IOL"), 3, U(" Numero prima pagina di stampa")}, cornice);
    ImpostaTesto(PrimaPagina, U("1"));
    auto* pagina = new QHBoxLayout;
    pagina->addWidget(Deslbl(PrimaPagina));
    pagina->addWidget(Dati(PrimaPagina));
    // Room for five digits in the field's own font, plus 12 pixels.
    Dati(PrimaPagina)
        ->setMaximumWidth(Dati(PrimaPagina)->fontMetrics().horizontalAdvance(U("00000")) + 12);
    pagina->addStretch();
    auto* gruppo = new QGroupBox(U("Opzioni di stampa"), cornice);
    auto* caselle = new QVBoxLayout(gruppo);
    const auto sezioni = Sezioni(tipo);
    // Boxes are stored in section order, so opzioni_[i], the object name and the section agree:
    // for the unoriented kind OpzSta2 is "Vertici". The group box owns the widgets; opzioni_ only
    // points to them.
    for (size_t i = 0; i < sezioni.size(); ++i) {
        auto* casella = new QCheckBox(U(sezioni[i]), gruppo);
        casella->setObjectName(U("OpzSta%1").arg(i));
        casella->setChecked(true);
        caselle->addWidget(casella);
        opzioni_.push_back(casella);
    }
    auto* dentro = new QVBoxLayout(cornice);
    dentro->addLayout(pagina);
    dentro->addWidget(gruppo);

    anteprima_ = new QPushButton(U("&Anteprima"), this);
    anteprima_->setObjectName(U("Anteprima"));
    stampa_ = new QPushButton(U("&Stampa"), this);
    stampa_->setObjectName(U("Stampa"));
    chiudi_ = new QPushButton(U("&Chiudi"), this);
    chiudi_->setObjectName(U("Chiudi"));
    ImpostaPulsanteChiudi(chiudi_);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(anteprima_);
    pulsanti->addWidget(stampa_);
    pulsanti->addStretch();
    pulsanti->addWidget(chiudi_);

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(spiegazione);
    colonna->addSpacing(6);
    // With no general spacing the tab bar sits right on the frame; the gaps wanted elsewhere are
    // the explicit addSpacing calls.
    colonna->setSpacing(0);
    colonna->addWidget(schede);
    colonna->addWidget(cornice);
    colonna->addSpacing(8);
    colonna->addLayout(pulsanti);
    // A word-wrapped label has no natural width of its own, and the dialog's fixed size follows
    // from its contents, so this minimum of 28 letters M keeps the text from folding into a narrow
    // column.
    spiegazione->setMinimumWidth(spiegazione->fontMetrics().horizontalAdvance(U("M")) * 28);
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    connect(anteprima_, &QPushButton::clicked, this, [this] { Protetto([this] { Registra(); }); });
    connect(stampa_, &QPushButton::clicked, this,
            [this] { Protetto([this] { StampaDiretta(); }); });
    connect(chiudi_, &QPushButton::clicked, this, &QWidget::close);
}

// One flag per box, in the order of Sezioni. With three sections and "Relazione" unticked,
// OpzioniStampa receives true, false, true.
QString StampaPoligonale::Opzioni() const {
    std::vector<bool> scelte;
    for (const QCheckBox* casella : opzioni_) {
        // A greyed box is not a ticked one.
        scelte.push_back(casella->checkState() == Qt::Checked);
    }
    return OpzioniStampa(scelte);
}

// The job is built on the printer wrapper, so the wrapper is declared first and destroyed last.
// Both are locals, and the preview works on them before this method returns.
void StampaPoligonale::Registra() {
    StampanteQt stampante(stampante_);
    LavoroStampa lavoro(stampante, stato_.Separatori);
    CursoreAttesa(interazione_);
    const bool registrata = RegistraStampaPoligonale(stato_, interazione_, lavoro, tipo_, Opzioni(),
                                                     NumPaginaIniziale(Testo(PrimaPagina)));
    CursoreNormale(interazione_);
    MessaggioStato(interazione_, QString(), false);
    // The cursor is already normal here, since the preview waits for the user. When nothing was
    // recorded the preview is skipped, but the dialog still closes.
    if (registrata) {
        MostraAnteprima(lavoro, stampante, interazione_, this,
                        stato_.PercorsoLavoro);
    }
    lavoro.FattoreZoom = 0;
    close();
}

// Same preparation as Registra, but the pages go out without a preview and no result is looked at:
// the dialog closes whatever the outcome, unless an exception leaves the method first.
void StampaPoligonale::StampaDiretta() {
    StampanteQt stampante(stampante_);
    LavoroStampa lavoro(stampante, stato_.Separatori);
    CursoreAttesa(interazione_);
    StampaDirettaPoligonale(stato_, interazione_, lavoro, tipo_, Opzioni(),
                            NumPaginaIniziale(Testo(PrimaPagina)));
    CursoreNormale(interazione_);
    MessaggioStato(interazione_, QString(), false);
    close();
    // Lets Qt handle the events left pending by the close before control goes back to the click
    // handler.
    QCoreApplication::processEvents();
}

void ApriStampaPoligonale(TipoStampaPoligonale tipo, StatoProgramma& stato,
                          Interazione& interazione, QPrinter& stampante, QWidget* finestra) {
    // A new dialog at each call, so no choice carries over from an earlier opening.
    StampaPoligonale dialogo(tipo, stato, interazione, stampante, finestra);
    // The menu's hourglass is for the work, not for the choices of the dialog.
    CursoreNormale(interazione);
    dialogo.exec();
}

} // namespace gravo
