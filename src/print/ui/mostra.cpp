#include "print/ui/mostra.h"

#include "platform/stampante/caratteri.h"
#include "platform/testo/file_testo.h"
#include "platform/twips.h"
#include "print/core/pagine_testo.h"
#include "print/ui/scorri_pagine.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace gravo {

namespace {
constexpr QSize DimensioneProgetto(PixelDaTwips(10095), PixelDaTwips(5565));
constexpr QSize DimensioneMinima(PixelDaTwips(3000), PixelDaTwips(1500));
constexpr int Margine = PixelDaTwips(60);
constexpr double PuntiTesto = 8.25;
} // namespace

Mostra::Mostra(const QString& FileDaMostrare, const QString& titolo, QWidget* parent,
               std::function<void(QWidget*)> apriTabelle)
    : QDialog(parent), pagine_(DividiInPagine(LeggiFileTesto(FileDaMostrare))),
      apriTabelle_(std::move(apriTabelle)) {
    setObjectName(QStringLiteral("Mostra"));
    setWindowTitle(titolo);
    resize(DimensioneProgetto);
    setMinimumSize(DimensioneMinima);

    dati_ = new QPlainTextEdit(this);
    dati_->setObjectName(QStringLiteral("Dati"));
    dati_->setReadOnly(true);
    dati_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(FamigliaCarattere(QStringLiteral("Courier New")));
    font.setPointSizeF(PuntiTesto);
    dati_->setFont(font);
    scorri_ = new ScorriPagine(this);
    auto* uscita = new QPushButton(QStringLiteral("&Chiudi"), this);
    uscita->setObjectName(QStringLiteral("BtUscita"));
    uscita->setAutoDefault(false);

    auto* griglia = new QGridLayout(this);
    griglia->setContentsMargins(Margine, Margine, Margine, Margine);
    griglia->setSpacing(Margine);
    griglia->addWidget(dati_, 0, 0, 1, 2);
    griglia->addWidget(scorri_, 1, 0);
    griglia->addWidget(uscita, 1, 1);
    griglia->setRowStretch(0, 1);
    griglia->setColumnStretch(0, 1);

    connect(uscita, &QPushButton::clicked, this, &QDialog::reject);
    connect(scorri_, &ScorriPagine::azione, this, &Mostra::CambiaPagina);
    scorri_->impostaDidascalia(DidascaliaPagina(corrente_, contaPagine()));
    MostraPagina();
}

void Mostra::CambiaPagina(AzioneScorrimento azione) {
    const std::optional<int> nuova = PaginaDopoAzione(azione, corrente_, contaPagine());
    if (!nuova)
        return;
    corrente_ = *nuova;
    scorri_->impostaDidascalia(DidascaliaPagina(corrente_, contaPagine()));
    MostraPagina();
}

void Mostra::MostraPagina() {
    QString testo = pagine_[corrente_ - 1];
    dati_->setPlainText(testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void Mostra::keyReleaseEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F3 && !evento->isAutoRepeat()) {
        if (apriTabelle_)
            apriTabelle_(this);
        evento->accept();
        return;
    }
    QDialog::keyReleaseEvent(evento);
}

} // namespace gravo
