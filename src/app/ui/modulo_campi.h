// The base of every processing dialog and record form of the program: a row of input boxes
// `Dati` whose Tag says what may be typed, how the box is checked when it is left and whether
// it is outlined. A form declares its boxes (Tag, MaxLength, caption) and gets the standard
// behaviour:
// - the form sees every key first: Esc runs its close button, F3 opens the table browser while
//   a job is open (a beep otherwise);
// - in a box, Enter moves to the next field (a multi-line box keeps it as a new line) and a key
//   that the box's type letter does not allow is refused with a beep;
// - F6 and a double click open the box's picker;
// - focus in remembers the text (ValorePrecedente) and the box (CampoCorrente) and selects the
//   text; focus out checks the box (ControllaCampo), beeping, saying in the status bar and in
//   a note under the box what the box accepts and keeping the focus on failure (the box's page
//   brought back in front), and sets Modificato when the text changed; a tab of the form does
//   not turn its page while the box being typed in refuses its text;
// - Ctrl+A, Ctrl+C and Ctrl+X edit as everywhere; a pasted text (Ctrl+V or the box's menu)
//   passes the key filter character by character, as if typed.
// Focus that leaves with the window (a modal box opening over it, another window activated) is
// not a move between fields: no handler runs, as while a form is disabled under its modal
// windows; only the box that has the focus when the form first shows is entered then. The form
// is centred on the main window when it first shows. Closing it, by its close button, Esc or the
// window's close box, runs its closing step once; a form whose closing step stores its values
// first checks the focused box, and a box that fails keeps the form open.
//
// Record forms (ModuloRecord) add the table and the record buttons; processing dialogs use this
// class as it is and add their own buttons.
#pragma once

#include "app/core/modulo_dati.h"
#include "app/core/mostra_errore.h"
#include "platform/errore.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTabBar>
#include <functional>
#include <vector>

class QContextMenuEvent;
class QMouseEvent;
class QLabel;
class QPushButton;

namespace gravo {

class Interazione;
struct StatoProgramma;

struct DefinizioneCasella {
    QString tag;
    int maxLength = 0;  // 0: no limit
    QString didascalia; // caption label `Deslbl`; none when empty
    bool ombra = false; // the box has an `Ombra` label for a looked-up description
};

class ModuloCampi : public QDialog, public ModuloDati {
    Q_OBJECT
public:
    ModuloCampi(StatoProgramma& stato, Interazione& interazione, QWidget* parent);
    ~ModuloCampi() override;

    // ModuloDati over the boxes.
    QString Testo(int casella) const override;
    void ImpostaTesto(int casella, const QString& testo) override;
    QString Tag(int casella) const override;
    int MaxLength(int casella) const override;
    bool ImpostaOmbra(int casella, const QString& descrizione) override;
    void AbilitaMemorizza(bool) override {}
    void AbilitaElimina(bool) override {}
    void FuocoPrimaCasella() override;

    // Box i: a line box, or a text area for type letter "M".
    QWidget* Dati(int casella) const;
    QLabel* Deslbl(int casella) const; // null when the box has no caption
    // The caption's text without blanks and mnemonic; a box without one is named by its place.
    QString NomeCasella(int casella) const override;
    QLabel* Ombra(int casella) const; // null when the box has no Ombra label
    int UltimoCampo() const { return static_cast<int>(caselle_.size()) - 1; }
    // Index of the box that last got the focus; 0 until one gets it.
    int CampoCorrente() const { return campoCorrente_; }
    bool Modificato() const { return modificato_ != 0; }

    // Closes the form for the job or the program, which cannot wait for it: a focused box whose
    // changed text fails its check gets back the text it had on entering (the status bar says
    // what it accepts), then the closing step runs as at any closing.
    void ChiudiComunque();

protected:
    // Adds the next box inside `contenitore`, with its caption and Ombra labels (placed by the
    // form); returns its index.
    int AggiungiCasella(const DefinizioneCasella& definizione, QWidget* contenitore);
    // Boxes da to a in the rows of a grid in their container: caption, box, Ombra label.
    void ImpaginaCaselle(QWidget* contenitore, int da, int a);
    // The button that Esc clicks (BtUscita, or Chiudi in a processing dialog).
    void ImpostaPulsanteChiudi(QPushButton* pulsante) { pulsanteChiudi_ = pulsante; }
    // The layout of a processing dialog: the tab strip over the frame of its boxes, then the
    // widget `sotto` when there is one (a progress bar), then "&Elabora", which runs `elabora`,
    // and "&Chiudi", which Esc clicks; the dialog keeps the size of its contents.
    struct PulsantiElabora {
        QPushButton* elabora;
        QPushButton* chiudi;
    };
    PulsantiElabora ImpaginaElabora(QWidget* schede, QWidget* cornice, QWidget* sotto,
                                    const std::function<void()>& elabora);
    // The one page of a processing dialog, for ImpaginaElabora: the tab strip with its tab
    // "Generale" and the sunken frame under it, whose controls go in `griglia`.
    struct PaginaGenerale {
        QTabBar* schede;
        QFrame* cornice;
        QGridLayout* griglia;
    };
    PaginaGenerale CreaPaginaGenerale();
    // Adds the next box in row `riga` of the page's grid: its caption, then the box, its text
    // to the right; returns its index.
    int AggiungiCasellaInRiga(const DefinizioneCasella& definizione, const PaginaGenerale& pagina,
                              int riga);
    // The page's explanation, wrapped at about `caratteri` characters.
    QLabel* Spiegazione(const QString& testo, const PaginaGenerale& pagina, int caratteri);

    // The handlers; a form that departs from the standard overrides the one it changes.
    virtual void EntrataCasella(int casella);
    // False when the box failed its check (the focus has gone back to it).
    virtual bool UscitaCasella(int casella);
    virtual void DoppioClicCasella(int casella);
    // Whether F6 runs the double-click handler; processing dialogs: always.
    virtual bool F6Attivo(int casella) const;
    // ControllaCampo, and any check of the form's own on top.
    virtual bool ControllaCasella(int casella);
    // What box i accepts, in words, for the status bar when ControllaCasella refuses it; a form
    // that adds a check of its own says so here too.
    virtual QString TestoAmmesso(int casella) const;
    // Whether the closing step stores the values of the boxes (a record form, a dialog that
    // saves its settings): the focused box must then pass its check before the form closes.
    virtual bool SalvaInChiusura() const { return false; }
    virtual void TastoF3();
    virtual void TastoEsc();
    // The closing step; runs once, whatever closes the form.
    virtual void ScaricaModulo() {}
    // Key boxes hold no record data: their changes are not changes of the record.
    virtual bool CasellaChiave(int) const { return false; }
    // The clipboard's text as a paste into box i takes it, before the key filter: a form that
    // refuses a character of its own in every box (a record's separator) takes it out here.
    virtual QString TestoIncollato(int, const QString& appunti) const { return appunti; }

    // Focus on box i without running the focus handlers.
    void SpostaFuoco(int casella);
    // The check of a box being left: a box that passes takes away an earlier refusal's status
    // text; one that fails is refused (RifiutaUscita).
    bool ControllaUscita(int casella);
    // A box that fails its check: beep, what it accepts in the status bar and beside the box,
    // the focus back on it and its page in front.
    void RifiutaUscita(int casella);
    // The changed text of the focused box, not yet left, counts as a change before the form
    // closes: typing into a box and closing at once must not lose the text without a question.
    void RegistraCambioInCorso();
    // Runs a handler at the boundary of an event: a failure shows the error box and the form
    // stays open on the same texts.
    template <class Azione> void Protetto(Azione&& azione) {
        try {
            azione();
        } catch (const std::exception& eccezione) {
            // The memory run out on a huge drawing, say: the box, not the end of the program.
            MostraFallimento(ErroreDaEccezione(eccezione));
        }
    }

    // Where the form's top-left corner goes when it first shows, in twips: centred on the main
    // window's extent and kept inside it.
    virtual QPoint PosizioneIniziale(QSize dimensione) const;

    void reject() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

    StatoProgramma& stato_;
    Interazione& interazione_;
    int modificato_ = 0;
    QString valorePrecedente_;
    int campoCorrente_ = 0;

private:
    struct Casella {
        QWidget* dati;
        QLabel* deslbl;
        QLabel* ombra;
        int maxLength;
    };
    int IndiceCasella(QObject* oggetto) const;
    // The focused box when its text was changed and not yet left (key boxes excepted); -1 when
    // there is none.
    int CasellaInCorso() const;
    // Before the closing step: the focused box's changed text passes its check, or the form
    // stays open on it (or, for a closing that cannot wait, the box gets its old text back).
    bool ControllaPrimaDiChiudere();
    void TogliRifiuto();
    void SegnalaRifiuto(int casella);
    void MostraRifiuto(int casella);
    void MostraAvviso(QWidget* dati, const QString& motivo);
    // A decimal point typed or pasted into a whole-number box: beep, and the reason in the
    // status bar and beside the box.
    void RifiutaDecimali(int casella);
    // Before a page turns: the box being typed in passes its check, or it is refused and the
    // page stays.
    bool CasellaAccettataPerScheda();
    // True when a click on a tab is refused.
    bool SchedaRifiutata(QTabBar* barra, const QMouseEvent* evento);
    bool TastoPremuto(int casella, QKeyEvent* evento);
    void Incolla(int casella);
    void MenuCasella(int casella, QContextMenuEvent* evento);
    bool TastoRilasciato(int casella, int tasto);
    bool CambioFuoco(QObject* oggetto, int casella, QEvent* evento);
    void MostraFallimento(const Errore& errore);
    void Centra();

    std::vector<Casella> caselle_;
    QPushButton* pulsanteChiudi_ = nullptr;
    bool fuocoSilenzioso_ = false;
    bool scaricato_ = false;
    bool centrato_ = false;
    bool entrato_ = false;            // a box has been entered (CampoCorrente is one)
    bool chiusuraObbligata_ = false;  // ChiudiComunque is closing the form
    bool rifiutoMostrato_ = false;    // the status bar shows what a refused box accepts
    int casellaRifiutata_ = -1;       // the box whose note says what it accepts
    QLabel* avvisoRifiuto_ = nullptr; // that note, under the box
    bool rifiutoInAttesa_ = false;    // a refused box's page comes back at the next event
};

// The outlines of the boxes and labels whose Tag reads "OL" at positions 2-3: the platform's
// own sunken frame of each control.
void DisegnaBordi(QWidget* modulo);

// Every widget of the window passes its keys to `filtro` first, as a form with key preview.
void AnteprimaTasti(QWidget* finestra, QObject* filtro);

} // namespace gravo
