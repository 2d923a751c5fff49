// The point editor "Libretto PREGEO - Riga 8": a coordinate point (record type 8), chosen with
// three groups of options: planimetric or altimetric, fiducial or user point and, for a
// planimetric user point, its typology (a reference to an approved subdivision, a type without
// measures, a type of small extent). The boxes and lists that the choice does not use are
// disabled (StatoCampo).
//
// Written: the identifier; for a planimetric point north and east (with "." always: "1234" is
// written "1234.000", so that the record reads back planimetric), then the reliability of a
// fiducial point, or the reliability and the previous-deed reference "yyyyPROT=ID" of a point
// referred to an approved subdivision; for an altimetric point (or none chosen) the height and
// the chosen reliability; last the note, when its box is enabled and filled.
//
// The identifier is typed whole: a fiducial point's as the check of measured pairs reads it
// (PF03/0017/X123), any other's of digits and "-"; a box left with another text is refused
// with the note of the form it takes, and nothing typed is dropped.
#pragma once

#include "pregeo/ui/modulo_riga.h"

#include <array>

class QRadioButton;

namespace gravo {

class FrmRiga8 : public ModuloRiga {
    Q_OBJECT
public:
    enum Casella { Identificativo, Nord, Est, Quota, Nota, Anno, Protocollo, IdRiferimento };
    enum Opzione {
        Planimetrico,
        Altimetrico,
        Fiduciale,
        Utente,
        Riferimento,
        SenzaMisure,
        ModestaEntita,
    };

    FrmRiga8(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
             const QString& campi);

    QRadioButton* Option1(int opzione) const { return opzioni_.at(static_cast<size_t>(opzione)); }
    QComboBox* Combo1() const { return combo1_; } // planimetric reliability
    QComboBox* Combo2() const { return combo2_; } // altimetric reliability
    QWidget* CorniceRiferimento() const { return riferimento_; }

    // Enables or disables a box or list, with the window's or the menu's background.
    static void StatoCampo(QWidget* controllo, bool stato);

protected:
    QString ComponiCampi() const override;
    // The identifier box takes a fiducial point's identifier in the form PFnn/fffa/cccc and
    // any other point's of digits and "-"; one the record came with, left as it is, passes.
    bool ControllaCasella(int casella) override;
    QString TestoAmmesso(int casella) const override;

private:
    void CreaOpzioni();
    void CreaCaselle();
    void Leggi();
    void LeggiPlanimetrico();
    void ClicOpzione(int opzione);
    void RiempiCombo1(const QStringList& voci, bool abilitato);
    void AbilitaTipologia(bool abilitata);
    bool Scelta(int opzione) const;
    QString Coordinata(int casella) const;
    // Whether the identifier is a fiducial point's: by the option chosen, else by its "PF".
    bool IdentificativoFiduciale() const;

    std::array<QRadioButton*, 7> opzioni_{};
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QWidget* riferimento_ = nullptr;
    int campiLetti_ = 0; // the record's fields the opening read
};

} // namespace gravo
