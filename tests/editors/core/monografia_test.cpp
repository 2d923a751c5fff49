#include "editors/core/monografia.h"

#include <QDir>
#include <gtest/gtest.h>

namespace gravo {
namespace {

// The kind by the last four characters in lower case: ".jpeg" is none of the picture endings.
TEST(Monografia, GenereDelFileEFileMemorizzato) {
    const struct {
        const char* file;
        GenereSchizzo genere;
    } casi[] = {{"C:/LAVORI/SCHIZZO.JPG", GenereSchizzo::Immagine},
                {"schizzo.tif", GenereSchizzo::Immagine},
                {"schizzo.Bmp", GenereSchizzo::Immagine},
                {"schizzo.jpeg", GenereSchizzo::Shapefile},
                {"muro.DXF", GenereSchizzo::Disegno},
                {"muro.dwg", GenereSchizzo::Disegno},
                {"confini.shp", GenereSchizzo::Shapefile}};
    for (const auto& c : casi)
        EXPECT_EQ(GenereSchizzoFile(QString::fromLatin1(c.file)), c.genere) << c.file;
    EXPECT_EQ(FileMonografia("/lavori/MURO.mdb", MonografiaChiusura),
              QDir::toNativeSeparators("/lavori/MURO_chiusura.bmp"));
}

} // namespace
} // namespace gravo
