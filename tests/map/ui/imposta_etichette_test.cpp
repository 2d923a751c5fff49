#include "map/ui/imposta_etichette.h"

#include "map/core/scrittore_shp.h"
#include "platform/mappa/mappa.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"

#include <QDir>
#include <gtest/gtest.h>

namespace gravo {
namespace {

// The colours that show in a zone of the picture, smoothed edges left out.
bool HaColore(const QImage& immagine, const QRect& zona, const QColor& colore) {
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

// A theme point labelled with its name at the height of its record: red with colour 255,
// black when the colour is 0, none with an empty label field; "3, 1" hangs the text below.
TEST(ImpostaEtichette, EtichetteDelTema) {
    prova::CartellaProva cartella;
    const QString shape = CartellaShape(cartella.cartellaProgramma());
    ScriviFileTesto(QDir(shape).filePath("punti.txt"), {"PF12\t50\t50\t0\t12\t0\t255\tPunti"});
    ScriviShpPunti(shape, "punti.txt", "punti");
    Mappa mappa;
    mappa.resize(100, 100);
    auto nuovo = std::make_unique<LayerVettoriale>();
    ASSERT_TRUE(nuovo->ImpostaFile(QDir(shape).filePath("punti")));
    auto* punti = static_cast<LayerVettoriale*>(mappa.AggiungiLayer(std::move(nuovo)));
    punti->Symbol.Size = 1;
    mappa.ImpostaEstensione(Rettangolo::Da(0, 0, 100, 100));
    const QRect sopra(52, 36, 30, 12);
    const QRect sotto(52, 52, 30, 12);

    ImpostaEtichette(*punti, "Punto", "H_Txt", "R_Txt", "Arial", 255, 3, 6);
    QImage immagine = mappa.Immagine(mappa.size(), 1);
    EXPECT_TRUE(HaColore(immagine, sopra, Qt::red));
    EXPECT_FALSE(HaColore(immagine, sotto, Qt::red));

    ImpostaEtichette(*punti, "Punto", "H_Txt", "R_Txt", "", 0, 3, 1);
    immagine = mappa.Immagine(mappa.size(), 1);
    EXPECT_TRUE(HaColore(immagine, sotto, Qt::black)) << "below the point, black";
    EXPECT_FALSE(HaColore(immagine, sopra, Qt::black));

    ImpostaEtichette(*punti, "", "H_Txt", "R_Txt", "Arial", 255, 3, 6);
    immagine = mappa.Immagine(mappa.size(), 1);
    EXPECT_FALSE(HaColore(immagine, sopra, Qt::red));
    EXPECT_FALSE(HaColore(immagine, sotto, Qt::black));
}

} // namespace
} // namespace gravo
