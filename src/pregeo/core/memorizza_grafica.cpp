#include "pregeo/core/memorizza_grafica.h"

#include "map/core/scrittore_shp.h"
#include "map/core/temi_pf.h"
#include "platform/db/database.h"
#include "platform/db/transazione.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/core/punti_schizzo.h"

#include <QDir>
#include <QStringList>
#include <array>
#include <cstdint>
#include <exception>
#include <future>

namespace gravo {

namespace {

// Colours as the map reads them: red in the low byte.
constexpr std::int32_t Nero = 0;
constexpr std::int32_t Rosso = 255;
constexpr std::int32_t Verde = 65280;
constexpr std::int32_t Blu = 16711680;
constexpr std::int32_t RossoScuro = 4210816; // red 128, green 64, blue 64

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// East, north and a zero height of both ends, TAB-separated.
QString ListaVertici(QPointF da, QPointF a) {
    return QStringList{Str(da.x()), Str(da.y()), QStringLiteral("0"),
                       Str(a.x()),  Str(a.y()),  QStringLiteral("0")}
        .join(u'\t');
}

// An entity row of `Pregeo8_ENT` for a line: the vertex list as its tag.
struct RigaLinea {
    const char* layer;
    std::int32_t colore;
    std::int16_t stile;
};

// A row of `Pregeo8_ENT`, kept until the table is filled.
struct RigaEntita {
    QString tipo;
    QString layer;
    std::int32_t colore;
    double x;
    double y;
    double z;
    float angolo;
    float dimensione;
    std::int16_t stile;
    QString tag;
};

// The texts being written, the entity rows they go with, and the labels' height.
class TemiSchizzo {
public:
    TemiSchizzo(const QString& cartella, float altezza)
        : punti_(Percorso(cartella, TemaPunti)), quote_(Percorso(cartella, TemaQuoteSchizzo)),
          linee_(Percorso(cartella, TemaLinee)), testi_(Percorso(cartella, TemaTesti)),
          altezza_(altezza) {}

    // The texts of the points and of their heights, each written and made into its shapefile
    // on a thread of its own while the caller goes on; `righe` must outlive the threads.
    void AvviaPunti(const QString& cartella, const std::vector<RigaPuntoSchizzo>& righe,
                    QChar separatore);
    // The entity rows of the points and of their heights.
    void Punti(const std::vector<RigaPuntoSchizzo>& righe);
    void Quote(const std::vector<RigaPuntoSchizzo>& righe, QChar separatore);
    void Telaio(const TelaioPF& telaio);
    void Linee(const SchemaRisolto& schema);
    // The shapefiles of the finished texts of the lines and labels, on threads of their own.
    void AvviaLinee(const QString& cartella);
    // The entity rows in the order they were made.
    void RiempiEntita(InserimentoArea& entita) const;
    // Waits for the shapefiles (the first that failed, in the themes' order, throws), then puts
    // the texts and the shapefiles in place together.
    void Conferma(const ScritturaTemi& scrittura);

private:
    static QString Percorso(const QString& cartella, const char* tema) {
        return QDir(cartella).filePath(QString::fromLatin1(tema) + QStringLiteral(".txt"));
    }
    void Entita(const char* tipo, const QString& layer, std::int32_t colore, double x, double y,
                double z, std::int16_t stile, float dimensione, QString tag) {
        entita_.push_back({U(tipo), layer, colore, x, y, z, 0, dimensione, stile, std::move(tag)});
    }
    void Linea(const QString& stile, const QString& colore, QPointF da, QPointF a,
               QPointF riferimento, const RigaLinea& riga);
    template <class Scrivi>
    void Avvia(const QString& cartella, ScritturaTesto& testo, const char* tema,
               ShapefileTema (*prepara)(const QString&, ScritturaTesto&, const QString&),
               Scrivi scrivi) {
        shapefile_.push_back(std::async(std::launch::async, [=, &testo] {
            scrivi();
            return prepara(cartella, testo, QString::fromLatin1(tema));
        }));
    }

    ScritturaTesto punti_;
    ScritturaTesto quote_;
    ScritturaTesto linee_;
    ScritturaTesto testi_;
    float altezza_;
    std::vector<RigaEntita> entita_;
    // Declared last: they are joined before the texts they read go away.
    std::vector<std::future<ShapefileTema>> shapefile_;
};

// The layer of a point from its stored id: the survey's objects ("%") first, then the proposed
// points ("*").
std::pair<const char*, std::int32_t> LayerPunto(const QString& id20) {
    if (id20.contains(u'%'))
        return {"Oggetto_rilievo", Nero};
    if (id20.contains(u'*'))
        return {"Proposta", Rosso};
    return {"Punti", Rosso};
}

void TemiSchizzo::AvviaPunti(const QString& cartella, const std::vector<RigaPuntoSchizzo>& righe,
                             QChar separatore) {
    const float altezza = altezza_;
    Avvia(cartella, punti_, TemaPunti, PreparaShpPunti, [&righe, altezza, this] {
        for (const RigaPuntoSchizzo& p : righe)
            ScriviRigaPunto(punti_, p.id, p.est, p.nord, p.quota, altezza, 0, Rosso, U("Punti"));
    });
    Avvia(cartella, quote_, TemaQuoteSchizzo, PreparaShpPunti, [&righe, altezza, separatore, this] {
        for (const RigaPuntoSchizzo& p : righe) {
            const double z = p.quota;
            const double arrotondata = Val(Format(z, U("0.00"), u'.'));
            // The label as the drawing writes it; a point without a height gets none.
            const QString etichetta =
                p.quotaMm == 0 ? QString() : TestoQuotaSchizzo(p.quotaMm / 1000.0, separatore);
            ScriviRigaPunto(quote_, etichetta, p.est, p.nord, arrotondata, altezza, 0, Blu,
                            U("Quote"));
        }
    });
}

void TemiSchizzo::Punti(const std::vector<RigaPuntoSchizzo>& righe) {
    for (const RigaPuntoSchizzo& p : righe) {
        const QString id20 = IdPuntoSchizzo(p.id);
        const auto [layer, colore] = LayerPunto(id20);
        Entita("Point", U(layer), colore, p.estMm / 1000.0, p.nordMm / 1000.0, p.quotaMm / 1000.0,
               3, 1, id20);
    }
}

void TemiSchizzo::Quote(const std::vector<RigaPuntoSchizzo>& righe, QChar separatore) {
    for (const RigaPuntoSchizzo& p : righe) {
        const double z = p.quota;
        const QString valore = z == 0 ? QString() : Format(z, U("####.#0"), separatore);
        Entita("Point", U("Quote"), Blu, p.estMm / 1000.0, p.nordMm / 1000.0, p.quotaMm / 1000.0, 3,
               1, valore);
    }
}

void TemiSchizzo::Linea(const QString& stile, const QString& colore, QPointF da, QPointF a,
                        QPointF riferimento, const RigaLinea& riga) {
    const QString vertici = ListaVertici(da, a);
    linee_.scriviRiga(stile + u'\t' + colore + u'\t' + vertici);
    Entita("Line", U(riga.layer), riga.colore, riferimento.x(), riferimento.y(), 0, riga.stile, 0,
           vertici);
}

void TemiSchizzo::Telaio(const TelaioPF& telaio) {
    const QString zero = QStringLiteral("0");
    const RigaLinea param{"Param", Nero, 0};
    // A row of the frame is placed at the first corner of its inner side (an outer side at
    // that of the inner side it parallels), a tick of the bottom and top sides where it crosses
    // the inner frame, a tick of the left and right sides at its first end.
    std::array<QPointF, 4> latiInterni;
    int lato = 0;
    int taccaEst = 0;
    DisegnaTelaio(
        telaio, altezza_,
        [&](const SegmentoTelaio& s) {
            const QPointF da(s.x1, s.y1);
            QPointF riferimento = da;
            if (s.parte == ParteTelaio::LatoInterno)
                latiInterni[lato++ % 4] = da;
            else if (s.parte == ParteTelaio::LatoEsterno)
                riferimento = latiInterni[lato++ % 4];
            else if (s.parte == ParteTelaio::TaccaEst)
                riferimento = {s.x1, taccaEst++ % 2 == 0 ? telaio.n0 : telaio.n1};
            Linea(zero, zero, da, {s.x2, s.y2}, riferimento, param);
        },
        [&](const EtichettaTelaio& e) {
            const QString testo = QString::number(e.valore);
            ScriviRigaPunto(testi_, testo, e.x, e.y, 0, altezza_, e.nord ? 90 : 0, Blu,
                            e.nord ? U("Testo") : U("Testi"));
            Entita("Point", e.nord ? U("Param90") : U("Param0"), Nero, e.x, e.y, 0, 0, 0, testo);
        });
}

// The codes of a boundary's line in `linee.txt`: its line style and its colour, each empty
// when the code gives none.
std::pair<QString, QString> CodiciConfine(const StileConfine& stile) {
    QString tratto;
    if (stile.tratto == TrattoConfine::Punteggiato)
        tratto = QStringLiteral("2");
    else if (stile.tratto == TrattoConfine::Tratteggiato)
        tratto = QStringLiteral("1");
    QString colore;
    if (stile.colore == ColoreConfine::Rosso)
        colore = QString::number(Rosso);
    else if (stile.colore == ColoreConfine::Verde)
        colore = QString::number(Verde);
    else if (stile.colore == ColoreConfine::Nero)
        colore = QString::number(Nero);
    return {tratto, colore};
}

void TemiSchizzo::Linee(const SchemaRisolto& schema) {
    for (const SegmentoSchizzo& s : schema.fiduciali)
        Linea(QStringLiteral("0"), QString::number(Verde), s.da, s.a, s.da,
              {"Colleg_PF", Verde, 1});
    for (const SegmentoSchizzo& s : schema.collegamenti)
        Linea(QStringLiteral("1"), QString::number(RossoScuro), s.da, s.a, s.da,
              {"Poligonale", Rosso, 1});
    for (const ConfineSchizzo& c : schema.confini) {
        const StileConfine stile = StileDelConfine(c.codice);
        if (stile.simbolo)
            continue;
        const auto [tratto, colore] = CodiciConfine(stile);
        Linea(tratto, colore, c.segmento.da, c.segmento.a, c.segmento.da,
              {"Confini", colore.toInt(), static_cast<std::int16_t>(tratto.toInt())});
    }
}

void TemiSchizzo::AvviaLinee(const QString& cartella) {
    Avvia(cartella, linee_, TemaLinee, PreparaShpLinee, [] {});
    Avvia(cartella, testi_, TemaTesti, PreparaShpPunti, [] {});
}

void TemiSchizzo::RiempiEntita(InserimentoArea& entita) const {
    for (const RigaEntita& r : entita_)
        MemTavEnt(entita, r.tipo, r.layer, r.colore, r.x, r.y, r.z, r.angolo, r.dimensione, r.stile,
                  r.tag);
}

void TemiSchizzo::Conferma(const ScritturaTemi& scrittura) {
    // Every thread is waited for before an error goes on: none may outlive the texts it reads.
    std::vector<ShapefileTema> shapefile;
    std::exception_ptr errore;
    for (std::future<ShapefileTema>& tema : shapefile_) {
        try {
            shapefile.push_back(tema.get());
        } catch (...) {
            if (!errore)
                errore = std::current_exception();
        }
    }
    if (errore)
        std::rethrow_exception(errore);
    std::vector<ScritturaFile*> insieme{&punti_.file(), &quote_.file(), &linee_.file(),
                                        &testi_.file()};
    for (const ShapefileTema& tema : shapefile)
        for (const auto& file : tema.file)
            insieme.push_back(file.get());
    ConfermaTemi(scrittura, insieme);
}

} // namespace

EsitoGrafica MemorizzaGrafica(db::Database& lavoro, const QString& cartellaShape,
                              const ModelloGriglia& coordPreg,
                              const std::vector<RigaLibretto>& libretto, float altezza,
                              QChar separatore) {
    // Everything that can refuse the points does so before a row or a file is touched. Without
    // a point there is nothing to draw.
    const std::vector<RigaPuntoSchizzo> righe = LeggiPuntiSchizzo(coordPreg);
    if (righe.empty())
        return {};
    const TelaioPF telaio = TelaioDegliEstremi(EstremiPuntiSchizzo(righe));
    EsitoGrafica esito{true, RisolviSchema(EstraiColleg(libretto), ListaPuntiSchizzo(righe)),
                       static_cast<int>(righe.size())};

    // Held before this write's files are begun, and until they are in place or gone.
    const ScritturaTemi scrittura(cartellaShape);
    TemiSchizzo temi(cartellaShape, altezza);
    temi.AvviaPunti(cartellaShape, righe, separatore);
    temi.Punti(righe);
    temi.Quote(righe, separatore);
    temi.Telaio(telaio);
    temi.Linee(esito.schema);
    temi.AvviaLinee(cartellaShape);

    db::Transazione transazione(lavoro);
    RiempiPuntiSchizzo(lavoro, righe);
    const QString tabella = QString::fromLatin1(TabellaEntitaSchema);
    lavoro.Execute(QStringLiteral("DELETE FROM ") + tabella);
    {
        InserimentoArea entita(lavoro, TabellaEntitaSchema);
        temi.RiempiEntita(entita);
    }
    // The files go in place before the tables are kept: a file that fails undoes the rows.
    temi.Conferma(scrittura);
    transazione.Commit();
    return esito;
}

QString MessaggioSchemaIncompleto(const SchemaRisolto& schema) {
    QStringList righe;
    for (const QString& coppia : schema.fiducialiMancanti)
        righe.append(U("Punti fiduciali non trovati: ") + coppia);
    for (const QString& voce : schema.collegamentiAlterati)
        righe.append(U("Collegamento stazioni alterato: ") + voce);
    for (const QString& voce : schema.confiniMancanti) {
        const QStringList parti = voce.split(u' ');
        righe.append(U("Elenco confini non corretto: ") + parti.value(0) + u'-' + parti.value(1));
    }
    return righe.join(u'\n');
}

} // namespace gravo
