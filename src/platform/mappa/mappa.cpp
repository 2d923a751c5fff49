/*
 * Shows a stack of layers through one requested extent, and runs the mouse tools that draw or pan
 * on it. Changes to the layers or the extent mark the cached picture stale; the next paint event
 * rebuilds it, and tool feedback is painted over it without touching the layers. A tool blocks its
 * caller in a nested event loop while the mouse and key handlers update the shared tool state and
 * finally close the loop. Export and print use the same layer drawing on another surface, but
 * raise no events.
 */
#include "platform/mappa/mappa.h"

#include "platform/errore.h"
#include "platform/file/scrittura_file.h"
#include "platform/stampante/documento_stampa.h"
#include "platform/twips.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace gravo {

namespace {

// The area shown when a map has nothing to show, or a request of no size: a hundred metres.
constexpr double LatoMinimo = 100;

// The values add up when several buttons are held: left and right together give 3. A press passes
// the one button that changed, a move all those held.
int Pulsante(Qt::MouseButtons pulsanti) {
    return (pulsanti & Qt::LeftButton ? 1 : 0) | (pulsanti & Qt::RightButton ? 2 : 0) |
           (pulsanti & Qt::MiddleButton ? 4 : 0);
}

int Maiuscole(Qt::KeyboardModifiers tasti) {
    return (tasti & Qt::ShiftModifier ? 1 : 0) | (tasti & Qt::ControlModifier ? 2 : 0) |
           (tasti & Qt::AltModifier ? 4 : 0);
}

// The request widened in one direction to the proportions of `pixel`, about its centre.
Rettangolo Proporzionato(Rettangolo r, QSize pixel) {
    if (r.Vuoto())
        r = Rettangolo::Da(0, 0, LatoMinimo, LatoMinimo);
    // A single point has no proportions to widen, so it is given a size first. A vertical or
    // horizontal line passes, since one side is enough to derive the other.
    if (r.Larghezza() <= 0 && r.Altezza() <= 0)
        r = r.Espanso(LatoMinimo / 2);
    const double w = std::max(1, pixel.width());
    const double h = std::max(1, pixel.height());
    double larghezza = r.Larghezza();
    double altezza = r.Altezza();
    // An extent read back from the map and set again (the zoom history) already has the
    // proportions: it is shown as it is, not rebuilt about its centre with a rounding.
    if (std::abs(larghezza * h - altezza * w) <= 1e-12 * std::max(larghezza * h, altezza * w))
        return r;
    const QPointF c = r.Centro();
    // The side that is too short grows, so the request stays wholly visible. A request of 100 by
    // 100 in a control of 400 by 200 compares 20000 with 40000 and becomes 200 wide, 50 more on
    // each side.
    if (larghezza * h >= altezza * w)
        altezza = larghezza * h / w;
    else
        larghezza = altezza * w / h;
    return {c.x() - larghezza / 2, c.y() - altezza / 2, c.x() + larghezza / 2, c.y() + altezza / 2};
}

} // namespace

Mappa::Mappa(QWidget* parent) : QWidget(parent) {
    // Moves must arrive with no button held, for MouseMove and for the line tool between clicks.
    // Focus on click lets Esc reach the tools, and the opaque attribute holds because paintEvent
    // covers the whole control.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Mappa::~Mappa() {
    if (ciclo_)
        ciclo_->exit();
}

LayerMappa* Mappa::Layer(int posizione) const {
    if (posizione < 0 || posizione >= NumeroLayer())
        return nullptr;
    return layer_[static_cast<size_t>(posizione)].get();
}

LayerMappa* Mappa::Layer(const QString& nome) const {
    for (const auto& layer : layer_)
        if (layer->Name.compare(nome, Qt::CaseInsensitive) == 0)
            return layer.get();
    return nullptr;
}

LayerMappa* Mappa::AggiungiLayer(std::unique_ptr<LayerMappa> layer) {
    Q_ASSERT(layer);
    // Tested before the insert, while the list can still be empty. The request outlives
    // RimuoviTutti, so a map emptied and filled again keeps its view.
    const bool primo = layer_.empty() && richiesta_.Vuoto();
    layer_.insert(layer_.begin(), std::move(layer));
    if (primo)
        richiesta_ = layer_.front()->Extent();
    Aggiorna();
    // The map owns the layer; the pointer stays good while other layers come and go, until this
    // one is removed.
    return layer_.front().get();
}

void Mappa::RimuoviLayer(int posizione) {
    if (posizione < 0 || posizione >= NumeroLayer())
        return;
    layer_.erase(layer_.begin() + posizione);
    Aggiorna();
}

void Mappa::RimuoviTutti() {
    layer_.clear();
    Aggiorna();
}

void Mappa::PortaInFondo() {
    if (layer_.size() < 2)
        return;
    // Layers A, B, C become B, C, A: the others keep their order and B is now on top.
    std::rotate(layer_.begin(), layer_.begin() + 1, layer_.end());
    Aggiorna();
}

Rettangolo Mappa::Estensione() const {
    // Widened afresh at each call and never stored back here, so repeated resizing does not make
    // the area grow.
    return Proporzionato(richiesta_, size());
}

void Mappa::ImpostaEstensione(const Rettangolo& estensione) {
    if (estensione.Vuoto())
        return;
    richiesta_ = estensione;
    Aggiorna();
}

Rettangolo Mappa::EstensioneCompleta() const {
    Rettangolo completa;
    // Hidden layers count too; only those that did not open are left out.
    for (const auto& layer : layer_)
        if (layer->Valido())
            completa.Allarga(layer->Extent());
    return completa;
}

void Mappa::ImpostaPuntatore(int codice) {
    puntatore_ = codice;
    switch (codice) {
    case PuntatoreZoom:
        setCursor(Qt::CrossCursor);
        break;
    case PuntatorePanoramica:
        setCursor(Qt::OpenHandCursor);
        break;
    case PuntatoreTrascina:
        setCursor(Qt::ClosedHandCursor);
        break;
    default:
        unsetCursor();
    }
}

Vista Mappa::VistaCorrente() const {
    return {Estensione(), size(), 1};
}

QPointF Mappa::PuntoMappa(QPointF pixel) const {
    return VistaCorrente().Mappa(pixel);
}

QPointF Mappa::PuntoControllo(QPointF mappa) const {
    return VistaCorrente().Schermo(mappa);
}

double Mappa::DistanzaMappa(double pixel) const {
    return pixel / VistaCorrente().PixelPerMetro();
}

int Mappa::LarghezzaTwips() const {
    return TwipsDaPixel(width());
}

void Mappa::DisegnaForma(const std::vector<QPointF>& linea, const Simbolo& simbolo) {
    // The painter is set only while DopoDisegnoLayer is being raised from a redraw; at other times
    // the call does nothing.
    if (pittoreEvento_)
        DisegnaLineaSimbolo(*pittoreEvento_, linea, simbolo, vistaEvento_);
}

void Mappa::Aggiorna() {
    // update() only schedules a paint, so several changes in a row cost one redraw.
    disegnoValido_ = false;
    update();
}

void Mappa::DisegnaLayer(QPainter& pittore, const Vista& vista, bool eventi) const {
    pittore.fillRect(QRect(QPoint(0, 0), vista.pixel), Qt::white);
    pittore.setRenderHint(QPainter::Antialiasing);
    // From the last position down to 0, so that the top layer is painted over the others.
    for (int i = NumeroLayer() - 1; i >= 0; --i) {
        const LayerMappa& layer = *layer_[static_cast<size_t>(i)];
        if (layer.Visible && layer.Valido())
            gravo::DisegnaLayer(pittore, layer, vista);
        // Raised for a hidden layer too: what a tool draws after the top layer (a measured
        // line) must show whatever the top layer's visibility.
        if (eventi) {
            pittoreEvento_ = &pittore;
            vistaEvento_ = vista;
            emit const_cast<Mappa*>(this)->DopoDisegnoLayer(i);
            pittoreEvento_ = nullptr;
        }
    }
}

void Mappa::Ridisegna() {
    // At least one pixel each way, as a painter cannot work on a null image. paintEvent compares
    // with the same enlarged size; the two must agree or each paint would redraw the layers.
    disegno_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter pittore(&disegno_);
    DisegnaLayer(pittore, VistaCorrente(), true);
    // Set after the handlers have run, so an Aggiorna called from DopoDisegnoLayer does not start
    // an endless series of redraws.
    disegnoValido_ = true;
}

QImage Mappa::Immagine(QSize pixel, double fattore) const {
    QImage immagine(pixel.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter pittore(&immagine);
    // The extent follows the control's proportions, not those of `pixel`. Without events, lines
    // added by DisegnaForma do not appear in the picture.
    DisegnaLayer(pittore, {Estensione(), pixel, fattore}, false);
    return immagine;
}

void Mappa::Esporta(int tipo, const QString& file, double fattore) const {
    if (tipo != EsportaBitmap)
        throw Errore(
            5, QStringLiteral("La mappa si esporta solo come bitmap (tipo %1 chiesto).").arg(tipo));
    const QSize pixel(static_cast<int>(std::lround(width() * fattore)),
                      static_cast<int>(std::lround(height() * fattore)));
    ScritturaFile uscita(file);
    // The bitmap is encoded in memory first, so a failed encoding passes no partial data to the
    // output; the confirmation comes last.
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter scrittore(&buffer, "bmp");
    if (!scrittore.write(Immagine(pixel, fattore)))
        ErroreScrittura(file, scrittore.errorString(), false);
    uscita.scrivi(byte);
    uscita.conferma();
}

void Mappa::Stampa(const QString& documento, const QString& fileUscita) {
    QPrinter stampante(QPrinter::HighResolution);
    if (!fileUscita.isEmpty()) {
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(fileUscita);
    }
    Stampa(stampante, documento);
}

void Mappa::Stampa(QPrinter& stampante, const QString& documento) {
    stampante.setDocName(documento);
    // Set before the painter begins, since the orientation decides the page area read below. A
    // square control prints upright.
    stampante.setPageOrientation(width() > height() ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    DocumentoStampa uscita(stampante);
    QPainter pittore;
    if (!pittore.begin(&uscita.dispositivo()))
        throw Errore(482, QStringLiteral("La stampante non è disponibile: la mappa non è stata "
                                         "stampata."));
    const int risoluzione = uscita.risoluzione();
    const QRect pagina = stampante.pageLayout().paintRectPixels(risoluzione);
    // The view keeps its proportions on the page, as large as the page takes it.
    const double scala = std::min(pagina.width() / std::max(1.0, double(width())),
                                  pagina.height() / std::max(1.0, double(height())));
    const QSize pixel(static_cast<int>(width() * scala), static_cast<int>(height() * scala));
    // Features that cross the edge of the view would otherwise run on into the rest of the page.
    pittore.setClipRect(QRect(QPoint(0, 0), pixel));
    // Symbols are sized for 96 dots per inch: at 600 the factor is 6.25, which keeps their size on
    // paper.
    DisegnaLayer(pittore, {Estensione(), pixel, risoluzione / 96.0}, false);
    // The painter has to finish with the device before the document is confirmed.
    pittore.end();
    uscita.conferma();
}

void Mappa::paintEvent(QPaintEvent*) {
    if (!disegnoValido_ || disegno_.size() != size().expandedTo(QSize(1, 1)))
        Ridisegna();
    QPainter pittore(this);
    if (strumento_ == Strumento::Panoramica) {
        // The dragged picture uncovers strips at the edges; they stay white until the pan ends and
        // the layers are redrawn.
        pittore.fillRect(rect(), Qt::white);
        pittore.drawImage(corrente_ - inizio_, disegno_);
        return;
    }
    pittore.drawImage(0, 0, disegno_);
    pittore.setPen(QPen(Qt::black, 1, Qt::DashLine));
    if (strumento_ == Strumento::Rettangolo)
        pittore.drawRect(QRectF(inizio_, corrente_).normalized());
    if (strumento_ == Strumento::Linea && !vertici_.empty()) {
        QPolygonF linea;
        // Vertices are kept in map metres and converted at each paint, so they stay on their
        // ground if the control is resized while the line is drawn.
        for (const QPointF& v : vertici_)
            linea << PuntoControllo(v);
        linea << corrente_;
        pittore.drawPolyline(linea);
    }
}

void Mappa::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    Aggiorna();
}

// A map that goes out of sight (its window closed) ends the tool it runs: the call that
// started it would otherwise wait until the program quits.
void Mappa::hideEvent(QHideEvent* evento) {
    ChiudiStrumento(false);
    QWidget::hideEvent(evento);
}

void Mappa::AvviaStrumento(Strumento strumento) {
    // One tool at a time: there is a single loop pointer and a single set of points.
    // mousePressEvent helps by not raising MouseDown while a tool runs.
    Q_ASSERT(!ciclo_);
    strumento_ = strumento;
    riuscito_ = false;
    // Both points start at the press, so nothing left from an earlier tool is painted before the
    // first move.
    inizio_ = corrente_ = pressione_;
    QEventLoop ciclo;
    ciclo_ = &ciclo;
    ciclo.exec();
    ciclo_ = nullptr;
    strumento_ = Strumento::Nessuno;
    update();
}

void Mappa::ChiudiStrumento(bool riuscito) {
    // The outcome is stored before the loop is told to end, for the tool to read once exec
    // returns. With no tool running there is no loop to end.
    riuscito_ = riuscito;
    if (ciclo_)
        ciclo_->exit();
}

std::optional<std::vector<QPointF>> Mappa::TracciaLinea() {
    vertici_.clear();
    vertici_.push_back(PuntoMappa(pressione_));
    AvviaStrumento(Strumento::Linea);
    // Moved out and cleared before the checks, so a cancelled line leaves no vertices behind
    // either.
    std::vector<QPointF> linea = std::move(vertici_);
    vertici_.clear();
    if (!riuscito_ || linea.size() < 2 || LunghezzaLinea(linea) <= 0)
        return std::nullopt;
    return linea;
}

std::optional<Rettangolo> Mappa::TracciaRettangolo() {
    AvviaStrumento(Strumento::Rettangolo);
    if (!riuscito_)
        return std::nullopt;
    const QPointF a = PuntoMappa(inizio_);
    const QPointF b = PuntoMappa(corrente_);
    return Rettangolo::Da(a.x(), a.y(), b.x(), b.y());
}

void Mappa::Panoramica() {
    AvviaStrumento(Strumento::Panoramica);
    if (!riuscito_)
        return;
    // Start minus end, so the ground follows the pointer: a drag 10 metres to the east moves the
    // extent 10 metres to the west.
    const QPointF spostamento = PuntoMappa(inizio_) - PuntoMappa(corrente_);
    Rettangolo r = Estensione();
    r = {r.xMin + spostamento.x(), r.yMin + spostamento.y(), r.xMax + spostamento.x(),
         r.yMax + spostamento.y()};
    ImpostaEstensione(r);
}

void Mappa::mousePressEvent(QMouseEvent* evento) {
    const QPointF punto = evento->position();
    if (strumento_ == Strumento::Linea) {
        if (evento->button() == Qt::RightButton) {
            ChiudiStrumento(false);
        } else if (evento->button() == Qt::LeftButton) {
            const QPointF vertice = PuntoMappa(punto);
            // A repeated click on the same spot adds no segment of zero length.
            if (vertici_.empty() || vertici_.back() != vertice)
                vertici_.push_back(vertice);
        }
        return;
    }
    if (strumento_ != Strumento::Nessuno)
        return;
    // Stored before the signal, because a handler may start a tool from within it, and the tool
    // takes its first point from here. The emit then returns only when that tool has ended.
    pressione_ = punto;
    emit MouseDown(Pulsante(evento->button()), Maiuscole(evento->modifiers()), punto.x(),
                   punto.y());
}

void Mappa::mouseMoveEvent(QMouseEvent* evento) {
    corrente_ = evento->position();
    if (strumento_ != Strumento::Nessuno) {
        update();
        return;
    }
    emit MouseMove(Pulsante(evento->buttons()), Maiuscole(evento->modifiers()), corrente_.x(),
                   corrente_.y());
}

void Mappa::mouseReleaseEvent(QMouseEvent* evento) {
    // The line tool ignores releases, since the one that follows its starting press arrives while
    // it is already running. For the other two, releasing any button but the left cancels.
    if (strumento_ == Strumento::Rettangolo || strumento_ == Strumento::Panoramica) {
        corrente_ = evento->position();
        ChiudiStrumento(evento->button() == Qt::LeftButton);
    }
}

void Mappa::mouseDoubleClickEvent(QMouseEvent* evento) {
    if (strumento_ == Strumento::Linea) {
        const QPointF vertice = PuntoMappa(evento->position());
        // Qt sends a double click in place of the second press, so the first click has usually
        // stored this vertex already. The list has at least one element, put there by
        // TracciaLinea.
        if (vertici_.back() != vertice)
            vertici_.push_back(vertice);
        ChiudiStrumento(true);
        return;
    }
    if (strumento_ == Strumento::Nessuno && evento->button() == Qt::LeftButton)
        emit DoppioClic();
}

void Mappa::keyPressEvent(QKeyEvent* evento) {
    if (strumento_ != Strumento::Nessuno && evento->key() == Qt::Key_Escape) {
        ChiudiStrumento(false);
        return;
    }
    QWidget::keyPressEvent(evento);
}

double LunghezzaLinea(const std::vector<QPointF>& linea) {
    double lunghezza = 0;
    // Starting from 1 makes an empty line or a single point give 0. Points 0, 0 then 3, 4 then 3,
    // 10 give 5 + 6 = 11.
    for (size_t i = 1; i < linea.size(); ++i)
        lunghezza += std::hypot(linea[i].x() - linea[i - 1].x(), linea[i].y() - linea[i - 1].y());
    return lunghezza;
}

} // namespace gravo
