#include "map/ui/temi_mappa.h"

#include "map/core/lettore_disegni_dxf.h"
#include "map/core/scrittore_shp.h"
#include "map/core/temi_pf.h"
#include "map/ui/imposta_etichette.h"
#include "platform/errore.h"
#include "platform/mappa/mappa.h"

#include <QDir>
#include <QFileInfo>
#include <map>
#include <optional>
#include <utility>

namespace gravo {

namespace {

constexpr double MargineTemi = 1.1;
constexpr std::int32_t ColoreLineeBase = 16711935; // magenta, for a value outside the map
constexpr std::int32_t ColoreEtichettePunti = 255;
constexpr std::int32_t ColoreEtichetteTesti = 16711680;

// A name taken by a layer of the map or kept for a base theme, letter case aside: the
// layer-style table tells names apart without regard to case, and a background named "punti"
// would give the fiducial points its style at the next opening.
bool NomeOccupato(const Mappa& mappa, const QString& nome) {
    const QString chiave = nome.toLower();
    for (const char* tema : {TemaPunti, TemaLinee, TemaTesti})
        if (chiave == QLatin1String(tema))
            return true;
    for (int i = 0; i < mappa.NumeroLayer(); ++i)
        if (mappa.Layer(i)->Name.toLower() == chiave)
            return true;
    return false;
}

// The name itself when free, otherwise followed by "_1", "_2"... the first that is free; cut
// before the number so that it fits the layer-style table.
QString NomeUnico(const Mappa& mappa, const QString& nome) {
    QString candidato = nome.left(LunghezzaNomeLayer);
    for (int n = 1; NomeOccupato(mappa, candidato); ++n) {
        const QString numero = QLatin1Char('_') + QString::number(n);
        candidato = nome.left(LunghezzaNomeLayer - numero.size()) + numero;
    }
    return candidato;
}

ImpostazioniTemi ImpostazioniTemiBase(const Mappa& mappa) {
    ImpostazioniTemi impostazioni;
    for (int i = 0; i < mappa.NumeroLayer(); ++i) {
        const auto* layer = dynamic_cast<const LayerVettoriale*>(mappa.Layer(i));
        if (!layer || layer->Tag != QLatin1String(GruppoBase))
            continue;
        ImpostazioniTema& tema = impostazioni[layer->Name];
        tema.simbolo = layer->Symbol;
        tema.visibile = layer->Visible;
        if (const auto* etichette = std::get_if<RenditoreEtichette>(&layer->Renderer))
            tema.etichette = *etichette;
    }
    return impostazioni;
}

void Riprendi(LayerVettoriale* layer, const ImpostazioniTemi& impostazioni) {
    if (!layer)
        return;
    const auto trovato = impostazioni.find(layer->Name);
    if (trovato == impostazioni.end())
        return;
    layer->Symbol = trovato->second.simbolo;
    layer->Visible = trovato->second.visibile;
    if (trovato->second.etichette && std::holds_alternative<RenditoreEtichette>(layer->Renderer))
        layer->Renderer = *trovato->second.etichette;
}

// The stored labels over the layer's own (made when it has none).
void ApplicaEtichetteSalvate(LayerVettoriale& layer, const EtichetteLayer& e) {
    auto* etichette = std::get_if<RenditoreEtichette>(&layer.Renderer);
    if (!etichette) {
        layer.Renderer = RenditoreEtichette{};
        etichette = std::get_if<RenditoreEtichette>(&layer.Renderer);
    }
    etichette->Campo = e.campo;
    etichette->Attivo = e.attive;
    etichette->Testo.Color = e.colore;
    if (!e.font.isEmpty())
        etichette->Testo.Font = e.font;
    if (e.altezza) {
        etichette->Testo.Altezza = *e.altezza;
        etichette->CampoAltezza.clear();
    }
    etichette->Testo.AllineamentoOrizzontale = e.allineamentoOrizzontale;
    etichette->Testo.AllineamentoVerticale = e.allineamentoVerticale;
}

std::optional<EtichetteLayer> EtichetteDi(const LayerVettoriale& layer) {
    const auto* r = std::get_if<RenditoreEtichette>(&layer.Renderer);
    if (!r)
        return std::nullopt;
    EtichetteLayer e;
    e.campo = r->Campo;
    e.attive = r->Attivo;
    e.colore = r->Testo.Color;
    e.font = r->Testo.Font;
    if (r->CampoAltezza.isEmpty())
        e.altezza = r->Testo.Altezza;
    e.allineamentoOrizzontale = r->Testo.AllineamentoOrizzontale;
    e.allineamentoVerticale = r->Testo.AllineamentoVerticale;
    return e;
}

Simbolo SimboloLinea(std::int32_t colore, int stile) {
    Simbolo simbolo;
    simbolo.Tipo = GenereSimbolo::Linea;
    simbolo.Color = colore;
    simbolo.Style = stile;
    simbolo.Size = 1;
    return simbolo;
}

// The lines theme coloured by the text of `Colore`; brown lines (4210816) are drawn red and
// dashed.
RenditoreValori ColoriLinee() {
    RenditoreValori valori;
    valori.TipoSimbolo = GenereSimbolo::Linea;
    valori.Campo = QStringLiteral("Colore");
    valori.Valori = {
        {QString(), SimboloLinea(0, 0)},
        {QStringLiteral("255"), SimboloLinea(255, 0)},
        {QStringLiteral("65280"), SimboloLinea(65280, 0)},
        {QStringLiteral("0"), SimboloLinea(0, 0)},
        {QStringLiteral("4210816"), SimboloLinea(255, 1)},
    };
    valori.Predefinito = SimboloLinea(0, 0);
    return valori;
}

// A layer of the base themes on its shapefile, or its failure added to `mancanze`; none for a
// theme among `sospesi`, which another account's interrupted write left (already said).
std::unique_ptr<LayerVettoriale> TemaBase(const QString& cartellaShape, const char* tema,
                                          const QStringList& sospesi, QStringList& mancanze) {
    if (sospesi.contains(QString::fromLatin1(tema), Qt::CaseInsensitive))
        return nullptr;
    auto layer = std::make_unique<LayerVettoriale>();
    if (!layer->ImpostaFile(QDir(cartellaShape).filePath(QString::fromLatin1(tema)))) {
        mancanze.append(
            QStringLiteral("tema %1: %2").arg(QString::fromLatin1(tema), layer->ErroreApertura()));
        return nullptr;
    }
    layer->Tag = QString::fromLatin1(GruppoBase);
    return layer;
}

// The symbol of a stored row, field by field; a Null field leaves the symbol's own value.
void ApplicaSimbolo(Simbolo& simbolo, const StileLayer& stile, bool dimensione, bool contorno) {
    if (stile.stile)
        simbolo.Style = *stile.stile;
    if (stile.colore)
        simbolo.Color = *stile.colore;
    if (dimensione && stile.dimensione)
        simbolo.Size = *stile.dimensione;
    if (contorno && stile.contorno)
        simbolo.Outline = *stile.contorno;
    if (contorno && stile.coloreContorno)
        simbolo.OutlineColor = *stile.coloreContorno;
}

// The stored style of a base theme, or the default when the row is missing, belongs to a
// background of an older table, or the table cannot be read (the failure added to
// `mancanze`). Gives the row applied.
std::optional<StileLayer> StileTemaBase(LayerVettoriale& layer, db::Database& archivio,
                                        const char* tema, const Simbolo& predefinito,
                                        QStringList& mancanze) {
    std::optional<StileLayer> stile;
    try {
        stile = CercaStileLayer(archivio, QString::fromLatin1(tema));
    } catch (const Errore& errore) {
        mancanze.append(QStringLiteral("stile del tema %1: %2")
                            .arg(QString::fromLatin1(tema), errore.descrizione()));
    }
    if (stile && stile->gruppo == QLatin1String(GruppoBase)) {
        ApplicaSimbolo(layer.Symbol, *stile, true, true);
        return stile;
    }
    layer.Symbol.Style = predefinito.Style;
    layer.Symbol.Color = predefinito.Color;
    layer.Symbol.Size = predefinito.Size;
    return std::nullopt;
}

Simbolo Marcatore(int stile, std::int32_t colore, double dimensione) {
    Simbolo simbolo;
    simbolo.Tipo = GenereSimbolo::Marcatore;
    simbolo.Style = stile;
    simbolo.Color = colore;
    simbolo.Size = dimensione;
    return simbolo;
}

RenditoreTestiDisegno TestiDisegno() {
    RenditoreTestiDisegno renditore;
    renditore.Attivo = true;
    renditore.TestoAttivo = true;
    return renditore;
}

bool TestiDiDisegno(const QString& file) {
    return file.endsWith(QString::fromLatin1(SuffissoTestiDisegno), Qt::CaseInsensitive);
}

// A background at the bottom of the drawing order.
void AggiungiInFondo(Mappa& mappa, std::unique_ptr<LayerVettoriale> layer) {
    layer->Name = NomeUnico(mappa, layer->Name);
    layer->Symbol.Color = ColoreSfondo;
    layer->Tag = QString::fromLatin1(GruppoSfondo);
    mappa.AggiungiLayer(std::move(layer));
    mappa.PortaInFondo();
}

} // namespace

ImpostazioniTemi RimuoviTemiBase(Mappa& mappa) {
    ImpostazioniTemi tolti = ImpostazioniTemiBase(mappa);
    for (int i = mappa.NumeroLayer() - 1; i >= 0; --i)
        if (mappa.Layer(i)->Tag == QLatin1String(GruppoBase))
            mappa.RimuoviLayer(i);
    return tolti;
}

namespace {

// A theme is read only whole: a write that a kill interrupted among its renames is finished
// first. The themes of a dead write that this account cannot put in order are left unread
// (given back, the reason in `mancanze`), and the others are read. Nothing, the reason in
// `mancanze`, when the folder cannot be put in order at all: no theme is read then, as some
// may hold files of two writes.
std::optional<QStringList> TemiInteri(const QString& cartellaShape, QStringList& mancanze) {
    try {
        TemiRiordinati esito = RiordinaTemi(cartellaShape);
        mancanze.append(esito.avvisi);
        return std::move(esito.sospesi);
    } catch (const Errore& errore) {
        mancanze.append(errore.descrizione());
        return std::nullopt;
    }
}

} // namespace

QStringList CaricaTemi(Mappa& mappa, db::Database& archivio, const QString& cartellaShape,
                       const ImpostazioniTemi& tolti) {
    QStringList mancanze;
    ImpostazioniTemi correnti = RimuoviTemiBase(mappa);
    correnti.insert(tolti.begin(), tolti.end()); // the themes on the map stand first
    const std::optional<QStringList> sospesi = TemiInteri(cartellaShape, mancanze);
    if (!sospesi) {
        mappa.Aggiorna();
        return mancanze;
    }

    LayerVettoriale* punti = nullptr;
    std::optional<StileLayer> stilePunti;
    if (auto layer = TemaBase(cartellaShape, TemaPunti, *sospesi, mancanze)) {
        stilePunti = StileTemaBase(*layer, archivio, TemaPunti, Marcatore(3, 255, 5), mancanze);
        punti = static_cast<LayerVettoriale*>(mappa.AggiungiLayer(std::move(layer)));
    }
    LayerVettoriale* linee = nullptr;
    if (auto layer = TemaBase(cartellaShape, TemaLinee, *sospesi, mancanze)) {
        layer->Symbol.Color = ColoreLineeBase;
        layer->Symbol.Size = 1;
        layer->Renderer = ColoriLinee();
        linee = static_cast<LayerVettoriale*>(mappa.AggiungiLayer(std::move(layer)));
    }
    LayerVettoriale* testi = nullptr;
    std::optional<StileLayer> stileTesti;
    if (auto layer = TemaBase(cartellaShape, TemaTesti, *sospesi, mancanze)) {
        stileTesti =
            StileTemaBase(*layer, archivio, TemaTesti, Marcatore(0, 16777215, 0), mancanze);
        testi = static_cast<LayerVettoriale*>(mappa.AggiungiLayer(std::move(layer)));
    }

    if (linee) {
        Rettangolo vista = linee->Extent();
        vista.ScalaRettangolo(MargineTemi);
        mappa.ImpostaEstensione(vista);
    }
    const QString font = QStringLiteral("Arial");
    if (punti)
        ImpostaEtichette(*punti, QStringLiteral("Punto"), QStringLiteral("H_Txt"),
                         QStringLiteral("R_Txt"), font, ColoreEtichettePunti, AllineaSinistra,
                         AllineaBasso);
    if (testi)
        ImpostaEtichette(*testi, QStringLiteral("Punto"), QStringLiteral("H_Txt"),
                         QStringLiteral("R_Txt"), font, ColoreEtichetteTesti, AllineaSinistra,
                         AllineaBasso);
    for (auto [layer, stile] : {std::pair{punti, &stilePunti}, std::pair{testi, &stileTesti}})
        if (layer && *stile && (*stile)->etichette)
            ApplicaEtichetteSalvate(*layer, *(*stile)->etichette);
    // What the user changed since the window opened stands over the stored styles.
    for (LayerVettoriale* layer : {punti, linee, testi})
        Riprendi(layer, correnti);
    mappa.Aggiorna();
    return mancanze;
}

QStringList CaricaSfondo(Mappa& mappa, db::Database& archivio, QStringList* note) {
    const LettoreDisegniDxf disegni;
    QStringList mancanti;
    for (const StileLayer& stile : LeggiSfondiPFLayer(archivio)) {
        auto layer = std::make_unique<LayerVettoriale>();
        if (!layer->ImpostaFile(stile.percorso, &disegni)) {
            mancanti.append(QDir::toNativeSeparators(stile.percorso));
            continue;
        }
        if (note && !layer->Nota().isEmpty() && !note->contains(layer->Nota()))
            note->append(layer->Nota());
        layer->Tag = QString::fromLatin1(GruppoSfondo);
        layer->Name = stile.layer;
        layer->Visible = stile.visibile;
        const int forma = layer->ShapeType();
        ApplicaSimbolo(layer->Symbol, stile, ConservaDimensione(forma), ConservaContorno(forma));
        // A drawing's texts would otherwise come back as bare points.
        if (TestiDiDisegno(stile.percorso))
            layer->Renderer = TestiDisegno();
        else if (stile.etichette)
            ApplicaEtichetteSalvate(*layer, *stile.etichette);
        mappa.AggiungiLayer(std::move(layer));
    }
    return mancanti;
}

QString AggiungiSfondo(Mappa& mappa, const QString& percorso, QString* nota) {
    const QString estensione = percorso.right(4).toLower();
    const bool disegno = estensione == QLatin1String(".dwg") || estensione == QLatin1String(".dxf");
    const LettoreDisegniDxf disegni;
    auto primo = std::make_unique<LayerVettoriale>();
    if (!primo->ImpostaFile(
            disegno ? percorso + QString::fromLatin1(SuffissoLineeDisegno) : percorso, &disegni))
        return primo->ErroreApertura();
    if (nota)
        *nota = primo->Nota();
    AggiungiInFondo(mappa, std::move(primo));
    if (!disegno)
        return {};
    // The texts under the lines.
    auto testi = std::make_unique<LayerVettoriale>();
    testi->ImpostaFile(percorso + QString::fromLatin1(SuffissoTestiDisegno), &disegni);
    testi->Renderer = TestiDisegno();
    AggiungiInFondo(mappa, std::move(testi));
    return {};
}

namespace {

// A theme of the survey sketch, in the order of loading (the first drawn at the bottom).
struct TemaSchizzo {
    const char* nome;
    std::optional<int> stile; // none: the lines are drawn by their value
    std::int32_t colore;
    double dimensione;
};

constexpr TemaSchizzo TemiSchizzo[] = {
    {"punti", 3, 255, 5},
    {"quote", 0, 16711680, 2},
    {"linee", std::nullopt, ColoreLineeBase, 1},
    {"testi", 0, 16777215, 0},
    {"letture", 3, 0, 5},
};

// The frame's coordinate labels stay whatever "Label" says.
constexpr EtichetteTema EtichetteTesti[] = {
    {"testi", ColoreEtichetteTesti, AllineaSinistra, AllineaBasso}};

} // namespace

void ImpostaEtichetteTemi(Mappa& mappa, std::span<const EtichetteTema> temi, bool accese) {
    const QString campo = accese ? QStringLiteral("Punto") : QString();
    for (const EtichetteTema& tema : temi)
        if (auto* layer =
                dynamic_cast<LayerVettoriale*>(mappa.Layer(QString::fromLatin1(tema.tema))))
            ImpostaEtichette(*layer, campo, QStringLiteral("H_Txt"), QStringLiteral("R_Txt"),
                             QStringLiteral("Arial"), tema.colore, tema.orizzontale,
                             tema.verticale);
}

QStringList CaricaTemiSchizzo(Mappa& mappa, const QString& cartellaShape) {
    QStringList mancanze;
    mappa.RimuoviTutti();
    const std::optional<QStringList> sospesi = TemiInteri(cartellaShape, mancanze);
    if (!sospesi) {
        mappa.Aggiorna();
        return mancanze;
    }
    LayerVettoriale* linee = nullptr;
    for (const TemaSchizzo& tema : TemiSchizzo) {
        // A theme not written yet (no reading points, no sketch) is no failure.
        if (!QFileInfo::exists(
                QDir(cartellaShape).filePath(QString::fromLatin1(tema.nome) + ".shp")))
            continue;
        auto layer = TemaBase(cartellaShape, tema.nome, *sospesi, mancanze);
        if (!layer)
            continue;
        if (tema.stile)
            layer->Symbol.Style = *tema.stile;
        else
            layer->Renderer = ColoriLinee();
        layer->Symbol.Color = tema.colore;
        layer->Symbol.Size = tema.dimensione;
        auto* aggiunto = static_cast<LayerVettoriale*>(mappa.AggiungiLayer(std::move(layer)));
        if (!tema.stile)
            linee = aggiunto;
    }
    if (linee) {
        Rettangolo vista = linee->Extent();
        vista.ScalaRettangolo(MargineTemi);
        mappa.ImpostaEstensione(vista);
    }
    ImpostaEtichetteTemi(mappa, EtichetteSchizzo, true);
    ImpostaEtichetteTemi(mappa, EtichetteTesti, true);
    mappa.Aggiorna();
    return mancanze;
}

std::vector<StileLayer> StiliMappa(const Mappa& mappa) {
    std::vector<StileLayer> stili;
    for (int i = 0; i < mappa.NumeroLayer(); ++i) {
        const LayerMappa* layer = mappa.Layer(i);
        StileLayer stile;
        stile.layer = layer->Name;
        stile.gruppo = layer->Tag;
        stile.percorso = layer->File();
        stile.visibile = layer->Visible;
        if (const auto* vettoriale = dynamic_cast<const LayerVettoriale*>(layer)) {
            const Simbolo& s = vettoriale->Symbol;
            stile.tipoForma = vettoriale->ShapeType();
            stile.colore = s.Color;
            stile.stile = s.Style;
            stile.dimensione = s.Size;
            stile.contorno = s.Outline;
            stile.coloreContorno = s.OutlineColor;
            stile.etichette = EtichetteDi(*vettoriale);
        }
        stili.push_back(stile);
    }
    return stili;
}

} // namespace gravo
