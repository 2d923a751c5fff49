// A record form: boxes bound by position to the fields of one table (box i is field i + 1, boxes
// 0 to K the key) and the buttons BtMem "&Memorizza", BtCanc "&Elimina" and BtUscita "&Chiudi".
//
// The form keeps its table open in slot t of Tabelle from Carica to its closing. A key box
// getting the focus disables both buttons, asking first to save a changed record; leaving it
// loads the record of the key (BtCanc enabled) or starts a new one (boxes emptied, BtMem only).
// A non-key box left with another text marks the record changed; closing a changed record asks
// "Vuoi salvare i cambiamenti?" and stores the boxes the user changed (ScriviRecord). F6 or a
// double click on a box of check kind "A" or "B" opens the code picker. A form that departs from
// this overrides the handler it changes.
#pragma once

#include "app/core/record_modulo.h"
#include "app/ui/modulo_campi.h"

class QHBoxLayout;

namespace gravo {

inline constexpr auto DomandaSalva = "Vuoi salvare i cambiamenti?";
inline constexpr auto DomandaElimina = "Confermi eliminazione dati?";

class ModuloRecord : public ModuloCampi {
    Q_OBJECT
public:
    // numTabella: t of NomiTabelle; ultimoCampoChiave: K, -1 for a form without key boxes.
    ModuloRecord(StatoProgramma& stato, Interazione& interazione, int numTabella,
                 int ultimoCampoChiave, QWidget* parent);
    ~ModuloRecord() override;

    // Opens the form's table into its slot. A table that cannot be opened shows the error box
    // and gives false: the form cannot work and is not shown.
    virtual bool Carica();

    int NumTabella() const { return numTabella_; }
    int UltimoCampoChiave() const { return ultimoCampoChiave_; }

    void AbilitaMemorizza(bool abilitato) override;
    void AbilitaElimina(bool abilitato) override;

    QPushButton* BtMem() const { return btMem_; }
    QPushButton* BtCanc() const { return btCanc_; }
    QPushButton* BtUscita() const { return btUscita_; }

protected:
    void EntrataCasella(int casella) override;
    bool UscitaCasella(int casella) override;
    void DoppioClicCasella(int casella) override;
    bool F6Attivo(int casella) const override;
    void ScaricaModulo() override;
    bool CasellaChiave(int casella) const override { return casella <= ultimoCampoChiave_; }
    // Closing a changed record asks to store it.
    bool SalvaInChiusura() const override { return true; }

    // The click handlers of BtMem and BtCanc.
    virtual void ClicMemorizza();
    virtual void ClicElimina();
    // The check kinds whose boxes open the picker ("AB", "ABZ" for a form that takes report
    // texts).
    virtual QString LettereElenco() const { return QStringLiteral("AB"); }
    // Where the picker goes, in twips: right of the box, level with it plus 1000.
    virtual QPoint PosizioneElenco(int casella) const;
    // The picker's code, or text, becomes the box's text.
    void ApriElenco(int casella);

    // Loads the record of the key now in the key boxes, as leaving the last key box does, and
    // leaves the focus on the first box after the keys.
    void CaricaChiave();
    // A key picked in a list becomes the form's record: the record left with changes is stored
    // first, as the key's own box would.
    void ScegliRecord(int casella, const QString& chiave);
    // The buttons in a row at the form's bottom, `altri` before BtUscita.
    QHBoxLayout* RigaPulsanti(std::initializer_list<QWidget*> altri = {});

    // The record on screen as loaded, for the save's comparison.
    RecordCaricato caricato_;

private:
    int numTabella_;
    int ultimoCampoChiave_;
    bool tabellaAperta_ = false;
    QPushButton* btMem_;
    QPushButton* btCanc_;
    QPushButton* btUscita_;
};

} // namespace gravo
