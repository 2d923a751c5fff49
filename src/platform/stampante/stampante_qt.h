// The printer as a print surface: a Qt printer, on paper or into a PDF. Positions are twips
// from the corner of the sheet. The document begins with the first drawing; a page break is
// made when something is drawn after it, so a break just before the end of the document gives
// no empty sheet, while two breaks in a row leave an empty sheet between them.
#pragma once

#include "platform/stampante/superficie_qpainter.h"

#include <QPainter>

class QPrinter;

namespace gravo {

// The printer refused to start the document.
inline constexpr long ErroreStampante = 482;
inline constexpr auto TestoErroreStampante = "Errore della stampante";

class StampanteQt : public SuperficieQPainter {
public:
    // The printer outlives this surface; its settings are those chosen in its dialog.
    explicit StampanteQt(QPrinter& stampante);
    ~StampanteQt() override;
    StampanteQt(const StampanteQt&) = delete;
    StampanteQt& operator=(const StampanteQt&) = delete;

    QPrinter& stampante() { return stampante_; }

    QSizeF dimensionePagina() const override;
    void nuovaPagina() override;
    void fineDocumento() override;
    void annullaDocumento() override;

protected:
    QPainter& pittore() override;

private:
    void scala();

    QPrinter& stampante_;
    QPainter pittore_;
    int interruzioni_ = 0; // page breaks asked for and not yet made
};

} // namespace gravo
