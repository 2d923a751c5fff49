// The print surface drawn with a QPainter in twips of the page: the part shared by the printer
// and the preview picture. Texts are measured on the font at its size in twips, independent of
// the device, so a page measures the same on paper and on screen.
#pragma once

#include "platform/superficie/superficie_stampa.h"

class QPainter;
class QPen;

namespace gravo {

class SuperficieQPainter : public SuperficieStampa {
public:
    double larghezzaTesto(const Carattere& carattere, const QString& testo) const override;
    double altezzaTesto(const Carattere& carattere) const override;
    void disegnaTesto(const Carattere& carattere, std::uint32_t colore, QPointF punto,
                      const QString& testo) override;
    void disegnaLinea(QPointF da, QPointF a, int spessore, std::uint32_t colore) override;
    void disegnaRiquadro(QRectF riquadro, int spessore, std::uint32_t colore) override;
    void disegnaImmagine(QRectF riquadro, const QString& percorso) override;

protected:
    // The painter of the device, active and drawing in twips of the page.
    virtual QPainter& pittore() = 0;

private:
    QPen penna(QPainter& pittore, int spessore, std::uint32_t colore) const;
};

} // namespace gravo
