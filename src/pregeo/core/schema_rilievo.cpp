#include "pregeo/core/schema_rilievo.h"

#include "app/core/file_lavoro.h"
#include "app/core/file_lavoro_altrui.h"
#include "app/core/formatta_riga.h"
#include "app/core/stato_programma.h"
#include "dxf/core/cornice_dxf.h"
#include "dxf/core/globali_dxf.h"
#include "dxf/core/riserva_disegno.h"
#include "dxf/core/scrittori_dxf.h"
#include "dxf/core/stato_dxf.h"
#include "platform/db/database.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"
#include "pregeo/core/memorizza_grafica.h"
#include "pregeo/core/punti_schizzo.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace gravo {

namespace {

namespace T = testi_schema_dxf;

constexpr long ErroreIntestazione = 9;
constexpr float ScalaPredefinita = 1000.0f;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

const QString LayerPunti = QStringLiteral("PT");
const QString LayerNomi = QStringLiteral("DSPT");
const QString LayerNomiStazioni = QStringLiteral("DSST");
const QString LayerQuote = QStringLiteral("DSQT");
const QString LayerLinee = QStringLiteral("LINEE");
const QString LayerTitoli = QStringLiteral("TESTO");
const QString Rosso = QStringLiteral("1");
const QString Verde = QStringLiteral("3");
const QString Blu = QStringLiteral("5");
const QString Nero = QStringLiteral("7");
const QString Tratteggio = QStringLiteral("DASHED");
const QString Punteggio = QStringLiteral("DOT");
const QString LarghezzaEtichette = QStringLiteral("0.8");

// A length of the tab: the picture "####0.000" takes "," or "." and rounds to three decimals;
// a number wider than the picture is kept whole rather than cut into another one.
float Lunghezza(const QString& testo) {
    const EsitoRiga esito = FormattaRiga(QStringLiteral("####0.000"), testo, NumeroLargo::Intero);
    if (esito.errore)
        throw *esito.errore;
    return static_cast<float>(Val(esito.riga));
}

void ScriviTitoli(const DisegnoSchema& d, const GlobaliDxf& g, ScritturaTesto& canale) {
    const ParametriSchema& p = d.parametri;
    const float h = p.altezzaTesto;
    const struct {
        float righe; // lines of h below the bottom of the frame
        float altezza;
        QString testo;
    } titoli[] = {
        {7, 2.2f * h, U(T::Titolo)},
        {10, 1.5f * h, U(T::TitoloComune) + p.comune},
        {13, 1.5f * h, U(T::TitoloFoglio) + d.schema.foglio},
        {16, 1.5f * h, U(T::TitoloScala) + Str(p.scala).trimmed()},
        {19, 1.5f * h, U(T::TitoloAllegato) + d.allegato},
    };
    for (const auto& t : titoli)
        ScriviTestoDXF(LayerTitoli, g.DxfXMin, g.DxfYMin - double(t.righe) * double(h), t.altezza,
                       t.testo, {}, {}, {}, canale);
}

enum class GenerePunto { Stazione, Fiduciale, Altro };

// Stations first, then fiducial points (an id that begins with a fiducial entry); the first
// match decides.
class ClassificaPunti {
public:
    explicit ClassificaPunti(const SchemaLibretto& schema) : fiduciali_(schema.fiduciali) {
        for (const QString& stazione : schema.stazioni)
            stazioni_.insert(VistaId(stazione));
    }

    GenerePunto operator()(const QString& id) const {
        if (stazioni_.contains(VistaId(id)))
            return GenerePunto::Stazione;
        for (const QString& fiduciale : fiduciali_)
            if (id.startsWith(fiduciale))
                return GenerePunto::Fiduciale;
        return GenerePunto::Altro;
    }

private:
    // Views of the book's own texts, which outlive the classification: every point of the
    // drawing is looked up in it.
    std::unordered_set<std::u16string_view> stazioni_;
    QStringList fiduciali_;
};

void ScriviPunto(const PuntoSchizzo& punto, double quota, GenerePunto genere,
                 const ParametriSchema& p, QChar separatore, ScritturaTesto& canale) {
    const QString& colore = genere == GenerePunto::Fiduciale ? Verde : Rosso;
    ScriviPuntoDXF(LayerPunti, punto.est, punto.nord, colore, canale);
    // A radius of 0 marks the point with the point entity alone, as the tab's note says.
    const float raggio = genere == GenerePunto::Stazione    ? p.raggioStazione
                         : genere == GenerePunto::Fiduciale ? p.raggioPF
                                                            : 0.0f;
    if (raggio != 0.0f)
        ScriviCerchioDXF(LayerPunti, punto.est, punto.nord, raggio, colore, canale);
    const double d = p.distanzaTesto;
    const double h = p.altezzaTesto;
    ScriviTestoDXF(genere == GenerePunto::Altro ? LayerNomi : LayerNomiStazioni, punto.est + d,
                   punto.nord + d / 4, p.altezzaTesto, punto.id, LarghezzaEtichette, colore, {},
                   canale);
    // A height of exactly 0 is no height.
    if (quota != 0.0)
        ScriviTestoDXF(LayerQuote, punto.est + d, punto.nord - d / 4 - h, p.altezzaTesto,
                       TestoQuotaSchizzo(quota, separatore), LarghezzaEtichette, colore, {},
                       canale);
}

void ScriviPunti(const DisegnoSchema& d, const ClassificaPunti& genere, std::size_t da,
                 std::size_t a, QChar separatore, ScritturaTesto& canale) {
    for (std::size_t i = da; i < a; ++i)
        ScriviPunto(d.punti[i], d.quote.at(i), genere(d.punti[i].id), d.parametri, separatore,
                    canale);
}

void ScriviLinea(const SegmentoSchizzo& s, const QString& colore, const QString& tipo,
                 ScritturaTesto& canale) {
    ScriviLineaDXF(LayerLinee, s.da.x(), s.da.y(), s.a.x(), s.a.y(), colore, tipo, canale);
}

void ScriviConfine(const ConfineSchizzo& confine, float raggioPF, ScritturaTesto& canale) {
    const StileConfine stile = StileDelConfine(confine.codice);
    if (stile.simbolo) {
        // "PV" a filled dot, "PD" a circle, at the first end; nothing of no size.
        const QPointF& inizio = confine.segmento.da;
        if (raggioPF == 0.0f)
            return;
        if (confine.codice == QLatin1String("PV"))
            ScriviPallinoDXF(LayerLinee, inizio.x(), inizio.y(), raggioPF, Blu, canale);
        else
            ScriviCerchioDXF(LayerLinee, inizio.x(), inizio.y(), raggioPF, Blu, canale);
        return;
    }
    QString colore;
    switch (stile.colore) {
    case ColoreConfine::Rosso:
        colore = Rosso;
        break;
    case ColoreConfine::Verde:
        colore = Verde;
        break;
    case ColoreConfine::Nero:
        colore = Nero;
        break;
    case ColoreConfine::Nessuno:
        break;
    }
    QString tipo;
    if (stile.tratto == TrattoConfine::Punteggiato)
        tipo = Punteggio;
    else if (stile.tratto == TrattoConfine::Tratteggiato)
        tipo = Tratteggio;
    ScriviLinea(confine.segmento, colore, tipo, canale);
}

void ScriviRighe(std::initializer_list<const char*> righe, ScritturaTesto& canale) {
    for (const char* riga : righe)
        canale.scriviRiga(U(riga));
}

} // namespace

ParametriSchema LeggiParametriSchema(const QStringList& dati) {
    ParametriSchema p;
    const float scala = static_cast<float>(Val(dati.value(0)));
    p.scala = scala == 0.0f ? ScalaPredefinita : scala;
    p.comune = dati.value(1);
    p.raggioStazione = Lunghezza(dati.value(2));
    p.raggioPF = Lunghezza(dati.value(3));
    p.altezzaTesto = Lunghezza(dati.value(4));
    p.distanzaTesto = Lunghezza(dati.value(5));
    return p;
}

QString AllegatoSchema(const std::vector<RigaLibretto>& libretto) {
    for (const RigaLibretto& riga : libretto) {
        if (riga.tipo != QLatin1String(RecordIntestazione))
            continue;
        const PezziRecord campi = DividiCampi(riga.campi);
        return campi.Campo(2).trimmed() + u'/' + campi.Campo(1).right(2);
    }
    throw Errore(ErroreIntestazione, U(T::SenzaIntestazione));
}

SchemaRisolto SchemaRilievo8(const DisegnoSchema& d, const GlobaliDxf& globali,
                             const QString& nomeFontDxf, QChar separatore, ScritturaTesto& canale) {
    ScriviFirmaDXF(canale);
    ScriviIntestazioneDXF(globali, canale);
    ScriviTabellaTipiLinea(canale);
    ScriviTabellaLayerSchema(canale);
    ScriviTabellaStili(nomeFontDxf, canale);
    ScriviRighe({"  0", "SECTION", "  2", "ENTITIES"}, canale);
    ScriviCorniceDXF(globali, canale);
    ScriviTitoli(d, globali, canale);

    // The scan is matched to the points meanwhile, and the points' entities (most of the
    // drawing) are made in slices, each into memory, by a few threads that take the slices in
    // order. The slices are written in order as they are done, so the writing starts with the
    // first, and each is let go once written: its memory serves the slices made after it.
    auto risoluzione =
        std::async(std::launch::async, [&d] { return RisolviSchema(d.schema, d.punti); });
    const ClassificaPunti genere(d.schema);
    const std::size_t punti = d.punti.size();
    constexpr std::size_t PuntiPerFetta = 500;
    FetteInOrdine(
        std::max<std::size_t>(1, (punti + PuntiPerFetta - 1) / PuntiPerFetta), PartiSchizzo(punti),
        [&](std::size_t k) {
            auto testo = std::make_unique<ScritturaTesto>();
            ScriviPunti(d, genere, std::min(punti, k * PuntiPerFetta),
                        std::min(punti, (k + 1) * PuntiPerFetta), separatore, *testo);
            return testo;
        },
        // Each slice is let go once written.
        [&canale](std::unique_ptr<ScritturaTesto>&& testo) { canale.accoda(*testo); });
    const SchemaRisolto risolto = risoluzione.get();
    for (const SegmentoSchizzo& s : risolto.fiduciali)
        ScriviLinea(s, Verde, {}, canale);
    for (const SegmentoSchizzo& s : risolto.collegamenti)
        ScriviLinea(s, Rosso, Tratteggio, canale);
    for (const ConfineSchizzo& c : risolto.confini)
        ScriviConfine(c, d.parametri.raggioPF, canale);
    ScriviRighe({"  0", "ENDSEC", "  0", "EOF"}, canale);
    return risolto;
}

void DisegnaSchemaRilievo(StatoProgramma& stato, const std::vector<RigaLibretto>& libretto,
                          const ModelloGriglia& coordPreg, const QStringList& dati,
                          Interazione& interazione) {
    VerificaFileDelLavoro(stato.PercorsoLavoro);
    const QString percorso = FileCompagno(stato.PercorsoLavoro, QStringLiteral(".dxf"));
    // Everything that can refuse the book, the points or the parameters does so before a file
    // is touched or a row kept.
    DisegnoSchema d;
    d.allegato = AllegatoSchema(libretto);
    // The book's scan refuses nothing: it is made meanwhile, on a thread of its own.
    auto scansione = std::async(std::launch::async, [&libretto] { return EstraiColleg(libretto); });

    // The table is refilled on a thread of its own, emptied while the points are read and
    // filled while the drawing is made, in a transaction that commits only once the drawing is
    // in place: a failure of either (a refused point or parameter, the frame's refusal of the
    // extents too) leaves both as they were. The thread is handed the points, or nothing when
    // there are none or they are refused, and joined before the transaction ends, however the
    // command ends.
    db::Database& lavoro = *stato.DbLavoro;
    std::vector<RigaPuntoSchizzo> righe; // outlives the thread that reads it
    std::optional<db::Transazione> transazione(std::in_place, lavoro);
    std::promise<const std::vector<RigaPuntoSchizzo>*> consegna;
    auto riempimento =
        std::async(std::launch::async, [&lavoro, punti = consegna.get_future()]() mutable {
            RiempiPuntiSchizzo(lavoro, [&punti] { return punti.get(); });
        });
    struct Consegna {
        std::promise<const std::vector<RigaPuntoSchizzo>*>& promessa;
        bool fatta = false;
        void operator()(const std::vector<RigaPuntoSchizzo>* punti) {
            promessa.set_value(punti);
            fatta = true;
        }
        ~Consegna() {
            if (!fatta)
                promessa.set_value(nullptr);
        }
    } consegnaPunti{consegna};
    righe = LeggiPuntiSchizzo(coordPreg);
    if (righe.empty()) {
        // The table is given back as it was before the user is told: no box waits with the
        // job's write transaction open.
        consegnaPunti(nullptr);
        riempimento.wait();
        transazione.reset();
        interazione.messaggio(U(T::SenzaPunti).arg(QDir::toNativeSeparators(percorso)));
        return;
    }
    d.parametri = LeggiParametriSchema(dati);
    consegnaPunti(&righe);

    const TelaioPF telaio = TelaioDegliEstremi(EstremiPuntiSchizzo(righe));
    d.schema = scansione.get();
    d.punti = ListaPuntiSchizzo(righe);
    d.quote.reserve(righe.size());
    for (const RigaPuntoSchizzo& riga : righe)
        d.quote.push_back(riga.quotaMm / 1000.0);
    GlobaliDxf& g = DxfDi(stato);
    g = {telaio.e0,
         telaio.e1,
         telaio.n0,
         telaio.n1,
         d.parametri.altezzaTesto,
         d.parametri.distanzaTesto,
         d.parametri.scala / 2000.0f * 15.0f};
    ScritturaTesto canale(percorso);
    const SchemaRisolto risolto =
        SchemaRilievo8(d, g, FontDi(stato).NomeFontDxf, stato.Separatori.decimale, canale);
    // The drawing goes to the disk while the last rows are added.
    canale.file().completa();
    riempimento.get();
    // The points are let go on a thread of their own while the drawing is put in place and the
    // rows are committed, which mostly wait for the disk; it is joined before this returns.
    auto rilascio =
        std::async(std::launch::async, [d = std::move(d), righe = std::move(righe)]() mutable {
            const DisegnoSchema disegno = std::move(d);
            const std::vector<RigaPuntoSchizzo> punti = std::move(righe);
        });
    const QString riserva =
        SostituisciDisegno(canale, percorso, [&transazione] { transazione->Commit(); });

    if (!risolto.fiducialiMancanti.isEmpty())
        interazione.beep();
    const QString mancanti = MessaggioSchemaIncompleto(risolto);
    if (!mancanti.isEmpty())
        interazione.messaggio(mancanti);
    interazione.messaggio(U(T::Creato) + QDir::toNativeSeparators(percorso));
    const QString avviso = AvvisoRiserva(percorso, riserva);
    if (!avviso.isEmpty())
        interazione.messaggio(avviso);
}

} // namespace gravo
