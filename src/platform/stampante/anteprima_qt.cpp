/*
 * Draws a page into an image through a painter that opens at the first drawing call and closes
 * when the picture is read or prepared again.
 */
#include "platform/stampante/anteprima_qt.h"

namespace gravo {

AnteprimaQt::~AnteprimaQt() {
    fineDocumento();
}

void AnteprimaQt::prepara(QSize pixel, QSizeF pagina) {
    Q_ASSERT(!pixel.isEmpty() && !pagina.isEmpty());
    // The painter must leave the old image before it is replaced.
    fineDocumento();
    pagina_ = pagina;
    immagine_ = QImage(pixel, QImage::Format_RGB32);
    immagine_.fill(Qt::white);
}

const QImage& AnteprimaQt::immagine() {
    fineDocumento();
    return immagine_;
}

void AnteprimaQt::fineDocumento() {
    if (pittore_.isActive())
        pittore_.end();
}

QPainter& AnteprimaQt::pittore() {
    if (!pittore_.isActive()) {
        Q_ASSERT(!immagine_.isNull());
        pittore_.begin(&immagine_);
        pittore_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                QPainter::SmoothPixmapTransform);
        // Repeated at each opening, since begin resets the painter: 600 pixels for 12000 twips
        // scale by 0.05.
        pittore_.scale(immagine_.width() / pagina_.width(), immagine_.height() / pagina_.height());
    }
    return pittore_;
}

} // namespace gravo
