// The code picker F6, "Elenco codici disponibili": the codes of the look-up table that a box's
// Tag names, each with its description, for the box to take the chosen one. For the report
// texts (check kind "Z" on table 27) it hands back the chosen text itself, and it offers
// "&Nuovo codice ..." to add a report text.
//
// Enter or a double click on a line chooses it; Esc and the close box choose nothing. The list is
// read when the picker opens, so a text added through "&Nuovo codice ..." shows the next time.
#pragma once

#include "app/core/elenco_codici.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace gravo {

class Interazione;
struct StatoProgramma;

class F6 : public QDialog {
    Q_OBJECT
public:
    // posizione: in twips, the left edge wanted for the window (PosizioneF6X) and the top wanted
    // for the list (PosizioneF6Y), both pulled back inside the main window's extent.
    F6(StatoProgramma& stato, Interazione& interazione, const QString& tag, QPoint posizione,
       const QString& prefissoCodice, QWidget* parent);

    // Fills the list. A table that cannot be read shows the error box and gives false: the
    // picker does not open.
    bool Carica();
    // The chosen code or text; the empty text when nothing was chosen.
    const QString& ValoreScambio() const { return valoreScambio_; }

    QListWidget* Lista() const { return lista_; }
    QPushButton* Nuovo() const { return nuovo_; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Posiziona();
    void Scegli();
    void ClicNuovo();

    StatoProgramma& stato_;
    Interazione& interazione_;
    TagElenco tag_;
    QPoint posizione_;
    QString prefisso_;
    int larghezzaCodice_ = 0;
    QString valoreScambio_;
    QListWidget* lista_;
    QPushButton* nuovo_;
};

// Opens the picker modal for a box with that Tag and gives what it hands back: the chosen code
// (trailing blanks kept) or report text, the empty text when nothing was chosen or the picker
// could not open.
QString ScegliCodiceF6(StatoProgramma& stato, Interazione& interazione, const QString& tag,
                       QPoint posizione, const QString& prefissoCodice, QWidget* parent);

} // namespace gravo
