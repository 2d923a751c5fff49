// The layer-property dialog "Proprietà del disegno": the layers of a map in the grid `Prop`, one
// row a layer in the map's order, with its visibility, name, symbol colour, line style and label
// font. A click on "Stato" switches the layer on or off, on "Colore" asks for the symbol colour,
// on "Tipo di linea" opens the line-style picker `TL`, on "Testo" asks for the labels' font;
// each change reaches the layer at once and "Applica" redraws the map. There is no cancel:
// closing keeps every change, for as long as the map keeps its layers.
//
// The dialog keeps its size, position and column widths in section "PropMap" of GRAVO.INI. It
// writes nothing to the layer-style table; it opens it, so that a map window whose table is
// missing is told so.
#pragma once

#include "app/ui/modulo_campi.h"

class QComboBox;
class QTableWidget;

namespace gravo {

class LayerMappa;
class Mappa;

namespace db {
class Database;
}

inline constexpr auto SezionePropMap = "PropMap";

class PropMap : public ModuloCampi {
    Q_OBJECT
public:
    enum Colonna {
        ColonnaStato,
        ColonnaNome,
        ColonnaDescrizione,
        ColonnaColore,
        ColonnaTipoLinea,
        ColonnaDimensioneLinea,
        ColonnaTesto,
        NumeroColonne
    };

    // The hand-over values: the map, the database of its layer-style table and the table's name.
    PropMap(StatoProgramma& stato, Interazione& interazione, Mappa& MappaCorrente,
            db::Database& DbMappaCorrente, const QString& TabellaLayerCorrente, QWidget* parent);

    QTableWidget* Prop() const { return prop_; }
    QComboBox* TL() const { return tl_; }
    QPushButton* Applica() const { return applica_; }

    // A click on a cell of the grid, as the mouse gives it.
    void ClicCella(int riga, int colonna);
    // The line style chosen in the picker for the current cell.
    void ScegliTipoLinea(int posizione);

protected:
    QPoint PosizioneIniziale(QSize dimensione) const override;
    void ScaricaModulo() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaControlli();
    void LeggiGeometria();
    void CaricaGriglia();
    void ApriTabellaLayer();
    void MostraStato(int riga, bool visibile);
    void MostraTipoLinea(int riga, int stile);
    LayerMappa* LayerRiga(int riga) const;
    void TastoInvio();

    Mappa& mappa_;
    db::Database& db_;
    QString tabella_;
    QTableWidget* prop_ = nullptr;
    QComboBox* tl_ = nullptr;
    QPushButton* applica_ = nullptr;
};

// Opens the dialog modally over `parent`, on the map and its layer-style table.
void ApriPropMap(StatoProgramma& stato, Interazione& interazione, Mappa& MappaCorrente,
                 db::Database& DbMappaCorrente, const QString& TabellaLayerCorrente,
                 QWidget* parent);

} // namespace gravo
