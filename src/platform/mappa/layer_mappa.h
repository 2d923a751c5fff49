// The layers of the map control. A layer is made on its own, given its file (the valid flag
// says whether the data opened), and then handed to the map, which owns it.
//
// A vector layer reads a shapefile (".shp" optional) or, through the drawing reader it is
// given, a drawing's lines or texts (the drawing's path followed by "[CADLine]" or
// "[CADText]"); its name is the file's base name. An
// image layer reads a TIF, BMP or JPG picture; a world file beside it (.tfw, .bpw, .jgw, or the
// picture's extension followed by "w", or .wld) places it in metres, else the picture covers
// its pixels, one metre each, with its lower-left corner at 0, 0.
#pragma once

#include "platform/mappa/simbolo_mappa.h"
#include "platform/modello_mappa/dati_layer.h"
#include "platform/modello_mappa/rettangolo.h"
#include "platform/modello_mappa/sorgente_layer.h"

#include <QImage>
#include <QString>
#include <QTransform>
#include <memory>
#include <optional>

namespace gravo {

class LayerMappa {
public:
    virtual ~LayerMappa() = default;

    QString Name;
    QString Tag;
    bool Visible = true;

    const QString& File() const { return file_; }
    bool Valido() const { return valido_; }
    // Why the file did not open, in words for the user; empty when it did.
    const QString& ErroreApertura() const { return errore_; }
    virtual Rettangolo Extent() const = 0;

protected:
    QString file_;
    bool valido_ = false;
    QString errore_;
};

// One record found by Identify: the feature's position in the layer and its attributes.
struct RecordMappa {
    int elemento = -1;
    QVariantList attributi;
    // The attribute at a position, Null when the record has none there.
    QVariant Campo(int posizione) const { return attributi.value(posizione); }
};

class LayerVettoriale : public LayerMappa {
public:
    // Opens the data, a drawing's through `disegni`; false (and the layer not valid) when it
    // cannot be read.
    bool ImpostaFile(const QString& file, const LettoreDisegni* disegni = nullptr);

    Simbolo Symbol;
    Renditore Renderer;

    // 21 points, 22 lines, 23 polygons; 0 while the layer is not valid.
    int ShapeType() const;
    Rettangolo Extent() const override;
    const DatiLayer* Dati() const { return dati_ ? &*dati_ : nullptr; }
    // What the reader said of the file beside its features (a drawing's entities left out);
    // empty when nothing.
    QString Nota() const { return dati_ ? dati_->Nota() : QString(); }
    // The records within `distanza` metres of the point, nearest first.
    std::vector<RecordMappa> Identify(QPointF punto, double distanza) const;

private:
    std::optional<DatiLayer> dati_;
};

class LayerImmagine : public LayerMappa {
public:
    bool ImpostaFile(const QString& file);

    Rettangolo Extent() const override;
    const QImage& Immagine() const { return immagine_; }
    // From the picture's pixels (0, 0 its upper-left corner) to map metres.
    const QTransform& PixelAMappa() const { return pixelAMappa_; }

private:
    QImage immagine_;
    QTransform pixelAMappa_;
};

} // namespace gravo
