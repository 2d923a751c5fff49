#include "map/core/lettore_disegni_dxf.h"

#include "dxf/core/converti_dxf.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <cmath>
#include <map>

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

// The entity list of a drawing's kinds with its blocks and inserts, read back into its
// TAB-separated fields, closed polylines closed; the layers CAD does not draw in `nascosti`.
std::vector<QStringList> ElencoDisegno(const QString& percorsoDxf, const QString& tipi,
                                       QSet<QString>& nascosti) {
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
        esito = ConvertiDXF(percorsoDxf, elenco.fileName(), tipi, QString(), contatore,
                            OpzioniElenco{true, true, true});
    } catch (const Errore& errore) {
        TemaNonLeggibile(percorsoDxf, errore.descrizione());
    }
    nascosti = LayerNascosti(esito.layer);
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

// An affine placement of a block's entities in the drawing: x' = a x + c y + e,
// y' = b x + d y + f.
struct Posa {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    QPointF Applica(QPointF p) const {
        return {a * p.x() + c * p.y() + e, b * p.x() + d * p.y() + f};
    }
    // This placement inside `esterna`: first this one, then the outer one.
    Posa Dentro(const Posa& esterna) const {
        const QPointF o = esterna.Applica({e, f});
        return {esterna.a * a + esterna.c * b,
                esterna.b * a + esterna.d * b,
                esterna.a * c + esterna.c * d,
                esterna.b * c + esterna.d * d,
                o.x(),
                o.y()};
    }
};

// A row of the list where the drawing shows it: its placement, the layer and colour it takes
// (an entity of layer 0 or colour BYBLOCK in a block takes its insert's), the rotation and the
// scale of the heights its inserts add.
struct RigaPosta {
    const QStringList* campi = nullptr;
    Posa posa;
    QString layer;
    QString colore;
    double rotazione = 0;
    double scala = 1;
};

struct Blocco {
    QPointF base;
    std::vector<const QStringList*> righe;
};

constexpr int ProfonditaBlocchi = 16; // a block that inserts itself stops here

double ValoreODefault(const QString& testo, double predefinito) {
    return testo.trimmed().isEmpty() ? predefinito : testo.toDouble();
}

// The rows of the list placed where the drawing shows them, blocks expanded where they are
// inserted; the entities of hidden layers (and inserts on them) left out.
class Posatore {
public:
    Posatore(const std::vector<QStringList>& righe, const QSet<QString>& nascosti)
        : nascosti_(nascosti) {
        Blocco* aperto = nullptr;
        for (const QStringList& campi : righe) {
            if (campi.value(0) == QLatin1String("blocco")) {
                aperto = &blocchi_[campi.value(1).toUpper()];
                aperto->base = PuntoElenco(campi.value(2));
            } else if (campi.value(0) == QLatin1String("fineblocco")) {
                aperto = nullptr;
            } else {
                (aperto ? aperto->righe : principali_).push_back(&campi);
            }
        }
    }

    std::vector<RigaPosta> Righe() const {
        std::vector<RigaPosta> poste;
        Colloca(principali_, RigaPosta{}, 0, poste);
        return poste;
    }

private:
    void Colloca(const std::vector<const QStringList*>& righe, const RigaPosta& esterna,
                 int profondita, std::vector<RigaPosta>& poste) const {
        for (const QStringList* campi : righe) {
            RigaPosta r = esterna;
            r.campi = campi;
            const QString layer = campi->value(1);
            const QString colore = campi->value(2);
            if (profondita == 0 || layer != QLatin1String("0"))
                r.layer = layer;
            if (profondita == 0 || colore != QLatin1String("0"))
                r.colore = colore;
            if (nascosti_.contains(r.layer.toUpper()))
                continue;
            if (campi->value(0) == QLatin1String("inserimento"))
                Inserisci(r, profondita, poste);
            else
                poste.push_back(r);
        }
    }

    // The block of an insert, placed: its base point onto the insertion point, scaled, turned.
    void Inserisci(const RigaPosta& r, int profondita, std::vector<RigaPosta>& poste) const {
        const QStringList& campi = *r.campi;
        const auto blocco = blocchi_.find(campi.value(3).toUpper());
        if (blocco == blocchi_.end() || profondita >= ProfonditaBlocchi)
            return;
        const QPointF punto = PuntoElenco(campi.value(4));
        const double sx = ValoreODefault(campi.value(5), 1);
        const double sy = ValoreODefault(campi.value(6), 1);
        const double gradi = ValoreODefault(campi.value(7), 0);
        const double angolo = gradi * PiGreco / 180.0;
        const double cs = std::cos(angolo);
        const double sn = std::sin(angolo);
        Posa locale{cs * sx, sn * sx, -sn * sy, cs * sy, 0, 0};
        const QPointF spostata = locale.Applica(blocco->second.base);
        locale.e = punto.x() - spostata.x();
        locale.f = punto.y() - spostata.y();
        RigaPosta interna = r;
        interna.posa = locale.Dentro(r.posa);
        interna.rotazione = r.rotazione + gradi;
        interna.scala = r.scala * std::abs(sy);
        Colloca(blocco->second.righe, interna, profondita + 1, poste);
    }

    const QSet<QString>& nascosti_;
    std::map<QString, Blocco> blocchi_;
    std::vector<const QStringList*> principali_;
};

std::vector<QPointF> Posata(std::vector<QPointF> parte, const Posa& posa) {
    for (QPointF& p : parte)
        p = posa.Applica(p);
    return parte;
}

} // namespace

DatiLayer LeggiSorgente(const SorgenteLayer& sorgente) {
    const LettoreDisegniDxf disegni;
    return LeggiSorgente(sorgente, &disegni);
}

DatiLayer LeggiLineeDisegno(const QString& percorsoDxf) {
    DatiLayer dati(TipoForma::Linea, {QStringLiteral("Layer"), QStringLiteral("Color")});
    QSet<QString> nascosti;
    const std::vector<QStringList> righe = ElencoDisegno(
        percorsoDxf, QStringLiteral(";LINE;POLYLINE;LWPOLYLINE;CIRCLE;ARC;"), nascosti);
    for (const RigaPosta& r : Posatore(righe, nascosti).Righe()) {
        const QStringList& campi = *r.campi;
        if (campi.size() < 4)
            continue;
        ElementoMappa elemento;
        elemento.attributi = {r.layer, r.colore};
        std::vector<QPointF> parte;
        if (campi[0] == QLatin1String("cerchio")) {
            parte = Cerchio(PuntoElenco(campi[3]), campi.value(4).toDouble());
        } else if (campi[0] == QLatin1String("arco")) {
            parte = Arco(PuntoElenco(campi[3]), campi.value(4).toDouble(),
                         campi.value(5).toDouble(), campi.value(6).toDouble());
        } else {
            for (int i = 3; i < campi.size(); ++i)
                parte.push_back(PuntoElenco(campi[i]));
        }
        elemento.parti.push_back(Posata(std::move(parte), r.posa));
        dati.Aggiungi(std::move(elemento));
    }
    return dati;
}

// The point a text is placed by: its insertion point, or its alignment point when it is
// aligned otherwise than left on the baseline (the two-point alignments, 3 and 5, are drawn
// from the insertion point).
QPointF PuntoTesto(const QStringList& campi) {
    const int orizzontale = campi[6].toInt();
    const int verticale = campi[7].toInt();
    const bool secondo = (orizzontale != 0 || verticale != 0) && orizzontale != 3 &&
                         orizzontale != 5 && !campi[8].startsWith(u',');
    return PuntoElenco(secondo ? campi[8] : campi[3]);
}

DatiLayer LeggiTestiDisegno(const QString& percorsoDxf) {
    DatiLayer dati(TipoForma::Punto,
                   {QStringLiteral("Layer"), QStringLiteral("Color"), QStringLiteral("Text"),
                    QStringLiteral("Height"), QStringLiteral("Rotation"), QStringLiteral("HAlign"),
                    QStringLiteral("VAlign"), QStringLiteral("WidthFactor")});
    QSet<QString> nascosti;
    const std::vector<QStringList> righe =
        ElencoDisegno(percorsoDxf, QStringLiteral(";TEXT;"), nascosti);
    for (const RigaPosta& r : Posatore(righe, nascosti).Righe()) {
        const QStringList& campi = *r.campi;
        if (campi.size() < 11 || campi[0] != QLatin1String("testo"))
            continue;
        ElementoMappa elemento;
        elemento.parti.push_back({r.posa.Applica(PuntoTesto(campi))});
        // A text holding TAB characters was cut at them by the list: put it back together.
        const QString testo = campi.mid(10).join(u'\t');
        elemento.attributi = {r.layer,
                              r.colore,
                              testo,
                              campi[4].toDouble() * r.scala,
                              campi[5].toDouble() + r.rotazione,
                              campi[6].toInt(),
                              campi[7].toInt(),
                              ValoreODefault(campi[9], 1)};
        dati.Aggiungi(std::move(elemento));
    }
    return dati;
}

} // namespace gravo
