// The features of a map layer, without any drawing: shapes in map metres with their attribute
// records, the layer's extent, and a grid index that finds the features inside the view (so a
// large background draws only what shows) or near a point (identify).
#pragma once

#include "platform/modello_mappa/rettangolo.h"

#include <QPointF>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace gravo {

// The kinds of shape a layer holds, in the numbers the map windows store (ShapeType).
enum class TipoForma { Punto = 21, Linea = 22, Poligono = 23 };

// One feature: a point (one part of one vertex), a line or a polygon (parts of vertices); its
// attributes by position, Null where the record has no value.
struct ElementoMappa {
    std::vector<std::vector<QPointF>> parti;
    QVariantList attributi;
    Rettangolo box;
};

class DatiLayer {
public:
    DatiLayer(TipoForma tipo, QStringList campi);

    // Adds a feature, computing its box from its vertices.
    void Aggiungi(ElementoMappa elemento);
    // Room for `elementi` features in all, for a reader that can tell about how many it will
    // add: up to there, adding a feature copies none of those added before.
    void Riserva(std::size_t elementi) { elementi_.reserve(elementi); }

    TipoForma Tipo() const { return tipo_; }
    const QStringList& Campi() const { return campi_; }
    // The position of a field by its name, without regard to case; -1 when there is none.
    int PosizioneCampo(const QString& nome) const;
    const std::vector<ElementoMappa>& Elementi() const { return elementi_; }
    const Rettangolo& Estensione() const { return estensione_; }
    // What the reader of the file has to say about it beside the features (what it left out),
    // for the window to say once; empty when nothing.
    const QString& Nota() const { return nota_; }
    void ImpostaNota(const QString& nota) { nota_ = nota; }

    // The features whose box meets the rectangle, in the layer's order.
    std::vector<int> ElementiIn(const Rettangolo& area) const;
    // The features within `distanza` of the point, nearest first (a polygon that contains the
    // point is at distance 0).
    std::vector<int> Identifica(QPointF punto, double distanza) const;

private:
    void CostruisciIndice() const;

    TipoForma tipo_;
    QStringList campi_;
    std::vector<ElementoMappa> elementi_;
    Rettangolo estensione_;
    QString nota_;
    // A uniform grid over the extent, built at the first search after the features changed.
    mutable std::vector<std::vector<int>> celle_;
    mutable int lato_ = 0;
    mutable bool indiceValido_ = false;
};

// The distance from a point to a feature's shape, in the layer's units.
double DistanzaElemento(const ElementoMappa& elemento, TipoForma tipo, QPointF punto);

} // namespace gravo
