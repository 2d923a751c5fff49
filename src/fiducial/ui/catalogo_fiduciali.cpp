/*
 * Builds a dialog with two tabs over one set of archive records: one tab edits a record, the other
 * prints a range of codes. The base class ModuloRecord supplies the boxes and the store, delete
 * and exit buttons, while this code arranges them in two frames and switches between them. The
 * constructor needs both frame builders to run before it wires the tabs and fills the layout.
 * Clicks on the lookup and print buttons go through Protetto; the lookup hands the picked code
 * back to the base class, and the print button checks the range before a job is recorded. The
 * opening function loads the form first and shows it only if that succeeds.
 */
#include "fiducial/ui/catalogo_fiduciali.h"

#include "app/core/stato_programma.h"
#include "app/core/tabelle_modulo.h"
#include "app/ui/fcons_cod.h"
#include "fiducial/core/stampa_fiduciali.h"
#include "fiducial/ui/stampa_griglia_pf.h"
#include "platform/interazione/interazione.h"

#include <QDate>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabBar>
#include <QVBoxLayout>

namespace gravo {

namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// Shared by the code box and the two range boxes, so that a bound cannot be typed longer than a
// code.
constexpr int LunghezzaCodice = 10;
// Beside the caption in a title bar: the icon, the close button and their margins, pixels.
constexpr int SpazioPulsantiTitolo = 160;

} // namespace

CatalogoFiduciali::CatalogoFiduciali(StatoProgramma& stato, Interazione& interazione,
                                     QWidget* parent, QPrinter* stampante)
    : ModuloRecord(stato, interazione, NumeroPuntiFiduciali, 0, parent), stampante_(stampante) {
    setObjectName(QStringLiteral("CatalogoFiduciali"));
    setWindowTitle(QStringLiteral("Catalogo dei Punti Fiduciali"));
    // Neither minimised nor maximised.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    schede_ = new QTabBar(this);
    schede_->setObjectName(QStringLiteral("TabStrip1"));
    schede_->addTab(U("Immissione"));
    schede_->addTab(U("Stampa"));
    schede_->setExpanding(false);
    frame_[0] = CreaFrameImmissione();
    frame_[1] = CreaFrameStampa();
    // Connected only now that both frames exist: a QTabBar emits currentChanged when its first tab
    // is added, and the handler would then have used null frame pointers.
    connect(schede_, &QTabBar::currentChanged, this, [this](int scheda) {
        frame_[0]->setVisible(scheda == 0);
        frame_[1]->setVisible(scheda != 0);
    });
    // The signal for the first tab has already gone by unheard, so the print frame is hidden by
    // hand to match tab 0.
    frame_[1]->setVisible(false);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(schede_);
    colonna->addWidget(frame_[0]);
    colonna->addWidget(frame_[1]);
    auto* chiudi = new QHBoxLayout;
    chiudi->addStretch();
    chiudi->addWidget(BtUscita());
    colonna->addLayout(chiudi);
    // The form is as wide as its fields, narrower than its caption: the title bar would cut
    // it. It takes the caption's width in a bold face, with room for the icon and the button.
    QFont titolo = font();
    titolo.setBold(true);
    // A spacer of no height acts as a floor for the column's width; the layout cannot become
    // narrower than the caption plus 160 pixels.
    colonna->addItem(new QSpacerItem(QFontMetrics(titolo).horizontalAdvance(windowTitle()) +
                                         SpazioPulsantiTitolo,
                                     0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    // The dialog follows the layout's size hint and cannot be resized by the user. Since a hidden
    // frame takes no room, the window's size adapts when the tab changes.
    colonna->setSizeConstraint(QLayout::SetFixedSize);
}

// The boxes are added as children of an inner widget, code first, and laid out there; the store
// and delete buttons already exist in the base class and are only moved into this frame's row.
QWidget* CatalogoFiduciali::CreaFrameImmissione() {
    auto* cornice = new QFrame(this);
    cornice->setObjectName(QStringLiteral("Frame1_0"));
    cornice->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* caselle = new QWidget(cornice);
    AggiungiCasella({U("AOLB3001"), LunghezzaCodice, U(" Codice")}, caselle);
    AggiungiCasella({U("AOL"), 25, U(" Descrizione")}, caselle);
    AggiungiCasella({U("DOL"), 15, U(" Coordinata X")}, caselle);
    AggiungiCasella({U("DOL"), 15, U(" Coordinata Y")}, caselle);
    AggiungiCasella({U("AOL"), 40, U(" NOTE")}, caselle);
    ImpaginaCaselle(caselle, 0, 4);
    BtMem()->setToolTip(U("Memorizza Punto Fiduciale"));
    consCod_ = new QPushButton(U("C&onsultazione"), cornice);
    consCod_->setObjectName(QStringLiteral("ConsCod"));
    consCod_->setToolTip(U("Consultazione"));
    connect(consCod_, &QPushButton::clicked, this, [this] { Protetto([this] { ClicConsCod(); }); });
    // The record's buttons belong to the entry tab.
    auto* pulsanti = new QHBoxLayout;
    for (QPushButton* pulsante : {BtMem(), BtCanc(), consCod_})
        pulsanti->addWidget(pulsante);
    pulsanti->addStretch();
    auto* colonna = new QVBoxLayout(cornice);
    colonna->addWidget(caselle);
    colonna->addLayout(pulsanti);
    return cornice;
}

// The row number is also the index in datiS_: 0 is the lower bound and 1 the upper one, the order
// in which ClicStampa reads them. The button takes row 2 across both columns.
QWidget* CatalogoFiduciali::CreaFrameStampa() {
    auto* cornice = new QFrame(this);
    cornice->setObjectName(QStringLiteral("Frame1_1"));
    cornice->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* griglia = new QGridLayout(cornice);
    const char* didascalie[] = {" DAL codice", " AL codice"};
    for (int i = 0; i < 2; ++i) {
        auto* etichetta = new QLabel(U(didascalie[i]), cornice);
        etichetta->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        datiS_[i] = new QLineEdit(cornice);
        datiS_[i]->setObjectName(QStringLiteral("DatiS_%1").arg(i));
        datiS_[i]->setMaxLength(LunghezzaCodice);
        griglia->addWidget(etichetta, i, 0);
        griglia->addWidget(datiS_[i], i, 1);
    }
    btStampa_ = new QPushButton(U("Stampa catalogo fiduciali"), cornice);
    btStampa_->setObjectName(QStringLiteral("BtStampa"));
    connect(btStampa_, &QPushButton::clicked, this, [this] { Protetto([this] { ClicStampa(); }); });
    griglia->addWidget(btStampa_, 2, 0, 1, 2);
    return cornice;
}

// A row picked in the list becomes the form's record, after the question on the record left
// with changes.
void CatalogoFiduciali::ClicConsCod() {
    const auto codice = ConsultaTabella(stato_, interazione_, NumeroPuntiFiduciali, {},
                                        ModoConsultazione::Scelta, this);
    // An empty result means that no row was picked, and the record in the form stays as it is.
    if (!codice)
        return;
    ScegliRecord(0, *codice);
}

// The range is checked before a job is begun, so a reversed one such as DAL "B" and AL "A" ends
// with the message, while DAL "B" with an empty AL goes on to print.
void CatalogoFiduciali::ClicStampa() {
    const QString dal = datiS_[0]->text();
    const QString al = datiS_[1]->text();
    if (!IntervalloCodiciValido(dal, al)) {
        interazione_.beep();
        interazione_.messaggio(U(TestoSelezioneCodici));
        return;
    }
    // The callback's result tells an empty catalogue from a printable one. A range that matches no
    // code still records a page, so the message below is kept for a catalogue without points.
    const bool mostrata =
        RegistraEAnteprima(stato_, interazione_, stampante_, this, [&](LavoroStampa& lavoro) {
            return StampaCatalogoFiduciali(stato_, dal, al, lavoro, QDate::currentDate());
        });
    if (!mostrata) {
        interazione_.beep();
        interazione_.messaggio(U(TestoNessunFiduciale));
    }
}

void ApriCatalogoFiduciali(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                           QPrinter* stampante) {
    // The form lives on the stack: exec blocks until it is closed, and the form with its child
    // widgets is destroyed on return.
    CatalogoFiduciali modulo(stato, interazione, parent, stampante);
    if (modulo.Carica())
        modulo.exec();
}

} // namespace gravo
