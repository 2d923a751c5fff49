#include "map/core/lettore_disegni_dxf.h"

#include "dxf/core/converti_dxf.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cmath>

namespace gravo {

namespace {

constexpr int LatiCerchio = 72;
constexpr double PiGreco = 3.141592654;

// The entity list of a drawing's kinds, read back into its TAB-separated fields.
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
    try {
        ConvertiDXF(percorsoDxf, elenco.fileName(), tipi, QString(), contatore);
    } catch (const Errore& errore) {
        TemaNonLeggibile(percorsoDxf, errore.descrizione());
    }
    std::vector<QStringList> righe;
    PerOgniRigaTesto(elenco.fileName(),
                     [&righe](const RigaTesto& riga) { righe.push_back(riga.testo.split(u'\t')); });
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

} // namespace

DatiLayer LeggiSorgente(const SorgenteLayer& sorgente) {
    const LettoreDisegniDxf disegni;
    return LeggiSorgente(sorgente, &disegni);
}

DatiLayer LeggiLineeDisegno(const QString& percorsoDxf) {
    DatiLayer dati(TipoForma::Linea, {QStringLiteral("Layer"), QStringLiteral("Color")});
    for (const QStringList& campi :
         ElencoDisegno(percorsoDxf, QStringLiteral(";LINE;POLYLINE;LWPOLYLINE;CIRCLE;"))) {
        if (campi.size() < 4)
            continue;
        ElementoMappa elemento;
        elemento.attributi = {campi[1], campi[2]};
        if (campi[0] == QLatin1String("cerchio")) {
            elemento.parti.push_back(Cerchio(PuntoElenco(campi[3]), campi.value(4).toDouble()));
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
