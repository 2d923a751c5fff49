/*
 * Puts the points of one station at a time behind the general cell editor: the base window drives
 * loading, typing and saving, and calls the overrides here for headers, column types and the rows
 * to read or write. `corrente_` is the station the grid stands for, and both reading and writing
 * use it, so it changes only after pending edits have been dealt with. Apri has to follow the
 * constructor, because it fills the station list and then starts the base class's load. Pasted
 * rows go into the grid alone and reach the database with the next save.
 */
#include "editors/ui/edit_punti.h"

#include "app/core/cursore_attesa.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/ui/menu_popup.h"
#include "editors/core/edit_punti_dati.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione.h"
#include "platform/modello_griglia/modello_griglia.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>

namespace gravo {

// Any table number other than TabellaCoordinate becomes TabellaLetture, the same rule
// ApriEditPunti uses when it looks for an open window.
EditPunti::EditPunti(StatoProgramma& stato, Interazione& interazione, MenuPopup* popup,
                     QWidget* parent)
    : EditorCellaFinestra(stato, interazione, parent),
      tabella_(stato.TabellaSorgente == TabellaCoordinate ? TabellaCoordinate : TabellaLetture),
      modo_(stato.ModoCalcolo), popup_(popup) {
    setWindowTitle(QStringLiteral("Immissione Punti Battuti"));
    stazione_ = new QComboBox(this);
    stazione_->setEditable(false);
    SostituisciMess(stazione_);
    // `activated` comes only from a user's pick, so the setCurrentIndex calls in Apri and
    // CambiaStazione do not start another station change.
    connect(stazione_, &QComboBox::activated, this,
            [this](int indice) { CambiaStazione(stazione_->itemText(indice)); });
    Consultazione()->setText(QStringLiteral("&Rinumera punti"));
    // Mouse presses reach the grid's viewport rather than the grid itself, so the right-click menu
    // needs its own filter there.
    Lavori()->viewport()->installEventFilter(this);
}

bool EditPunti::Apri() {
    try {
        stazioni_ = StazioniPunti(*stato_.DbLavoro, tabella_);
    } catch (const std::exception& eccezione) {
        MostraErrore(interazione_, ErroreDaEccezione(eccezione));
        return false;
    }
    stazione_->addItems(stazioni_);
    corrente_ = stazioni_.value(0);
    // With no stations `corrente_` is the empty string and the list shows no selection. The grid
    // is then disabled below, which also keeps the paste menu from opening.
    stazione_->setCurrentIndex(stazioni_.isEmpty() ? -1 : 0);
    const bool riuscito = Carica();
    Lavori()->setEnabled(!corrente_.isEmpty());
    return riuscito;
}

QString EditPunti::Sezione() const {
    return tabella_ == TabellaCoordinate ? QStringLiteral("Rettangolari") : QStringLiteral("Punti");
}

QString EditPunti::Intestazioni() const {
    return IntestazioniPunti(tabella_, modo_);
}

int EditPunti::ColonneDati() const {
    return ColonneDatiPunti(tabella_);
}

TipoColonna EditPunti::Tipo(int colonna) const {
    return TipoColonnaPunti(tabella_, colonna);
}

TagEditor EditPunti::TagCella(int colonna) const {
    return TagColonnaPunti(tabella_, colonna);
}

// The base class calls this both to fill the grid and to compare the database before and after a
// save; each time it must answer for the same station.
RigheCaricate EditPunti::LeggiRighe() {
    if (corrente_.isEmpty())
        return {};
    return PuntiCaricati(*stato_.DbLavoro, tabella_, corrente_);
}

void EditPunti::CambiaStazione(const QString& nome) {
    if (nome == corrente_)
        return;
    // Memorizza also gives true when the user declines to save. The change then goes ahead and
    // Ricarica replaces the unsaved rows with those of the new station.
    if (!Conferma() || (Modificato() && !Memorizza())) {
        // The rows that could not be stored stay on screen, under their station.
        stazione_->setCurrentIndex(stazione_->findText(corrente_));
        return;
    }
    corrente_ = nome;
    stazione_->setCurrentIndex(stazione_->findText(nome));
    Ricarica();
}

QString EditPunti::OggettoRighe() const {
    return QStringLiteral("righe della stazione %1").arg(corrente_.trimmed());
}

QString EditPunti::DomandaConsultazione() const {
    return QStringLiteral("Confermi rinumerazione punti?");
}

void EditPunti::Consulta(std::vector<QStringList>& righe) {
    RinumeraPunti(righe, corrente_, stazioni_);
}

QString EditPunti::DomandaMemorizza() const {
    return QStringLiteral("Confermi memorizzazione modifiche?");
}

bool EditPunti::Accettabile(const std::vector<QStringList>& righe) {
    if (corrente_.isEmpty())
        return false; // no station: nothing could be stored under one
    // The test runs on a copy marked as Scrivi will mark it, so conflicts are looked for among the
    // names that would really be stored.
    auto marcate = righe;
    MarcaRipetuti(marcate);
    if (const auto conflitto = ConflittoChiavi(marcate, corrente_)) {
        interazione_.messaggio(*conflitto);
        return false;
    }
    return true;
}

void EditPunti::Scrivi(const RigheCaricate& caricate, const std::vector<QStringList>& righe) {
    auto marcate = righe;
    MarcaRipetuti(marcate);
    CursoreAttesa(interazione_);
    // The store comes before the grid update: if it throws, the grid still shows the names as they
    // were typed.
    MemorizzaPuntiStazione(*stato_.DbLavoro, tabella_, corrente_, caricate, marcate);
    CursoreNormale(interazione_);
    // The grid is not read again: it shows the marked names, the others as typed.
    ScriviRigheDati(Lavori()->modello(), marcate);
}

// Column 0 is tested first because it holds row numbers, not data, so Tipo is not asked about it.
void EditPunti::Allinea(int colonna) {
    ModelloGriglia& griglia = Lavori()->modello();
    const Allineamento dati = colonna == 0                          ? Allineamento::DestraCentro
                              : Tipo(colonna) == TipoColonna::Testo ? Allineamento::SinistraCentro
                                                                    : Allineamento::DestraCentro;
    griglia.setColAlignment(colonna, dati);
    griglia.setFixedAlignment(colonna, colonna == 0 ? Allineamento::DestraCentro
                                                    : Allineamento::CentroCentro);
}

void EditPunti::Invio() {
    ModelloGriglia& griglia = Lavori()->modello();
    if (griglia.Col() == griglia.Cols() - 1 && griglia.Row() == griglia.Rows() - 1) {
        // Enter in the last cell opens a new row and goes to its column 1, past the row number. In
        // a grid of 5 rows the new one has index 5.
        AggiungiRiga(griglia);
        griglia.setRow(griglia.Rows() - 1);
        griglia.setCol(1);
        return;
    }
    EditorCellaFinestra::Invio();
}

bool EditPunti::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == Lavori()->viewport() && evento->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(evento);
        if (mouse->button() == Qt::RightButton && Lavori()->isEnabled()) {
            MenuIncolla(mouse->globalPosition().toPoint());
            // The press is consumed here, so the grid does not act on it as well. Everything else
            // must go on to the base filter, which handles the cell box's keys and the grid's
            // focus.
            return true;
        }
    }
    return EditorCellaFinestra::eventFilter(oggetto, evento);
}

void EditPunti::MenuIncolla(const QPoint& puntoSchermo) {
    if (!popup_)
        return;
    AzzeraMenuPopup(*popup_);
    popup_->Zzpregeo(0)->setText(QStringLiteral("Incolla (pt,desc,hp,di,hz,ho)"));
    // The choice comes back through this shared field, so it is emptied first; otherwise a "0"
    // left by an earlier use would paste after a dismissed menu.
    stato_.ValoreScambio.clear();
    popup_->Mostra(puntoSchermo);
    const QString scelta = stato_.ValoreScambio;
    for (int i = 1; i < MenuPopup::NumeroVoci; ++i)
        popup_->Zzpregeo(i)->setVisible(false);
    if (scelta == QStringLiteral("0"))
        IncollaAppunti();
}

void EditPunti::IncollaAppunti() {
    // The name (and the description) as copied; every number column, the coordinates' X too,
    // read as a number.
    int testi = 0;
    // Counts the text columns at the left. Data columns start at 1: with text in 1 and 2 and a
    // number in 3, the loop stops at 2.
    while (testi < ColonneDati() && Tipo(testi + 1) == TipoColonna::Testo)
        ++testi;
    const auto righe = RigheIncollate(QGuiApplication::clipboard()->text(), ColonneDati(), testi);
    if (righe.empty())
        return;
    // All rows are checked before the first is appended, so a bad cell leaves the grid as it was.
    if (const auto nonNumero = CellaNonNumerica(
            righe, Intestazioni(), [this](int c) { return Tipo(c) == TipoColonna::Numero; })) {
        interazione_.beep();
        interazione_.messaggio(QStringLiteral("Testo incollato - ") + *nonNumero +
                               QStringLiteral(" Nulla è stato incollato."));
        return;
    }
    ModelloGriglia& griglia = Lavori()->modello();
    const int riga = griglia.Row();
    const int colonna = griglia.Col();
    for (const QStringList& nuova : righe) {
        // The old row count is the new row's index and also its number: with 3 rows, header
        // included, the first pasted row is 3. A short row leaves its last cells empty, since
        // `value` gives an empty string past the end.
        const int r = griglia.Rows();
        griglia.setRows(r + 1);
        griglia.setTextMatrix(r, 0, QString::number(r));
        for (int c = 1; c < griglia.Cols(); ++c)
            griglia.setTextMatrix(r, c, nuova.value(c - 1));
    }
    griglia.setRow(riga);
    griglia.setCol(colonna);
    SegnaModificato();
}

void ApriEditPunti(StatoProgramma& stato, Interazione& interazione, MenuPopup* popup,
                   QMdiArea* area) {
    const int tabella =
        stato.TabellaSorgente == TabellaCoordinate ? TabellaCoordinate : TabellaLetture;
    auto* aperto = CercaEditor(area, [tabella](QWidget* w) {
        auto* punti = qobject_cast<EditPunti*>(w);
        return punti && punti->Tabella() == tabella;
    });
    if (aperto) {
        PortaAvanti(aperto);
        return;
    }
    // Made without a parent, so a failed Apri can simply delete it; once shown, it deletes itself
    // on closing.
    auto* editor = new EditPunti(stato, interazione, popup, nullptr);
    CursoreAttesa(interazione);
    const bool aperta = editor->Apri();
    CursoreNormale(interazione);
    if (!aperta) {
        delete editor;
        return;
    }
    // The section name must match Sezione(), under which the base class writes the geometry when
    // the window closes.
    MostraEditor(editor, area,
                 editor->Tabella() == TabellaCoordinate ? QStringLiteral("Rettangolari")
                                                        : QStringLiteral("Punti"),
                 stato.FileIni());
}

} // namespace gravo
