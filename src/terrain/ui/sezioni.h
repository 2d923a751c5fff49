// The windows that draw the section sheets: "Elaborazione profili e sezioni" (Grafica
// "Calcolo Profili e &Sezioni": the SEZ lines cut by the terrain model) and "Elaborazione
// profili di progetto" (Grafica "Calcolo Profili di &Progetto": the 3D polylines of SEZ as
// they are). Both take the reference level and the two scales of the sheets; a scale must be
// above 0. The sections want a reference level (an empty one beeps and takes the focus); for
// the design profiles an empty level is 0. A run that ends closes the window; a failure shows
// the error box and keeps it open.
#pragma once

#include "app/ui/modulo_campi.h"

namespace gravo {

struct LavoroSezioni;

class FinestraSezioni : public ModuloCampi {
    Q_OBJECT
public:
    QPushButton* Stampa() const { return stampa_; }
    QPushButton* Chiudi() const { return chiudi_; }

protected:
    FinestraSezioni(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                    const QString& nome, const QString& titolo, const QString& spiegazione,
                    bool separatore, bool quotaObbligatoria);
    // The run itself, on the values of the fields.
    virtual void Esegui(const LavoroSezioni& lavoro) = 0;

private:
    void Elabora();
    bool ScalaValida(int casella);

    bool quotaObbligatoria_;
    QPushButton* stampa_ = nullptr;
    QPushButton* chiudi_ = nullptr;
};

class Sezioni : public FinestraSezioni {
    Q_OBJECT
public:
    Sezioni(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

protected:
    void Esegui(const LavoroSezioni& lavoro) override;
};

class ProfiliDiProgetto : public FinestraSezioni {
    Q_OBJECT
public:
    ProfiliDiProgetto(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

protected:
    void Esegui(const LavoroSezioni& lavoro) override;
};

// Open the windows modally over `parent`.
void ApriSezioni(StatoProgramma& stato, Interazione& interazione, QWidget* parent);
void ApriProfiliDiProgetto(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

} // namespace gravo
