// The frame of the survey grid editors: the grid `Lavori` edited in place through the floating
// box `TxtEdit`, the row buttons "Aggiungi", "Inserisci", "Elimina", "Memorizza" with the
// message box `Mess` beside them, "&Ricerca Letture" and "&Chiudi" below, the changed flag and
// the window's geometry and column widths in its section of the settings file.
//
// Keys: on the grid a typed character starts an edit with that character, F2 and a double
// click edit the cell's text, Enter moves to the next cell, Esc closes the window and F3 opens
// the table browser. In the floating box Esc cancels the edit, Enter, Up and Down commit it;
// it is committed as well when the grid gets the focus back or another cell is chosen, and
// before a row command or a save reads the grid. A commit that changes the cell sets the
// changed flag and, beyond the name column, runs the window's row check. A number cell takes
// only a number (NumeroLeggibile): a commit, a paste (Ctrl+V, Shift+Insert, the box's menu) or
// a save that meets another text is refused with a message naming the row and the column; a
// refused commit leaves the edit open on its cell with the text typed. A "," typed, pasted or
// committed into a number cell is its decimal point, stored ".", as the number boxes store it.
//
// Closing after a change asks the window's own save question. A save is one transaction: a
// failure shows the error box and leaves the table as it was. A save that failed or was
// refused keeps the window open, whoever closed it: "&Chiudi", Esc, the job or the program
// closing, which then stop too. A save rewrites only the records the grid was loaded from;
// when the table changed since the load, the window says so and offers to load it again first.
#pragma once

#include "app/core/mostra_errore.h"
#include "editors/core/editor_cella.h"
#include "platform/errore.h"

#include <QWidget>
#include <array>
#include <functional>

class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace gravo {

class Griglia;
class Interazione;
struct StatoProgramma;

class EditorCellaFinestra : public QWidget {
    Q_OBJECT
public:
    EditorCellaFinestra(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

    // Fills the grid from the job's table; a failure shows the error box and gives false.
    bool Carica();

    Griglia* Lavori() const { return lavori_; }
    QLineEdit* TxtEdit() const { return txtEdit_; }
    QPlainTextEdit* Mess() const { return mess_; }
    QPushButton* OpStaz(int indice) const { return opStaz_.at(static_cast<size_t>(indice)); }
    QPushButton* Consultazione() const { return consultazione_; }
    QPushButton* BtUscita() const { return btUscita_; }
    bool Modificato() const { return modificato_ != 0; }
    bool InModifica() const { return inModifica_; }

protected:
    // What each window supplies.
    virtual QString Sezione() const = 0;
    virtual QString TitoloScheda() const = 0;
    virtual QString Intestazioni() const = 0;
    virtual int ColonneDati() const = 0;
    virtual TipoColonna Tipo(int colonna) const = 0;
    // Why a cell takes no typing (a double click still edits it); empty for an open cell.
    virtual QString MotivoCellaChiusa(int /*riga*/, int /*colonna*/) const { return {}; }
    virtual RigheCaricate LeggiRighe() = 0;
    virtual QString MessaggioCaricamento(int righe) const = 0;
    virtual void Consulta(std::vector<QStringList>& righe) = 0;
    virtual QString DomandaMemorizza() const = 0;
    // Writes the grid's rows over the records `caricate` it was loaded from.
    virtual void Scrivi(const RigheCaricate& caricate, const std::vector<QStringList>& righe) = 0;
    // What the rows are, for the message of a table changed since the load: "le righe della
    // poligonale"...
    virtual QString OggettoRighe() const = 0;
    // The row check after a committed change of row `riga`, beyond the name column.
    virtual void Verifica(int riga) = 0;
    // The alignments of the data and header cells of column c.
    virtual void Allinea(int colonna) = 0;
    // The editor box's kind and length for column c; by default those of its TipoColonna.
    virtual TagEditor TagCella(int colonna) const { return TagColonna(Tipo(colonna)); }
    // Enter on the grid outside an edit.
    virtual void Invio();
    // The question before "&Ricerca Letture" (or what the window's button does) runs.
    virtual QString DomandaConsultazione() const;
    // A last look at the rows before they are written: false refuses the save, the window
    // having said why.
    virtual bool Accettabile(const std::vector<QStringList>& /*righe*/) { return true; }

    // Commits an open edit. False when a number cell's text was refused: the edit opens again
    // on its cell.
    bool Conferma();
    // Reads the table again into the grid, keeping its columns and their widths; an edit still
    // open is dropped.
    bool Ricarica();
    // The save with its question; false when it failed or was refused.
    bool Memorizza();
    // Puts `controllo` where the message box `Mess` stands, which then stays hidden.
    void SostituisciMess(QWidget* controllo);
    void SegnaModificato() { modificato_ = 1; }

    // The check's result in `Mess`, with a beep when there is something to say.
    void MostraVerifica(const QString& messaggio);
    std::vector<QStringList> Righe() const;

    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

    StatoProgramma& stato_;
    Interazione& interazione_;

private:
    void CreaControlli();
    void PreparaGriglia();
    void RipristinaGeometria();
    void ScriviGeometria();
    QWidget* Cornice();

    // A key typed on a closed cell: a beep and the reason in the message box, the key dropped.
    bool CellaCorrenteChiusa(bool segnala);
    void TastoGriglia(int codice, QKeyEvent* evento);
    void TastoRilasciatoGriglia(int codice, QKeyEvent* evento);
    void IniziaModificaCella(int tasto);
    // True when the key was handled by the editor and must not reach the box.
    bool TastoEditor(QKeyEvent* evento);
    void RiapriModifica(const QString& testo);
    void Incolla();
    void MenuCasella(const QPoint& punto);
    void Annulla();

    // Before a write: true when the table holds the rows loaded, or when the user wants the
    // grid stored all the same; a reload asked for leaves nothing to write.
    bool ConfermaScrittura();

    void ClicOperazione(int indice);
    void ClicConsultazione();
    void Chiudi();

    template <class Azione> bool Protetto(Azione&& azione) {
        try {
            azione();
            return true;
        } catch (const std::exception& eccezione) {
            // The memory run out on a huge grid, say: the box, not the end of the program.
            MostraFallimento(ErroreDaEccezione(eccezione));
            return false;
        }
    }
    void MostraFallimento(const Errore& errore);

    Griglia* lavori_ = nullptr;
    QLineEdit* txtEdit_ = nullptr;
    QPlainTextEdit* mess_ = nullptr;
    std::array<QPushButton*, 4> opStaz_{};
    QPushButton* consultazione_ = nullptr;
    QPushButton* btUscita_ = nullptr;
    QTabWidget* tabStrip_ = nullptr;

    // The records the grid holds, which a save rewrites; and the table as it was read at the
    // last load or save, which tells whether another command changed it since.
    RigheCaricate caricate_;
    RigheCaricate lette_;
    int modificato_ = 0;
    bool inModifica_ = false;
    int rigaModifica_ = 0;
    int colonnaModifica_ = 0;
    bool chiuso_ = false;
};

// The open editor of type T among the area's children (or top-level windows without an area),
// or null.
EditorCellaFinestra* CercaEditor(QMdiArea* area, const std::function<bool(QWidget*)>& eDelTipo);
template <class T> T* EditorAperto(QMdiArea* area) {
    return static_cast<T*>(
        CercaEditor(area, [](QWidget* w) { return qobject_cast<T*>(w) != nullptr; }));
}
// Brings an open editor to the front.
void PortaAvanti(EditorCellaFinestra* editor);
// Shows the window as a child of the area (top level without one), centred in it, sized from
// its settings; the window is deleted when it closes.
void MostraEditor(EditorCellaFinestra* editor, QMdiArea* area, const QString& sezione,
                  const QString& fileIni);

} // namespace gravo
