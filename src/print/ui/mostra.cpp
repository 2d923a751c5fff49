/*
 * Reads a text file whole, splits it into pages and shows one page at a time in a read-only box. A
 * scroller button reaches CambiaPagina, which gets the new page number from PaginaDopoAzione and
 * then changes caption and text together. The constructor creates the text box and sets its font
 * before it measures the opening size, because the measure depends on both.
 */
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
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace gravo {

namespace {
constexpr QSize DimensioneProgetto(PixelDaTwips(10095), PixelDaTwips(5565));
constexpr QSize DimensioneMinima(PixelDaTwips(3000), PixelDaTwips(1500));
constexpr int Margine = PixelDaTwips(60);
constexpr double PuntiTesto = 8.25;
} // namespace

Mostra::Mostra(const QString& FileDaMostrare, const QString& titolo, QWidget* parent,
               std::function<void(QWidget*)> apriTabelle)
    : QDialog(parent),
      pagine_(DividiInPagine(LeggiFileTesto(FileDaMostrare, Collegamento::SoloProprio))),
      apriTabelle_(std::move(apriTabelle)) {
    setObjectName(QStringLiteral("Mostra"));
    setWindowTitle(titolo);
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
    // Push buttons in a QDialog react to Enter by default; with this off, Enter does not close the
    // viewer.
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
    resize(DimensioneIniziale());
}

// Wide enough for the file's widest line and as tall as most of the screen, within the
// screen's working area; never smaller than the design size.
QSize Mostra::DimensioneIniziale() const {
    qsizetype colonne = 0;
    for (const QString& pagina : pagine_)
        for (QStringView riga : QStringView(pagina).split(u'\n')) {
            // Trailing blanks and the \r left by splitting at \n are not counted: "ABC  \r" is 3
            // columns wide.
            while (!riga.isEmpty() && riga.back().isSpace())
                riga.chop(1);
            colonne = std::max(colonne, riga.size());
        }
    // In a fixed-pitch font a row of zeros measures any text of that length; two spare columns are
    // added, so 80 columns are measured as 82.
    const int testo = dati_->fontMetrics().horizontalAdvance(QString(colonne + 2, u'0'));
    const int cornice = 2 * (dati_->frameWidth() + Margine) +
                        dati_->verticalScrollBar()->sizeHint().width() +
                        static_cast<int>(2 * dati_->document()->documentMargin());
    QSize voluta = DimensioneProgetto.expandedTo({testo + cornice, 0});
    if (const QScreen* schermo = screen()) {
        const QSize area = schermo->availableGeometry().size();
        // The cap comes last, so a very long line cannot push the window past the working area.
        // With an area 1000 pixels high, the height is raised to at least 750.
        voluta = voluta.expandedTo({0, area.height() * 3 / 4}).boundedTo(area);
    }
    return voluta;
}

void Mostra::CambiaPagina(AzioneScorrimento azione) {
    // No value means the action leads to no other page; text and scroll position then stay as they
    // are.
    const std::optional<int> nuova = PaginaDopoAzione(azione, corrente_, contaPagine());
    if (!nuova)
        return;
    corrente_ = *nuova;
    scorri_->impostaDidascalia(DidascaliaPagina(corrente_, contaPagine()));
    MostraPagina();
}

void Mostra::MostraPagina() {
    // Works on a copy, so the stored page keeps its line ends. Pages are numbered from 1, the list
    // from 0.
    QString testo = pagine_[corrente_ - 1];
    dati_->setPlainText(testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void Mostra::keyReleaseEvent(QKeyEvent* evento) {
    // A key held down also sends repeated releases; only the real one opens the tables.
    if (evento->key() == Qt::Key_F3 && !evento->isAutoRepeat()) {
        if (apriTabelle_)
            apriTabelle_(this);
        evento->accept();
        return;
    }
    QDialog::keyReleaseEvent(evento);
}

} // namespace gravo
