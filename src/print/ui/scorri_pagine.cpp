/*
 * Sets four buttons in a row around a caption and passes each click on as a page action. It holds
 * no page number: the owner handles the signal, works out the page and writes the new caption back
 * through impostaDidascalia.
 */
#include "print/ui/scorri_pagine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace gravo {

ScorriPagine::ScorriPagine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScorriPagine"));
    auto* disposizione = new QHBoxLayout(this);
    disposizione->setContentsMargins(0, 0, 0, 0);
    disposizione->setSpacing(0);
    didascalia_ = new QLabel(QString::fromUtf8(DidascaliaIniziale), this);
    didascalia_->setAlignment(Qt::AlignCenter);
    didascalia_->setFrameShape(QFrame::Panel);
    didascalia_->setFrameShadow(QFrame::Sunken);
    const struct {
        const char* nome;
        const char* testo;
        AzioneScorrimento azione;
    } pulsanti[] = {
        {"Primo", "|<", AzioneScorrimento::Prima},
        {"Precedente", "<", AzioneScorrimento::Precedente},
        {"Successivo", ">", AzioneScorrimento::Successiva},
        {"Ultimo", ">|", AzioneScorrimento::Ultima},
    };
    for (const auto& p : pulsanti) {
        // The caption goes in before the third button and, as the only stretched item, takes the
        // spare width.
        if (p.azione == AzioneScorrimento::Successiva)
            disposizione->addWidget(didascalia_, 1);
        auto* pulsante = new QToolButton(this);
        pulsante->setObjectName(QString::fromLatin1(p.nome));
        pulsante->setText(QString::fromLatin1(p.testo));
        // A click leaves the keyboard focus where it was.
        pulsante->setFocusPolicy(Qt::NoFocus);
        // Copied for the lambda, which outlives this local table.
        const AzioneScorrimento a = p.azione;
        connect(pulsante, &QToolButton::clicked, this, [this, a] { emit azione(a); });
        disposizione->addWidget(pulsante);
    }
}

QString ScorriPagine::didascalia() const {
    return didascalia_->text();
}

void ScorriPagine::impostaDidascalia(const QString& testo) {
    didascalia_->setText(testo);
}

} // namespace gravo
