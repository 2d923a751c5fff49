#include "platform/stampante/stampante_qt.h"

#include "platform/errore.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace gravo {

namespace {
constexpr double TwipsPerPollice = 1440.0;
constexpr double TwipsPerMillimetro = TwipsPerPollice / 25.4;
} // namespace

StampanteQt::StampanteQt(QPrinter& stampante) : stampante_(stampante) {}

// A document never ended is not whole: into a PDF it is dropped, on paper it goes out as
// the printer has it.
StampanteQt::~StampanteQt() {
    if (pittore_.isActive())
        pittore_.end();
}

QSizeF StampanteQt::dimensionePagina() const {
    // Millimetres keep the paper sizes exact, points would round them.
    return stampante_.pageLayout().fullRect(QPageLayout::Millimeter).size() * TwipsPerMillimetro;
}

void StampanteQt::scala() {
    const double punti = documento_->risoluzione() / TwipsPerPollice;
    pittore_.resetTransform();
    pittore_.scale(punti, punti);
}

QPainter& StampanteQt::pittore() {
    if (!pittore_.isActive()) {
        stampante_.setFullPage(true);
        documento_ = std::make_unique<DocumentoStampa>(stampante_);
        // A print started on a printer the system does not have fails, and leaves the printer
        // for good in a state where it takes no other output, not even a PDF file: it is
        // refused before it starts.
        const bool senzaStampante =
            !documento_->suFile() && QPrinterInfo::printerInfo(stampante_.printerName()).isNull();
        if (senzaStampante || !pittore_.begin(&documento_->dispositivo())) {
            documento_.reset();
            throw Errore(ErroreStampante, QString::fromUtf8(TestoErroreStampante));
        }
        pittore_.setRenderHint(QPainter::Antialiasing);
        scala();
    }
    for (; interruzioni_ > 0; --interruzioni_) {
        documento_->dispositivo().newPage();
        scala();
    }
    return pittore_;
}

void StampanteQt::nuovaPagina() {
    ++interruzioni_;
}

void StampanteQt::fineDocumento() {
    interruzioni_ = 0;
    if (!pittore_.isActive())
        return;
    pittore_.end();
    const auto documento = std::move(documento_);
    documento->conferma();
}

void StampanteQt::annullaDocumento() {
    interruzioni_ = 0;
    if (!pittore_.isActive())
        return;
    if (!documento_->suFile())
        stampante_.abort();
    pittore_.end();
    documento_.reset();
}

} // namespace gravo
