#include "terrain/core/elabora_sezioni.h"

#include "app/core/formatta_riga.h"
#include "app/core/messaggio_stato.h"
#include "compute/core/coppie_dxf.h"
#include "dxf/core/converti_dxf.h"
#include "dxf/core/globali_dxf.h"
#include "dxf/core/indice_punti.h"
#include "dxf/core/riserva_disegno.h"
#include "platform/errore.h"
#include "platform/file/eliminazione_file.h"
#include "platform/file/insieme_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/turno_file.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"
#include "terrain/core/disegno_grafica.h"
#include "terrain/core/foglio_sezione.h"
#include "terrain/core/modello_terreno.h"
#include "terrain/core/quote_progetto.h"
#include "terrain/core/taglio_sezioni.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <memory>
#include <optional>

namespace gravo {

namespace {

namespace T = testi_sezioni;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

constexpr int DecimaliLocali = 8;
constexpr qsizetype EntitaNominate = 20;

QStringList Campi(const QString& riga) {
    return riga.split(QLatin1Char('\t'));
}

// The SEZ lines of the drawing; blocks passed over are said.
std::vector<QString> ElencoSez(const QString& disegno, const QString& cartellaElenco,
                               const QString& tipi, std::int32_t& conteggio,
                               Interazione& interazione) {
    const QString elenco =
        QDir(cartellaElenco).filePath(QString::fromLatin1(testi_modello::NomeElenco));
    const int blocchi =
        ConvertiDXF(disegno, elenco, tipi, QStringLiteral(";SEZ;"), conteggio).insertNonEspansi;
    if (blocchi > 0)
        interazione.messaggio(TestoBlocchiNonLetti(blocchi, disegno));
    std::vector<QString> righe;
    for (RigaTesto& riga : LeggiFileTesto(elenco, Collegamento::SoloProprio))
        righe.push_back(std::move(riga.testo));
    return righe;
}

void ControllaTriangoli(const VerticiTriangoli& triangoli) {
    for (const TriangoloSezione& t : triangoli)
        for (const auto& v : t)
            PuntoSezione(v[0], v[1], v[2]);
}

// The name of every point of a section line (counted from `origine`) found in the point
// index: the first record on the same centimetre in both coordinates.
std::vector<QString> NomiPunti(const QString& catena, const std::vector<PuntoOrd>& indice,
                               PuntoPiano origine) {
    std::vector<QString> nomi;
    for (int p = 0; p < PuntiCatena(catena); ++p) {
        // Ten-thousandths to centimetres, the origin's whole metres added in whole numbers: the
        // halves fall exactly on .5 and go to the even.
        auto centimetri = [&](int c, double metriOrigine) {
            const double decimillesimi =
                std::nearbyint(CoordinataSezione(catena, p, c) * 10000.0) + metriOrigine * 10000.0;
            return static_cast<std::int64_t>(std::nearbyint(decimillesimi / 100.0));
        };
        const std::int64_t est = centimetri(0, origine.x);
        const std::int64_t nord = centimetri(1, origine.y);
        QString nome;
        for (const PuntoOrd& record : indice)
            if (record.est == est && record.nord == nord) {
                nome = record.nome;
                break;
            }
        nomi.push_back(nome);
    }
    return nomi;
}

// The points of a sheet from a section line: the plan distance from the point before and the
// height, both in metres as the line holds them.
std::vector<PuntoFoglio> PuntiFoglio(const QString& catena, const std::vector<QString>& nomi) {
    std::vector<PuntoFoglio> punti;
    for (int p = 0; p < PuntiCatena(catena); ++p) {
        PuntoFoglio punto;
        if (p > 0)
            punto.parziale =
                std::hypot(CoordinataSezione(catena, p, 0) - CoordinataSezione(catena, p - 1, 0),
                           CoordinataSezione(catena, p, 1) - CoordinataSezione(catena, p - 1, 1));
        punto.quota = CoordinataSezione(catena, p, 2);
        punto.nome = nomi.empty() ? QString() : nomi[static_cast<std::size_t>(p)];
        punti.push_back(punto);
    }
    return punti;
}

QString PercorsoFoglio(const LavoroSezioni& lavoro, int numero) {
    return QDir(lavoro.cartellaLavoro).filePath(QStringLiteral("sez%1.dxf").arg(numero));
}

// The sheets of the job folder (sez, digits, .dxf, letter case aside).
QStringList FogliPresenti(const QString& cartella) {
    static const QRegularExpression foglio = NomiFogliSezione();
    const QDir dir(cartella);
    QStringList fogli;
    for (const QString& nome : dir.entryList(QDir::Files))
        if (foglio.match(nome).hasMatch())
            fogli.append(dir.filePath(nome));
    return fogli;
}

// The sheets of one run, written aside and put in place together. The sheets are one set,
// removed and written anew by each run: two copies of the program that ran on one job folder
// at once could leave sheets of both, or remove each other's, and a run killed after it
// removed the earlier sheets would leave none. So the new sheets are made whole first; then,
// within the turn of the set (the one of its first sheet, TurnoFile), the earlier sheets that
// the new set lacks go and the new ones take their places through the set's journal
// (SostituisciInsieme), which the next run finishes or undoes after a kill. Another run waits
// for the turn, and is refused before it touches a sheet when the wait is over.
class FogliNuovi {
public:
    explicit FogliNuovi(const LavoroSezioni& lavoro) : lavoro_(lavoro) {}

    void Aggiungi(const FoglioSezione& foglio, const TabelleFont& font, float scalaTipiLinea) {
        // Every earlier sheet is replaced or removed at the end: one that this account may not
        // touch (another account's in a shared folder, a link of another's) is said before the
        // first sheet is made, not after the last.
        if (fogli_.empty())
            VerificaInsieme(PercorsoFoglio(lavoro_, 0), NomiFogliSezione(),
                            FogliPresenti(lavoro_.cartellaLavoro), MassimoDisegnoDxf);
        fogli_.push_back(std::make_unique<ScritturaTesto>(
            PercorsoFoglio(lavoro_, static_cast<int>(fogli_.size()))));
        DisegnaSezioneDXF(foglio, *fogli_.back(), font, scalaTipiLinea);
    }

    void Conferma() {
        std::vector<ScritturaFile*> file;
        QStringList nuovi;
        for (const auto& foglio : fogli_) {
            file.push_back(&foglio->file());
            nuovi.append(foglio->file().percorso());
        }
        const QString primo = PercorsoFoglio(lavoro_, 0);
        const TurnoFile turno(primo, U(T::FogliOccupati));
        QStringList rimossi;
        for (const QString& presente : FogliPresenti(lavoro_.cartellaLavoro))
            if (!nuovi.contains(presente))
                rimossi.append(presente);
        SostituisciInsieme(primo, file, NomiFogliSezione(), rimossi, MassimoDisegnoDxf);
    }

private:
    const LavoroSezioni& lavoro_;
    std::vector<std::unique_ptr<ScritturaTesto>> fogli_;
};

FoglioSezione FoglioBase(const LavoroSezioni& lavoro) {
    FoglioSezione foglio;
    foglio.quotaRiferimento = lavoro.quotaRiferimento;
    foglio.scalaLunghezze = lavoro.scalaLunghezze;
    foglio.scalaAltezze = lavoro.scalaAltezze;
    return foglio;
}

// The title of the sheets of a segment: its ends as read, two decimals.
QString EtichettaSegmento(const QStringList& inizio, const QStringList& fine) {
    return FormattaRiga(
               QStringLiteral("(#######0.00;#######0.00) (#######0.00;#######0.00)"),
               QStringList{inizio.value(0), inizio.value(1), fine.value(0), fine.value(1)}.join(
                   QLatin1Char('\t')))
        .riga;
}

// A point "x,y,z" as read, counted from `origine`: rounded to 8 decimals, so that a local
// coordinate holds the decimals the drawing gave, not the last bits of a national-grid double.
PuntoPiano Piano(const QStringList& coordinate, PuntoPiano origine) {
    return {Arrotonda(Val(coordinate.value(0)) - origine.x, DecimaliLocali),
            Arrotonda(Val(coordinate.value(1)) - origine.y, DecimaliLocali)};
}

std::vector<std::array<double, 3>>
VerticiDelleLinee(const std::vector<std::vector<std::array<double, 3>>>& linee) {
    std::vector<std::array<double, 3>> vertici;
    for (const auto& linea : linee)
        vertici.insert(vertici.end(), linea.begin(), linea.end());
    return vertici;
}

// One run of the section command over the SEZ entities. The triangles and the design
// segments are counted from `origine`, and so are the section lines it makes.
class TaglioEntita {
public:
    TaglioEntita(const LavoroSezioni& lavoro, const VerticiTriangoli& triangoli, PuntoPiano origine,
                 const std::vector<SegmentoProgetto>& progetto, const TabelleFont& font,
                 float scalaTipiLinea, Interazione& interazione, FogliNuovi& fogli)
        : lavoro_(lavoro), triangoli_(triangoli), origine_(origine), progetto_(progetto),
          font_(font), scalaTipiLinea_(scalaTipiLinea), interazione_(interazione),
          indice_(LeggiIndice(lavoro.percorsoIndice)), fogli_(fogli) {}

    void Entita(const QString& riga) {
        const QStringList campi = Campi(riga);
        if (campi.value(0) == QLatin1String("polilinea"))
            Profilo(campi);
        else if (campi.value(0) == QLatin1String("linea"))
            Sezione(campi);
    }

    const QStringList& RigheSezioni() const { return sezioni_; }
    const QStringList& RigheProfili() const { return profili_; }
    EsitoSezioni Esito() const {
        return {static_cast<int>(sezioni_.size()), static_cast<int>(profili_.size())};
    }

    // The entities named by Annota, for the closing message; empty when there are none.
    QString Avvisi() const {
        QString avvisi;
        const auto elenco = [&avvisi](const char* titolo, const QStringList& nomi) {
            if (nomi.isEmpty())
                return;
            avvisi += QLatin1Char('\n') + U(titolo);
            for (qsizetype k = 0; k < std::min<qsizetype>(nomi.size(), EntitaNominate); ++k)
                avvisi += QLatin1Char('\n') + nomi[k];
            if (nomi.size() > EntitaNominate)
                avvisi += QStringLiteral("\n... e altre %1").arg(nomi.size() - EntitaNominate);
        };
        elenco(T::LineeDivise, divise_);
        elenco(T::LineeSenzaSezione, senzaLinea_);
        return avvisi;
    }

private:
    void Profilo(const QStringList& campi) {
        PezziSezione pezzi;
        QString etichetta;
        for (qsizetype k = 4; k < campi.size(); ++k) {
            const QStringList a = campi[k - 1].split(QLatin1Char(','));
            const QStringList b = campi[k].split(QLatin1Char(','));
            etichetta = EtichettaSegmento(a, b);
            TagliaSegmento(Piano(a, origine_), Piano(b, origine_), triangoli_, pezzi, interazione_);
        }
        const PuntoPiano inizio = Piano(campi.value(3).split(QLatin1Char(',')), origine_);
        const std::vector<QString> catene = ConcatenaPezzi(pezzi, inizio);
        Annota(EtichettaSegmento(campi.value(3).split(QLatin1Char(',')),
                                 campi.value(campi.size() - 1).split(QLatin1Char(','))),
               catene.size());
        for (const QString& catena : catene) {
            FoglioSezione foglio = FoglioBase(lavoro_);
            foglio.punti = PuntiFoglio(catena, NomiPunti(catena, indice_, origine_));
            foglio.coordinate = etichetta;
            foglio.tipo = QString::fromLatin1(TipoProfilo);
            profili_.append(catena);
            Disegna(foglio);
        }
    }

    void Sezione(const QStringList& campi) {
        const QStringList a = campi.value(3).split(QLatin1Char(','));
        const QStringList b = campi.value(4).split(QLatin1Char(','));
        const PuntoPiano inizio = Piano(a, origine_);
        const PuntoPiano fine = Piano(b, origine_);
        const std::optional<double> quota =
            QuotaProgetto(progetto_, inizio.x, inizio.y, fine.x, fine.y);
        PezziSezione pezzi;
        const QString etichetta = EtichettaSegmento(a, b);
        TagliaSegmento(inizio, fine, triangoli_, pezzi, interazione_);
        const std::vector<QString> catene = ConcatenaPezzi(pezzi, inizio);
        Annota(etichetta, catene.size());
        for (const QString& catena : catene) {
            FoglioSezione foglio = FoglioBase(lavoro_);
            foglio.punti = PuntiFoglio(catena, {});
            foglio.coordinate = etichetta;
            foglio.tipo = QString::fromLatin1(TipoSezione);
            foglio.quotaProgetto = quota;
            sezioni_.append(catena);
            Disegna(foglio);
        }
    }

    void Disegna(const FoglioSezione& foglio) { fogli_.Aggiungi(foglio, font_, scalaTipiLinea_); }

    // An entity cut into several section lines (it leaves the triangles on the way, or meets
    // one in a single point) or into none is named at the end: a beep alone says not which.
    void Annota(const QString& nome, std::size_t linee) {
        if (linee == 0)
            senzaLinea_.append(nome);
        else if (linee > 1)
            divise_.append(nome);
    }

    const LavoroSezioni& lavoro_;
    const VerticiTriangoli& triangoli_;
    PuntoPiano origine_;
    const std::vector<SegmentoProgetto>& progetto_;
    const TabelleFont& font_;
    float scalaTipiLinea_;
    Interazione& interazione_;
    std::vector<PuntoOrd> indice_;
    QStringList sezioni_;
    QStringList profili_;
    QStringList divise_;
    QStringList senzaLinea_;
    FogliNuovi& fogli_;
};

void Pronto(Interazione& interazione) {
    MessaggioStato(interazione, {}, false);
}

} // namespace

QRegularExpression NomiFogliSezione() {
    return QRegularExpression(QStringLiteral("^sez[0-9]+\\.dxf$"),
                              QRegularExpression::CaseInsensitiveOption);
}

QString MessaggioFogli(int fogli, bool progetto) {
    if (fogli == 0)
        return U(progetto ? T::NessunFoglioProgetto : T::NessunFoglioSezioni);
    if (fogli == 1)
        return U(T::UnFoglio);
    return U(T::PiuFogli).arg(fogli).arg(fogli - 1);
}

void EliminaFogliSezione(const QString& cartella) {
    for (const QString& foglio : FogliPresenti(cartella))
        if (!EliminaFileNormale(foglio))
            throw Errore(75, U(TestoAccessoFile) + foglio);
}

EsitoSezioni ElaboraSezioni(const LavoroSezioni& lavoro, GlobaliDxf& globali,
                            const TabelleFont& font, Interazione& interazione,
                            VisoreGrafica& visore) {
    std::int32_t linee = 0;
    const std::vector<QString> sez =
        ElencoSez(lavoro.percorsoDisegno, lavoro.cartellaElenco,
                  QStringLiteral(";LINE;POLYLINE;LWPOLYLINE;"), linee, interazione);
    if (linee == 0) {
        interazione.messaggio(U(T::NessunaLinea));
        return {};
    }
    const auto lineeProgetto = LineeDiProgetto(sez);
    const QString percorsoQProg =
        FileScambio(lavoro.cartellaScambio, QString::fromLatin1(NomeQProg));
    // Without triangles the design lines are counted from their own lower-left corner.
    const PuntoPiano origineProgetto = OrigineLocale(VerticiDelleLinee(lineeProgetto));

    std::int32_t tri = 0;
    ConvertiDXF(
        lavoro.percorsoDisegno,
        QDir(lavoro.cartellaElenco).filePath(QString::fromLatin1(testi_modello::NomeElenco)),
        QStringLiteral(";LINE;"), QStringLiteral(";TRI;"), tri);
    if (tri < 1) {
        CostruisciQProg(lineeProgetto, origineProgetto.x, origineProgetto.y, percorsoQProg);
        interazione.beep();
        interazione.messaggio(U(T::LineeInsufficienti));
        Pronto(interazione);
        return {};
    }
    const ModelloTerreno modello =
        CostruisciModelloTerreno(lavoro.percorsoDisegno, lavoro.cartellaScambio,
                                 lavoro.cartellaElenco, globali, interazione, visore);
    if (!modello.esclusi.empty())
        interazione.messaggio(DescriviEsclusi(modello.esclusi));
    const VerticiTriangoli assoluti = LeggiVerticiTriangoli(modello.triangoli);
    const PuntoPiano origine = assoluti.empty() ? origineProgetto : OrigineLocale(assoluti);
    const VerticiTriangoli triangoli = TriangoliLocali(assoluti, origine);
    ControllaTriangoli(triangoli);
    const std::vector<SegmentoProgetto> progetto =
        CostruisciQProg(lineeProgetto, origine.x, origine.y, percorsoQProg);
    FogliNuovi fogli(lavoro);
    if (triangoli.empty()) {
        // The earlier sheets go all the same: they were cut from another model.
        fogli.Conferma();
        interazione.beep();
        interazione.messaggio(U(T::TriangoliInsufficienti));
        Pronto(interazione);
        return {};
    }

    const QString percorsoSezioni =
        FileScambio(lavoro.cartellaScambio, QString::fromLatin1(NomeSezioni));
    const QString percorsoProfili =
        FileScambio(lavoro.cartellaScambio, QString::fromLatin1(NomeProfili));
    ScriviFileTesto(percorsoSezioni, {});
    ScriviFileTesto(percorsoProfili, {});
    TaglioEntita sezioni(lavoro, triangoli, origine, progetto, font, globali.DxfScalaTipiLinea,
                         interazione, fogli);
    for (const QString& riga : sez)
        sezioni.Entita(riga);
    fogli.Conferma();
    ScriviFileTesto(percorsoSezioni, sezioni.RigheSezioni());
    ScriviFileTesto(percorsoProfili, sezioni.RigheProfili());

    visore.MostraGrafica(3);
    interazione.beep();
    const EsitoSezioni esito = sezioni.Esito();
    interazione.messaggio(MessaggioFogli(esito.Fogli(), false) + sezioni.Avvisi());
    Pronto(interazione);
    return esito;
}

EsitoSezioni ElaboraProfiliProgetto(const LavoroSezioni& lavoro, const GlobaliDxf& globali,
                                    const TabelleFont& font, Interazione& interazione) {
    MessaggioStato(interazione, U(T::RicercaProfili), true);
    std::int32_t polilinee = 0;
    const std::vector<QString> sez =
        ElencoSez(lavoro.percorsoDisegno, lavoro.cartellaElenco,
                  QStringLiteral(";POLYLINE;LWPOLYLINE;"), polilinee, interazione);
    if (polilinee == 0) {
        interazione.messaggio(U(T::NessunaLinea));
        Pronto(interazione);
        return {};
    }
    // The 3D polylines (two vertices or more, since their heights differ), each a profile.
    const auto profili = LineeDiProgetto(sez);
    // Each profile counted from its own lower-left corner.
    std::vector<QString> catene;
    std::vector<PuntoPiano> origini;
    for (const auto& vertici : profili) {
        const PuntoPiano origine = OrigineLocale(vertici);
        QString catena;
        for (const auto& v : vertici)
            catena += PuntoSezione(v[0] - origine.x, v[1] - origine.y, v[2]);
        catene.push_back(catena);
        origini.push_back(origine);
    }
    const std::vector<PuntoOrd> indice = LeggiIndice(lavoro.percorsoIndice);
    FogliNuovi fogli(lavoro);

    auto dueDecimali = [](double v) { return Format(v, QStringLiteral("0.00"), u'.'); };
    for (std::size_t k = 0; k < profili.size(); ++k) {
        const auto& primo = profili[k].front();
        const auto& ultimo = profili[k].back();
        FoglioSezione foglio = FoglioBase(lavoro);
        foglio.punti = PuntiFoglio(catene[k], NomiPunti(catene[k], indice, origini[k]));
        foglio.coordinate = QStringLiteral("(%1;%2) (%3;%4)")
                                .arg(dueDecimali(primo[0]), dueDecimali(primo[1]),
                                     dueDecimali(ultimo[0]), dueDecimali(ultimo[1]));
        foglio.tipo = QString::fromLatin1(TipoProfilo);
        fogli.Aggiungi(foglio, font, globali.DxfScalaTipiLinea);
    }
    // Without a profile the sheets of the earlier run stay: nothing would replace them.
    if (!profili.empty())
        fogli.Conferma();
    interazione.beep();
    interazione.messaggio(MessaggioFogli(static_cast<int>(profili.size()), true));
    Pronto(interazione);
    return {0, static_cast<int>(profili.size())};
}

} // namespace gravo
