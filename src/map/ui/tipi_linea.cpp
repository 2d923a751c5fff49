/*
 * Draws each line style as a small icon and fills a combo box with them, using the style code as
 * the index into two parallel tables and as the item's position.
 */
#include "map/ui/tipi_linea.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>

namespace gravo {

namespace {

// Entry i here and entry i of `Stili` describe the same style, so both must change together.
constexpr const char* Chiavi[NumeroTipiLinea] = {"Continua", "Tratt", "Punt", "TrattPunt",
                                                 "TrattPuntPunt"};
constexpr Qt::PenStyle Stili[NumeroTipiLinea] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                 Qt::DashDotLine, Qt::DashDotDotLine};
const QSize DimensioneIcona(64, 12);

} // namespace

QString ChiaveTipoLinea(int stile) {
    Q_ASSERT(stile >= 0 && stile < NumeroTipiLinea);
    return QString::fromLatin1(Chiavi[stile]);
}

QIcon IconaTipoLinea(int stile) {
    Q_ASSERT(stile >= 0 && stile < NumeroTipiLinea);
    QPixmap immagine(DimensioneIcona);
    immagine.fill(Qt::white);
    QPainter pittore(&immagine);
    QPen penna(Qt::black, 2, Stili[stile]);
    // Qt's default square cap would lengthen every dash by half the pen width at each end,
    // narrowing the gaps.
    penna.setCapStyle(Qt::FlatCap);
    pittore.setPen(penna);
    const int y = DimensioneIcona.height() / 2;
    pittore.drawLine(2, y, DimensioneIcona.width() - 2, y);
    return QIcon(immagine);
}

void RiempiTipiLinea(QComboBox& tl) {
    // Without this a second filling would append duplicates, and position would no longer equal
    // style code.
    tl.clear();
    tl.setIconSize(DimensioneIcona);
    for (int stile = 0; stile < NumeroTipiLinea; ++stile)
        tl.addItem(IconaTipoLinea(stile), QString::number(stile), ChiaveTipoLinea(stile));
}

} // namespace gravo
