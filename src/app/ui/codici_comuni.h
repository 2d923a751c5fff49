// The municipality codes of the archive (`Codici Comuni`, table 28), one record per code:
// the record form "Elenco Codici Comuni". The key is the code left-aligned in four characters,
// upper case. "C&onsultazione" lists the table and loads the row the user picks there.
#pragma once

#include "app/ui/modulo_record.h"

namespace gravo {

class CodiciComuni : public ModuloRecord {
    Q_OBJECT
public:
    CodiciComuni(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

    QPushButton* ConsCod() const { return consCod_; }

private:
    void ClicConsCod();

    QPushButton* consCod_;
};

// Opens the form modal; nothing when the archive's table cannot be opened (the error box has
// said why).
void ApriCodiciComuni(StatoProgramma& stato, Interazione& interazione, QWidget* parent);

} // namespace gravo
