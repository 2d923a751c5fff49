// Widget tests of the map windows: themes written by the program's own shapefile writer into
// the folder `shape`, a polygon shapefile written with shapelib, and what shows at a point of
// a rendered picture.
#pragma once

#include "map/core/scrittore_shp.h"
#include "platform/mappa/mappa.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <shapefil.h>

namespace gravo::prova {

// A theme from its text lines (the writer's format), added to the map with its group.
inline LayerVettoriale* AggiungiTema(Mappa& mappa, const QString& shape, const QString& nome,
                                     const QStringList& righe, bool linee,
                                     const QString& gruppo = QStringLiteral("Base")) {
    ScriviFileTesto(QDir(shape).filePath(nome + ".txt"), righe);
    if (linee)
        ScriviShpLinee(shape, nome + ".txt", nome);
    else
        ScriviShpPunti(shape, nome + ".txt", nome);
    auto layer = std::make_unique<LayerVettoriale>();
    EXPECT_TRUE(layer->ImpostaFile(QDir(shape).filePath(nome)));
    layer->Tag = gruppo;
    return static_cast<LayerVettoriale*>(mappa.AggiungiLayer(std::move(layer)));
}

// A shapefile of one square polygon with a name field, as a background a user may add.
inline QString ScriviPoligono(const QString& cartella, const QString& nome, double x0, double y0,
                              double lato) {
    const QByteArray base = QDir(cartella).filePath(nome).toLocal8Bit();
    SHPHandle shp = SHPCreate(base.constData(), SHPT_POLYGON);
    DBFHandle dbf = DBFCreate(base.constData());
    DBFAddField(dbf, "Nome", FTString, 20, 0);
    double x[] = {x0, x0, x0 + lato, x0 + lato, x0};
    double y[] = {y0, y0 + lato, y0 + lato, y0, y0};
    SHPObject* forma = SHPCreateSimpleObject(SHPT_POLYGON, 5, x, y, nullptr);
    const int record = SHPWriteObject(shp, -1, forma);
    DBFWriteStringAttribute(dbf, record, 0, "Quadrato");
    SHPDestroyObject(forma);
    SHPClose(shp);
    DBFClose(dbf);
    return QString::fromLocal8Bit(base) + QStringLiteral(".shp");
}

// Whether some pixel of the zone is near the colour (antialiased edges are mixed).
inline bool ZonaConColore(const QImage& immagine, const QRect& zona, const QColor& colore) {
    const QRect dentro = zona.intersected(immagine.rect());
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x) {
            const QColor c = immagine.pixelColor(x, y);
            if (std::abs(c.red() - colore.red()) + std::abs(c.green() - colore.green()) +
                    std::abs(c.blue() - colore.blue()) <
                120)
                return true;
        }
    return false;
}

// The zone of 5 × 5 pixels about a map point on the control's picture.
inline QRect ZonaPunto(const Mappa& mappa, QPointF puntoMappa, int raggio = 2) {
    const QPoint p = mappa.PuntoControllo(puntoMappa).toPoint();
    return {p.x() - raggio, p.y() - raggio, 2 * raggio + 1, 2 * raggio + 1};
}

} // namespace gravo::prova
