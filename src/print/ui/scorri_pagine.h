// The page scroller of the preview and of the text viewer: first, previous, next and last
// buttons around a caption. It moves nothing itself: it reports the button pressed.
#pragma once

#include "print/core/scorrimento_pagine.h"

#include <QWidget>

class QLabel;

namespace gravo {

class ScorriPagine : public QWidget {
    Q_OBJECT
public:
    explicit ScorriPagine(QWidget* parent = nullptr);

    QString didascalia() const;
    void impostaDidascalia(const QString& testo);

signals:
    void azione(gravo::AzioneScorrimento azione);

private:
    QLabel* didascalia_;
};

} // namespace gravo
