/*
 * Shows a text in a small modal window. MostraZoom sets its title and corner, shows the button the
 * constructor left hidden, and waits until the window is closed. No layout is used: resizeEvent
 * places the text box and the button anew at each size.
 */
#include "app/ui/f_zoom.h"

#include "platform/twips.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace gravo {

namespace {

constexpr QSize DimensioneZoom(4600, 2500); // twips
// The text box leaves room for the button below it, in twips.
constexpr QSize MargineTesto(200, 850);

} // namespace

fZoom::fZoom(const QString& testoZoom, QWidget* parent)
    : QDialog(parent), cData_(new QPlainTextEdit(this)),
      chiudi_(new QPushButton(QStringLiteral("&Chiudi"), this)) {
    setObjectName(QStringLiteral("fZoom"));
    cData_->setObjectName(QStringLiteral("cData"));
    cData_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cData_->setPlainText(testoZoom);
    chiudi_->setObjectName(QStringLiteral("CloseZoomButton"));
    chiudi_->hide();
    connect(chiudi_, &QPushButton::clicked, this, &QDialog::close);
    resize(PixelDaTwips(DimensioneZoom.width()), PixelDaTwips(DimensioneZoom.height()));
}

void fZoom::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    // At the opening size of 4600 by 2500 twips the text box gets 4400 by 1650.
    const int larghezza = width() - PixelDaTwips(MargineTesto.width());
    const int altezza = height() - PixelDaTwips(MargineTesto.height());
    // A window smaller than the margins would give a negative size, so both sides stop at 0.
    cData_->setGeometry(PixelDaTwips(60), PixelDaTwips(60), std::max(larghezza, 0),
                        std::max(altezza, 0));
    chiudi_->move(width() - chiudi_->width() - PixelDaTwips(120),
                  height() - chiudi_->height() - PixelDaTwips(120));
}

void MostraZoom(const QString& titolo, const QString& testoZoom, QPoint angolo, QWidget* parent) {
    fZoom zoom(testoZoom, parent);
    zoom.setWindowTitle(titolo);
    zoom.move(PixelDaTwips(angolo.x()), PixelDaTwips(angolo.y()));
    zoom.CloseZoomButton()->show();
    zoom.exec();
}

} // namespace gravo
