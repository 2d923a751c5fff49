#include "map/core/lettore_disegni_dxf.h"

#include "map/core/disegno_mappa.h"
#include "platform/errore.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>
#include <system_error>
#include <tuple>
#include <utility>
#include <variant>

namespace gravo {

namespace {

constexpr double GradiRadiante = 57.295779511;
constexpr int ProfonditaBlocchi = 16; // a block that inserts itself stops here
// Blocks inserted many times inside blocks inserted many times multiply: past this many
// features placed no further block is expanded, so a hostile drawing cannot exhaust memory.
constexpr std::size_t MassimoPosati = 5'000'000;

// A drawing's entity takes a couple of hundred bytes of its text and more: each layer is given
// room for one feature in this many bytes of the drawing before it is read, so a large drawing
// is placed without its features being copied over and over as the lists grow. Room left
// unused is never touched (and never more than the placing allows).
constexpr qint64 ByteEntita = 200;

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

// Where an entity of a block is drawn: the placement, layer and colour its inserts give it,
// the rotation and the scale of the heights they add.
struct Contesto {
    Posa posa;
    int layer = -1;
    int colore = -1;
    double rotazione = 0;
    double scala = 1;
};

// The entities placed where the drawing shows them, blocks expanded where they are inserted;
// those of hidden layers (and inserts on them) left out.
class Posatore {
public:
    Posatore(DisegnoMappa& disegno, DatiLayer& linee, DatiLayer& testi)
        : disegno_(disegno), linee_(linee), testi_(testi) {}

    // The drawing's own entities just read, placed unless one inserts a block not read yet.
    bool PosaSubito(std::vector<Entita>& entita) {
        for (const Entita& e : entita)
            if (const auto* i = std::get_if<Inserimento>(&e.forma);
                i != nullptr && !disegno_.blocchi.contains(i->blocco))
                return false;
        Colloca(entita, Contesto{}, 0);
        return true;
    }

    // The entities of the drawing itself are placed once, and give their shapes away; those of
    // blocks are copied at each insert.
    void Colloca(std::vector<Entita>& entita, const Contesto& esterno, int profondita) {
        ConosciNomi();
        for (Entita& e : entita) {
            Contesto qui = esterno;
            if (profondita == 0 || !zero_[static_cast<size_t>(e.layer)])
                qui.layer = e.layer;
            if (profondita == 0 || !zero_[static_cast<size_t>(e.colore)])
                qui.colore = e.colore;
            if (disegno_.Nascosto(qui.layer))
                continue;
            std::visit([&](auto& forma) { Metti(forma, qui, profondita); }, e.forma);
        }
    }

    std::map<QString, int> tralasciate;

private:
    // Which names are "0", for the names read since last asked.
    void ConosciNomi() {
        const Nomi& nomi = disegno_.nomi;
        for (auto i = static_cast<int>(zero_.size()); i < nomi.Numero(); ++i)
            zero_.push_back(nomi.Testo(i) == QLatin1String("0"));
    }

    QVariant Nome(int indice) const { return disegno_.nomi.Testo(indice); }

    // A drawing has few layers and colours: the lines that share them share one list of
    // attributes (a list copied shares its data until changed).
    const QVariantList& AttributiLinea(int layer, int colore, bool pieno) {
        auto [voce, nuova] = attributiLinee_.try_emplace({layer, colore, pieno});
        if (nuova)
            voce->second = {Nome(layer), Nome(colore), pieno ? 1 : 0};
        return voce->second;
    }

    void Metti(Tratto& t, const Contesto& qui, int profondita) {
        ElementoMappa elemento;
        if (profondita == 0) {
            elemento.parti = std::move(t.parti);
        } else {
            elemento.parti = t.parti;
            for (auto& parte : elemento.parti)
                for (QPointF& p : parte)
                    p = qui.posa.Applica(p);
        }
        elemento.attributi = AttributiLinea(qui.layer, qui.colore, t.pieno);
        linee_.Aggiungi(std::move(elemento));
    }

    void Metti(TestoPosto& t, const Contesto& qui, int) {
        ElementoMappa elemento;
        elemento.parti.push_back({qui.posa.Applica(t.punto)});
        // Each value made in its place in the list, not in a list of its own to be copied.
        QVariantList& a = elemento.attributi;
        a.reserve(8);
        a.emplace_back(Nome(qui.layer));
        a.emplace_back(Nome(qui.colore));
        a.emplace_back(t.testo);
        a.emplace_back(t.altezza * qui.scala);
        a.emplace_back(t.rotazione + qui.rotazione);
        a.emplace_back(t.orizzontale);
        a.emplace_back(t.verticale);
        a.emplace_back(t.larghezza);
        testi_.Aggiungi(std::move(elemento));
    }

    void Metti(Tralasciata& t, const Contesto&, int) { ++tralasciate[disegno_.nomi.Testo(t.tipo)]; }

    // The block of an insert, placed: its base point onto the insertion point, scaled, turned.
    void Metti(Inserimento& i, const Contesto& qui, int profondita) {
        const auto blocco = disegno_.blocchi.find(i.blocco);
        if (blocco == disegno_.blocchi.end() || profondita >= ProfonditaBlocchi ||
            linee_.Elementi().size() + testi_.Elementi().size() > MassimoPosati)
            return;
        const double angolo = i.gradi / GradiRadiante;
        const double cs = std::cos(angolo);
        const double sn = std::sin(angolo);
        Posa locale{cs * i.sx, sn * i.sx, -sn * i.sy, cs * i.sy, 0, 0};
        const QPointF spostata = locale.Applica(blocco->second.base);
        locale.e = i.punto.x() - spostata.x();
        locale.f = i.punto.y() - spostata.y();
        Contesto interno = qui;
        interno.posa = locale.Dentro(qui.posa);
        interno.rotazione = qui.rotazione + i.gradi;
        interno.scala = qui.scala * std::abs(i.sy);
        Colloca(blocco->second.entita, interno, profondita + 1);
    }

    DisegnoMappa& disegno_;
    DatiLayer& linee_;
    DatiLayer& testi_;
    std::vector<bool> zero_;
    std::map<std::tuple<int, int, bool>, QVariantList> attributiLinee_;
};

} // namespace

LayerDisegno LeggiDisegnoMappa(const QString& percorsoDxf) {
    if (!QFileInfo::exists(percorsoDxf))
        TemaNonLeggibile(percorsoDxf, QStringLiteral("il file non esiste."));
    if (QFileInfo(percorsoDxf).suffix().compare(QStringLiteral("dwg"), Qt::CaseInsensitive) == 0)
        TemaNonLeggibile(percorsoDxf,
                         QStringLiteral("i disegni DWG non si possono leggere; salvare "
                                        "il disegno in formato DXF e scegliere il file "
                                        "DXF."));
    LayerDisegno layer{
        DatiLayer(TipoForma::Linea,
                  {QStringLiteral("Layer"), QStringLiteral("Color"), QStringLiteral("Fill")}),
        DatiLayer(TipoForma::Punto,
                  {QStringLiteral("Layer"), QStringLiteral("Color"), QStringLiteral("Text"),
                   QStringLiteral("Height"), QStringLiteral("Rotation"), QStringLiteral("HAlign"),
                   QStringLiteral("VAlign"), QStringLiteral("WidthFactor")})};
    try {
        const auto stima = std::min(
            static_cast<std::size_t>(QFileInfo(percorsoDxf).size() / ByteEntita), MassimoPosati);
        layer.linee.Riserva(stima);
        layer.testi.Riserva(stima);
        DisegnoMappa disegno;
        Posatore posatore(disegno, layer.linee, layer.testi);
        LeggiDisegnoDxf(percorsoDxf, disegno, [&posatore](std::vector<Entita>& entita) {
            return posatore.PosaSubito(entita);
        });
        posatore.Colloca(disegno.principali, Contesto{}, 0);
        QStringList conti;
        for (const auto& [tipo, quante] : posatore.tralasciate)
            conti << QStringLiteral("%1 %2").arg(quante).arg(tipo);
        if (!conti.isEmpty())
            layer.linee.ImpostaNota(
                QString::fromUtf8(EntitaNonMostrate)
                    .arg(QDir::toNativeSeparators(percorsoDxf), conti.join(QStringLiteral(", "))));
    } catch (const Errore& errore) {
        TemaNonLeggibile(percorsoDxf, errore.descrizione());
    }
    return layer;
}

DatiLayer LeggiLineeDisegno(const QString& percorsoDxf) {
    return LeggiDisegnoMappa(percorsoDxf).linee;
}

DatiLayer LeggiTestiDisegno(const QString& percorsoDxf) {
    return LeggiDisegnoMappa(percorsoDxf).testi;
}

namespace {

// What says that a drawing is still the one last read: its size and time of change, as the
// file system keeps them (with no conversion to local time). A drawing that cannot be asked
// about gives no time.
std::pair<qint64, std::filesystem::file_time_type> Impronta(const QString& percorso) {
    const std::filesystem::path file(percorso.toStdU16String());
    std::error_code errore;
    const auto modifica = std::filesystem::last_write_time(file, errore);
    return {QFileInfo(percorso).size(), errore ? std::filesystem::file_time_type() : modifica};
}

} // namespace

DatiLayer LettoreDisegniDxf::LeggiLinee(const QString& percorsoDisegno) const {
    LayerDisegno layer = LeggiDisegnoMappa(percorsoDisegno);
    const auto [dimensione, modifica] = Impronta(percorsoDisegno);
    testi_.emplace(std::move(layer.testi));
    percorsoTesti_ = percorsoDisegno;
    dimensioneTesti_ = dimensione;
    modificaTesti_ = modifica;
    return std::move(layer.linee);
}

DatiLayer LettoreDisegniDxf::LeggiTesti(const QString& percorsoDisegno) const {
    std::optional<DatiLayer> tenuti = std::exchange(testi_, std::nullopt);
    if (tenuti && percorsoTesti_ == percorsoDisegno &&
        Impronta(percorsoDisegno) == std::pair{dimensioneTesti_, modificaTesti_})
        return std::move(*tenuti);
    return LeggiTestiDisegno(percorsoDisegno);
}

DatiLayer LeggiSorgente(const SorgenteLayer& sorgente) {
    const LettoreDisegniDxf disegni;
    return LeggiSorgente(sorgente, &disegni);
}

} // namespace gravo
