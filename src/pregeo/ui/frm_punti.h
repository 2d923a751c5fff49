// The point editor "Libretto PREGEO - Recupero letture punti": one row of the points grid, the
// station it is seen from picked in the book's station list and the point's eight values in
// boxes. The row comes and goes as TAB-separated texts: station, then point, east, north,
// height, direction, zenith, distance and target height, each followed by TAB. "&Chiudi" and
// Esc give the row back with the edits made; the close box gives nothing (the row keeps its
// values). A value the user left untouched comes back exactly as it came, also one longer
// than its box.
#pragma once

#include "pregeo/ui/modulo_riga.h"

#include <QStringList>

class QComboBox;

namespace gravo {

inline constexpr auto TitoloFrmPunti = "Libretto PREGEO - Recupero letture punti";

class FrmPunti : public ModuloRiga {
    Q_OBJECT
public:
    enum Casella { Punto, Est, Nord, Quota, Azimut, Zenit, Distanza, AltezzaPrisma };

    // `stazioni`: the book's stations in its order. A row's station that is not among them is
    // added to the list, so that it is neither lost nor replaced unasked.
    FrmPunti(StatoProgramma& stato, Interazione& interazione, QWidget* parent, const QString& riga,
             const QStringList& stazioni);

    QComboBox* Stazione() const { return stazione_; }

protected:
    QString ComponiCampi() const override;

private:
    QComboBox* stazione_;
    QStringList valori_; // the row's values as they came, by box
};

} // namespace gravo
