// The general-data form DatiGenerali, "Dati Generali": the one row of the open job's
// `Dati_generali` on three tabs (descriptions, notes, date and technical report; free notes;
// tolerance and calculation mode). Nothing is stored while the form is open: closing after a
// change asks "Vuoi salvare i cambiamenti?" and, on Yes, stores the boxes the user changed
// (what another copy stored meanwhile in the others stays, and shows) and makes the saved mode
// and tolerance the program's.
//
// The report box takes a standard text of the archive through the picker (F6 or a double click).
// Numbers are edited with "." as decimal point; F3 opens the table browser.
#pragma once

#include "app/core/riga_dati_generali.h"
#include "app/ui/modulo_record.h"

class QGroupBox;
class QRadioButton;
class QTabWidget;

namespace gravo {

class DatiGenerali : public ModuloRecord {
    Q_OBJECT
public:
    // paginaParametri: opens on the tab "Parametri operativi" (the new-job command asks so).
    DatiGenerali(StatoProgramma& stato, Interazione& interazione, bool paginaParametri,
                 QWidget* parent);

    // Opens the job's table and shows its row. A failure shows the error box and gives false.
    bool Carica() override;

    QString NomeCasella(int casella) const override;

    QTabWidget* TabStrip1() const { return schede_; }
    QRadioButton* Ridotta() const { return ridotta_; }
    QRadioButton* Inclinata() const { return inclinata_; }

protected:
    QPoint PosizioneIniziale(QSize dimensione) const override;
    void EntrataCasella(int casella) override;
    bool ControllaCasella(int casella) override;
    QString TestoAmmesso(int casella) const override;
    void TastoF3() override;
    void ClicMemorizza() override;
    QString LettereElenco() const override { return QStringLiteral("ABZ"); }

private:
    QWidget* CreaPagina(const char* titolo);
    void CreaCaselle();
    QGroupBox* CreaOpzioniModo(QWidget* pagina);
    void ClicModo(const char* modo);
    // How the boxes meet the job's row.
    RigaDatiGenerali Riga();

    QTabWidget* schede_;
    QRadioButton* ridotta_;
    QRadioButton* inclinata_;
    bool paginaParametri_;
    // The row as the form loaded it, or as its last save left it.
    RigaMemorizzata caricata_;
};

// From the menu: the form modeless, or the open one brought to the front.
void ApriDatiGenerali(StatoProgramma& stato, Interazione& interazione, QWidget* parent);
// After a new job is created: the form modal on its tab "Parametri operativi".
void ApriDatiGeneraliParametri(StatoProgramma& stato, Interazione& interazione, QWidget* parent);
// Before the job is closed or replaced: the modeless form, when open, closes through its own
// closing step (a changed row is stored after the question).
void ChiudiDatiGenerali(QWidget* parent);

} // namespace gravo
