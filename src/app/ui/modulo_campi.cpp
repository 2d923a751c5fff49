/*
 * Checks what is typed into a form's input boxes, and whether a box may be left, through one event
 * filter set on the form and its child widgets at the first show. A key or paste is filtered by
 * the box's type letter before the widget sees it; a focus change is turned into EntrataCasella or
 * UscitaCasella, and a failed check sends the focus back. The two share valorePrecedente_ and
 * campoCorrente_, from which the closing path also learns whether the focused box holds a change
 * not yet recorded. Boxes must be added before the form first shows, or they get no filter.
 * Closing passes through reject, which checks the focused box, then runs the closing step once.
 */
#include "app/ui/modulo_campi.h"

#include "app/core/centra_finestra.h"
#include "app/core/controllo_campo.h"
#include "app/core/filtro_tasti.h"
#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/core/tag_campo.h"
#include "app/ui/vid_arch.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/twips.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace gravo {

namespace {

constexpr auto ProprietaTag = "Tag";

// The box must be one of the two kinds that AggiungiCasella creates: the second cast is used
// without a test.
QString TestoCasella(const QWidget* casella) {
    if (const auto* riga = qobject_cast<const QLineEdit*>(casella))
        return riga->text();
    // A memo keeps the CR LF line ends that the program has always stored.
    return qobject_cast<const QPlainTextEdit*>(casella)->toPlainText().replace(
        u'\n', QStringLiteral("\r\n"));
}

// Where a typed character goes: the start of the selection it replaces, or the caret.
qsizetype PosizioneTasto(const QWidget* casella) {
    if (const auto* riga = qobject_cast<const QLineEdit*>(casella))
        return riga->hasSelectedText() ? riga->selectionStart() : riga->cursorPosition();
    // Without a selection a text cursor's selectionStart is the caret itself, so one call covers
    // both cases.
    return qobject_cast<const QPlainTextEdit*>(casella)->textCursor().selectionStart();
}

// The inverse of TestoCasella: "a\r\nb" goes in as two lines and is read back as "a\r\nb", so a
// text set and left alone does not look changed.
void ScriviCasella(QWidget* casella, const QString& testo) {
    if (auto* riga = qobject_cast<QLineEdit*>(casella)) {
        riga->setText(testo);
        return;
    }
    QString righe = testo;
    righe.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qobject_cast<QPlainTextEdit*>(casella)->setPlainText(righe);
}

// Focus that comes and goes with the window, not between its fields.
bool FuocoDellaFinestra(const QEvent* evento) {
    // The cast holds because CambioFuoco, the one caller, is reached only for FocusIn and
    // FocusOut.
    const auto motivo = static_cast<const QFocusEvent*>(evento)->reason();
    return motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason;
}

// The character to put through the key filter; a null one means that the key types nothing and
// goes on to the widget.
QChar CarattereTasto(const QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(CarattereInvio);
    case Qt::Key_Backspace:
        return QChar(CarattereBackspace);
    // Qt gives several of these keys a control character as their text. Without these cases it
    // would reach the filter as if typed, and Delete, for one, could be refused.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Escape:
        return {};
    default:
        break;
    }
    // Arrows and function keys have an empty text, and so pass unfiltered.
    return evento->text().isEmpty() ? QChar() : evento->text()[0];
}

// The editing shortcuts that every box takes as the platform's boxes do: they type nothing.
bool ScorciatoiaModifica(const QKeyEvent* evento) {
    // With Ctrl held a letter may arrive as a control character, which the filter would judge as
    // typing; hence the test by key sequence, made before CarattereTasto.
    return evento->matches(QKeySequence::SelectAll) || evento->matches(QKeySequence::Copy) ||
           evento->matches(QKeySequence::Cut);
}

// The keys with which a tab widget turns its pages from inside one of them.
bool TastoCambioScheda(const QKeyEvent* evento) {
    if (!(evento->modifiers() & Qt::ControlModifier))
        return false;
    switch (evento->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Length of a box's text as the program stores it, a line end as CR LF.
int LunghezzaMemorizzata(const QString& testo) {
    // "a\nb" has 3 characters in the widget and counts 4 here, the length that TestoCasella would
    // return.
    return static_cast<int>(testo.size() + testo.count(u'\n'));
}

} // namespace

ModuloCampi::ModuloCampi(StatoProgramma& stato, Interazione& interazione, QWidget* parent)
    : QDialog(parent), stato_(stato), interazione_(interazione) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

ModuloCampi::~ModuloCampi() = default;

// The index returned is the place in caselle_, and the boxes are known by it everywhere; entries
// are only appended, so an index stays good for the form's life.
int ModuloCampi::AggiungiCasella(const DefinizioneCasella& def, QWidget* contenitore) {
    const int indice = static_cast<int>(caselle_.size());
    QWidget* dati = nullptr;
    if (TagCampo(def.tag).Tipo() == u'M') {
        auto* area = new QPlainTextEdit(contenitore);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Otherwise Tab, which the key filter lets through, would be written into the text instead
        // of moving to the next field.
        area->setTabChangesFocus(true);
        dati = area;
    } else {
        auto* riga = new QLineEdit(contenitore);
        // A line box enforces its own limit while typing; for a text area TastoPremuto and Incolla
        // do it from the stored maxLength.
        if (def.maxLength > 0)
            riga->setMaxLength(def.maxLength);
        dati = riga;
    }
    // A text dropped with the mouse would pass no key filter: only free text boxes take one.
    const QChar tipo = TagCampo(def.tag).Tipo();
    if (tipo != u'A' && tipo != u'M')
        dati->setAcceptDrops(false);
    dati->setObjectName(QStringLiteral("Dati%1").arg(indice));
    // The Tag travels as a dynamic property, so that DisegnaBordi can find it on any child widget
    // without knowing the form's boxes.
    dati->setProperty(ProprietaTag, def.tag);
    QLabel* deslbl = nullptr;
    if (!def.didascalia.isEmpty()) {
        deslbl = new QLabel(def.didascalia, contenitore);
        deslbl->setObjectName(QStringLiteral("Deslbl%1").arg(indice));
        // As the box's buddy, the caption passes the focus to it when its mnemonic is pressed.
        deslbl->setBuddy(dati);
    }
    QLabel* ombra = nullptr;
    if (def.ombra) {
        ombra = new QLabel(contenitore);
        ombra->setObjectName(QStringLiteral("Ombra%1").arg(indice));
    }
    caselle_.push_back({dati, deslbl, ombra, def.maxLength});
    return indice;
}

// Both ends are included and rows start at 0: boxes 3 to 5 fill rows 0 to 2. The container must
// have no layout yet, and an index outside the list throws.
void ModuloCampi::ImpaginaCaselle(QWidget* contenitore, int da, int a) {
    auto* griglia = new QGridLayout(contenitore);
    for (int i = da; i <= a; ++i) {
        const Casella& c = caselle_.at(static_cast<size_t>(i));
        const int riga = i - da;
        if (c.deslbl)
            griglia->addWidget(c.deslbl, riga, 0, Qt::AlignTop);
        griglia->addWidget(c.dati, riga, 1);
        if (c.ombra)
            griglia->addWidget(c.ombra, riga, 2);
    }
    griglia->setColumnStretch(1, 1);
}

// A wrong index, -1 included, throws std::out_of_range instead of reading past the list.
QWidget* ModuloCampi::Dati(int casella) const {
    return caselle_.at(static_cast<size_t>(casella)).dati;
}

QLabel* ModuloCampi::Deslbl(int casella) const {
    return caselle_.at(static_cast<size_t>(casella)).deslbl;
}

// "&Foglio " becomes "Foglio"; a caption that holds nothing but blanks or the mnemonic sign falls
// back on the base class's name as well.
QString ModuloCampi::NomeCasella(int casella) const {
    const QLabel* didascalia = Deslbl(casella);
    QString nome = didascalia ? didascalia->text().trimmed() : QString();
    nome.remove(u'&');
    return nome.isEmpty() ? ModuloDati::NomeCasella(casella) : nome;
}

QLabel* ModuloCampi::Ombra(int casella) const {
    return caselle_.at(static_cast<size_t>(casella)).ombra;
}

QString ModuloCampi::Testo(int casella) const {
    return TestoCasella(Dati(casella));
}

void ModuloCampi::ImpostaTesto(int casella, const QString& testo) {
    ScriviCasella(Dati(casella), testo);
}

QString ModuloCampi::Tag(int casella) const {
    return Dati(casella)->property(ProprietaTag).toString();
}

int ModuloCampi::MaxLength(int casella) const {
    return caselle_.at(static_cast<size_t>(casella)).maxLength;
}

bool ModuloCampi::ImpostaOmbra(int casella, const QString& descrizione) {
    QLabel* ombra = Ombra(casella);
    if (!ombra)
        return false;
    ombra->setText(descrizione);
    return true;
}

// The focus moves once the handler that saved or deleted has ended, as the old forms' focus
// events came after the code that moved it: by then the record counts as unchanged.
void ModuloCampi::FuocoPrimaCasella() {
    // The form is the timer's context, so the call is dropped if the form is destroyed first; the
    // conditions are tested when it runs, since the form may have closed or box 0 been disabled
    // meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (!scaricato_ && !caselle_.empty() && Dati(0)->isEnabled())
            Dati(0)->setFocus(Qt::OtherFocusReason);
    });
}

// Sets the text against which UscitaCasella and CasellaInCorso measure a change. An override that
// skips this leaves them comparing with the previous box's text.
void ModuloCampi::EntrataCasella(int casella) {
    valorePrecedente_ = Testo(casella);
    campoCorrente_ = casella;
    entrato_ = true;
    // The filter runs before the widget handles the focus event, and a mouse click would then
    // place the caret and undo the selection; selecting from the event loop comes after both.
    if (auto* riga = qobject_cast<QLineEdit*>(Dati(casella)))
        QTimer::singleShot(0, riga, &QLineEdit::selectAll);
}

// The text is compared after the check, so whatever the check may have rewritten in the box counts
// as a change too.
bool ModuloCampi::UscitaCasella(int casella) {
    if (!ControllaUscita(casella))
        return false;
    if (Testo(casella) != valorePrecedente_)
        modificato_ = 1;
    return true;
}

void ModuloCampi::DoppioClicCasella(int) {}

bool ModuloCampi::F6Attivo(int) const {
    return true;
}

bool ModuloCampi::ControllaCasella(int casella) {
    return ControllaCampo(stato_, casella, *this);
}

QString ModuloCampi::TestoAmmesso(int casella) const {
    // The namespace is needed: inside the class the bare name finds the member, which takes an
    // index and not a Tag.
    return gravo::TestoAmmesso(Tag(casella));
}

void ModuloCampi::TastoF3() {
    if (stato_.PercorsoLavoro.isEmpty())
        interazione_.beep();
    else
        ApriVidArch(stato_, interazione_, this);
}

// Esc goes through the button so that whatever is connected to it runs; a disabled button ignores
// click(), and then Esc does not close the form.
void ModuloCampi::TastoEsc() {
    if (pulsanteChiudi_)
        pulsanteChiudi_->click();
    else
        close();
}

// While fuocoSilenzioso_ is up CambioFuoco lets focus events pass without handlers, so the box
// being left is not checked again. The earlier value is put back, not false, so that a call made
// inside another silent stretch does not end it.
void ModuloCampi::SpostaFuoco(int casella) {
    const bool prima = fuocoSilenzioso_;
    fuocoSilenzioso_ = true;
    Dati(casella)->setFocus(Qt::OtherFocusReason);
    fuocoSilenzioso_ = prima;
}

bool ModuloCampi::ControllaUscita(int casella) {
    if (!ControllaCasella(casella)) {
        RifiutaUscita(casella);
        return false;
    }
    TogliRifiuto();
    return true;
}

// The status text and the note are tracked apart because SegnalaRifiuto sets only the first, while
// the note may follow at a later event. avvisoRifiuto_ exists whenever casellaRifiutata_ is set,
// since both places that set it go on to MostraAvviso.
void ModuloCampi::TogliRifiuto() {
    if (rifiutoMostrato_) {
        rifiutoMostrato_ = false;
        MessaggioStato(interazione_, QString(), false);
    }
    if (casellaRifiutata_ >= 0) {
        Dati(casellaRifiutata_)->setToolTip(QString());
        casellaRifiutata_ = -1;
        avvisoRifiuto_->hide();
    }
}

void ModuloCampi::RifiutaUscita(int casella) {
    SpostaFuoco(casella);
    // Tested against the form and not the screen: a box on a page that is not in front is hidden
    // to the form.
    if (Dati(casella)->isVisibleTo(this)) {
        SegnalaRifiuto(casella);
        MostraRifiuto(casella);
        return;
    }
    // A box on a page being turned away would take the typing unseen: its page comes back once
    // the turn has ended. The turn moves the focus more than once; the refusal is said once.
    if (rifiutoInAttesa_)
        return;
    // Further focus losses during the same turn still send the focus back above, but neither beep
    // nor queue a second MostraRifiuto; the flag falls when the queued one runs.
    rifiutoInAttesa_ = true;
    SegnalaRifiuto(casella);
    QTimer::singleShot(0, this, [this, casella] {
        rifiutoInAttesa_ = false;
        MostraRifiuto(casella);
    });
}

// The box keeps the focus and its text; the reason stays beside it until the box accepts a
// value, so the digits typed next are not taken for the decimals.
void ModuloCampi::RifiutaDecimali(int casella) {
    const QString motivo = ValoreNonAccettato(QString::fromUtf8(AmmessoIntero));
    interazione_.beep();
    MessaggioStato(interazione_, motivo, false);
    rifiutoMostrato_ = true;
    // The form has a single note, so the box that had it before loses its tooltip when the refusal
    // moves to another.
    if (casellaRifiutata_ >= 0 && casellaRifiutata_ != casella)
        Dati(casellaRifiutata_)->setToolTip(QString());
    casellaRifiutata_ = casella;
    Dati(casella)->setToolTip(motivo);
    MostraAvviso(Dati(casella), motivo);
}

void ModuloCampi::SegnalaRifiuto(int casella) {
    interazione_.beep();
    MessaggioStato(interazione_, ValoreNonAccettato(TestoAmmesso(casella)), false);
    rifiutoMostrato_ = true;
}

// The refusal where the user is looking: the box's page in front, the focus in the box and
// the reason beside it, besides the main window's status bar.
void ModuloCampi::MostraRifiuto(int casella) {
    QWidget* dati = Dati(casella);
    const bool prima = fuocoSilenzioso_;
    // Turning pages moves the focus by itself; with the handlers running, each move could check a
    // box and refuse again.
    fuocoSilenzioso_ = true;
    // Climbs from the box to the form and, in each tab widget on the way, selects the page that
    // contains the box, so nested tab widgets are handled too.
    for (QWidget* sopra = dati->parentWidget(); sopra && sopra != this;
         sopra = sopra->parentWidget()) {
        auto* schede = qobject_cast<QTabWidget*>(sopra);
        for (int i = 0; schede && i < schede->count(); ++i)
            if (schede->widget(i)->isAncestorOf(dati))
                schede->setCurrentIndex(i);
    }
    dati->setFocus(Qt::OtherFocusReason);
    fuocoSilenzioso_ = prima;
    const QString motivo = ValoreNonAccettato(TestoAmmesso(casella));
    if (casellaRifiutata_ >= 0 && casellaRifiutata_ != casella)
        Dati(casellaRifiutata_)->setToolTip(QString());
    casellaRifiutata_ = casella;
    dati->setToolTip(motivo);
    MostraAvviso(dati, motivo);
}

// A note under the box, over whatever lies there, until the box accepts a value: a tip window
// would go at the release of the very key that was refused.
void ModuloCampi::MostraAvviso(QWidget* dati, const QString& motivo) {
    // Created at the first refusal and reused; it belongs to the form and to no layout, so it
    // moves none of the controls.
    if (!avvisoRifiuto_) {
        avvisoRifiuto_ = new QLabel(this);
        avvisoRifiuto_->setObjectName(QStringLiteral("AvvisoRifiuto"));
        avvisoRifiuto_->setForegroundRole(QPalette::ToolTipText);
        avvisoRifiuto_->setBackgroundRole(QPalette::ToolTipBase);
        avvisoRifiuto_->setAutoFillBackground(true);
        avvisoRifiuto_->setFrameStyle(QFrame::Box | QFrame::Plain);
        avvisoRifiuto_->setMargin(2);
    }
    avvisoRifiuto_->setText(motivo);
    avvisoRifiuto_->adjustSize();
    const QSize dimensione = avvisoRifiuto_->size();
    // Below the box if it fits, otherwise above. In a form 300 high, a box at 270 of height 20
    // ends at 290; a note 18 high would reach 308, so it goes to 270 - 18 = 252.
    QPoint angolo = dati->mapTo(this, QPoint(0, dati->height()));
    if (angolo.y() + dimensione.height() > height())
        angolo.setY(dati->mapTo(this, QPoint(0, 0)).y() - dimensione.height());
    // Shifted left to stay inside: in a form 400 wide a note of 150 under a box at 300 starts at
    // 250. A note wider than the form starts at 0, keeping its beginning in view.
    angolo.setX(std::max(0, std::min(angolo.x(), width() - dimensione.width())));
    avvisoRifiuto_->move(angolo);
    avvisoRifiuto_->raise();
    avvisoRifiuto_->show();
}

// True also when there is nothing to check: no box has the focus, or the handlers are silent. A
// change is not recorded here; that is left to UscitaCasella when the focus really goes.
bool ModuloCampi::CasellaAccettataPerScheda() {
    const int casella = IndiceCasella(focusWidget());
    if (casella < 0 || !entrato_ || casella != campoCorrente_ || fuocoSilenzioso_ || scaricato_)
        return true;
    // Starts true, so if the check throws, the error is shown and the page may turn.
    bool accettata = true;
    Protetto([this, casella, &accettata] { accettata = ControllaUscita(casella); });
    return accettata;
}

// A tab bar that takes no focus on a click would turn the page under a box being typed in,
// unchecked: the box is checked first, and a refused one keeps its page.
bool ModuloCampi::SchedaRifiutata(QTabBar* barra, const QMouseEvent* evento) {
    // A tab bar that takes the focus on a click makes the box lose it, and the box is then checked
    // by CambioFuoco.
    if (evento->button() != Qt::LeftButton || (barra->focusPolicy() & Qt::ClickFocus))
        return false;
    const int scheda = barra->tabAt(evento->position().toPoint());
    // A click beside the tabs (-1) or on the current one turns no page.
    if (scheda < 0 || scheda == barra->currentIndex())
        return false;
    return !CasellaAccettataPerScheda();
}

int ModuloCampi::CasellaInCorso() const {
    const int casella = IndiceCasella(focusWidget());
    // entrato_ matters because campoCorrente_ starts at 0: without it a filled box 0 never entered
    // would be compared with an empty valorePrecedente_ and seem changed.
    if (casella >= 0 && entrato_ && casella == campoCorrente_ && !CasellaChiave(casella) &&
        Testo(casella) != valorePrecedente_)
        return casella;
    return -1;
}

void ModuloCampi::RegistraCambioInCorso() {
    if (CasellaInCorso() >= 0)
        modificato_ = 1;
}

bool ModuloCampi::ControllaPrimaDiChiudere() {
    // A form that stores nothing at closing gets -1 here and closes without a check, whatever the
    // box holds.
    const int casella = SalvaInChiusura() ? CasellaInCorso() : -1;
    if (casella < 0 || ControllaCasella(casella)) {
        TogliRifiuto();
        return true;
    }
    if (!chiusuraObbligata_) {
        RifiutaUscita(casella);
        return false;
    }
    interazione_.beep();
    MessaggioStato(interazione_, ValoreNonAccettato(TestoAmmesso(casella)), false);
    // With the entry text back in the box, RegistraCambioInCorso then finds no difference and the
    // refused typing does not count as a change.
    ImpostaTesto(casella, valorePrecedente_);
    return true;
}

// close() on a visible dialog calls reject() before it returns, so the flag is up for exactly the
// check it has to influence.
void ModuloCampi::ChiudiComunque() {
    chiusuraObbligata_ = true;
    close();
    chiusuraObbligata_ = false;
}

void ModuloCampi::MostraFallimento(const Errore& errore) {
    ConcludiConErrore(interazione_, errore);
}

// The common end of Esc, the close button and the window's close box. Returning without
// QDialog::reject leaves the dialog visible, and Qt then drops the close request.
void ModuloCampi::reject() {
    if (!scaricato_) {
        bool puoChiudere = true;
        Protetto([this, &puoChiudere] { puoChiudere = ControllaPrimaDiChiudere(); });
        if (!puoChiudere)
            return;
        // Raised before the closing step: a close requested from inside the step does not run it
        // again, and focus changes during it call no handlers.
        scaricato_ = true;
        // A failure in the step is shown by Protetto, and the form closes after it.
        Protetto([this] {
            RegistraCambioInCorso();
            ScaricaModulo();
        });
    }
    QDialog::reject();
}

int ModuloCampi::IndiceCasella(QObject* oggetto) const {
    // focusWidget() gives null when nothing in the form has the focus.
    if (!oggetto)
        return -1;
    for (size_t i = 0; i < caselle_.size(); ++i) {
        QWidget* dati = caselle_[i].dati;
        if (oggetto == dati)
            return static_cast<int>(i);
        // A text area's mouse events arrive at its viewport, which therefore stands for the same
        // box.
        if (auto* area = qobject_cast<QPlainTextEdit*>(dati); area && oggetto == area->viewport())
            return static_cast<int>(i);
    }
    return -1;
}

// True means that the key is used up and the widget never sees it; false lets the widget do its
// own editing.
bool ModuloCampi::TastoPremuto(int casella, QKeyEvent* evento) {
    if (ScorciatoiaModifica(evento))
        return false;
    if (evento->matches(QKeySequence::Paste)) {
        Incolla(casella);
        return true;
    }
    const QChar tasto = CarattereTasto(evento);
    if (tasto.isNull())
        return false;
    const QChar tipo = TagCampo(Tag(casella)).Tipo();
    switch (FiltraTasto(tipo, tasto, Testo(casella), PosizioneTasto(Dati(casella)))) {
    case EsitoTasto::CampoSuccessivo:
        focusNextChild();
        return true;
    case EsitoTasto::Rifiuta:
        if (DecimaleInIntero(tipo, tasto))
            RifiutaDecimali(casella);
        else
            interazione_.beep();
        return true;
    case EsitoTasto::Accetta:
        break;
    }
    // The filter may accept a key in another form than typed: the replacement is inserted by hand,
    // over any selection and within the length limit, and the original key is stopped.
    if (const QChar carattere = CarattereDigitato(tipo, tasto); carattere != tasto) {
        if (auto* riga = qobject_cast<QLineEdit*>(Dati(casella)))
            riga->insert(QString(carattere));
        return true;
    }
    // A text area has no length limit of its own.
    const auto* area = qobject_cast<QPlainTextEdit*>(Dati(casella));
    const int massimo = MaxLength(casella);
    // Measured as stored: with a limit of 10, "abcd\nefgh" is 9 characters in the area but 10
    // stored, so the next key is refused. With a selection the key replaces text, and Backspace
    // only shortens it, so both pass.
    if (area && massimo > 0 && tasto != QChar(CarattereBackspace) &&
        !area->textCursor().hasSelection() && Testo(casella).size() >= massimo) {
        interazione_.beep();
        return true;
    }
    return false;
}

// FiltraIncolla receives the present text with the start and length of the selection, because what
// may be pasted depends on what will remain around it.
void ModuloCampi::Incolla(int casella) {
    const QString appunti = TestoIncollato(casella, QGuiApplication::clipboard()->text());
    const QChar tipo = TagCampo(Tag(casella)).Tipo();
    const int massimo = MaxLength(casella);
    if (auto* riga = qobject_cast<QLineEdit*>(Dati(casella))) {
        const bool selezione = riga->hasSelectedText();
        const int inizio = selezione ? riga->selectionStart() : riga->cursorPosition();
        const int lunghezza = selezione ? static_cast<int>(riga->selectedText().size()) : 0;
        const EsitoIncolla esito = FiltraIncolla(tipo, appunti, riga->text(), inizio, lunghezza);
        if (esito.decimali) {
            RifiutaDecimali(casella); // the selection stays as it was
            return;
        }
        // Room counts the selection as already gone: limit 10, text 8, selection 3 leaves 10 - (8
        // - 3) = 5. A line box never holds more than its limit, so the room is not negative.
        const auto spazio =
            massimo > 0 ? massimo - (riga->text().size() - lunghezza) : appunti.size();
        riga->insert(esito.accettato.left(spazio));
        if (esito.rifiutati || esito.accettato.size() > spazio)
            interazione_.beep();
        return;
    }
    auto* area = qobject_cast<QPlainTextEdit*>(Dati(casella));
    QTextCursor cursore = area->textCursor();
    const QString testo = area->toPlainText();
    const int inizio = cursore.selectionStart();
    const int lunghezza = cursore.selectionEnd() - inizio;
    const EsitoIncolla esito = FiltraIncolla(tipo, appunti, testo, inizio, lunghezza);
    QString accettato = esito.accettato;
    bool tagliato = false;
    if (massimo > 0) {
        // Both lengths count a line end as two: with limit 20, text "abc\ndef" (8) and selection
        // "c\nd" (4), the room is 20 - (8 - 4) = 16.
        const int spazio = massimo - (LunghezzaMemorizzata(testo) -
                                      LunghezzaMemorizzata(testo.mid(inizio, lunghezza)));
        // One character at a time, since the last may weigh one or two. If the area is already
        // over its limit the room is negative and the loop stops at an empty text.
        while (!accettato.isEmpty() && LunghezzaMemorizzata(accettato) > spazio) {
            accettato.chop(1);
            tagliato = true;
        }
    }
    cursore.insertText(accettato);
    // textCursor() returns a copy; setting it back puts the visible caret after the pasted text.
    area->setTextCursor(cursore);
    if (esito.rifiutati || tagliato)
        interazione_.beep();
}

// The box's own menu, with its "Incolla" through the key filter as Ctrl+V.
void ModuloCampi::MenuCasella(int casella, QContextMenuEvent* evento) {
    QMenu* menu = nullptr;
    if (auto* riga = qobject_cast<QLineEdit*>(Dati(casella)))
        menu = riga->createStandardContextMenu();
    else
        menu = qobject_cast<QPlainTextEdit*>(Dati(casella))->createStandardContextMenu();
    if (auto* incolla = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // The action's built-in connection has to go first, or the text would be pasted a second
        // time without the filter.
        disconnect(incolla, &QAction::triggered, nullptr, nullptr);
        connect(incolla, &QAction::triggered, this, [this, casella] { Incolla(casella); });
    }
    menu->exec(evento->globalPos());
    // The caller owns a standard context menu; exec has returned, so the chosen action has already
    // run.
    delete menu;
}

// F3 works from any control of the form, with casella at -1; F6 needs a box, and is used up even
// when F6Attivo says no.
bool ModuloCampi::TastoRilasciato(int casella, int tasto) {
    if (tasto == Qt::Key_F3) {
        Protetto([this] { TastoF3(); });
        return true;
    }
    if (tasto == Qt::Key_F6 && casella >= 0) {
        if (F6Attivo(casella))
            Protetto([this, casella] { DoppioClicCasella(casella); });
        return true;
    }
    return false;
}

// Focus moving between the fields of the form; true when the box keeps it. Focus that comes
// with the window enters only a box that the form has not entered yet: the first one, when the
// form shows.
bool ModuloCampi::CambioFuoco(QObject* oggetto, int casella, QEvent* evento) {
    // Only the box's own widget counts here, not its viewport, so that a text area is not entered
    // or left twice.
    if (casella < 0 || oggetto != Dati(casella) || fuocoSilenzioso_ || scaricato_)
        return false;
    const bool entraConLaFinestra =
        evento->type() == QEvent::FocusIn && (!entrato_ || casella != campoCorrente_);
    if (FuocoDellaFinestra(evento) && !entraConLaFinestra)
        return false;
    if (evento->type() == QEvent::FocusIn) {
        Protetto([this, casella] { EntrataCasella(casella); });
        return false;
    }
    // Stays true if the handler throws: the error box is shown and the focus is let go.
    bool passa = true;
    Protetto([this, casella, &passa] { passa = UscitaCasella(casella); });
    return !passa; // a refused box keeps the focus: it never sees the focus leave
}

bool ModuloCampi::eventFilter(QObject* oggetto, QEvent* evento) {
    const int casella = IndiceCasella(oggetto);
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* tasto = static_cast<QKeyEvent*>(evento);
        // Taken before anything else, so neither the box nor QDialog's own Esc handling sees the
        // key.
        if (tasto->key() == Qt::Key_Escape) {
            Protetto([this] { TastoEsc(); });
            return true;
        }
        // Checked before the key filter: once the key reached the tab widget, the page would turn
        // under a refused text.
        if (casella >= 0 && TastoCambioScheda(tasto) && !CasellaAccettataPerScheda())
            return true;
        return casella >= 0 && TastoPremuto(casella, tasto);
    }
    case QEvent::MouseButtonPress:
        if (auto* barra = qobject_cast<QTabBar*>(oggetto))
            return SchedaRifiutata(barra, static_cast<QMouseEvent*>(evento));
        return QDialog::eventFilter(oggetto, evento);
    case QEvent::KeyRelease:
        return TastoRilasciato(casella, static_cast<QKeyEvent*>(evento)->key());
    case QEvent::MouseButtonDblClick:
        if (casella >= 0)
            Protetto([this, casella] { DoppioClicCasella(casella); });
        // The widget still gets the double click and selects as usual.
        return false;
    case QEvent::ContextMenu:
        if (casella < 0)
            return false;
        MenuCasella(casella, static_cast<QContextMenuEvent*>(evento));
        return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        return CambioFuoco(oggetto, casella, evento);
    default:
        return QDialog::eventFilter(oggetto, evento);
    }
}

// Done at the first show and not in the constructor, because derived forms add their boxes after
// this constructor has run. The form filters itself separately, as AnteprimaTasti reaches only its
// descendants.
void ModuloCampi::showEvent(QShowEvent* evento) {
    if (!centrato_) {
        centrato_ = true;
        installEventFilter(this);
        AnteprimaTasti(this, this);
        DisegnaBordi(this);
        Centra();
    }
    QDialog::showEvent(evento);
}

QPoint ModuloCampi::PosizioneIniziale(QSize dimensione) const {
    return PosizioneCentrata(stato_.LimiteDestro, stato_.LimiteBasso, dimensione);
}

void ModuloCampi::Centra() {
    // The limits in stato_ are in twips, so the size is converted before centring and the corner
    // back to pixels after it.
    const QPoint angolo = PosizioneIniziale(
        {TwipsDaPixel(frameGeometry().width()), TwipsDaPixel(frameGeometry().height())});
    move(PixelDaTwips(angolo.x()), PixelDaTwips(angolo.y()));
}

void DisegnaBordi(QWidget* modulo) {
    for (QWidget* controllo : modulo->findChildren<QWidget*>()) {
        const QVariant tag = controllo->property(ProprietaTag);
        if (!tag.isValid() || !TagCampo(tag.toString()).Contornato())
            continue;
        // Labels and text areas are QFrames, but a QLineEdit is not, and has its frame switched on
        // by its own property.
        if (auto* cornice = qobject_cast<QFrame*>(controllo)) {
            cornice->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            cornice->setLineWidth(1);
        } else if (auto* riga = qobject_cast<QLineEdit*>(controllo)) {
            riga->setFrame(true);
        }
    }
}

// Covers the widgets that exist at the time of the call; one created later needs its own
// installEventFilter.
void AnteprimaTasti(QWidget* finestra, QObject* filtro) {
    for (QWidget* figlio : finestra->findChildren<QWidget*>())
        figlio->installEventFilter(filtro);
}

ModuloCampi::PulsantiElabora ModuloCampi::ImpaginaElabora(QWidget* schede, QWidget* cornice,
                                                          QWidget* sotto,
                                                          const std::function<void()>& elabora) {
    auto* stampa = new QPushButton(QStringLiteral("&Elabora"), this);
    stampa->setObjectName(QStringLiteral("Stampa"));
    auto* chiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    chiudi->setObjectName(QStringLiteral("Chiudi"));
    ImpostaPulsanteChiudi(chiudi);
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
    // The function is copied into the connection, since the caller's object may be gone by the
    // time the button is clicked.
    connect(stampa, &QPushButton::clicked, this, [elabora] { elabora(); });
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(stampa);
    pulsanti->addStretch();
    pulsanti->addWidget(chiudi);
    auto* colonna = new QVBoxLayout(this);
    // No automatic spacing, so that the tab strip touches its frame; the gaps further down are
    // added one by one.
    colonna->setSpacing(0);
    colonna->addWidget(schede);
    colonna->addWidget(cornice);
    colonna->addSpacing(8);
    if (sotto) {
        colonna->addWidget(sotto);
        colonna->addSpacing(8);
    }
    colonna->addLayout(pulsanti);
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    return {stampa, chiudi};
}

ModuloCampi::PaginaGenerale ModuloCampi::CreaPaginaGenerale() {
    auto* schede = new QTabBar(this);
    schede->setObjectName(QStringLiteral("TabStrip1"));
    schede->addTab(QStringLiteral("Generale"));
    schede->setExpanding(false);
    auto* cornice = new QFrame(this);
    cornice->setObjectName(QStringLiteral("Frame1"));
    cornice->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return {schede, cornice, new QGridLayout(cornice)};
}

// The definition needs a caption: without one Deslbl(i) is null and there is no label to place in
// the grid.
int ModuloCampi::AggiungiCasellaInRiga(const DefinizioneCasella& definizione,
                                       const PaginaGenerale& pagina, int riga) {
    const int i = AggiungiCasella(definizione, pagina.cornice);
    if (auto* casella = qobject_cast<QLineEdit*>(Dati(i)))
        casella->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pagina.griglia->addWidget(Deslbl(i), riga, 0);
    pagina.griglia->addWidget(Dati(i), riga, 1);
    return i;
}

QLabel* ModuloCampi::Spiegazione(const QString& testo, const PaginaGenerale& pagina,
                                 int caratteri) {
    auto* aiuto = new QLabel(testo, pagina.cornice);
    aiuto->setObjectName(QStringLiteral("Label1"));
    aiuto->setWordWrap(true);
    // Wrapped text has no natural width; the width of `caratteri` letters "n" in the label's font
    // sets the least one, so 40 gives lines of roughly 40 characters.
    aiuto->setMinimumWidth(aiuto->fontMetrics().horizontalAdvance(QString(caratteri, u'n')));
    return aiuto;
}

} // namespace gravo
