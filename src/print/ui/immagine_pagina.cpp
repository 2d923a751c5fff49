/*
 * Paints a page image one to one and turns a mouse release inside it into a position signal,
 * followed by a click signal if the press also began here.
 */
#include "print/ui/immagine_pagina.h"

#include <QMouseEvent>
#include <QPainter>

namespace gravo {

ImmaginePagina::ImmaginePagina(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Pic"));
}

void ImmaginePagina::impostaImmagine(const QImage& immagine) {
    immagine_ = immagine;
    resize(immagine.size());
    update();
}

void ImmaginePagina::paintEvent(QPaintEvent*) {
    QPainter pittore(this);
    pittore.drawImage(QPoint(0, 0), immagine_);
}

void ImmaginePagina::mousePressEvent(QMouseEvent* evento) {
    premuto_ = true;
    evento->accept();
}

void ImmaginePagina::mouseReleaseEvent(QMouseEvent* evento) {
    const QPointF punto = evento->position();
    // Letting go outside the picture cancels the press and reports nothing.
    if (!rect().contains(punto.toPoint())) {
        premuto_ = false;
        return;
    }
    emit rilasciato(punto);
    if (premuto_)
        emit cliccato();
    premuto_ = false;
}

} // namespace gravo
