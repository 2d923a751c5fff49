// The print surface: a page that the report primitives draw on, in twips from the top-left
// corner of the page. The printer (a real printer or a PDF) and the preview picture implement it;
// so do the tests, with a font of fixed advance. Text metrics come from the surface, so a
// report measures its texts with the font the page will be drawn in.
#pragma once

#include "platform/superficie/carattere.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>

namespace gravo {

class SuperficieStampa {
public:
    virtual ~SuperficieStampa() = default;

    // Size of the whole page, twips.
    virtual QSizeF dimensionePagina() const = 0;

    // Width of a text and height of a line of text in the font, twips of the page.
    virtual double larghezzaTesto(const Carattere& carattere, const QString& testo) const = 0;
    virtual double altezzaTesto(const Carattere& carattere) const = 0;

    // Colours are the program's colour values: red in the low byte, blue in the third.
    // A text is drawn with its top at the point's y.
    virtual void disegnaTesto(const Carattere& carattere, std::uint32_t colore, QPointF punto,
                              const QString& testo) = 0;
    // Line widths are in dots of the device: printer dots, or pixels of the preview.
    virtual void disegnaLinea(QPointF da, QPointF a, int spessore, std::uint32_t colore) = 0;
    // The outline only: nothing is ever filled.
    virtual void disegnaRiquadro(QRectF riquadro, int spessore, std::uint32_t colore) = 0;
    // The picture file stretched into the rectangle; a file that cannot be loaded draws
    // nothing and is no failure.
    virtual void disegnaImmagine(QRectF riquadro, const QString& percorso) = 0;

    // A page break. A break followed by nothing but the end of the document gives no sheet.
    virtual void nuovaPagina() = 0;
    // The document goes to the printer.
    virtual void fineDocumento() = 0;
    // A print that failed half-way: what was drawn is thrown away where the device allows it.
    virtual void annullaDocumento() = 0;
};

} // namespace gravo
