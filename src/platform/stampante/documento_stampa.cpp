/*
 * Chooses the device for one document: a PDF writer on a memory buffer when the printer prints to
 * a named PDF file, otherwise the printer itself. Whether pdf_ is set decides every later call.
 */
#include "platform/stampante/documento_stampa.h"

#include "platform/file/scrittura_file.h"

#include <QPageLayout>
#include <QPrinter>

namespace gravo {

DocumentoStampa::DocumentoStampa(QPrinter& stampante) : stampante_(stampante), buffer_(&dati_) {
    if (stampante_.outputFormat() != QPrinter::PdfFormat || stampante_.outputFileName().isEmpty())
        return;
    buffer_.open(QIODevice::WriteOnly);
    pdf_ = std::make_unique<QPdfWriter>(&buffer_);
    pdf_->setResolution(stampante_.resolution());
    pdf_->setPdfVersion(stampante_.pdfVersion());
    pdf_->setTitle(stampante_.docName());
    pdf_->setCreator(stampante_.creator());
    QPageLayout pagina = stampante_.pageLayout();
    if (stampante_.fullPage())
        pagina.setMode(QPageLayout::FullPageMode);
    pdf_->setPageLayout(pagina);
}

// Members go in reverse order, so the writer is destroyed before the buffer and bytes it writes
// to.
DocumentoStampa::~DocumentoStampa() = default;

QPagedPaintDevice& DocumentoStampa::dispositivo() {
    if (pdf_)
        return *pdf_;
    return stampante_;
}

int DocumentoStampa::risoluzione() const {
    return pdf_ ? pdf_->resolution() : stampante_.resolution();
}

// Called earlier, it would save an incomplete document: the PDF's closing part is written when
// painting ends.
void DocumentoStampa::conferma() {
    if (!pdf_)
        return;
    ScritturaFile file(stampante_.outputFileName());
    file.scrivi(dati_);
    file.conferma();
}

} // namespace gravo
