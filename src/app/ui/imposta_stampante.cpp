#include "app/ui/imposta_stampante.h"

#include <QPrintDialog>
#include <QPrinter>

namespace gravo {

// A setup, not a print: no page range, no selection, no printing to a file; collated copies
// may be chosen.
bool ImpostaStampante(QPrinter& stampante, QWidget* finestra) {
    QPrintDialog dialogo(&stampante, finestra);
    dialogo.setWindowTitle(QString::fromLatin1(TitoloImpostaStampante));
    dialogo.setOptions(QAbstractPrintDialog::PrintCollateCopies);
    return dialogo.exec() == QDialog::Accepted;
}

} // namespace gravo
