// The preview picture as a print surface: an image of the page at the preview's scale, drawn
// in twips of the page. Page breaks and the end of a document mean nothing to it.
#pragma once

#include "platform/stampante/superficie_qpainter.h"

#include <QImage>
#include <QPainter>

namespace gravo {

class AnteprimaQt : public SuperficieQPainter {
public:
    AnteprimaQt() = default;
    ~AnteprimaQt() override;
    AnteprimaQt(const AnteprimaQt&) = delete;
    AnteprimaQt& operator=(const AnteprimaQt&) = delete;

    // A cleared picture of the given pixels for a page of the given twips.
    void prepara(QSize pixel, QSizeF pagina);
    // The picture as drawn so far.
    const QImage& immagine();

    QSizeF dimensionePagina() const override { return pagina_; }
    void nuovaPagina() override {}
    void fineDocumento() override;
    void annullaDocumento() override { fineDocumento(); }

protected:
    QPainter& pittore() override;

private:
    QImage immagine_;
    QSizeF pagina_;
    QPainter pittore_;
};

} // namespace gravo
