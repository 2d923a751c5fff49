/*
 * Runs the shared window of the table editors: a grid whose cells are typed into through a single
 * line edit laid over the current cell. Rows go from LeggiRighe into `caricate_` and the grid; a
 * cell edit returns to the grid through Conferma, which sets `modificato_`, and Memorizza checks
 * the grid's rows and hands them to Scrivi. Button commands, saving and closing begin with
 * Conferma, so that text still in the box is not left behind, and they stop when it refuses.
 * Subclasses supply the columns, the reading and writing and the questions, and call Carica once
 * they are constructed. The free functions at the end find, raise or show an editor, inside an MDI
 * area or as a window of its own.
 */
#include "editors/ui/editor_cella_finestra.h"

#include "app/core/centra_finestra.h"
#include "app/core/cursore_attesa.h"
#include "app/core/geometria_finestra.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/core/testi_numerici.h"
#include "app/ui/vid_arch.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/tastiera/codice_tasto.h"
#include "platform/twips.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace gravo {

namespace {

// Least size for a first opening; a saved size replaces it. At 1440 twips to the inch it is about
// 6.7 by 4.4 inches.
constexpr int LarghezzaProgetto = 9600; // twips
constexpr int AltezzaProgetto = 6360;
constexpr int TastoBackspace = 8;

// One font for the grid, the box over it and the width measurements in PreparaGriglia, so that
// they agree with each other.
QFont CarattereGriglia() {
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPointSizeF(11.25);
    carattere.setBold(false);
    return carattere;
}

// The character a key press types, as the grid's key press saw it; 0 for none.
int CarattereTasto(const QKeyEvent* evento) {
    const QString testo = evento->text();
    // Text of two UTF-16 units, as for a character outside the basic plane, counts as no character
    // too.
    if (testo.size() != 1)
        return 0;
    return testo.front().unicode();
}

} // namespace

// Only the controls are made here. Virtual calls from this constructor would not reach the
// subclass, so columns and rows wait for Carica.
EditorCellaFinestra::EditorCellaFinestra(StatoProgramma& stato, Interazione& interazione,
                                         QWidget* parent)
    : QWidget(parent), stato_(stato), interazione_(interazione) {
    CreaControlli();
}

void EditorCellaFinestra::CreaControlli() {
    auto* principale = new QVBoxLayout(this);
    auto* alto = new QHBoxLayout;
    // The order matters: a button's position is the index ClicOperazione switches on, with the
    // fourth handled by its default case.
    const char* titoli[] = {"Aggiungi", "Inserisci", "Elimina", "Memorizza"};
    for (int i = 0; i < 4; ++i) {
        auto* pulsante = new QPushButton(QString::fromLatin1(titoli[i]), this);
        pulsante->setAutoDefault(false);
        connect(pulsante, &QPushButton::clicked, this, [this, i] { ClicOperazione(i); });
        opStaz_[static_cast<size_t>(i)] = pulsante;
        alto->addWidget(pulsante);
    }
    mess_ = new QPlainTextEdit(this);
    mess_->setReadOnly(true);
    // The check's texts are long: they wrap, with room for the two findings of a leg on a
    // narrow window, and scroll beyond that.
    mess_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Four lines plus the frame and 8 spare pixels: with a line spacing of 17 and a frame of 1
    // that makes 68 + 2 + 8 = 78.
    mess_->setFixedHeight(mess_->fontMetrics().lineSpacing() * 4 + 2 * mess_->frameWidth() + 8);
    mess_->setFocusPolicy(Qt::ClickFocus);
    alto->addWidget(mess_, 1);
    principale->addLayout(alto);

    tabStrip_ = new QTabWidget(this);
    auto* pagina = new QWidget(tabStrip_);
    auto* layoutPagina = new QVBoxLayout(pagina);
    lavori_ = new Griglia(pagina);
    lavori_->setFont(CarattereGriglia());
    // The first size shows every column: a station's readings are read across the row.
    lavori_->setLarghezzaDalleColonne(true);
    layoutPagina->addWidget(lavori_);
    tabStrip_->addTab(pagina, QString());
    principale->addWidget(tabStrip_, 1);

    auto* basso = new QHBoxLayout;
    consultazione_ = new QPushButton(QStringLiteral("&Ricerca Letture"), this);
    consultazione_->setAutoDefault(false);
    connect(consultazione_, &QPushButton::clicked, this, [this] { ClicConsultazione(); });
    btUscita_ = new QPushButton(QStringLiteral("&Chiudi"), this);
    btUscita_->setAutoDefault(false);
    connect(btUscita_, &QPushButton::clicked, this, [this] { Chiudi(); });
    basso->addWidget(consultazione_);
    basso->addStretch(1);
    basso->addWidget(btUscita_);
    principale->addLayout(basso);

    // The box is a child of the grid, so the cell rectangle the grid returns can be used directly
    // as its geometry.
    txtEdit_ = new QLineEdit(lavori_);
    txtEdit_->setFrame(false);
    txtEdit_->setFont(CarattereGriglia());
    txtEdit_->hide();
    txtEdit_->installEventFilter(this);
    txtEdit_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(txtEdit_, &QLineEdit::customContextMenuRequested, this,
            [this](const QPoint& punto) { MenuCasella(punto); });
    // Watches for the grid regaining focus, one of the two events that commit an open edit; the
    // other is the change of current cell connected below.
    lavori_->installEventFilter(this);

    connect(lavori_, &Griglia::tastoPremuto, this,
            [this](int codice, QKeyEvent* evento) { TastoGriglia(codice, evento); });
    connect(lavori_, &Griglia::tastoRilasciato, this,
            [this](int codice, QKeyEvent* evento) { TastoRilasciatoGriglia(codice, evento); });
    connect(lavori_, &Griglia::doppioClic, this, [this] { IniziaModificaCella(32); });
    // Another cell chosen while editing: the edit goes to the cell where it started.
    connect(&lavori_->modello(), &ModelloGriglia::cellaCorrenteCambiata, this,
            [this](int, int) { Conferma(); });
    resize(PixelDaTwips(LarghezzaProgetto), PixelDaTwips(AltezzaProgetto));
}

// The columns are laid out once, here; later reloads, such as a change of station, call Ricarica
// alone.
bool EditorCellaFinestra::Carica() {
    tabStrip_->setTabText(0, TitoloScheda());
    PreparaGriglia();
    return Ricarica();
}

bool EditorCellaFinestra::Ricarica() {
    // Cleared before the grid is refilled: a change of current cell during the filling calls
    // Conferma, which would otherwise write the abandoned text into the new rows.
    inModifica_ = false;
    txtEdit_->hide();
    CursoreAttesa(interazione_);
    const bool riuscito = Protetto([this] {
        caricate_ = LeggiRighe();
        // The two copies start equal but serve different ends. `lette_` is the last known state of
        // the database, compared in ConfermaScrittura; `caricate_` holds the records the grid
        // stands for and is passed to Scrivi.
        lette_ = caricate_;
        RiempiGriglia(lavori_->modello(), Intestazioni(), ColonneDati(), caricate_.righe);
        mess_->setPlainText(MessaggioCaricamento(static_cast<int>(caricate_.righe.size())));
    });
    CursoreNormale(interazione_);
    modificato_ = 0;
    txtEdit_->clear();
    txtEdit_->hide();
    return riuscito;
}

void EditorCellaFinestra::PreparaGriglia() {
    ModelloGriglia& griglia = lavori_->modello();
    griglia.setFixedRows(0);
    griglia.setFixedCols(0);
    griglia.setRows(1);
    // One more than the data columns, as column 0 carries the row numbers. The header text is
    // split the same way, so title `c` belongs to column `c`.
    griglia.setCols(ColonneDati() + 1);
    const QStringList titoli = Intestazioni().split(u'|');
    const QFontMetrics metrica(CarattereGriglia());
    const auto larghezza = [&metrica](const QString& testo) {
        return TwipsDaPixel(metrica.horizontalAdvance(testo) + 8);
    };
    griglia.setColWidth(0, larghezza(QStringLiteral(" 00 ")));
    for (int c = 1; c <= ColonneDati(); ++c) {
        // Room for the header and for a typical value of the column.
        const QString esempio = Tipo(c) == TipoColonna::Testo ? QStringLiteral("XXXXXXXXXX")
                                                              : QStringLiteral("0000.0000");
        griglia.setColWidth(c, std::max(larghezza(titoli.value(c)), larghezza(esempio)));
    }
    for (int c = 0; c <= ColonneDati(); ++c)
        Allinea(c);
    // Read last, so that widths kept from an earlier session replace the measured ones.
    LeggiLarghezzeColonne(griglia, stato_.FileIni(), Sezione());
}

std::vector<QStringList> EditorCellaFinestra::Righe() const {
    return RigheDati(lavori_->modello());
}

// An empty message clears the box without a beep. After SostituisciMess the box is hidden, and
// only the beep is noticed.
void EditorCellaFinestra::MostraVerifica(const QString& messaggio) {
    mess_->setPlainText(QString(messaggio).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (!messaggio.isEmpty())
        interazione_.beep();
}

// ---- Editing ----

bool EditorCellaFinestra::CellaCorrenteChiusa(bool segnala) {
    const ModelloGriglia& griglia = lavori_->modello();
    // An empty reason means the cell may be edited; a text both closes it and explains why.
    const QString motivo = MotivoCellaChiusa(griglia.Row(), griglia.Col());
    if (motivo.isEmpty())
        return false;
    if (segnala)
        MostraVerifica(motivo);
    return true;
}

void EditorCellaFinestra::TastoGriglia(int codice, QKeyEvent* evento) {
    if (codice == TastoEsc) {
        evento->accept();
        Chiudi();
        return;
    }
    const int carattere = CarattereTasto(evento);
    // Returning before `accept` leaves these keys to the grid. Enter and Backspace are the two
    // control characters handled here.
    if (carattere == 0 ||
        (carattere < 32 && carattere != TastoInvio && carattere != TastoBackspace))
        return; // arrows, page keys: the grid moves
    evento->accept();
    // Enter on a closed cell brings no message, since it is not an attempt to type.
    if (CellaCorrenteChiusa(carattere != TastoInvio))
        return;
    if (carattere == TastoInvio) {
        Invio();
        return;
    }
    txtEdit_->clear();
    IniziaModificaCella(carattere);
}

void EditorCellaFinestra::TastoRilasciatoGriglia(int codice, QKeyEvent* evento) {
    if (codice == TastoF2) {
        evento->accept();
        if (!CellaCorrenteChiusa(true))
            IniziaModificaCella(0);
    } else if (codice == TastoF3) {
        // Accepted so that the key does not travel up to keyReleaseEvent, which opens the same
        // window when the focus is elsewhere.
        evento->accept();
        ApriVidArchLavoro(stato_, interazione_, this);
    }
}

void EditorCellaFinestra::IniziaModificaCella(int tasto) {
    const ModelloGriglia& griglia = lavori_->modello();
    const int riga = griglia.Row();
    const int colonna = griglia.Col();
    if (griglia.fissa(riga, colonna))
        return;
    const TipoColonna tipo = Tipo(colonna);
    // `tasto` is the typed character, 32 for a double click or 0 for F2 and for a reopened edit;
    // together with the column type and the old text it decides what the box starts with.
    const InizioModifica inizio = IniziaModifica(tipo, tasto, griglia.TextMatrix(riga, colonna));
    const TagEditor tag = TagCella(colonna);
    // Kept on the box because TastoEditor reads it at every key to choose the filter.
    txtEdit_->setProperty("Tag", tag.tag);
    txtEdit_->setMaxLength(tag.maxLength);
    txtEdit_->setText(inizio.testo);
    txtEdit_->setCursorPosition(inizio.cursore);
    // The cell is remembered here because the grid's current cell may already be another one when
    // Conferma runs.
    rigaModifica_ = riga;
    colonnaModifica_ = colonna;
    inModifica_ = true;
    // Scrolling comes before the rectangle is asked for: it moves the cell, and the box would be
    // placed where the cell used to be.
    lavori_->scrollTo(lavori_->modello().index(riga, colonna));
    txtEdit_->setGeometry(lavori_->rettangoloCella(riga, colonna));
    txtEdit_->show();
    txtEdit_->raise();
    txtEdit_->setFocus(Qt::OtherFocusReason);
}

// True means the key has been used up; false lets the line edit handle it in its usual way.
bool EditorCellaFinestra::TastoEditor(QKeyEvent* evento) {
    // Paste is caught before the line edit sees it, so that the clipboard passes the column's
    // check in Incolla.
    if (evento->matches(QKeySequence::Paste)) {
        Incolla();
        return true;
    }
    switch (CodiceTasto(evento->key())) {
    case TastoEsc:
        Annulla();
        return true;
    case TastoInvio:
        if (Conferma())
            lavori_->setFocus(Qt::OtherFocusReason);
        return true;
    case TastoSu:
    case TastoGiu: {
        const bool su = CodiceTasto(evento->key()) == TastoSu;
        // The row moves only after a successful commit. Up stops below the fixed rows and down at
        // the last row: with 5 rows, at index 4.
        if (!Conferma())
            return true;
        lavori_->setFocus(Qt::OtherFocusReason);
        ModelloGriglia& griglia = lavori_->modello();
        if (su && griglia.Row() > griglia.FixedRows())
            griglia.setRow(griglia.Row() - 1);
        else if (!su && griglia.Row() < griglia.Rows() - 1)
            griglia.setRow(griglia.Row() + 1);
        return true;
    }
    default:
        break;
    }
    // The keypad's Enter, where not already treated as Enter above, ends here; its text is a
    // single control character and would otherwise go to the filter.
    if (evento->key() == Qt::Key_Enter)
        return true;
    const QString testo = evento->text();
    if (testo.size() != 1 || evento->key() == Qt::Key_Delete)
        return false; // caret and other editing keys
    // A typed character replaces the selection, so it will land at the selection's start rather
    // than at the cursor.
    const int posizione =
        txtEdit_->hasSelectedText() ? txtEdit_->selectionStart() : txtEdit_->cursorPosition();
    const QString tag = txtEdit_->property("Tag").toString();
    switch (FiltraTastoCella(tag, testo.front(), txtEdit_->text(), posizione)) {
    case EsitoTasto::Accetta:
        if (const QChar carattere =
                CarattereDigitato(tag.isEmpty() ? QChar(u'A') : tag.front(), testo.front());
            carattere != testo.front()) {
            // The decimal point of a number box in place of the typed ",".
            txtEdit_->insert(QString(carattere));
            return true;
        }
        return false;
    case EsitoTasto::Rifiuta:
        interazione_.beep();
        return true;
    case EsitoTasto::CampoSuccessivo:
        return true;
    }
    return true;
}

// True means that nothing holds the caller back: no edit was open, the text was unchanged or it
// was stored. False means that the text was refused and will come back in the box.
bool EditorCellaFinestra::Conferma() {
    if (!inModifica_)
        return true;
    // Cleared before hiding, because losing the box can give the grid the focus, which calls
    // Conferma again; the second call then returns at once.
    inModifica_ = false;
    txtEdit_->hide();
    ModelloGriglia& griglia = lavori_->modello();
    // The row or column may have gone since the edit began; the text then has no cell to go to and
    // is dropped.
    if (rigaModifica_ >= griglia.Rows() || colonnaModifica_ >= griglia.Cols())
        return true;
    const QString testo = txtEdit_->text();
    // An untouched cell keeps its text, also a number an older version stored with its comma.
    if (testo == griglia.TextMatrix(rigaModifica_, colonnaModifica_))
        return true;
    const bool numero = Tipo(colonnaModifica_) == TipoColonna::Numero;
    if (numero && !NumeroLeggibile(testo)) {
        interazione_.beep();
        interazione_.messaggio(
            TestoNonNumero(rigaModifica_, griglia.TextMatrix(0, colonnaModifica_), testo));
        // Reopened once the event that asked for the commit is over: a click on another cell
        // commits on the grid's focus and again on the cell's change.
        QTimer::singleShot(0, this, [this, testo] { RiapriModifica(testo); });
        return false;
    }
    // A comma left in the box (that of a stored value edited in place) goes as a typed one.
    const QString valore = numero ? PuntoDecimale(testo) : testo;
    // Compared again after the conversion: "12,5" in the box over a stored "12.5" becomes the same
    // text and does not mark the grid as changed.
    if (valore == griglia.TextMatrix(rigaModifica_, colonnaModifica_))
        return true;
    griglia.setTextMatrix(rigaModifica_, colonnaModifica_, valore);
    modificato_ = 1;
    // The row's check follows the write, so a failure in it takes back neither the value nor the
    // changed mark. Column 1 is stored without this check.
    if (colonnaModifica_ > 1) {
        const int riga = rigaModifica_;
        Protetto([this, riga] { Verifica(riga); });
    }
    return true;
}

// The refused text back in the box on the cell where it was typed, to be put right.
void EditorCellaFinestra::RiapriModifica(const QString& testo) {
    ModelloGriglia& griglia = lavori_->modello();
    // This runs from the timer, after other events: a new edit may have started by then, or the
    // row may no longer exist.
    if (inModifica_ || rigaModifica_ >= griglia.Rows() || colonnaModifica_ >= griglia.Cols())
        return;
    griglia.setRow(rigaModifica_);
    griglia.setCol(colonnaModifica_);
    // Opens the box with the cell's stored text, which the next line replaces with the refused
    // one.
    IniziaModificaCella(0);
    txtEdit_->setText(testo);
}

void EditorCellaFinestra::Incolla() {
    const bool selezione = txtEdit_->hasSelectedText();
    const int inizio = selezione ? txtEdit_->selectionStart() : txtEdit_->cursorPosition();
    const int lunghezza = selezione ? static_cast<int>(txtEdit_->selectedText().size()) : 0;
    const QString incollato = QGuiApplication::clipboard()->text();
    const auto testo = TestoDopoIncolla(Tipo(colonnaModifica_), incollato, txtEdit_->text(), inizio,
                                        lunghezza, txtEdit_->maxLength());
    if (!testo) {
        interazione_.beep();
        interazione_.messaggio(TestoNonNumero(rigaModifica_,
                                              lavori_->modello().TextMatrix(0, colonnaModifica_),
                                              incollato.section(u'\n', 0, 0).trimmed()));
        return;
    }
    // Puts the cursor just after the pasted part. With "34" selected in "12345" and "789" pasted,
    // the text becomes "127895" and the cursor 2 + (6 - 5) + 2 = 5.
    const int cursore =
        inizio + static_cast<int>(testo->size() - txtEdit_->text().size()) + lunghezza;
    txtEdit_->setText(*testo);
    txtEdit_->setCursorPosition(std::min(cursore, static_cast<int>(testo->size())));
}

// The box's own menu, its "Incolla" going through the same rule as Ctrl+V.
void EditorCellaFinestra::MenuCasella(const QPoint& punto) {
    QMenu* menu = txtEdit_->createStandardContextMenu();
    if (auto* incolla = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // The line edit's own paste is detached first, or the text would go in twice, once without
        // the check.
        disconnect(incolla, &QAction::triggered, nullptr, nullptr);
        connect(incolla, &QAction::triggered, this, [this] { Incolla(); });
    }
    menu->exec(txtEdit_->mapToGlobal(punto));
    // The caller owns the menu Qt creates here, and `exec` returns only when it has closed.
    delete menu;
}

void EditorCellaFinestra::Annulla() {
    // Must come before the focus change: the grid's FocusIn calls Conferma, which would commit the
    // text being cancelled.
    inModifica_ = false;
    txtEdit_->hide();
    lavori_->setFocus(Qt::OtherFocusReason);
}

bool EditorCellaFinestra::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == txtEdit_ && evento->type() == QEvent::KeyPress)
        return TastoEditor(static_cast<QKeyEvent*>(evento));
    if (oggetto == txtEdit_ && evento->type() == QEvent::ShortcutOverride) {
        // Esc and Enter belong to the editor while it edits, not to the window's shortcuts.
        const int codice = CodiceTasto(static_cast<QKeyEvent*>(evento)->key());
        // Accepting the override makes Qt deliver the key to the box as an ordinary key press,
        // which then goes to TastoEditor.
        if (codice == TastoEsc || codice == TastoInvio)
            evento->accept();
    }
    if (oggetto == lavori_ && evento->type() == QEvent::FocusIn)
        Conferma();
    return QWidget::eventFilter(oggetto, evento);
}

void EditorCellaFinestra::Invio() {
    SpostaConInvio(lavori_->modello());
}

QString EditorCellaFinestra::DomandaConsultazione() const {
    return QStringLiteral("Confermi ricerca letture stazioni?");
}

void EditorCellaFinestra::SostituisciMess(QWidget* controllo) {
    // replaceWidget searches the nested layouts and returns the old layout item, which the caller
    // must delete. The message box itself survives as a hidden child, so the code that writes to
    // it still works.
    delete mess_->parentWidget()->layout()->replaceWidget(mess_, controllo);
    mess_->hide();
}

// ---- Window keys ----

void EditorCellaFinestra::keyPressEvent(QKeyEvent* evento) {
    // Reached when the focus is on something other than the box, a button for example; Esc in the
    // box cancels the edit instead.
    if (CodiceTasto(evento->key()) == TastoEsc && !inModifica_) {
        Chiudi();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void EditorCellaFinestra::keyReleaseEvent(QKeyEvent* evento) {
    if (CodiceTasto(evento->key()) == TastoF3) {
        ApriVidArchLavoro(stato_, interazione_, this);
        return;
    }
    QWidget::keyReleaseEvent(evento);
}

// ---- Row commands ----

void EditorCellaFinestra::ClicOperazione(int indice) {
    if (!Conferma())
        return;
    ModelloGriglia& griglia = lavori_->modello();
    const int riga = griglia.Row();
    const int colonna = griglia.Col();
    Protetto([&] {
        switch (indice) {
        case 0:
            AggiungiRiga(griglia);
            modificato_ = 1;
            break;
        case 1:
            InserisciRiga(griglia);
            modificato_ = 1;
            break;
        case 2:
            // With row 0 current the question speaks of row 1, so the header is not offered for
            // deletion.
            if (interazione_.domanda(
                    QStringLiteral("Confermi eliminazione riga %1?").arg(std::max(riga, 1)))) {
                EliminaRiga(griglia);
                modificato_ = 1;
            }
            break;
        default:
            Memorizza();
            // Saving may have reloaded a shorter grid, so the old position is limited: row 9 in a
            // grid now of 6 rows becomes row 5.
            griglia.setRow(std::min(riga, griglia.Rows() - 1));
            griglia.setCol(colonna);
            break;
        }
    });
    lavori_->setFocus(Qt::OtherFocusReason);
}

void EditorCellaFinestra::ClicConsultazione() {
    if (!Conferma())
        return;
    if (!interazione_.domanda(DomandaConsultazione()))
        return;
    ModelloGriglia& griglia = lavori_->modello();
    const int riga = griglia.Row();
    const int colonna = griglia.Col();
    CursoreAttesa(interazione_);
    Protetto([&] {
        // Consulta works on a copy, and the grid is written only once it has finished; if it
        // throws, the rows on screen stay as they were. The result still has to be saved.
        auto righe = Righe();
        Consulta(righe);
        ScriviRigheDati(griglia, righe);
        modificato_ = 1;
    });
    CursoreNormale(interazione_);
    griglia.setRow(riga);
    griglia.setCol(colonna);
    lavori_->setFocus(Qt::OtherFocusReason);
}

// True tells the caller it may go on, either because the rows were saved or because the user chose
// not to save them. Changing station and closing rely on this to discard the edits after a "no".
// False means the rows must stay on screen.
bool EditorCellaFinestra::Memorizza() {
    if (!Conferma())
        return false;
    if (!interazione_.domanda(DomandaMemorizza()))
        return true;
    if (!stato_.DbLavoro) {
        MostraFallimento(Errore(91, QStringLiteral("Nessun lavoro aperto")));
        return false;
    }
    const auto righe = Righe();
    if (const auto nonNumero = CellaNonNumerica(
            righe, Intestazioni(), [this](int c) { return Tipo(c) == TipoColonna::Numero; })) {
        interazione_.messaggio(*nonNumero + QStringLiteral(" Nulla è stato memorizzato."));
        return false;
    }
    if (!Accettabile(righe))
        return false;
    bool scrivere = false;
    // Two ways to stop: the comparison with the database failed, or the user chose not to write.
    if (!Protetto([this, &scrivere] { scrivere = ConfermaScrittura(); }) || !scrivere)
        return false;
    const bool riuscito = Protetto([this, &righe] {
        // Rows that another command added and the grid does not hold stay outside its records.
        const RigheCaricate prima = LeggiRighe();
        Scrivi(caricate_, righe);
        lette_ = LeggiRighe();
        caricate_ = RigheDopoSalvataggio(lette_, prima, caricate_);
    });
    // After a failure the grid still counts as changed, so closing the window will ask again.
    if (riuscito)
        modificato_ = 0;
    return riuscito;
}

bool EditorCellaFinestra::ConfermaScrittura() {
    // A fresh read equal to the last known one means that nobody else has changed these rows.
    // Otherwise a first "yes" reloads them, dropping the edits and writing nothing; a "no" leads
    // to the second question, whether to store all the same.
    if (LeggiRighe() == lette_)
        return true;
    if (interazione_.domanda(DomandaRigheCambiate(OggettoRighe()))) {
        Ricarica();
        return false;
    }
    return interazione_.domanda(QString::fromUtf8(DomandaMemorizzaComunque));
}

void EditorCellaFinestra::MostraFallimento(const Errore& errore) {
    // An error may arrive while the wait cursor is on, before the line that would have restored
    // it.
    CursoreNormale(interazione_);
    MostraErrore(interazione_, errore);
}

// ---- Closing ----

void EditorCellaFinestra::Chiudi() {
    Cornice()->close();
}

// Inside an MDI area the frame is the subwindow, which has the title bar, size and state;
// otherwise the editor is its own frame.
QWidget* EditorCellaFinestra::Cornice() {
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sotto;
    return this;
}

void EditorCellaFinestra::closeEvent(QCloseEvent* evento) {
    // Once closing has been agreed, a further close event neither asks again nor rewrites the
    // geometry.
    if (chiuso_) {
        evento->accept();
        return;
    }
    if (!Conferma() || (modificato_ != 0 && !Memorizza())) {
        // The rows stay on screen, the window has said why; a job change or the program's
        // exit that asked for the close stops as well.
        evento->ignore();
        return;
    }
    // Written only when nothing can stop the close any more, while the frame still has its size.
    ScriviGeometria();
    chiuso_ = true;
    evento->accept();
}

void EditorCellaFinestra::ScriviGeometria() {
    QWidget* cornice = Cornice();
    GeometriaFinestra geometria;
    geometria.stato = cornice->isMaximized()   ? StatoFinestra::Massimizzata
                      : cornice->isMinimized() ? StatoFinestra::Minimizzata
                                               : StatoFinestra::Normale;
    geometria.altezza = TwipsDaPixel(cornice->height());
    geometria.larghezza = TwipsDaPixel(cornice->width());
    // The namespace is spelled out because the member of the same name hides the free function.
    gravo::ScriviGeometria(stato_.FileIni(), Sezione(), geometria);
    ScriviLarghezzeColonne(lavori_->modello(), stato_.FileIni(), Sezione());
}

// ---- Opening ----

EditorCellaFinestra* CercaEditor(QMdiArea* area, const std::function<bool(QWidget*)>& eDelTipo) {
    if (area) {
        for (QMdiSubWindow* sotto : area->subWindowList())
            if (sotto->widget() && eDelTipo(sotto->widget()))
                return static_cast<EditorCellaFinestra*>(sotto->widget());
        return nullptr;
    }
    // Hidden windows are passed over: an editor that was closed can still be listed until Qt
    // carries out its deferred deletion.
    for (QWidget* finestra : QApplication::topLevelWidgets())
        if (eDelTipo(finestra) && finestra->isVisible())
            return static_cast<EditorCellaFinestra*>(finestra);
    return nullptr;
}

void PortaAvanti(EditorCellaFinestra* editor) {
    QWidget* cornice = editor;
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(editor->parentWidget())) {
        cornice = sotto;
        if (sotto->mdiArea())
            sotto->mdiArea()->setActiveSubWindow(sotto);
    }
    // Raising alone would leave a minimised window as an icon.
    if (cornice->isMinimized())
        cornice->showNormal();
    cornice->raise();
    cornice->activateWindow();
}

void MostraEditor(EditorCellaFinestra* editor, QMdiArea* area, const QString& sezione,
                  const QString& fileIni) {
    editor->setAttribute(Qt::WA_DeleteOnClose);
    const GeometriaFinestra geometria = LeggiGeometria(fileIni, sezione);
    QWidget* cornice = editor;
    if (area) {
        QMdiSubWindow* sotto = area->addSubWindow(editor);
        // No minimise button, as the editors never had one.
        sotto->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
        cornice = sotto;
    }
    // Takes the larger value in each direction: at 96 dpi the design size is 640 by 424 pixels, so
    // a hint of 700 by 300 gives 700 by 424. A saved width or height then replaces its own side
    // only.
    QSize dimensione = cornice->sizeHint().expandedTo(
        QSize(PixelDaTwips(LarghezzaProgetto), PixelDaTwips(AltezzaProgetto)));
    if (geometria.larghezza)
        dimensione.setWidth(PixelDaTwips(*geometria.larghezza));
    if (geometria.altezza)
        dimensione.setHeight(PixelDaTwips(*geometria.altezza));
    cornice->resize(dimensione);
    if (area) {
        // Centred in the frame's child area and kept inside it.
        const QSize spazio = area->viewport()->size();
        // The area and the window are both converted to twips for the placing, and the corner is
        // turned back into pixels for `move`.
        const QPoint angolo = DentroLimiti(
            PosizioneCentrata(
                static_cast<float>(TwipsDaPixel(spazio.width())),
                static_cast<float>(TwipsDaPixel(spazio.height())),
                QSize(TwipsDaPixel(dimensione.width()), TwipsDaPixel(dimensione.height()))),
            static_cast<float>(TwipsDaPixel(spazio.width())),
            static_cast<float>(TwipsDaPixel(spazio.height())),
            QSize(TwipsDaPixel(dimensione.width()), TwipsDaPixel(dimensione.height())));
        cornice->move(PixelDaTwips(angolo.x()), PixelDaTwips(angolo.y()));
    }
    // The size is set before this, so a maximised window has a normal size to return to. One saved
    // as minimised opens in its normal state.
    if (geometria.stato == StatoFinestra::Massimizzata)
        cornice->showMaximized();
    else
        cornice->show();
    // The grid takes the focus so that typing starts an edit straight away.
    editor->Lavori()->setFocus(Qt::OtherFocusReason);
}

} // namespace gravo
