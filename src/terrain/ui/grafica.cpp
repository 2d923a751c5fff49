/*
 * Loads the drawing of one mode, paints it into an off-screen image and lets the user zoom over it
 * with the mouse. PrimoDisegno fills the element list and resets the zoom history; DisegnaImmagine
 * turns list and current view into the image; the area's paint event only copies that image and
 * adds the band. Mouse events reach the area, which hands them to the window, where the band is
 * kept in drawing units. Whatever changes the view must have the image drawn again, while moving
 * the band needs just an area update.
 */
#include "terrain/ui/grafica.h"

#include "app/core/centra_finestra.h"
#include "app/core/cursore_attesa.h"
#include "app/core/mostra_errore.h"
#include "app/core/scegli_file.h"
#include "app/core/stato_programma.h"
#include "dxf/core/converti_dxf.h"
#include "dxf/core/stato_dxf.h"
#include "platform/testo/numeri_runtime.h"
#include "platform/twips.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <cmath>

namespace gravo {

namespace {

// Places and sizes in twips, as the window was designed.
constexpr int LarghezzaFinestra = 8415;
constexpr int AltezzaFinestra = 6135;
constexpr int AltezzaBarra = 360;
const QRect PostoCoord(120, 360, 6015, 255);
const QRect PostoGraf(120, 600, 8175, 5415);

QRect RettangoloPixel(const QRect& twips) {
    return {PixelDaTwips(twips.x()), PixelDaTwips(twips.y()), PixelDaTwips(twips.width()),
            PixelDaTwips(twips.height())};
}

QString Didascalia(int modo) {
    switch (modo) {
    case 0:
        return QStringLiteral(" - RICERCA LINEE - ");
    case 1:
        return QStringLiteral(" - INDIVIDUAZIONE TRIANGOLI - ");
    case 2:
        return QStringLiteral(" - CURVE DI LIVELLO - ");
    default:
        return QStringLiteral(" - SEZIONI INDIVIDUATE - ");
    }
}

// The toolbar's magnifier of "Zoom estensione".
QIcon IconaZoom() {
    QPixmap figura(16, 16);
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(Qt::black, 2.5));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
    return QIcon(figura);
}

// Liang-Barsky: the part of a segment inside the rectangle; false when none. Segments are cut
// before drawing so that a deep zoom never hands the painter coordinates far off the area.
bool Ritaglia(QPointF& a, QPointF& b, const QRectF& r) {
    // t0 and t1 bound the visible part as fractions of the segment. From x = -10 to 30 against
    // edges 0 and 20, dx is 40: the left edge gives t0 = 10/40 = 0.25, the right one t1 = 30/40 =
    // 0.75, so the ends become 0 and 20.
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so there is no crossing to divide for: it is
        // either wholly outside the edge or not limited by it.
        if (p[i] == 0.0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both new ends are counted from the old start, which the next line overwrites.
    const QPointF inizio = a;
    a = inizio + QPointF(dx * t0, dy * t0);
    b = inizio + QPointF(dx * t1, dy * t1);
    return true;
}

QColor Colore(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

} // namespace

AreaGrafica::AreaGrafica(Grafica& grafica, QWidget* parent) : QWidget(parent), grafica_(grafica) {
    setObjectName(QStringLiteral("Graf"));
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

void AreaGrafica::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, grafica_.immagine_);
    if (grafica_.trascina_ == 0)
        return;
    // The band inverts the pixels under it, as a dotted outline.
    const QRectF banda =
        QRectF(grafica_.InPixel(grafica_.angolo1_), grafica_.InPixel(grafica_.angolo2_))
            .normalized();
    // Difference with a white pen turns each colour into its complement, so the outline shows on
    // light and dark pixels alike.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.drawRect(banda);
}

void AreaGrafica::mousePressEvent(QMouseEvent* evento) {
    grafica_.Premuto(evento);
}
void AreaGrafica::mouseMoveEvent(QMouseEvent* evento) {
    grafica_.Mosso(evento);
}
void AreaGrafica::mouseReleaseEvent(QMouseEvent* evento) {
    grafica_.Rilasciato(evento);
}

Grafica::Grafica(StatoProgramma& stato, Interazione& interazione, QWidget* parent)
    : QDialog(parent), stato_(stato), interazione_(interazione) {
    setObjectName(QStringLiteral("Grafica"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(PixelDaTwips(LarghezzaFinestra), PixelDaTwips(AltezzaFinestra));
    // The window is still hidden here, so Qt holds the resize event back until the showing, when
    // the bar and the area that resizeEvent uses exist.
    resize(minimumSize());
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(sfondo);
    setAutoFillBackground(true);
    CreaControlli();
}

void Grafica::CreaControlli() {
    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("Toolbar1"));
    barra_->setGeometry(0, 0, width(), PixelDaTwips(AltezzaBarra));
    barra_->setIconSize(QSize(16, 16));
    chiudi_ = barra_->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                QStringLiteral("Chiudi"));
    barra_->addSeparator();
    apriFile_ = barra_->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                  QStringLiteral("Apri file DXF"));
    zoomEstensione_ = barra_->addAction(IconaZoom(), QStringLiteral("Zoom estensione"));
    connect(chiudi_, &QAction::triggered, this, &QDialog::reject);
    // A drawing too large for the memory, say, ends in the error box over the window as it was.
    connect(apriFile_, &QAction::triggered, this, [this] {
        try {
            ApriNuovoFile();
        } catch (const std::exception& eccezione) {
            MostraErrore(interazione_, ErroreDaEccezione(eccezione));
        }
    });
    connect(zoomEstensione_, &QAction::triggered, this, [this] { VistaCompletaTornata(); });

    coord_ = new QLabel(QStringLiteral(" 0 ; 0"), this);
    coord_->setObjectName(QStringLiteral("Coord"));
    coord_->setGeometry(RettangoloPixel(PostoCoord));

    area_ = new AreaGrafica(*this, this);
    area_->setGeometry(RettangoloPixel(PostoGraf));
    // The image takes its size from the area, so the area must have its geometry first.
    immagine_ = QImage(area_->size(), QImage::Format_RGB32);
    immagine_.fill(area_->palette().color(QPalette::Light));
}

void Grafica::MostraGrafica(int modo) {
    // The qualified name is needed: unqualified, the call would find this method's own name and
    // not the free function.
    gravo::MostraGrafica(*this, modo);
    // Handles the events left waiting when the window closes, repaints among them, before the
    // caller goes on.
    QCoreApplication::processEvents();
}

void Grafica::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // they must not reload the drawing or lose the zoom. A showing by the program starts afresh,
    // without the DXF file opened last time.
    if (!evento->spontaneous()) {
        const QPoint angolo = PosizioneCentrata(
            stato_.LimiteDestro, stato_.LimiteBasso,
            {TwipsDaPixel(frameGeometry().width()), TwipsDaPixel(frameGeometry().height())});
        move(PixelDaTwips(angolo.x()), PixelDaTwips(angolo.y()));
        dipinto_ = false;
        fileAperto_.clear();
        coord_->setText(QStringLiteral(" 0 ; 0"));
        PrimoDisegno();
    }
}

// The drawing area keeps the design's margins and follows the window, and the view is drawn
// anew at the area's size.
void Grafica::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    const QRect posto = RettangoloPixel(PostoGraf);
    // The margins come from the design sizes: 8415 - 120 - 8175 leaves 120 twips on the right, and
    // 6135 - 600 - 5415 leaves 120 at the bottom.
    const int margineDestro = PixelDaTwips(LarghezzaFinestra) - posto.x() - posto.width();
    const int margineBasso = PixelDaTwips(AltezzaFinestra) - posto.y() - posto.height();
    barra_->setGeometry(0, 0, width(), barra_->height());
    area_->setGeometry(posto.x(), posto.y(), width() - posto.x() - margineDestro,
                       height() - posto.y() - margineBasso);
    if (dipinto_)
        DisegnaImmagine();
}

double Grafica::Aspetto() const {
    return static_cast<double>(area_->width()) / area_->height();
}

// Pixel y grows downwards and drawing y upwards, hence the minus. With H = 100 on an area 400
// pixels high one pixel is 0.25 units, so pixel (40, 80) is the point (X0 + 10, Y0 - 20).
QPointF Grafica::InDisegno(QPointF pixel) const {
    const VistaGrafica& v = Vista();
    const double scala = v.H / area_->height();
    return {v.X0 + pixel.x() * scala, v.Y0 - pixel.y() * scala};
}

// The inverse of InDisegno; both use the current view, so a point kept in drawing units stays on
// its place in the drawing when the view or the area size changes.
QPointF Grafica::InPixel(QPointF punto) const {
    const VistaGrafica& v = Vista();
    const double scala = area_->height() / v.H;
    return {(punto.x() - v.X0) * scala, (v.Y0 - punto.y()) * scala};
}

// Loads and draws once for each showing or opened file: callers clear dipinto_ to get a new load,
// otherwise the call returns at once.
void Grafica::PrimoDisegno() {
    if (dipinto_)
        return;
    dipinto_ = true;
    modo_ = stato_.ModoGrafica;
    setWindowTitle(Didascalia(modo_));
    try {
        disegno_ = CaricaGrafica(modo_, cartella_.percorso());
    } catch (const std::exception& eccezione) {
        // The list is emptied before the error is stored, as the assignment would wipe it. The
        // window then still comes up, with nothing from the failed load.
        disegno_ = DisegnoGrafica{};
        disegno_.errore = ErroreDaEccezione(eccezione);
    }
    // Only the edges frame the view: the later modes use what the edges' showing found.
    if (modo_ == 0)
        EstensioneDisegno(disegno_, DxfDi(stato_));
    if (!fileAperto_.isEmpty() && !disegno_.errore) {
        try {
            // The file is read into a list of its own, so a failure halfway adds nothing to the
            // model. Its elements go in front and are painted first, leaving the model's lines on
            // top.
            DisegnoGrafica sotto;
            DisegnaDxf(sotto, fileAperto_, CartellaTemporanea());
            disegno_.elementi.insert(disegno_.elementi.begin(), sotto.elementi.begin(),
                                     sotto.elementi.end());
        } catch (const std::exception& eccezione) {
            // The model stays on show, without the drawing.
            disegno_.errore = ErroreDaEccezione(eccezione);
        }
    }
    // This has to follow EstensioneDisegno, which in mode 0 settles the extents used here. Any
    // zoom levels of the previous drawing are forgotten.
    storia_.Azzera(gravo::VistaCompleta(DxfDi(stato_), Aspetto()));
    trascina_ = 0;
    DisegnaImmagine();
    if (disegno_.errore) {
        // Once the window is up, so that the box shows over what could be drawn.
        QTimer::singleShot(
            0, this, [this, errore = *disegno_.errore] { MostraErrore(interazione_, errore); });
    }
}

void Grafica::DisegnaImmagine() {
    immagine_ = QImage(area_->size(), QImage::Format_RGB32);
    immagine_.fill(area_->palette().color(QPalette::Light));
    QPainter p(&immagine_);
    // Two pixels of slack on every side put the cut ends of lines outside the visible image.
    const QRectF bordo = QRectF(immagine_.rect()).adjusted(-2, -2, 2, 2);
    std::uint32_t colore = 0xFFFFFFFF;
    for (const ElementoGrafica& e : disegno_.elementi) {
        // The pen is changed only when the colour differs from the previous element's, so runs of
        // one colour share a pen.
        if (e.colore != colore) {
            colore = e.colore;
            p.setPen(QPen(Colore(colore), 0));
        }
        QPointF a = InPixel({e.x1, e.y1});
        if (e.punto) {
            // The test comes before the conversion to int, which is undefined for values out of
            // range, as a deep zoom can give. Rounding down keeps -0.5 at pixel -1, off the image,
            // where a plain cast would bring it to 0.
            if (bordo.contains(a))
                p.drawPoint(QPoint(static_cast<int>(std::floor(a.x())),
                                   static_cast<int>(std::floor(a.y()))));
            continue;
        }
        QPointF b = InPixel({e.x2, e.y2});
        if (Ritaglia(a, b, bordo))
            p.drawLine(a, b);
    }
    p.end();
    area_->update();
}

// The notice stays in the coordinate label until the next mouse move writes a position over it.
void Grafica::RidisegnaGrafico() {
    coord_->setText(QStringLiteral("Ridisegno grafico"));
    CursoreAttesa(interazione_);
    DisegnaImmagine();
    CursoreNormale(interazione_);
}

void Grafica::VistaCompletaTornata() {
    storia_.Estensione();
    RidisegnaGrafico();
}

void Grafica::ApriNuovoFile() {
    const QString scelto =
        ScegliFile(interazione_, QStringLiteral("Selezionare file da visualizzare"),
                   QStringLiteral("Formato DXF (*.DXF)|*.dxf"), stato_.CartellaLavoro);
    if (scelto.isEmpty())
        return;
    fileAperto_ = scelto;
    // Without this PrimoDisegno would return at once. The model is loaded again together with the
    // chosen file, and the zoom starts over from the full view.
    dipinto_ = false;
    PrimoDisegno();
}

void Grafica::Premuto(QMouseEvent* evento) {
    const QPointF punto = InDisegno(evento->position());
    // The left button fixes the first corner; the right one steps back a zoom level, but not while
    // a band is open, since the view would change under it.
    if (evento->button() == Qt::LeftButton && trascina_ == 0) {
        trascina_ = 1;
        angolo1_ = angolo2_ = punto;
        area_->update();
    } else if (evento->button() == Qt::RightButton && trascina_ == 0) {
        if (storia_.Indietro())
            RidisegnaGrafico();
    }
}

void Grafica::Mosso(QMouseEvent* evento) {
    area_->setCursor(Qt::CrossCursor);
    const QPointF punto = InDisegno(evento->position());
    const QChar separatore = stato_.Separatori.decimale;
    // QString::number writes a point whatever the locale, so the program's own decimal separator
    // is put in afterwards.
    auto testo = [&](double v) {
        return QString::number(v, 'f', 2).replace(QLatin1Char('.'), separatore);
    };
    coord_->setText(testo(punto.x()) + QStringLiteral(" ; ") + testo(punto.y()));
    if (trascina_ == 0)
        return;
    angolo2_ = punto;
    if (evento->modifiers() & Qt::ShiftModifier) {
        // From (0, 0) with the pointer at (30, -10) the corner becomes (30, -30): the longer side
        // counts in both directions, each with its own sign.
        const auto [x, y] = AngoloQuadrato(angolo1_.x(), angolo1_.y(), angolo2_.x(), angolo2_.y());
        angolo2_ = {x, y};
    }
    area_->update();
}

void Grafica::Rilasciato(QMouseEvent* evento) {
    if (evento->button() != Qt::LeftButton || trascina_ != 1)
        return;
    // The band is closed before the size is checked, so a plain click, which gives no view, also
    // removes it and leaves the zoom as it was.
    trascina_ = 0;
    area_->update();
    const auto vista =
        VistaRiquadro(angolo1_.x(), angolo1_.y(), angolo2_.x(), angolo2_.y(), Aspetto());
    if (!vista)
        return;
    storia_.Ingrandisci(*vista);
    RidisegnaGrafico();
}

// The window is shown from inside a busy terrain command: the command's hourglass would hide
// the crosshair while the user looks the drawing over, and is given back for the rest of the
// command when the window closes.
void MostraGrafica(Grafica& grafica, double modo) {
    StatoProgramma& stato = grafica.stato_;
    CursoreNormale(grafica.interazione_);
    // The mode must be set before exec, because the show event leads to PrimoDisegno, which reads
    // it from the state. exec returns when the window closes, and -1 then marks that no mode is on
    // show.
    stato.ModoGrafica = CInt(modo);
    grafica.exec();
    stato.ModoGrafica = -1;
    CursoreAttesa(grafica.interazione_);
}

} // namespace gravo
