#include "platform/stampante/stampante_qt.h"

#include "platform/errore.h"

#include <QPageLayout>
#include <QPrinter>

namespace gravo {

namespace {
constexpr double TwipsPerPollice = 1440.0;
constexpr double TwipsPerMillimetro = TwipsPerPollice / 25.4;
} // namespace

StampanteQt::StampanteQt(QPrinter& stampante) : stampante_(stampante) {}

StampanteQt::~StampanteQt() {
    if (pittore_.isActive())
        pittore_.end();
}

QSizeF StampanteQt::dimensionePagina() const {
    // Millimetres keep the paper sizes exact, points would round them.
    return stampante_.pageLayout().fullRect(QPageLayout::Millimeter).size() * TwipsPerMillimetro;
}

void StampanteQt::scala() {
    const double punti = stampante_.resolution() / TwipsPerPollice;
    pittore_.resetTransform();
    pittore_.scale(punti, punti);
}

QPainter& StampanteQt::pittore() {
    if (!pittore_.isActive()) {
        stampante_.setFullPage(true);
        if (!pittore_.begin(&stampante_))
            throw Errore(ErroreStampante, QString::fromUtf8(TestoErroreStampante));
        pittore_.setRenderHint(QPainter::Antialiasing);
        scala();
    }
    for (; interruzioni_ > 0; --interruzioni_) {
        stampante_.newPage();
        scala();
    }
    return pittore_;
}

void StampanteQt::nuovaPagina() {
    ++interruzioni_;
}

void StampanteQt::fineDocumento() {
    interruzioni_ = 0;
    if (pittore_.isActive())
        pittore_.end();
}

void StampanteQt::annullaDocumento() {
    interruzioni_ = 0;
    if (!pittore_.isActive())
        return;
    stampante_.abort();
    pittore_.end();
}

} // namespace gravo
