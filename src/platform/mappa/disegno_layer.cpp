/*
 * Paints the layers of a map, turning map coordinates into pixels through Vista. DisegnaLayer
 * sends a layer to the vector or the image branch; the vector branch finds the features in view,
 * draws their shapes with the symbol its renderer picks, then writes the texts over them. Sizes
 * given by symbols are multiplied by the view's fattore, while text heights read from a column are
 * map metres and follow the zoom. EstensioneTestiDisegno repeats the placement of a drawing's
 * texts without painting, so it must change together with DisegnaTesto and ScostamentoDxf.
 */
#include "platform/mappa/disegno_layer.h"

#include "platform/mappa/layer_mappa.h"
#include "platform/modello_mappa/sorgente_layer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace gravo {

namespace {

// Looked up by a symbol's Style, so the order is the meaning of the codes. The same number reads
// differently by shape: 2 is a dotted line, a fill of horizontal lines or a triangular marker.
constexpr Qt::PenStyle StiliLinea[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                       Qt::DashDotDotLine};
constexpr Qt::BrushStyle StiliRiempimento[] = {
    Qt::SolidPattern,  Qt::NoBrush,       Qt::HorPattern,   Qt::VerPattern,
    Qt::FDiagPattern,  Qt::BDiagPattern,  Qt::CrossPattern, Qt::DiagCrossPattern,
    Qt::Dense6Pattern, Qt::Dense4Pattern, Qt::Dense2Pattern};

// A code outside the table, negative ones included, gives the first entry: a solid line or a solid
// fill. The sign is tested before the cast, which would turn -1 into a huge index.
template <class T, size_t N> T Codice(const T (&tabella)[N], int codice) {
    return tabella[codice >= 0 && static_cast<size_t>(codice) < N ? static_cast<size_t>(codice)
                                                                  : 0];
}

// Used both to write labels and to match a renderer's values, so a change here affects both.
// Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3", and 12.0 gives "12".
QString TestoAttributo(const QVariant& valore) {
    if (valore.isNull())
        return QString();
    if (valore.typeId() == QMetaType::Double)
        return QString::number(valore.toDouble(), 'g', 15);
    return valore.toString().trimmed();
}

QPen PennaLinea(const Simbolo& s, double fattore) {
    QPen penna(ColoreDaWindows(s.Color));
    // The minimum applies before the scaling: a size of 0 with a fattore of 2 gives a pen 2 pixels
    // wide.
    penna.setWidthF(std::max(1.0, s.Size) * fattore);
    penna.setStyle(Codice(StiliLinea, s.Style));
    // Flat ends stop the line exactly at its last point; Qt's default square cap would carry it
    // half a width further.
    penna.setCapStyle(Qt::FlatCap);
    return penna;
}

QPolygonF Schermo(const std::vector<QPointF>& parte, const Vista& vista) {
    QPolygonF poligono;
    poligono.reserve(static_cast<qsizetype>(parte.size()));
    for (const QPointF& p : parte)
        poligono.append(vista.Schermo(p));
    return poligono;
}

void DisegnaMarcatore(QPainter& p, QPointF centro, const Simbolo& s, double fattore) {
    // A marker of no size is placed but unseen: the anchor points of a theme's labels.
    if (s.Size <= 0)
        return;
    // Size is the full width and r half of it: size 8 with a fattore of 2 gives r = 8, a marker 16
    // pixels across.
    const double r = std::max(1.0, s.Size) * fattore / 2;
    const QColor colore = ColoreDaWindows(s.Color);
    // Without an outline the border takes the fill's colour, so it does not show as a separate
    // edge.
    const QPen bordo = s.Outline ? QPen(ColoreDaWindows(s.OutlineColor), fattore) : QPen(colore);
    switch (s.Style) {
    case 1:
        p.setPen(bordo);
        p.setBrush(colore);
        p.drawRect(QRectF(centro.x() - r, centro.y() - r, 2 * r, 2 * r));
        break;
    case 2: {
        p.setPen(bordo);
        p.setBrush(colore);
        const QPolygonF triangolo{{centro.x(), centro.y() - r},
                                  {centro.x() + r, centro.y() + r},
                                  {centro.x() - r, centro.y() + r}};
        p.drawPolygon(triangolo);
        break;
    }
    case 3: // an upright cross
        // A cross has no area to fill, so it is drawn in the symbol's main colour and the outline
        // settings do not count.
        p.setPen(QPen(colore, std::max(1.0, fattore)));
        p.drawLine(QPointF(centro.x() - r, centro.y()), QPointF(centro.x() + r, centro.y()));
        p.drawLine(QPointF(centro.x(), centro.y() - r), QPointF(centro.x(), centro.y() + r));
        break;
    case 4: // a diagonal cross
        p.setPen(QPen(colore, std::max(1.0, fattore)));
        p.drawLine(QPointF(centro.x() - r, centro.y() - r),
                   QPointF(centro.x() + r, centro.y() + r));
        p.drawLine(QPointF(centro.x() - r, centro.y() + r),
                   QPointF(centro.x() + r, centro.y() - r));
        break;
    // Style 0 and any unknown code give a circle.
    default:
        p.setPen(bordo);
        p.setBrush(colore);
        p.drawEllipse(centro, r, r);
    }
}

// A shape of a drawing's lines to fill (a solid, a hatch): its parts one path, holes by the
// even-odd rule, filled and outlined in the line's colour.
void DisegnaPieno(QPainter& p, const ElementoMappa& e, const Simbolo& s, const Vista& vista) {
    QPainterPath percorso;
    percorso.setFillRule(Qt::OddEvenFill);
    for (const auto& parte : e.parti)
        percorso.addPolygon(Schermo(parte, vista));
    p.setPen(PennaLinea(s, vista.fattore));
    p.setBrush(ColoreDaWindows(s.Color));
    p.drawPath(percorso);
}

void DisegnaElemento(QPainter& p, const ElementoMappa& e, TipoForma tipo, const Simbolo& s,
                     const Vista& vista, bool pieno) {
    // The fill mark counts for line layers only; points and polygons go on to their own branches.
    if (pieno && tipo == TipoForma::Linea) {
        DisegnaPieno(p, e, s, vista);
        return;
    }
    switch (tipo) {
    case TipoForma::Punto:
        // One marker for each part, on its first vertex; further vertices of the part are not
        // marked.
        for (const auto& parte : e.parti)
            if (!parte.empty())
                DisegnaMarcatore(p, vista.Schermo(parte.front()), s, vista.fattore);
        break;
    case TipoForma::Linea:
        p.setPen(PennaLinea(s, vista.fattore));
        p.setBrush(Qt::NoBrush);
        for (const auto& parte : e.parti)
            p.drawPolyline(Schermo(parte, vista));
        break;
    case TipoForma::Poligono: {
        // The parts go into one path so that the even-odd rule can see them together: a ring
        // inside another becomes a hole whichever way it runs. Drawn one by one, the inner ring
        // would be painted over the outer.
        QPainterPath percorso;
        percorso.setFillRule(Qt::OddEvenFill);
        for (const auto& parte : e.parti)
            percorso.addPolygon(Schermo(parte, vista));
        p.setPen(s.Outline ? QPen(ColoreDaWindows(s.OutlineColor), vista.fattore)
                           : QPen(Qt::NoPen));
        // Fill style 1 is no brush, which leaves the outline alone, or nothing at all when Outline
        // is off too.
        p.setBrush(QBrush(ColoreDaWindows(s.Color), Codice(StiliRiempimento, s.Style)));
        p.drawPath(percorso);
        break;
    }
    }
}

// The font's size in pixels whose capital letters stand `altezza` pixels tall, as CAD takes a
// text's height; the font's em is about a third taller.
int DimensioneDaMaiuscole(QFont carattere, double altezza) {
    constexpr int Campione = 100;
    // Measures a sample of 100 pixels and scales in proportion: if its capitals are 72 pixels
    // tall, a height of 18 gives 18 × 100 / 72 = 25. A font that reports no capital height takes
    // the height itself as its size. The font is passed by value, so the caller's keeps its own
    // size.
    carattere.setPixelSize(Campione);
    const double maiuscole = QFontMetricsF(carattere).capHeight();
    return maiuscole > 0 ? static_cast<int>(std::lround(altezza * Campione / maiuscole))
                         : static_cast<int>(std::lround(altezza));
}

// How a drawing's text is placed, in the drawing's codes: horizontally 0 left, 1 centre,
// 2 right, 4 middle (3 and 5, fitted between two points, are drawn from the left); vertically
// 0 baseline, 1 bottom, 2 middle, 3 top; its width factor.
struct FormaTestoDxf {
    int orizzontale = 0;
    int verticale = 0;
    double larghezza = 1;
};

// The columns of a drawing's text layer that keep its texts' placement (-1 where the layer has
// none), and the placement of one text read from them.
struct ColonneFormaDxf {
    int orizzontale;
    int verticale;
    int larghezza;

    // The names are looked up here once, so build this before a loop over the features rather than
    // inside it.
    explicit ColonneFormaDxf(const DatiLayer& dati)
        : orizzontale(dati.PosizioneCampo(QStringLiteral("HAlign"))),
          verticale(dati.PosizioneCampo(QStringLiteral("VAlign"))),
          larghezza(dati.PosizioneCampo(QStringLiteral("WidthFactor"))) {}

    FormaTestoDxf Forma(const ElementoMappa& e) const {
        // The defaults stand for columns the layer lacks: left, on the baseline, at natural width.
        FormaTestoDxf forma;
        if (orizzontale >= 0)
            forma.orizzontale = e.attributi.value(orizzontale).toInt();
        if (verticale >= 0)
            forma.verticale = e.attributi.value(verticale).toInt();
        if (larghezza >= 0)
            forma.larghezza = e.attributi.value(larghezza).toDouble();
        return forma;
    }
};

// Where the text starts from its point, as CAD places it; the heights are the capitals'.
QPointF ScostamentoDxf(const FormaTestoDxf& forma, const QFontMetricsF& misure, double larghezza) {
    // The offsets are in painter's pixels, where y grows downwards: a positive dy puts the
    // baseline below the point.
    double dx = 0;
    if (forma.orizzontale == 1 || forma.orizzontale == 4)
        dx = -larghezza / 2;
    else if (forma.orizzontale == 2)
        dx = -larghezza;
    double dy = 0; // the baseline on the point
    // Code 4 centres the text vertically whatever its vertical code says, so it is tested first.
    // With capitals 20 pixels tall dy is 10, and they reach from 10 above the point to 10 below
    // it.
    if (forma.orizzontale == 4 || forma.verticale == 2)
        dy = misure.capHeight() / 2;
    else if (forma.verticale == 1)
        dy = -misure.descent();
    else if (forma.verticale == 3)
        dy = misure.capHeight();
    return {dx, dy};
}

// Labels are aligned by the font's whole ascent and descent, not by the capitals as a drawing's
// texts are.
QPointF ScostamentoSimbolo(const SimboloTesto& simbolo, const QFontMetricsF& misure,
                           double larghezza) {
    double dx = 0;
    if (simbolo.AllineamentoOrizzontale == AllineaCentro)
        dx = -larghezza / 2;
    else if (simbolo.AllineamentoOrizzontale == AllineaDestra)
        dx = -larghezza;
    double dy = -misure.descent(); // the bottom of the text on the point
    if (simbolo.AllineamentoVerticale == AllineaAlto)
        dy = misure.ascent();
    else if (simbolo.AllineamentoVerticale != AllineaBasso)
        dy = (misure.ascent() - misure.descent()) / 2;
    return {dx, dy};
}

// A text of `altezza` pixels whose anchor is placed on `punto`, turned by `rotazione` degrees
// counter-clockwise about it: a label by its symbol's alignment codes, `altezza` its em; a
// drawing's text (`dxf`) as CAD places it, `altezza` its capitals.
void DisegnaTesto(QPainter& p, const QString& testo, QPointF punto, double altezza,
                  double rotazione, const SimboloTesto& simbolo, const QColor& colore,
                  const FormaTestoDxf* dxf) {
    // Text under one pixel could not be read, and skipping it saves the font work when zoomed far
    // out. Zero and negative heights stop here too.
    if (testo.isEmpty() || altezza < 1)
        return;
    QFont carattere(simbolo.Font.isEmpty() ? QStringLiteral("Arial") : simbolo.Font);
    const int dimensione =
        dxf ? DimensioneDaMaiuscole(carattere, altezza) : static_cast<int>(std::lround(altezza));
    carattere.setPixelSize(std::max(1, dimensione));
    const QFontMetricsF misure(carattere);
    const double larghezza = misure.horizontalAdvance(testo);
    const QPointF scostamento = dxf ? ScostamentoDxf(*dxf, misure, larghezza)
                                    : ScostamentoSimbolo(simbolo, misure, larghezza);
    const double dx = scostamento.x();
    const double dy = scostamento.y();
    p.save();
    // Qt applies the last transformation first: the text is narrowed, then turned, then moved to
    // its point. The offset therefore turns about the anchor with the text.
    p.translate(punto);
    // Qt turns clockwise for positive angles, hence the minus sign.
    p.rotate(-rotazione);
    // The factor also scales dx, so alignment holds: a right-aligned text of 100 pixels at 0.8
    // starts 80 pixels before its point. A factor of zero or less is ignored.
    if (dxf && dxf->larghezza > 0)
        p.scale(dxf->larghezza, 1);
    p.setFont(carattere);
    p.setPen(colore);
    p.drawText(QPointF(dx, dy), testo);
    p.restore();
}

// The reference returned is to a symbol inside the layer, which must outlive its use. Without a
// value renderer, or when its field is not in the data, the layer's own symbol serves.
const Simbolo& SimboloElemento(const LayerVettoriale& layer, const ElementoMappa& e,
                               int campoValori) {
    const auto* valori = std::get_if<RenditoreValori>(&layer.Renderer);
    if (!valori || campoValori < 0)
        return layer.Symbol;
    const QString testo = TestoAttributo(e.attributi.value(campoValori));
    // The first entry that matches wins, by exact text and letter case; a value not listed takes
    // the default symbol.
    for (const auto& [valore, simbolo] : valori->Valori)
        if (valore == testo)
            return simbolo;
    return valori->Predefinito;
}

void DisegnaEtichette(QPainter& p, const LayerVettoriale& layer, const std::vector<int>& visibili,
                      const Vista& vista) {
    const DatiLayer& dati = *layer.Dati();
    const auto* etichette = std::get_if<RenditoreEtichette>(&layer.Renderer);
    const auto* testi = std::get_if<RenditoreTestiDisegno>(&layer.Renderer);
    SimboloTesto simbolo;
    QString campo;
    QString campoAltezza;
    QString campoRotazione;
    QColor colore;
    bool dxf = false;
    if (etichette && etichette->Attivo && !etichette->Campo.isEmpty()) {
        simbolo = etichette->Testo;
        campo = etichette->Campo;
        campoAltezza = etichette->CampoAltezza;
        campoRotazione = etichette->CampoRotazione;
        colore = ColoreDaWindows(simbolo.Color);
    } else if (testi && testi->Attivo && testi->TestoAttivo) {
        // A drawing's texts use fixed column names and the layer's own colour, unlike labels,
        // whose renderer names its fields.
        campo = testi->Campo;
        campoAltezza = QStringLiteral("Height");
        campoRotazione = QStringLiteral("Rotation");
        colore = ColoreDaWindows(layer.Symbol.Color);
        dxf = true; // a drawing's text, placed as CAD places it
    } else {
        return;
    }
    const int iTesto = dati.PosizioneCampo(campo);
    // -1 stands both for a field not named and for one the data lacks; either way the symbol's
    // height is used below.
    const int iAltezza = campoAltezza.isEmpty() ? -1 : dati.PosizioneCampo(campoAltezza);
    const int iRotazione = campoRotazione.isEmpty() ? -1 : dati.PosizioneCampo(campoRotazione);
    if (iTesto < 0)
        return;
    const ColonneFormaDxf colonne(dati);
    for (int i : visibili) {
        const ElementoMappa& e = dati.Elementi()[static_cast<size_t>(i)];
        if (e.parti.empty() || e.parti.front().empty())
            continue;
        const FormaTestoDxf forma = colonne.Forma(e);
        // A height from the column is in metres: 2.5 at 4 pixels per metre is 10 pixels, and grows
        // on zooming in. The symbol's height is in pixels and depends on fattore alone.
        const double altezza = iAltezza >= 0
                                   ? e.attributi.value(iAltezza).toDouble() * vista.PixelPerMetro()
                                   : simbolo.Altezza * vista.fattore;
        const double rotazione = iRotazione >= 0 ? e.attributi.value(iRotazione).toDouble() : 0;
        DisegnaTesto(p, TestoAttributo(e.attributi.value(iTesto)),
                     vista.Schermo(e.parti.front().front()), altezza, rotazione, simbolo, colore,
                     dxf ? &forma : nullptr);
    }
}

void DisegnaVettoriale(QPainter& p, const LayerVettoriale& layer, const Vista& vista) {
    const DatiLayer* dati = layer.Dati();
    if (!dati)
        return;
    // Markers and wide lines reach past their features' boxes.
    const double margine = 32 * vista.fattore / std::max(vista.PixelPerMetro(), 1e-12);
    // The margin is 32 scaled pixels turned into metres: 8 metres at 4 pixels per metre with a
    // fattore of 1. The lower bound on the scale avoids a division by zero when the view has no
    // width in pixels.
    const std::vector<int> visibili = dati->ElementiIn(vista.estensione.Espanso(margine));
    const auto* valori = std::get_if<RenditoreValori>(&layer.Renderer);
    const int campoValori = valori ? dati->PosizioneCampo(valori->Campo) : -1;
    // While a drawing's texts are shown, the features that carry them are not drawn as shapes:
    // only their texts appear.
    const bool soloTesti = [&] {
        const auto* testi = std::get_if<RenditoreTestiDisegno>(&layer.Renderer);
        return testi && testi->Attivo && testi->TestoAttivo;
    }();
    // A drawing's lines mark the shapes to fill.
    const bool disegno = layer.File().endsWith(QLatin1String(SuffissoLineeDisegno));
    // Asked only of layers whose file has the suffix of a drawing's lines, so a column called
    // "Fill" in another layer changes nothing.
    const int campoPieno = disegno ? dati->PosizioneCampo(QStringLiteral("Fill")) : -1;
    if (!soloTesti)
        for (int i : visibili) {
            const ElementoMappa& e = dati->Elementi()[static_cast<size_t>(i)];
            const bool pieno = campoPieno >= 0 && e.attributi.value(campoPieno).toInt() == 1;
            DisegnaElemento(p, e, dati->Tipo(), SimboloElemento(layer, e, campoValori), vista,
                            pieno);
        }
    // Comes after the loop so that no shape of this layer covers its texts.
    DisegnaEtichette(p, layer, visibili, vista);
}

void DisegnaImmagine(QPainter& p, const LayerImmagine& layer, const Vista& vista) {
    const double s = vista.PixelPerMetro();
    // The same conversion as Vista::Schermo written as a matrix, with y reversed; the two must
    // agree or images would shift against the vector layers.
    const QTransform mappaASchermo(s, 0, 0, -s, -vista.estensione.xMin * s,
                                   vista.estensione.yMax * s);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt multiplies from left to right: image pixel to map, then map to screen. The last argument
    // combines this with the painter's present transformation instead of replacing it.
    p.setTransform(layer.PixelAMappa() * mappaASchermo, true);
    p.drawImage(QPointF(0, 0), layer.Immagine());
    p.restore();
}

} // namespace

// Taken from the width and used for both axes, so shapes keep their proportions: 800 pixels over
// 200 metres give 4. An extent without width gives 1, which avoids dividing by zero.
double Vista::PixelPerMetro() const {
    return estensione.Larghezza() > 0 ? pixel.width() / estensione.Larghezza() : 1;
}

// The top left corner of the extent is the origin. With xMin 1000, yMax 500 and 4 pixels per
// metre, the point (1010, 490) falls on (40, 40).
QPointF Vista::Schermo(QPointF mappa) const {
    const double s = PixelPerMetro();
    return {(mappa.x() - estensione.xMin) * s, (estensione.yMax - mappa.y()) * s};
}

// The inverse of Schermo; it divides by the scale, so the view must have a width in pixels.
QPointF Vista::Mappa(QPointF schermo) const {
    const double s = PixelPerMetro();
    return {estensione.xMin + schermo.x() / s, estensione.yMax - schermo.y() / s};
}

void DisegnaLayer(QPainter& pittore, const LayerMappa& layer, const Vista& vista) {
    if (!layer.Visible || !layer.Valido())
        return;
    // A layer of neither kind is passed over without a sign, so a new kind needs its branch here.
    if (const auto* vettoriale = dynamic_cast<const LayerVettoriale*>(&layer))
        DisegnaVettoriale(pittore, *vettoriale, vista);
    else if (const auto* immagine = dynamic_cast<const LayerImmagine*>(&layer))
        DisegnaImmagine(pittore, *immagine, vista);
}

void DisegnaLineaSimbolo(QPainter& pittore, const std::vector<QPointF>& linea,
                         const Simbolo& simbolo, const Vista& vista) {
    // The pen and brush stay set on the painter afterwards; a caller that needs its own must save
    // them.
    pittore.setPen(PennaLinea(simbolo, vista.fattore));
    pittore.setBrush(Qt::NoBrush);
    pittore.drawPolyline(Schermo(linea, vista));
}

// The result stays as constructed when the layer shows no texts of a drawing, or when none of them
// can be measured.
Rettangolo EstensioneTestiDisegno(const LayerMappa& layer) {
    Rettangolo estensione;
    const auto* vettoriale = dynamic_cast<const LayerVettoriale*>(&layer);
    const auto* testi =
        vettoriale ? std::get_if<RenditoreTestiDisegno>(&vettoriale->Renderer) : nullptr;
    const DatiLayer* dati = vettoriale ? vettoriale->Dati() : nullptr;
    if (!testi || !testi->Attivo || !testi->TestoAttivo || !dati)
        return estensione;
    const int iTesto = dati->PosizioneCampo(testi->Campo);
    const int iAltezza = dati->PosizioneCampo(QStringLiteral("Height"));
    const int iRotazione = dati->PosizioneCampo(QStringLiteral("Rotation"));
    const ColonneFormaDxf colonne(*dati);
    if (iTesto < 0 || iAltezza < 0)
        return estensione;
    // Measured as DisegnaTesto draws, at a size where the font's rounding does not count: the
    // capitals `Campione` pixels tall, a pixel then height / Campione metres.
    constexpr double Campione = 1000;
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPixelSize(std::max(1, DimensioneDaMaiuscole(carattere, Campione)));
    const QFontMetricsF misure(carattere);
    for (const ElementoMappa& e : dati->Elementi()) {
        const QString testo = TestoAttributo(e.attributi.value(iTesto));
        const double altezza = e.attributi.value(iAltezza).toDouble();
        // Written as a negation so that a height that is not a number is skipped as well. Such a
        // value would spoil the whole extent.
        if (testo.isEmpty() || !(altezza > 0) || e.parti.empty() || e.parti.front().empty())
            continue;
        const FormaTestoDxf forma = colonne.Forma(e);
        const double larghezza = misure.horizontalAdvance(testo);
        const QPointF scostamento = ScostamentoDxf(forma, misure, larghezza);
        const double fattore = forma.larghezza > 0 ? forma.larghezza : 1;
        // The box in the text's own pixels, y downwards as the painter draws it.
        const double x0 = scostamento.x() * fattore;
        // The width factor multiplies the offset and the width together, as the painter's scale
        // does in DisegnaTesto.
        const double x1 = (scostamento.x() + larghezza) * fattore;
        // Ascent and descent rather than capitals, so that accents and tails fall within the box.
        const double y0 = scostamento.y() - misure.ascent();
        const double y1 = scostamento.y() + misure.descent();
        // Metres for one sample pixel: a text 2.5 metres high gives 0.0025, so 4000 pixels of
        // width become 10 metres.
        const double metri = altezza / Campione;
        const double angolo =
            qDegreesToRadians(iRotazione >= 0 ? e.attributi.value(iRotazione).toDouble() : 0);
        const QPointF punto = e.parti.front().front();
        // All four corners are needed, since once the text is turned any of them may be the
        // outermost.
        for (const QPointF angoloBox :
             {QPointF(x0, y0), QPointF(x1, y0), QPointF(x0, y1), QPointF(x1, y1)}) {
            // On the map y runs upwards, and the text turns counter-clockwise.
            const double u = angoloBox.x() * metri;
            const double v = -angoloBox.y() * metri;
            // The corner is turned about the anchor, then moved to it: at 90 degrees u = 10 and v
            // = 0 land 10 metres above the point, as the text then runs upwards.
            estensione.Allarga(QPointF(punto.x() + u * std::cos(angolo) - v * std::sin(angolo),
                                       punto.y() + u * std::sin(angolo) + v * std::cos(angolo)));
        }
    }
    return estensione;
}

} // namespace gravo
