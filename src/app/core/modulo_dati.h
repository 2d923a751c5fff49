// What the data-entry procedures see of a record form or processing dialog: its boxes `Dati`
// 0 to N (text, Tag, MaxLength), the labels `Ombra` that show a looked-up description, the
// buttons `BtMem` and `BtCanc`, and the focus on box 0. The windows implement it over their
// controls; the procedures work on any form through it, so they are tested without a window.
#pragma once

#include <QString>

namespace gravo {

class ModuloDati {
public:
    virtual ~ModuloDati() = default;

    virtual QString Testo(int casella) const = 0;
    virtual void ImpostaTesto(int casella, const QString& testo) = 0;
    virtual QString Tag(int casella) const = 0;
    // The box's longest text and the width of its key part; 0 for no limit.
    virtual int MaxLength(int casella) const = 0;
    // Shows the description in the label `Ombra` of the box; false when the form has no such
    // label, which makes a look-up check fail.
    virtual bool ImpostaOmbra(int casella, const QString& descrizione) = 0;

    virtual void AbilitaMemorizza(bool abilitato) = 0;
    virtual void AbilitaElimina(bool abilitato) = 0;
    // The focus goes to box 0 when that box is enabled.
    virtual void FuocoPrimaCasella() = 0;

    // The name the user knows box `casella` by, for the words that speak of its field: its
    // caption, or its place where it has none.
    virtual QString NomeCasella(int casella) const {
        return QStringLiteral("casella %1").arg(casella + 1);
    }

    // The prefix that the codes of a check kind "C" box begin with (PrefissoCodice); the field-
    // book forms set one, the others have none.
    virtual QString PrefissoCodice() const { return {}; }
};

} // namespace gravo
