#include "pregeo/core/memorizza_grafica.h"

#include "map/core/scrittore_shp.h"
#include "map/core/temi_pf.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/transazione.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/core/punti_schizzo.h"

#include <QDir>
#include <QStringList>
#include <array>
#include <cstdint>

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

// The texts being written, the entity table open for appending, and the labels' height.
class TemiSchizzo {
public:
    TemiSchizzo(const QString& cartella, db::Recordset& entita, float altezza)
        : punti_(Percorso(cartella, TemaPunti)), quote_(Percorso(cartella, TemaQuoteSchizzo)),
          linee_(Percorso(cartella, TemaLinee)), testi_(Percorso(cartella, TemaTesti)),
          entita_(entita), altezza_(altezza) {}

    void Punti(const std::vector<RigaPuntoSchizzo>& righe);
    void Quote(const std::vector<RigaPuntoSchizzo>& righe, QChar separatore);
    void Telaio(const TelaioPF& telaio);
    void Linee(const SchemaRisolto& schema);
    // The shapefiles from the texts, then all the files put in place together.
    void Conferma(const QString& cartella);

private:
    static QString Percorso(const QString& cartella, const char* tema) {
        return QDir(cartella).filePath(QString::fromLatin1(tema) + QStringLiteral(".txt"));
    }
    void Linea(const QString& stile, const QString& colore, QPointF da, QPointF a,
               QPointF riferimento, const RigaLinea& riga);

    ScritturaTesto punti_;
    ScritturaTesto quote_;
    ScritturaTesto linee_;
    ScritturaTesto testi_;
    db::Recordset& entita_;
    float altezza_;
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

void TemiSchizzo::Punti(const std::vector<RigaPuntoSchizzo>& righe) {
    for (const RigaPuntoSchizzo& p : righe) {
        ScriviRigaPunto(punti_, p.id, p.est, p.nord, p.quota, altezza_, 0, Rosso, U("Punti"));
        const QString id20 = IdPuntoSchizzo(p.id);
        const auto [layer, colore] = LayerPunto(id20);
        MemTavEnt(entita_, U("Point"), U(layer), colore, p.estMm / 1000.0, p.nordMm / 1000.0,
                  p.quotaMm / 1000.0, 0, 1, 3, id20);
    }
}

void TemiSchizzo::Quote(const std::vector<RigaPuntoSchizzo>& righe, QChar separatore) {
    for (const RigaPuntoSchizzo& p : righe) {
        const double z = p.quota;
        const QString valore = z == 0 ? QString() : Format(z, U("####.#0"), separatore);
        const double arrotondata = Val(Format(z, U("0.00"), u'.'));
        ScriviRigaPunto(quote_, Format(z, U("####.##"), separatore), p.est, p.nord, arrotondata,
                        altezza_, 0, Blu, U("Quote"));
        MemTavEnt(entita_, U("Point"), U("Quote"), Blu, p.estMm / 1000.0, p.nordMm / 1000.0,
                  p.quotaMm / 1000.0, 0, 1, 3, valore);
    }
}

void TemiSchizzo::Linea(const QString& stile, const QString& colore, QPointF da, QPointF a,
                        QPointF riferimento, const RigaLinea& riga) {
    const QString vertici = ListaVertici(da, a);
    linee_.scriviRiga(stile + u'\t' + colore + u'\t' + vertici);
    MemTavEnt(entita_, U("Line"), U(riga.layer), riga.colore, riferimento.x(), riferimento.y(), 0,
              0, 0, riga.stile, vertici);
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
            MemTavEnt(entita_, U("Point"), e.nord ? U("Param90") : U("Param0"), Nero, e.x, e.y, 0,
                      0, 0, 0, testo);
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

void TemiSchizzo::Conferma(const QString& cartella) {
    const ShapefileTema shapefile[] = {
        PreparaShpPunti(cartella, punti_, QString::fromLatin1(TemaPunti)),
        PreparaShpPunti(cartella, quote_, QString::fromLatin1(TemaQuoteSchizzo)),
        PreparaShpLinee(cartella, linee_, QString::fromLatin1(TemaLinee)),
        PreparaShpPunti(cartella, testi_, QString::fromLatin1(TemaTesti))};
    std::vector<ScritturaFile*> insieme{&punti_.file(), &quote_.file(), &linee_.file(),
                                        &testi_.file()};
    for (const ShapefileTema& tema : shapefile)
        for (const auto& file : tema.file)
            insieme.push_back(file.get());
    ConfermaInsieme(insieme);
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
    EsitoGrafica esito{true, RisolviSchema(EstraiColleg(libretto), ListaPuntiSchizzo(righe))};

    db::Transazione transazione(lavoro);
    RiempiPuntiSchizzo(lavoro, righe);
    const QString tabella = QString::fromLatin1(TabellaEntitaSchema);
    lavoro.Execute(QStringLiteral("DELETE FROM ") + tabella);
    db::Recordset entita = lavoro.OpenRecordset(tabella);
    TemiSchizzo temi(cartellaShape, entita, altezza);
    temi.Punti(righe);
    temi.Quote(righe, separatore);
    temi.Telaio(telaio);
    temi.Linee(esito.schema);
    entita.Close();
    // The files go in place before the tables are kept: a file that fails undoes the rows.
    temi.Conferma(cartellaShape);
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
