// The reading editor "Libretto PREGEO - Riga 2": a reading in one of its three forms, chosen
// with the tabs: azimuth and reduced distance (4 fields), azimuth, zenith and slope distance
// (5), the same and the target height (6). Only the boxes the tab shows are written, the note
// always last.
//
// Choosing another tab converts the reading as the book's buttons "due", "tre", "quattro" do,
// so that no value is ever written under the caption of another: a slope distance becomes the
// reduced one (D·sin z), and a reduced distance a horizontal sight's slope distance (zenith
// 100). A zenith other than 100 is lost to the reduced distance: the editor asks first (No
// keeps the tab). A slope distance whose zenith or value is no number cannot be reduced: the
// editor says so and keeps the tab. An empty distance stays empty; a target height hidden by
// a form without it is kept in its box and comes back with the form that shows it.
#pragma once

#include "pregeo/ui/modulo_riga.h"

namespace gravo {

// The refusal of a reading that has neither 4, 5 nor 6 fields.
QString MessaggioLetturaNonAperta(int campi);

// The question before a change of tab loses a zenith, and the refusal of a slope distance
// that cannot be reduced (%1 the tab kept).
inline constexpr auto DomandaCambioForma =
    "La distanza inclinata diventerà la distanza ridotta e lo zenit andrà perso: tornando alla "
    "forma precedente non si potrà recuperare. Continuare?";
inline constexpr auto AvvisoRiduzioneImpossibile =
    "Per calcolare la distanza ridotta servono uno zenit e una distanza inclinata numerici: la "
    "lettura resta nella forma \"%1\".";

class FrmRiga2 : public ModuloRiga {
    Q_OBJECT
public:
    enum Casella { Punto, Azimut, Zenit, Distanza, AltezzaMira, Nota };
    enum Scheda { Ridotta, Inclinata, ConAltezza };

    // The record must be empty (a new row) or a reading of 4, 5 or 6 fields.
    FrmRiga2(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
             const QString& campi);

    // Whether the editor can open the record.
    static bool Apribile(const QString& campi);

protected:
    QString ComponiCampi() const override;

private:
    void ApplicaScheda(int scheda);
    // The tab chosen: the boxes converted to its form, or the tab taken back.
    void CambiaScheda(int scheda);
    // The boxes' reading rewritten from the form of tab `da` into that of tab `a`; false, the
    // boxes as they were, when the user keeps the form or the conversion is impossible.
    bool ConvertiCaselle(int da, int a);

    int scheda_ = Ridotta; // the tab whose form the boxes hold
    bool ritorno_ = false; // the tab is being taken back: no conversion
};

} // namespace gravo
