/*
 * Shows the wait of a save and lets the user give it up, through the view type of the db
 * namespace. The public function returns a hook that, when called, picks the owner window and
 * builds a view with its own progress dialog. Prosegui refreshes the bar and the text from the
 * time waited and answers false once the user has cancelled.
 */
#include "app/ui/finestra_attesa_salvataggio.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>

namespace gravo {

namespace {

using std::chrono::milliseconds;

int Secondi(milliseconds tempo) {
    return static_cast<int>(tempo.count() / 1000);
}

class FinestraAttesaSalvataggio : public db::AttesaSalvataggio {
public:
    FinestraAttesaSalvataggio(QWidget* proprietario, const QString& file, milliseconds limite)
        : dialogo_(proprietario), file_(file), limite_(limite) {
        dialogo_.setWindowTitle(QStringLiteral("Salvataggio in attesa"));
        dialogo_.setWindowModality(Qt::ApplicationModal);
        dialogo_.setCancelButtonText(QStringLiteral("&Rinuncia al salvataggio"));
        // Reaching the maximum must not reset or close the dialog, since the save may still be
        // waiting then.
        dialogo_.setAutoClose(false);
        dialogo_.setAutoReset(false);
        dialogo_.setMinimumDuration(0);
        // A limit under one second rounds down to 0; the maximum of 1 keeps a real bar instead of
        // a busy indicator.
        dialogo_.setRange(0, std::max(1, Secondi(limite)));
        dialogo_.setValue(0);
        Scrivi(milliseconds(0));
        dialogo_.show();
    }

    bool Prosegui(milliseconds trascorso) override {
        dialogo_.setValue(std::min(dialogo_.maximum(), Secondi(trascorso)));
        Scrivi(trascorso);
        // Lets the dialog repaint and take the click on its button, so that the answer below
        // counts a cancel made up to now.
        QCoreApplication::processEvents();
        return !dialogo_.wasCanceled();
    }

private:
    void Scrivi(milliseconds trascorso) {
        dialogo_.setLabelText(
            QStringLiteral("Il database '%1' è letto da un'altra copia del programma o da un "
                           "altro programma: il salvataggio attende che la lettura finisca.\n"
                           "Attesa: %2 s, al più %3 s. Nel frattempo le altre copie non possono "
                           "leggere il database.\n"
                           "Rinunciando, nel database non viene scritto nulla.")
                .arg(file_)
                .arg(Secondi(trascorso))
                .arg(Secondi(limite_)));
    }

    QProgressDialog dialogo_;
    QString file_;
    milliseconds limite_;
};

// An open modal dialog is preferred to the active window, and `finestra` is the last resort.
QWidget* Proprietario(QWidget* finestra) {
    QWidget* attiva = QApplication::activeModalWidget();
    if (attiva == nullptr)
        attiva = QApplication::activeWindow();
    return attiva != nullptr ? attiva : finestra;
}

} // namespace

// Holds the window through a QPointer, which reads as null once the window is destroyed, and looks
// for the owner anew at each wait.
db::MostraAttesaSalvataggio MostraAttesaSalvataggioQt(QWidget* finestra) {
    return [finestra = QPointer<QWidget>(finestra)](const QString& file, milliseconds limite) {
        return std::make_unique<FinestraAttesaSalvataggio>(Proprietario(finestra.data()), file,
                                                           limite);
    };
}

} // namespace gravo
