#include "map/core/lettore_disegni_dxf.h"

#include "dxf/core/converti_dxf.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <cmath>

namespace gravo {

namespace {

constexpr int LatiCerchio = 72;
constexpr double PiGreco = 3.141592654;

// The layers that CAD does not draw, by their names in upper case (CAD takes no account of
// case in them): frozen (odd flags) or off (negative colour).
QSet<QString> LayerNascosti(const std::vector<LayerDxf>& tabella) {
    QSet<QString> nascosti;
    for (const LayerDxf& voce : tabella) {
        const double flag = voce.flag.toDouble();
        const bool gelato = std::isfinite(flag) && std::fmod(std::trunc(flag), 2.0) != 0;
        if (gelato || voce.colore.toDouble() < 0)
            nascosti.insert(voce.nome.toUpper());
    }
    return nascosti;
}

// The entity list of a drawing's kinds, read back into its TAB-separated fields; the entities
// of frozen and off layers left out, closed polylines closed.
std::vector<QStringList> ElencoDisegno(const QString& percorsoDxf, const QString& tipi) {
    if (!QFileInfo::exists(percorsoDxf))
        TemaNonLeggibile(percorsoDxf, QStringLiteral("il file non esiste."));
    if (QFileInfo(percorsoDxf).suffix().compare(QStringLiteral("dwg"), Qt::CaseInsensitive) == 0)
        TemaNonLeggibile(percorsoDxf,
                         QStringLiteral("i disegni DWG non si possono leggere; salvare "
                                        "il disegno in formato DXF e scegliere il file "
                                        "DXF."));
    QTemporaryFile elenco(QDir(CartellaTemporanea()).filePath(QStringLiteral("mappa-XXXXXX.txt")));
    if (!elenco.open())
        throw Errore(75, QStringLiteral("Errore di accesso al file: %1").arg(elenco.fileName()));
    elenco.close();
    std::int32_t contatore = 0;
    EsitoConversione esito;
    try {
        esito = ConvertiDXF(percorsoDxf, elenco.fileName(), tipi, QString(), contatore, true);
    } catch (const Errore& errore) {
        TemaNonLeggibile(percorsoDxf, errore.descrizione());
    }
    const QSet<QString> nascosti = LayerNascosti(esito.layer);
    std::vector<QStringList> righe;
    PerOgniRigaTesto(elenco.fileName(), [&](const RigaTesto& riga) {
        QStringList campi = riga.testo.split(u'\t');
        if (!nascosti.contains(campi.value(1).toUpper()))
            righe.push_back(std::move(campi));
    });
    return righe;
}

QPointF PuntoElenco(const QString& gruppo) {
    const QStringList xyz = gruppo.split(u',');
    return {xyz.value(0).toDouble(), xyz.value(1).toDouble()};
}

std::vector<QPointF> Cerchio(QPointF centro, double raggio) {
    std::vector<QPointF> anello;
    for (int i = 0; i < LatiCerchio; ++i) {
        const double a = 2 * PiGreco * i / LatiCerchio;
        anello.emplace_back(centro.x() + raggio * std::cos(a), centro.y() + raggio * std::sin(a));
    }
    anello.push_back(anello.front()); // closed exactly
    return anello;
}

// An arc from `inizio` to `fine` degrees counter-clockwise, with as many sides as its share of
// the circle's (at least two).
std::vector<QPointF> Arco(QPointF centro, double raggio, double inizio, double fine) {
    double ampiezza = std::fmod(fine - inizio, 360.0);
    if (ampiezza <= 0)
        ampiezza += 360.0;
    const int lati = std::max(2, static_cast<int>(std::ceil(LatiCerchio * ampiezza / 360.0)));
    std::vector<QPointF> arco;
    for (int i = 0; i <= lati; ++i) {
        const double a = (inizio + ampiezza * i / lati) * PiGreco / 180.0;
        arco.emplace_back(centro.x() + raggio * std::cos(a), centro.y() + raggio * std::sin(a));
    }
    return arco;
}

} // namespace

DatiLayer LeggiSorgente(const SorgenteLayer& sorgente) {
    const LettoreDisegniDxf disegni;
    return LeggiSorgente(sorgente, &disegni);
}

DatiLayer LeggiLineeDisegno(const QString& percorsoDxf) {
    DatiLayer dati(TipoForma::Linea, {QStringLiteral("Layer"), QStringLiteral("Color")});
    for (const QStringList& campi :
         ElencoDisegno(percorsoDxf, QStringLiteral(";LINE;POLYLINE;LWPOLYLINE;CIRCLE;ARC;"))) {
        if (campi.size() < 4)
            continue;
        ElementoMappa elemento;
        elemento.attributi = {campi[1], campi[2]};
        if (campi[0] == QLatin1String("cerchio")) {
            elemento.parti.push_back(Cerchio(PuntoElenco(campi[3]), campi.value(4).toDouble()));
        } else if (campi[0] == QLatin1String("arco")) {
            elemento.parti.push_back(Arco(PuntoElenco(campi[3]), campi.value(4).toDouble(),
                                          campi.value(5).toDouble(), campi.value(6).toDouble()));
        } else {
            std::vector<QPointF> parte;
            for (int i = 3; i < campi.size(); ++i)
                parte.push_back(PuntoElenco(campi[i]));
            elemento.parti.push_back(std::move(parte));
        }
        dati.Aggiungi(std::move(elemento));
    }
    return dati;
}

DatiLayer LeggiTestiDisegno(const QString& percorsoDxf) {
    DatiLayer dati(TipoForma::Punto,
                   {QStringLiteral("Layer"), QStringLiteral("Color"), QStringLiteral("Text"),
                    QStringLiteral("Height"), QStringLiteral("Rotation")});
    for (const QStringList& campi : ElencoDisegno(percorsoDxf, QStringLiteral(";TEXT;"))) {
        if (campi.size() < 7)
            continue;
        ElementoMappa elemento;
        elemento.parti.push_back({PuntoElenco(campi[3])});
        // A text holding TAB characters was cut at them by the list: put it back together.
        const QString testo = campi.mid(6).join(u'\t');
        elemento.attributi = {campi[1], campi[2], testo, campi[4].toDouble(), campi[5].toDouble()};
        dati.Aggiungi(std::move(elemento));
    }
    return dati;
}

} // namespace gravo
