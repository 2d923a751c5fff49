// The theme dialog "Elenco temi" of the fiducial-points map: the map's layers as a tree in two
// groups, the base themes ("Base", the program's own) and the backgrounds ("Sfondo", the
// user's). Choosing a theme shows the details of its layer (visibility, colour, marker, line or
// fill style, size, outline, and for points the labels); "Applica" writes them into the layer
// and redraws the map. Choosing another theme first drops the edits not applied. A right press
// on a background theme offers "Elimina tema di sfondo", which removes it from the map at once.
//
// The dialog stores nothing but its position ("Top" and "Left" of section "ElencoTemi"); the
// layers keep what it changes for as long as the map keeps them.
#pragma once

#include "app/ui/modulo_campi.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace gravo {

class CasellaColore;
class LayerVettoriale;
class Mappa;
class MenuPopup;

inline constexpr auto SezioneElencoTemi = "ElencoTemi";

class ElencoTemi : public ModuloCampi {
    Q_OBJECT
public:
    // The boxes `Dati`: the symbol size, the label font and the label size.
    enum Casella { DimensioneSimbolo, FontEtichette, DimensioneEtichette };

    // `MappaCorrente`: the map whose layers the dialog shows and changes; `popup`: the main
    // window's shared popup menu (no removal without one).
    ElencoTemi(StatoProgramma& stato, Interazione& interazione, Mappa& MappaCorrente,
               MenuPopup* popup, QWidget* parent);

    QTreeWidget* Navig() const { return navig_; }
    QGroupBox* Dettagli() const { return dettagli_; }
    QCheckBox* Visibile() const { return visibile_; }
    // Colore(1) the symbol, Colore(2) the outline, Colore(3) the labels.
    CasellaColore* Colore(int indice) const;
    QComboBox* Stile() const { return stile_; }
    QComboBox* TL() const { return tl_; }
    QCheckBox* Bordo() const { return bordo_; }
    QCheckBox* Etichette() const { return etichette_; }
    QPushButton* Applica() const { return applica_; }
    QPushButton* Command1() const { return command1_; }
    // The name of the layer the details show and "Applica" acts on; empty while a group is
    // chosen.
    QString LayerDettagli() const { return layerDettagli_; }

    // A theme or group chosen in the tree, as a click chooses it.
    void ScegliNodo(QTreeWidgetItem* nodo);
    void ClicApplica();
    // The right press on the tree: the removal of the background theme chosen.
    void MenuTema(const QPoint& puntoSchermo);

protected:
    QPoint PosizioneIniziale(QSize dimensione) const override;
    void DoppioClicCasella(int casella) override;
    bool F6Attivo(int casella) const override { return casella == FontEtichette; }
    void ScaricaModulo() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaControlli();
    void CaricaAlbero();
    void MostraDettagli(bool mostra);
    void ListaPunti();
    void ListaLinee();
    void ListaPoligoni();
    void MostraBordo(bool mostra);
    void MostraEtichette(bool mostra);
    void CaricaEtichette(const LayerVettoriale& layer);
    void ApplicaEtichette(LayerVettoriale& layer);
    void ScegliColore(int indice);

    Mappa& mappa_;
    MenuPopup* popup_;
    QTreeWidget* navig_ = nullptr;
    QGroupBox* dettagli_ = nullptr;
    QCheckBox* visibile_ = nullptr;
    std::array<CasellaColore*, 3> colore_{};
    QLabel* etichettaStile_ = nullptr;
    QComboBox* stile_ = nullptr;
    QComboBox* tl_ = nullptr;
    QCheckBox* bordo_ = nullptr;
    QLabel* etichettaBordo_ = nullptr;
    QCheckBox* etichette_ = nullptr;
    QLabel* etichettaColoreTesto_ = nullptr;
    QPushButton* applica_ = nullptr;
    QPushButton* command1_ = nullptr;
    QString layerDettagli_;
};

// Opens the dialog modally on the map, over `parent`.
void ApriElencoTemi(StatoProgramma& stato, Interazione& interazione, Mappa& MappaCorrente,
                    MenuPopup* popup, QWidget* parent);

} // namespace gravo
