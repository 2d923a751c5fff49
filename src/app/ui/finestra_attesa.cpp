/*
 * Shows how long an operation has waited for a file and lets the user give it up. The three public
 * functions differ only in the texts they pass to MostraAttesaQt, which returns a function; called
 * with a file and a limit, that function builds the view and shows its dialog at once. Prosegui
 * then takes the time waited so far, and its false answer means that the user gave up. The dialog
 * is a member of the view and goes away with it.
 */
#include "app/ui/finestra_attesa.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>

namespace gravo {

namespace {

using std::chrono::milliseconds;

constexpr int LarghezzaTesto = 520;

// Whole seconds, rounded down: 1999 ms gives 1.
int Secondi(milliseconds tempo) {
    return static_cast<int>(tempo.count() / 1000);
}

// What one kind of wait says: its title, its button, and its text, whose %1 is the file, %2
// the seconds waited and %3 the limit.
struct TestiAttesa {
    QString titolo;
    QString rinuncia;
    QString testo;
};

// The texts are static because the hook and the window keep a reference to them, not a copy; a
// local object would be gone by the time a wait starts.
const TestiAttesa& TestiSalvataggio() {
    static const TestiAttesa testi{
        QStringLiteral("Salvataggio in attesa"), QStringLiteral("&Rinuncia al salvataggio"),
        QStringLiteral("Il database '%1' è letto da un'altra copia del programma o da un "
                       "altro programma: il salvataggio attende che la lettura finisca.\n"
                       "Attesa: %2 s, al più %3 s. Nel frattempo le altre copie non possono "
                       "leggere il database.\n"
                       "Rinunciando, nel database non viene scritto nulla.")};
    return testi;
}

const TestiAttesa& TestiLettura() {
    static const TestiAttesa testi{
        QStringLiteral("Database in attesa"), QStringLiteral("&Rinuncia"),
        QStringLiteral("Il database '%1' è in corso di scrittura da parte di un'altra copia del "
                       "programma o di un altro programma: questa copia attende che finisca per "
                       "poterlo usare.\n"
                       "Attesa: %2 s, al più %3 s.\n"
                       "Rinunciando, l'operazione che attende viene rifiutata, come alla fine "
                       "dell'attesa, e nel database non viene scritto nulla.")};
    return testi;
}

const TestiAttesa& TestiTurno() {
    static const TestiAttesa testi{
        QStringLiteral("Esportazione in attesa"), QStringLiteral("&Rinuncia all'esportazione"),
        QStringLiteral("Il disegno '%1' è in corso di sostituzione da parte di un'altra "
                       "esportazione (di un'altra copia del programma o di un altro utente): "
                       "questa attende che finisca.\n"
                       "Attesa: %2 s, al più %3 s.\n"
                       "Rinunciando, il disegno non viene sostituito.")};
    return testi;
}

class FinestraAttesa : public VistaAttesa {
public:
    FinestraAttesa(QWidget* proprietario, const TestiAttesa& testi, const QString& file,
                   milliseconds limite)
        : dialogo_(proprietario), testi_(testi), file_(file), limite_(limite) {
        // A long path wraps rather than widen the window past the screen.
        auto* etichetta = new QLabel(&dialogo_);
        etichetta->setWordWrap(true);
        etichetta->setMinimumWidth(LarghezzaTesto);
        // The dialog takes ownership of the label, and later setLabelText calls write into this
        // one, so the wrap and the least width hold for each new text.
        dialogo_.setLabel(etichetta);
        dialogo_.setWindowTitle(testi_.titolo);
        dialogo_.setWindowModality(Qt::ApplicationModal);
        dialogo_.setCancelButtonText(testi_.rinuncia);
        // With these two left on, reaching the maximum would reset and hide the dialog while the
        // operation may still be waiting.
        dialogo_.setAutoClose(false);
        dialogo_.setAutoReset(false);
        // By default a progress dialog holds back for a few seconds; here it has to show from the
        // start.
        dialogo_.setMinimumDuration(0);
        // A range from 0 to 0 would turn the bar into a busy indicator, so the maximum is at least
        // 1: a limit of 500 ms gives 0 seconds and a range of 0 to 1.
        dialogo_.setRange(0, std::max(1, Secondi(limite)));
        dialogo_.setValue(0);
        Scrivi(milliseconds(0));
        dialogo_.show();
    }

    bool Prosegui(milliseconds trascorso) override {
        // The bar stops at its maximum: with a limit of 10 s, 11400 ms sets it to 10 while the
        // text says 11.
        dialogo_.setValue(std::min(dialogo_.maximum(), Secondi(trascorso)));
        Scrivi(trascorso);
        // The wait occupies the thread of the user interface, so the repaint and the click on the
        // button are handled here, before wasCanceled is read.
        QCoreApplication::processEvents();
        return !dialogo_.wasCanceled();
    }

private:
    void Scrivi(milliseconds trascorso) {
        dialogo_.setLabelText(
            testi_.testo.arg(file_).arg(Secondi(trascorso)).arg(Secondi(limite_)));
    }

    QProgressDialog dialogo_;
    const TestiAttesa& testi_;
    QString file_;
    milliseconds limite_;
};

// A modal window comes first, so that the wait opens over the dialog the user is in. With no
// active window `finestra` is used, and if that is null the dialog has no parent.
QWidget* Proprietario(QWidget* finestra) {
    QWidget* attiva = QApplication::activeModalWidget();
    if (attiva == nullptr)
        attiva = QApplication::activeWindow();
    return attiva != nullptr ? attiva : finestra;
}

// The owner is chosen when a wait starts, not when the hook is made. The QPointer turns null if
// the window is destroyed in between. `testi` is captured by reference and must outlive the hook.
MostraVistaAttesa MostraAttesaQt(QWidget* finestra, const TestiAttesa& testi) {
    return [finestra = QPointer<QWidget>(finestra), &testi](const QString& file,
                                                            milliseconds limite) {
        return std::make_unique<FinestraAttesa>(Proprietario(finestra.data()), testi, file, limite);
    };
}

} // namespace

MostraVistaAttesa MostraAttesaSalvataggioQt(QWidget* finestra) {
    return MostraAttesaQt(finestra, TestiSalvataggio());
}

MostraVistaAttesa MostraAttesaLetturaQt(QWidget* finestra) {
    return MostraAttesaQt(finestra, TestiLettura());
}

MostraVistaAttesa MostraAttesaTurnoQt(QWidget* finestra) {
    return MostraAttesaQt(finestra, TestiTurno());
}

} // namespace gravo
