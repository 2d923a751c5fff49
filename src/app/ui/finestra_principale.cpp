#include "app/ui/finestra_principale.h"

#include "app/core/elenco_recenti.h"
#include "app/core/messaggio_stato.h"
#include "app/core/stato_programma.h"
#include "app/ui/menu_finestra.h"
#include "app/ui/menu_popup.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>

namespace gravo {

namespace {
// The least first size of the main window, in pixels: room for the job windows.
constexpr QSize DimensioneProgetto(1024, 720);
constexpr int LarghezzaPannelli[3] = {2000, 3000, 10000}; // twips

// A status bar panel: its design width, and as wide as its text where the bar has room, so
// that a status text is read whole. The job panel takes what the others leave: its path is
// shortened in the middle, the file name kept, and shown whole as its tip.
class Pannello : public QLabel {
public:
    Pannello(int larghezza, bool cedevole, QWidget* parent)
        : QLabel(parent), larghezza_(larghezza), cedevole_(cedevole) {
        if (cedevole_)
            setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    QSize sizeHint() const override {
        QSize dimensione = QLabel::sizeHint();
        dimensione.setWidth(std::max(dimensione.width(), larghezza_));
        return dimensione;
    }
    QSize minimumSizeHint() const override {
        return {cedevole_ ? 0 : larghezza_, QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent* evento) override {
        if (!cedevole_) {
            QLabel::paintEvent(evento);
            return;
        }
        QPainter pittore(this);
        drawFrame(&pittore);
        const QRect area = contentsRect();
        const QString testo = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
        style()->drawItemText(&pittore, area, alignment().toInt(), palette(), isEnabled(), testo,
                              foregroundRole());
        setToolTip(testo == text() ? QString() : text());
    }

private:
    int larghezza_;
    bool cedevole_;
};
} // namespace

FinestraPrincipale::FinestraPrincipale(StatoProgramma& stato, ElencoRecenti& recenti,
                                       const TabellaComandi& comandi, QWidget* parent)
    : QMainWindow(parent), stato_(stato), recenti_(recenti) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Gravo"));
    area_ = new QMdiArea(this);
    area_->setBackground(QColor(0xE0, 0xE0, 0xE0));
    setCentralWidget(area_);
    statusBar()->setObjectName(QStringLiteral("Stato"));
    for (int i = 0; i < 3; ++i) {
        const bool lavoro = i == 2;
        pannelli_[i] = new Pannello(PixelDaTwips(LarghezzaPannelli[i]), lavoro, this);
        pannelli_[i]->setObjectName(QStringLiteral("Pannello%1").arg(i + 1));
        statusBar()->addWidget(pannelli_[i], lavoro ? 1 : 0);
    }
    pannelli_[0]->setText(QString::fromLatin1(TestoPronto));
    menu_ = new MenuFinestra(*this, comandi);
    popup_ = new MenuPopup(stato_, this);
    resize(DimensioneIniziale());
    AggiornaLimiti();
}

// Before a size of its own is saved: the whole toolbar and the design size, within the screen's
// working area.
QSize FinestraPrincipale::DimensioneIniziale() const {
    QSize voluta = sizeHint().expandedTo(DimensioneProgetto);
    if (const QScreen* schermo = screen())
        voluta = voluta.boundedTo(schermo->availableGeometry().size());
    return voluta;
}

QLabel* FinestraPrincipale::pannello(int numero) const {
    Q_ASSERT(numero >= 1 && numero <= 3);
    return pannelli_[numero - 1];
}

void FinestraPrincipale::RipristinaGeometria(const GeometriaFinestra& g) {
    if (g.altezza || g.larghezza)
        resize(g.larghezza ? PixelDaTwips(*g.larghezza) : width(),
               g.altezza ? PixelDaTwips(*g.altezza) : height());
    if (g.alto || g.sinistra)
        move(g.sinistra ? PixelDaTwips(*g.sinistra) : x(), g.alto ? PixelDaTwips(*g.alto) : y());
    if (g.stato)
        statoIniziale_ = *g.stato;
    AggiornaLimiti();
}

void FinestraPrincipale::Mostra() {
    switch (statoIniziale_) {
    case StatoFinestra::Normale:
        showNormal();
        break;
    case StatoFinestra::Minimizzata:
        showMinimized();
        break;
    case StatoFinestra::Massimizzata:
        showMaximized();
        break;
    }
}

GeometriaFinestra FinestraPrincipale::GeometriaAttuale() const {
    GeometriaFinestra g;
    if (isMinimized())
        g.stato = StatoFinestra::Minimizzata;
    else if (isMaximized())
        g.stato = StatoFinestra::Massimizzata;
    else
        g.stato = StatoFinestra::Normale;
    g.altezza = TwipsDaPixel(height());
    g.larghezza = TwipsDaPixel(width());
    g.alto = TwipsDaPixel(y());
    g.sinistra = TwipsDaPixel(x());
    return g;
}

void FinestraPrincipale::AggiungiChiusuraLavoro(std::function<void()> chiusura) {
    chiusureLavoro_.push_back(std::move(chiusura));
}

void FinestraPrincipale::MostraLavoro(const QString& percorsoLavoro) {
    if (percorsoLavoro.isEmpty()) {
        setWindowTitle(QStringLiteral("Gravo"));
        pannello(3)->clear();
        return;
    }
    setWindowTitle(QStringLiteral("Gravo - ") + percorsoLavoro);
    pannello(3)->setText(QStringLiteral("Codice lavoro: ") + percorsoLavoro);
}

// Each job window runs its own closing step (it may ask to save); one whose rows could not be
// stored refuses, and the job stays open with it.
bool FinestraPrincipale::ChiudiFinestreLavoro() {
    for (QMdiSubWindow* figlio : area_->subWindowList())
        if (!figlio->close())
            return false;
    for (const auto& chiusura : chiusureLavoro_)
        chiusura();
    return true;
}

void FinestraPrincipale::MostraRecenti() {
    menu_->MostraRecenti(recenti_);
}

void FinestraPrincipale::EseguiEventi() {
    QCoreApplication::processEvents();
}

void FinestraPrincipale::closeEvent(QCloseEvent* evento) {
    if (!ChiudiFinestreLavoro()) {
        evento->ignore(); // a window kept rows it could not store: the user decides
        return;
    }
    if (fineLavoro_)
        fineLavoro_();
    ScriviGeometria(stato_.FileIni(), QStringLiteral("Gravo"), GeometriaAttuale());
    recenti_.Salva(stato_.FileIni());
    evento->accept();
}

void FinestraPrincipale::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    AggiornaLimiti();
}

void FinestraPrincipale::AggiornaLimiti() {
    stato_.LimiteDestro = static_cast<float>(TwipsDaPixel(x() + width()));
    stato_.LimiteBasso = static_cast<float>(TwipsDaPixel(y() + height()));
}

} // namespace gravo
