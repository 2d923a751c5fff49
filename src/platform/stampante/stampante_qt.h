// The printer as a print surface: a Qt printer, on paper or into a PDF. Positions are twips
// from the corner of the sheet. The document begins with the first drawing; a page break is
// made when something is drawn after it, so a break just before the end of the document gives
// no empty sheet, while two breaks in a row leave an empty sheet between them. A document
// printed into a PDF reaches its file whole at its end (DocumentoStampa), or not at all.
#pragma once

#include "platform/stampante/documento_stampa.h"
#include "platform/stampante/superficie_qpainter.h"

#include <QPainter>
#include <memory>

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
    // Ends the document; into a PDF, puts the file in place. Throws the errors of ScritturaFile
    // naming the file (61 when the disk is full), the earlier file then left as it was.
    void fineDocumento() override;
    void annullaDocumento() override;

protected:
    QPainter& pittore() override;

private:
    void scala();

    QPrinter& stampante_;
    std::unique_ptr<DocumentoStampa> documento_; // while the painter is active
    QPainter pittore_;
    int interruzioni_ = 0; // page breaks asked for and not yet made
};

} // namespace gravo
