/*
 * Draws text, lines, outlines and pictures with the painter that pittore() returns, in twips of
 * the page. In StampanteQt that call starts the document and makes the pending page breaks, so the
 * drawing methods ask for it only once they have something to draw. Measuring text needs no
 * painter and starts nothing.
 */
#include "platform/stampante/superficie_qpainter.h"

#include "platform/stampante/caratteri.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>

namespace gravo {

namespace {

// 0x0000FF gives pure red and 0xFF0000 pure blue; the top byte is ignored.
QColor Colore(std::uint32_t valore) {
    return QColor(static_cast<int>(valore & 0xFF), static_cast<int>((valore >> 8) & 0xFF),
                  static_cast<int>((valore >> 16) & 0xFF));
}

} // namespace

double SuperficieQPainter::larghezzaTesto(const Carattere& carattere, const QString& testo) const {
    return QFontMetricsF(FontDaCarattere(carattere)).horizontalAdvance(testo);
}

double SuperficieQPainter::altezzaTesto(const Carattere& carattere) const {
    return QFontMetricsF(FontDaCarattere(carattere)).height();
}

void SuperficieQPainter::disegnaTesto(const Carattere& carattere, std::uint32_t colore,
                                      QPointF punto, const QString& testo) {
    // Leaving before pittore() keeps an empty text from starting a document or a new sheet.
    if (testo.isEmpty())
        return;
    QPainter& p = pittore();
    const QFont font = FontDaCarattere(carattere);
    p.setFont(font);
    p.setPen(Colore(colore));
    // The position is the top of the text; the painter writes on the base line.
    p.drawText(QPointF(punto.x(), punto.y() + QFontMetricsF(font).ascent()), testo);
}

QPen SuperficieQPainter::penna(QPainter& p, int spessore, std::uint32_t colore) const {
    // Dots of the device in twips of the page.
    const double scala = p.transform().m11();
    QPen penna(Colore(colore));
    // At 600 dots per inch the scale is 600 / 1440, so 2 dots become 4.8 twips, which the
    // transform turns back into 2 dots.
    penna.setWidthF(scala > 0 ? spessore / scala : spessore);
    return penna;
}

void SuperficieQPainter::disegnaLinea(QPointF da, QPointF a, int spessore, std::uint32_t colore) {
    QPainter& p = pittore();
    p.setPen(penna(p, spessore, colore));
    p.drawLine(da, a);
}

void SuperficieQPainter::disegnaRiquadro(QRectF riquadro, int spessore, std::uint32_t colore) {
    QPainter& p = pittore();
    p.setPen(penna(p, spessore, colore));
    // A brush left set on the painter would fill the rectangle.
    p.setBrush(Qt::NoBrush);
    p.drawRect(riquadro.normalized());
}

void SuperficieQPainter::disegnaImmagine(QRectF riquadro, const QString& percorso) {
    const QImage immagine(percorso);
    if (immagine.isNull())
        return;
    pittore().drawImage(riquadro.normalized(), immagine);
}

} // namespace gravo
