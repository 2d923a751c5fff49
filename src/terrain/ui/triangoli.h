// The mesh builder's window: the five parameters of the mesh and the button that builds it
// from the open job's drawing into linee.dxf. A progress bar follows the stages; Esc during
// the run stops it and nothing is written. Every opening starts from the defaults; nothing
// is remembered.
#pragma once

#include "app/ui/modulo_campi.h"
#include "terrain/core/maglia_triangoli.h"

class QProgressBar;

namespace gravo {

class Triangoli : public ModuloCampi, private AvanzamentoMaglia {
    Q_OBJECT
public:
    enum Casella { DistanzaMassima, RapportoLimite, NumeroTentativi, DistanzaSnap, NumeroPassaggi };

    Triangoli(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

    QPushButton* Stampa() const { return stampa_; }
    QPushButton* Chiudi() const { return chiudi_; }
    QProgressBar* Avanzamento() const { return avanzamento_; }
    bool InCorso() const { return inCorso_; }

protected:
    void TastoEsc() override;
    void reject() override;

private:
    void CreaControlli();
    // CostruisciMaglia: the run, then the window closes; a failure keeps it open.
    void Elabora();
    bool Segnala(int tappa, double frazione, const QString& testo) override;

    QPushButton* stampa_ = nullptr;
    QPushButton* chiudi_ = nullptr;
    QProgressBar* avanzamento_ = nullptr;
    bool inCorso_ = false;
    bool annulla_ = false;
    qint64 ultimoAggiornamento_ = -1;
};

// Opens the window modally over `parent`.
void ApriTriangoli(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

} // namespace gravo
