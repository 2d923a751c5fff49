#include "print/ui/frm_preview.h"

#include "app/core/file_lavoro.h"
#include "app/core/file_lavoro_altrui.h"
#include "app/core/mostra_errore.h"
#include "platform/errore.h"
#include "platform/file/proprietario_file.h"
#include "platform/interazione/interazione.h"
#include "platform/stampante/stampante_qt.h"
#include "platform/twips.h"
#include "print/core/controllo_stampa.h"
#include "print/core/geometria_anteprima.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/riproduci_pagina.h"
#include "print/ui/immagine_pagina.h"
#include "print/ui/scorri_pagine.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <cmath>

namespace gravo {

namespace {
const QColor Grigio(192, 192, 192);
constexpr int AltezzaBarra = PixelDaTwips(375);
constexpr int StaccoBarra = PixelDaTwips(60);
constexpr int StaccoBasso = PixelDaTwips(400);
constexpr int ValoreRiposo = 500;

QScrollBar* BarraScorrimento(Qt::Orientation verso, const char* nome, QWidget* parent) {
    auto* barra = new QScrollBar(verso, parent);
    barra->setObjectName(QString::fromLatin1(nome));
    barra->setRange(0, 1000);
    barra->setSingleStep(25);
    barra->setPageStep(200);
    barra->setValue(ValoreRiposo);
    // The page moves once a click or a drag has ended.
    barra->setTracking(false);
    barra->setFocusPolicy(Qt::NoFocus);
    return barra;
}

// The PDF file the dialog is set to print into; empty when it prints on paper.
QString FileDelDialogo(const QPrintDialog& dialogo) {
    const auto* nome = dialogo.findChild<QLineEdit*>(QStringLiteral("filename"));
    return nome && nome->isEnabled() ? nome->text() : QString();
}

// Where the printer's document goes: kept before the print dialog, put back after it.
struct UscitaStampante {
    explicit UscitaStampante(const QPrinter& stampante)
        : formato(stampante.outputFormat()), file(stampante.outputFileName()),
          nome(stampante.printerName()) {}
    void ripristina(QPrinter& stampante) const {
        if (stampante.outputFormat() == formato && stampante.outputFileName() == file)
            return;
        stampante.setOutputFileName(file);
        if (formato == QPrinter::NativeFormat)
            stampante.setPrinterName(nome);
    }
    QPrinter::OutputFormat formato;
    QString file;
    QString nome;
};
} // namespace

QString TestoSostituirePdf(const QString& file) {
    return QStringLiteral("Il file ") + QDir::toNativeSeparators(file) +
           QStringLiteral(" esiste già. Confermi la sostituzione?");
}

bool SostituzionePdfConfermata(Interazione& interazione, const QString& file) {
    // A file that the print could not put in place is said so before the question: a "Sì"
    // would only lead to a failure once every page has been made.
    if (const std::optional<QString> utente = ProprietarioCheTrattiene(file)) {
        interazione.messaggio(TestoTrattenuto(file, *utente));
        return false;
    }
    return interazione.domanda(TestoSostituirePdf(file));
}

void frmPreview::ProponiFileDelLavoro(const QString& percorsoLavoro) {
    fileProposto_ = FilePdfLavoro(percorsoLavoro);
    percorsoLavoro_ = percorsoLavoro;
}

// Whether the PDF `file` chosen in the dialog may be printed into; otherwise the user has been
// told why.
bool frmPreview::PdfDelLavoroConsentito(const QString& file) {
    if (file.isEmpty() || !NomeDelLavoro(file, percorsoLavoro_))
        return true;
    const std::optional<QString> proprietario = ProprietarioFileDelLavoro(percorsoLavoro_);
    if (!proprietario)
        return true;
    interazione_.messaggio(TestoFileDelLavoroAltrui(percorsoLavoro_, *proprietario, true));
    return false;
}

frmPreview::frmPreview(LavoroStampa& lavoro, StampanteQt& stampante, Interazione& interazione,
                       QWidget* parent)
    : QDialog(parent), lavoro_(lavoro), stampante_(stampante), interazione_(interazione),
      conteggio_(lavoro.PaginaCorrente + 1) {
    Q_ASSERT(conteggio_ >= 1 && lavoro.FileSpool == 0);
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QString::fromUtf8(TitoloAnteprima));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Window, Grigio);
    setPalette(tavolozza);
    setAutoFillBackground(true);

    pic_ = new ImmaginePagina(this);
    barra_ = new QWidget(this);
    barra_->setObjectName(QStringLiteral("Barra"));
    barra_->setAutoFillBackground(true);
    auto* disposizione = new QHBoxLayout(barra_);
    disposizione->setContentsMargins(2, 1, 2, 1);
    scorri_ = new ScorriPagine(barra_);
    scorri_->setMinimumWidth(PixelDaTwips(3000));
    stampa_ = new QPushButton(QStringLiteral("&Stampa ..."), barra_);
    stampa_->setObjectName(QStringLiteral("Stampa"));
    stampa_->setAutoDefault(false);
    disposizione->addWidget(scorri_);
    disposizione->addWidget(stampa_);
    disposizione->addStretch(1);
    orizzontale_ = BarraScorrimento(Qt::Horizontal, "HScroll1", this);
    verticale_ = BarraScorrimento(Qt::Vertical, "VScroll1", this);
    tappo_ = new QWidget(this);
    tappo_->setObjectName(QStringLiteral("Tappo"));

    connect(scorri_, &ScorriPagine::azione, this,
            [this](AzioneScorrimento a) { Esegui([&] { CambiaPagina(a); }); });
    connect(stampa_, &QPushButton::clicked, this, &frmPreview::ComandoStampa);
    connect(pic_, &ImmaginePagina::rilasciato, this, &frmPreview::Rilasciato);
    connect(pic_, &ImmaginePagina::cliccato, this, [this] { Esegui([&] { Zoom(); }); });
    connect(orizzontale_, &QScrollBar::valueChanged, this, &frmPreview::Scorri);
    connect(verticale_, &QScrollBar::valueChanged, this, &frmPreview::Scorri);

    // The screen's working area even where no window manager maximises the window: the page
    // must be readable at once.
    QSize dimensione(PixelDaTwips(9600), PixelDaTwips(7200));
    if (const QScreen* schermo = screen())
        dimensione = schermo->availableGeometry().size();
    resize(dimensione);
    Esegui([&] { CambiaPagina(AzioneScorrimento::Prima); });
    setWindowState(Qt::WindowMaximized);
}

frmPreview::~frmPreview() {
    Chiudi();
}

template <class Azione> void frmPreview::Esegui(Azione azione) {
    try {
        azione();
    } catch (const std::exception& eccezione) {
        MostraErrore(interazione_, ErroreDaEccezione(eccezione));
    }
}

void frmPreview::CambiaPagina(AzioneScorrimento azione) {
    const std::optional<int> nuova = PaginaDopoAzione(azione, corrente_, conteggio_);
    if (!nuova)
        return;
    corrente_ = *nuova;
    scorri_->impostaDidascalia(DidascaliaPagina(corrente_, conteggio_));
    lavoro_.PaginaCorrente = corrente_ - 1;
    MostraPagina();
}

void frmPreview::PreparaAnteprima() {
    lavoro_.stampante().fineDocumento();
    LeggiDimensioniStampante(lavoro_);
    const GeometriaAnteprima g =
        DimensionaAnteprima(lavoro_.LarghezzaStampante, lavoro_.AltezzaStampante, width(), height(),
                            AltezzaBarra, zoom_);
    const QSize pixel(std::max(1, static_cast<int>(std::lround(g.larghezza))),
                      std::max(1, static_cast<int>(std::lround(g.altezza))));
    anteprima_.prepara(pixel, QSizeF(lavoro_.LarghezzaStampante, lavoro_.AltezzaStampante));
    lavoro_.impostaAnteprima(&anteprima_);
    lavoro_.FattoreZoom = g.FattoreZoom;
}

void frmPreview::MostraPagina() {
    PreparaAnteprima();
    try {
        RiproduciPagina(lavoro_);
    } catch (...) {
        // What was drawn of the page stays on show.
        pic_->impostaImmagine(anteprima_.immagine());
        throw;
    }
    pic_->impostaImmagine(anteprima_.immagine());
}

void frmPreview::Disponi() {
    pic_->hide();
    const int barra = AltezzaBarra;
    const int spessore = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    barra_->setGeometry(0, 0, width(), barra);
    verticale_->setGeometry(width() - spessore, barra + StaccoBarra, spessore,
                            std::max(0, height() - spessore - barra - StaccoBarra));
    orizzontale_->setGeometry(0, height() - spessore, std::max(0, width() - spessore), spessore);
    tappo_->setGeometry(width() - spessore, height() - spessore, spessore, spessore);
    MostraPagina();
    casa_ = QPointF((width() - pic_->width() - spessore) / 2.0,
                    (height() - pic_->height() - spessore - barra - StaccoBasso) / 2.0 + barra);
    const QSignalBlocker bloccoO(orizzontale_);
    const QSignalBlocker bloccoV(verticale_);
    if (zoom_ == 1) {
        orizzontale_->setValue(ValoreRiposo);
        verticale_->setValue(ValoreRiposo);
    } else {
        orizzontale_->setValue(ValoreScorrimento(rilascio_.x(), lavoro_.LarghezzaStampante));
        verticale_->setValue(ValoreScorrimento(rilascio_.y(), lavoro_.AltezzaStampante));
    }
    Scorri();
    pic_->show();
}

void frmPreview::Scorri() {
    pic_->move(static_cast<int>(std::lround(
                   PosizioneScorrimento(orizzontale_->value(), casa_.x(), pic_->width()))),
               static_cast<int>(std::lround(
                   PosizioneScorrimento(verticale_->value(), casa_.y(), pic_->height()))));
}

void frmPreview::Rilasciato(QPointF punto) {
    if (pic_->width() <= 0 || pic_->height() <= 0)
        return;
    rilascio_ = QPointF(punto.x() / pic_->width() * lavoro_.LarghezzaStampante,
                        punto.y() / pic_->height() * lavoro_.AltezzaStampante);
}

void frmPreview::Zoom() {
    zoom_ = zoom_ >= 2 ? 1 : zoom_ + 1;
    Disponi();
}

void frmPreview::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    // A window closed before its maximised size arrived has no page files left to show.
    if (!chiuso_)
        Esegui([&] { Disponi(); });
}

void frmPreview::keyReleaseEvent(QKeyEvent* evento) {
    const bool modificato =
        evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (!modificato && !evento->isAutoRepeat() &&
        (evento->key() == Qt::Key_PageDown || evento->key() == Qt::Key_PageUp)) {
        const AzioneScorrimento azione = evento->key() == Qt::Key_PageDown
                                             ? AzioneScorrimento::Successiva
                                             : AzioneScorrimento::Precedente;
        Esegui([&] { CambiaPagina(azione); });
        evento->accept();
        return;
    }
    QDialog::keyReleaseEvent(evento);
}

void frmPreview::ComandoStampa() {
    QPrinter& stampante = stampante_.stampante();
    // A PDF chosen in the dialog is for this print alone: the next print proposes its own file
    // again, and a report printed straight to the printer never lands in this one's file.
    const UscitaStampante uscita(stampante);
    bool scelto = false;
    {
        QPrintDialog dialogo(&stampante, this);
        dialogo.setWindowTitle(QString::fromUtf8(TitoloOpzioniStampa));
        dialogo.setMinMax(1, conteggio_);
        stampante.setPrintRange(QPrinter::AllPages);
        stampante.setFromTo(1, conteggio_);
        dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
        // The dialog would propose the last PDF, or "print.pdf" in the home folder: a report
        // belongs beside its job. The name goes in once the dialog shows, after it has filled
        // its own fields.
        if (!fileProposto_.isEmpty())
            QTimer::singleShot(0, &dialogo, [&dialogo, this] {
                if (auto* nome = dialogo.findChild<QLineEdit*>(QStringLiteral("filename")))
                    nome->setText(QDir::toNativeSeparators(fileProposto_));
            });
        // The question before an existing PDF is replaced is the program's, asked while the
        // dialog is open: "No", or a file that only another account may replace, leaves it
        // open to choose another name. The dialog's own checks
        // still run for paper, a new file or a folder, and everywhere when its question cannot
        // be taken over.
        auto* tasti = dialogo.findChild<QDialogButtonBox*>();
        if (tasti &&
            QObject::disconnect(tasti, SIGNAL(accepted()), &dialogo, SLOT(_q_checkFields()))) {
            connect(tasti, &QDialogButtonBox::accepted, &dialogo, [this, &dialogo] {
                const QFileInfo file(FileDelDialogo(dialogo));
                if (!file.fileName().isEmpty() && !PdfDelLavoroConsentito(file.filePath()))
                    return;
                if (file.fileName().isEmpty() || !file.exists() || file.isDir()) {
                    QMetaObject::invokeMethod(&dialogo, "_q_checkFields");
                    return;
                }
                if (SostituzionePdfConfermata(interazione_, file.filePath()))
                    dialogo.accept();
            });
        }
        scelto = dialogo.exec() == QDialog::Accepted;
        // Where the dialog's checks could not be taken over, the name is looked at here, still
        // before any page is printed.
        if (scelto && stampante.outputFormat() == QPrinter::PdfFormat &&
            !PdfDelLavoroConsentito(stampante.outputFileName()))
            scelto = false;
    }
    if (scelto)
        StampaPagineScelte();
    uscita.ripristina(stampante);
}

void frmPreview::StampaPagineScelte() {
    const QPrinter& stampante = stampante_.stampante();
    int prima = 1;
    int ultima = conteggio_;
    if (stampante.printRange() == QPrinter::PageRange && stampante.fromPage() > 0) {
        prima = stampante.fromPage();
        ultima = stampante.toPage();
    }
    try {
        StampaPagine(lavoro_, prima, ultima);
    } catch (const std::exception& eccezione) {
        MostraErrore(interazione_, ErroreDaEccezione(eccezione));
        lavoro_.PaginaCorrente = std::max(corrente_, 1) - 1;
        Esegui([&] { MostraPagina(); });
        return;
    }
    accept();
}

void frmPreview::Chiudi() {
    if (chiuso_)
        return;
    chiuso_ = true;
    lavoro_.impostaAnteprima(nullptr);
    lavoro_.FattoreZoom = 0.0;
    EliminaPagine(lavoro_);
}

void frmPreview::done(int esito) {
    Chiudi();
    QDialog::done(esito);
}

void MostraAnteprima(LavoroStampa& lavoro, StampanteQt& stampante, Interazione& interazione,
                     QWidget* parent, const QString& percorsoLavoro) {
    if (lavoro.PaginaCorrente < 0) {
        interazione.messaggio(QString::fromUtf8(TestoNessunaPagina));
        return;
    }
    frmPreview anteprima(lavoro, stampante, interazione, parent);
    if (!percorsoLavoro.isEmpty())
        anteprima.ProponiFileDelLavoro(percorsoLavoro);
    anteprima.exec();
}

} // namespace gravo
