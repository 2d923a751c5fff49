/*
 * Paints a framed panel in the colour it holds and signals a left click while enabled; choosing
 * and setting another colour is left to whoever receives the signal.
 */
#include "map/ui/casella_colore.h"

#include "platform/mappa/simbolo_mappa.h"

#include <QMouseEvent>
#include <QPainter>

namespace gravo {

CasellaColore::CasellaColore(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setMinimumSize(40, 18);
    setCursor(Qt::PointingHandCursor);
}

void CasellaColore::ImpostaColore(std::int32_t colore) {
    colore_ = colore;
    update();
}

void CasellaColore::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton && isEnabled())
        emit clic();
    QFrame::mousePressEvent(evento);
}

void CasellaColore::paintEvent(QPaintEvent* evento) {
    {
        // The block ends this painter before the base class paints the frame, since Qt allows one
        // active painter per widget.
        QPainter pittore(this);
        pittore.fillRect(contentsRect(), ColoreDaWindows(colore_));
    }
    QFrame::paintEvent(evento);
}

} // namespace gravo
