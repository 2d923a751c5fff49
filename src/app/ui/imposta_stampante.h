// The printer setup of the File menu: the system's print dialog, in which the user chooses
// the printer, its paper and copies. The chosen settings stay in the program's one printer,
// which the print jobs use.
#pragma once

class QPrinter;
class QWidget;

namespace gravo {

inline constexpr auto TitoloImpostaStampante = "Imposta stampante";

// True when the user confirmed the dialog; a cancel leaves the printer as it was.
bool ImpostaStampante(QPrinter& stampante, QWidget* finestra);

} // namespace gravo
