// What the three coordinate calculators share on top of the form framework: a result box that
// shows the computation's text, the reading of the number boxes before a computation (an
// empty or non-numeric box is refused with a hint in the status bar, never read as 0), and a
// computation that either writes its whole result or, when a step fails, the error box and no
// result at all. The calculators read and write no job, table, file or setting.
#pragma once

#include "app/ui/modulo_campi.h"

#include <QStringList>
#include <optional>

class QPlainTextEdit;

namespace gravo {

class ModuloCalcolatore : public ModuloCampi {
    Q_OBJECT
public:
    ModuloCalcolatore(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

    QPlainTextEdit* Risultato() const { return risultato_; }
    QPushButton* BtMem() const { return btMem_; }
    QPushButton* BtUscita() const { return btUscita_; }

protected:
    // The result box `Dati13` and the two buttons, made by the form where it lays them out.
    QPlainTextEdit* CreaRisultato(QWidget* contenitore);
    void CreaPulsanti(const QString& testoMem);

    // Box i as a number; refused (beep, hint naming it, focus on it) when it holds none.
    std::optional<double> NumeroDa(int casella, const QString& nome);
    // Every box from `da` to `a` passes its own check; the first that fails keeps the focus.
    bool CaselleValide(int da, int a);
    // Empties the result, then runs the computation at the boundary of the event: a failure
    // shows the error box and leaves the result empty.
    template <class Calcolo> void Calcola(Calcolo&& calcolo) {
        SvuotaRisultato();
        Protetto(calcolo);
    }
    void SvuotaRisultato();
    // Shows a computation's text (lines ending with CR LF) and puts the status back to idle.
    void MostraRisultato(const QString& testo);

private:
    QPlainTextEdit* risultato_ = nullptr;
    QPushButton* btMem_ = nullptr;
    QPushButton* btUscita_ = nullptr;
};

} // namespace gravo
