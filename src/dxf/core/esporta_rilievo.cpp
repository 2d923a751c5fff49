#include "dxf/core/esporta_rilievo.h"

#include "app/core/file_lavoro.h"
#include "app/core/file_lavoro_altrui.h"
#include "app/core/formatta_riga.h"
#include "app/core/stato_programma.h"
#include "app/core/testi_numerici.h"
#include "compute/core/listato_poligonale.h"
#include "compute/core/listato_risultati.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/tabelle_lavoro.h"
#include "dxf/core/cornice_dxf.h"
#include "dxf/core/estensione_disegno.h"
#include "dxf/core/indice_punti.h"
#include "dxf/core/riserva_disegno.h"
#include "dxf/core/scrittori_dxf.h"
#include "dxf/core/stato_dxf.h"
#include "platform/db/database.h"
#include "platform/db/lettura.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <functional>

namespace gravo {

namespace {

namespace T = testi_esporta_dxf;

constexpr long ErroreOverflow = 6;
constexpr int LunghezzaNomeChiave = 16;
const QString LarghezzaEtichette = QStringLiteral("0.8");

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

QString Nativo(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

// A point of the drawing: east and north in metres, its label.
struct PuntoDisegno {
    QString nome;
    double est = 0.0;
    double nord = 0.0;
};

void ImpostaValoriDisegno(GlobaliDxf& globali, const ParametriEsportazione& p) {
    globali.DxfAltezzaTesto = static_cast<float>(p.altezza);
    globali.DxfDistanzaTesto = static_cast<float>(p.distanza);
    globali.DxfScalaTipiLinea = 1.0f;
}

template <class Punti> void ImpostaEstensione(GlobaliDxf& globali, const Punti& punti) {
    EstensioneDisegno estensione;
    for (const auto& punto : punti)
        estensione.Aggiungi(static_cast<float>(punto.est), static_cast<float>(punto.nord));
    estensione.Imposta(globali);
}

// A whole survey drawing: header and tables, the entities of `entita`, the frame, the end.
// Nothing is put in place here: the caller confirms the drawing once everything is written.
void ScriviDisegno(ScritturaTesto& canale, const StatoProgramma& stato,
                   const std::function<void(ScritturaTesto&)>& entita,
                   const QString& improntaIndice = {}) {
    ScriviFirmaDXF(canale);
    // The index made with the drawing is named in it: an export cut short between the two
    // files leaves a pair that the index's reader knows apart.
    if (!improntaIndice.isEmpty())
        ScriviCoppiaDXF(QStringLiteral("999"), U(TestoImprontaIndice) + improntaIndice, canale);
    ScriviIntestazioneDXF(DxfDi(stato), canale);
    ScriviTabellaTipiLinea(canale);
    ScriviTabellaLayer(canale);
    ScriviTabellaStili(FontDi(stato).NomeFontDxf, canale);
    for (const char* riga : {"  0", "SECTION", "  2", "ENTITIES"})
        canale.scriviRiga(U(riga));
    entita(canale);
    ScriviCorniceDXF(DxfDi(stato), canale);
    for (const char* riga : {"  0", "ENDSEC", "  0", "EOF"})
        canale.scriviRiga(U(riga));
}

void ScriviPuntoConEtichetta(ScritturaTesto& canale, const ParametriEsportazione& p,
                             const PuntoDisegno& punto) {
    if (p.raggio != 0.0)
        ScriviCerchioDXF(QStringLiteral("PT"), punto.est, punto.nord, static_cast<float>(p.raggio),
                         {}, canale);
    ScriviTestoDXF(QStringLiteral("DS"), punto.est + p.distanza, punto.nord + p.altezza / 4,
                   static_cast<float>(p.altezza), punto.nome, LarghezzaEtichette, {}, {}, canale);
}

QString PercorsoDisegno(const StatoProgramma& stato) {
    return FileCompagno(stato.PercorsoLavoro, QStringLiteral(".dxf"));
}

// The message of success, then where the drawing replaced went when that is not its usual
// backup.
void Concluso(Interazione& interazione, const QString& disegno, const QString& riserva,
              const char* origine = nullptr) {
    interazione.beep();
    QString testo = U(T::Creato) + Nativo(disegno);
    if (origine)
        testo += u'\n' + U(origine);
    interazione.messaggio(testo);
    const QString avviso = AvvisoRiserva(disegno, riserva);
    if (!avviso.isEmpty())
        interazione.messaggio(avviso);
}

// ---- the coordinates table ----

QString TestoCampo(const db::Recordset& rs, const char* campo) {
    const QVariant valore = rs.Fields(U(campo)).Value();
    return valore.isNull() ? QString() : valore.toString();
}

// A coordinate of the table; nullopt when it is Null, empty or not a number, with the reason
// added to `motivi` (a point drawn at 0,0 would be drawn wrong and would stretch the extents).
std::optional<double> Coordinata(const db::Recordset& rs, const char* campo, const char* asse,
                                 QStringList& motivi) {
    const QString testo = TestoCampo(rs, campo).trimmed();
    if (testo.isEmpty()) {
        motivi << U(T::CoordinataMancante).arg(U(asse));
        return std::nullopt;
    }
    if (!NumeroLeggibile(testo)) {
        motivi << U(T::CoordinataNonNumerica).arg(U(asse), testo);
        return std::nullopt;
    }
    return Val(NormalizzaNumero(testo));
}

// A station's own row is named by the station part of its key; a point row by its point,
// or by the point part of its key when the point field was never written.
QString NomeRiga(const db::Recordset& rs) {
    const QString chiave = TestoCampo(rs, "Chiave");
    const QString puntoChiave = chiave.mid(LunghezzaNomeChiave).trimmed();
    if (puntoChiave.isEmpty())
        return chiave.left(LunghezzaNomeChiave).trimmed();
    const QVariant punto = rs.Fields(QStringLiteral("Punto")).Value();
    return punto.isNull() ? puntoChiave : punto.toString().trimmed();
}

struct RigheTabella {
    std::vector<PuntoDisegno> punti;
    QStringList escluse; // the rows left out, each with its reason
};

RigheTabella RigheCoordinate(const StatoProgramma& stato) {
    db::Lettura lettura(*stato.DbLavoro);
    db::Recordset rs =
        stato.DbLavoro->OpenRecordset(QString::fromLatin1(tabelle_lavoro::CoordinatePunti));
    rs.SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
    RigheTabella righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList motivi;
        const auto nord = Coordinata(rs, "Coordinata_X", "X", motivi);
        const auto est = Coordinata(rs, "Coordinata_Y", "Y", motivi);
        if (nord && est)
            righe.punti.push_back({NomeRiga(rs), *est, *nord});
        else
            righe.escluse << NomeRiga(rs) + QStringLiteral(": ") +
                                 motivi.join(QStringLiteral(", "));
    }
    rs.Close();
    return righe;
}

// ---- the result listing ----

struct PuntoRilievo : PuntoDisegno {
    double quota = 0.0;
    QString testoQuota;
    std::int32_t estCm = 0;
    std::int32_t nordCm = 0;
};

QString Formato(const QString& figura, double valore) {
    const EsitoRiga esito = FormattaRiga(figura, TestoNumero(valore), NumeroLargo::Intero);
    if (esito.errore)
        throw *esito.errore;
    return esito.riga.trimmed();
}

QString FiguraQuota(int decimali) {
    const int n = std::max(decimali, 0);
    return n == 0 ? QStringLiteral("######0") : QStringLiteral("######0.") + QString(n, u'0');
}

std::int32_t CentimetriIndice(double metri, const char* asse, const PuntoListato& punto,
                              const QString& indice) {
    const std::optional<std::int32_t> cm = Centimetri(metri);
    if (!cm)
        throw Errore(
            ErroreOverflow,
            U(T::FuoriIndice).arg(U(asse), punto.etichetta, TestoNumero(metri), Nativo(indice)));
    return *cm;
}

std::vector<PuntoRilievo> PuntiRilievo(const std::vector<PuntoListato>& letti,
                                       const ParametriEsportazione& p, const QString& indice) {
    std::vector<PuntoRilievo> punti;
    for (const PuntoListato& letto : letti) {
        PuntoRilievo punto;
        punto.nome = letto.etichetta;
        punto.est = Val(letto.est);
        punto.nord = Val(letto.nord);
        punto.quota = Val(letto.quota);
        punto.testoQuota = Formato(FiguraQuota(p.decimali), punto.quota);
        punto.estCm = CentimetriIndice(punto.est, "Est", letto, indice);
        punto.nordCm = CentimetriIndice(punto.nord, "Nord", letto, indice);
        punti.push_back(punto);
    }
    return punti;
}

void ScriviPuntoRilievo(ScritturaTesto& canale, const ParametriEsportazione& p,
                        const PuntoRilievo& punto) {
    if (p.treDimensioni)
        ScriviPunto3DDXF(QStringLiteral("PT"), punto.est, punto.nord, punto.quota, {}, canale);
    else
        ScriviPuntoDXF(QStringLiteral("PT"), punto.est, punto.nord, {}, canale);
    ScriviPuntoConEtichetta(canale, p, punto);
    ScriviTestoDXF(QStringLiteral("QT"), punto.est + p.distanza,
                   punto.nord - p.altezza / 4 - p.altezza, static_cast<float>(p.altezza),
                   punto.testoQuota, LarghezzaEtichette, {}, {}, canale);
    // The oblique angle follows the height text's own groups and so belongs to that TEXT.
    const double inclinazione = Val(p.inclinazione);
    if (inclinazione != 0.0)
        ScriviCoppiaDXF(QStringLiteral(" 51"),
                        Formato(QStringLiteral("######0.0000"), inclinazione), canale);
}

std::vector<PuntoOrd> RecordIndice(const std::vector<PuntoRilievo>& punti) {
    std::vector<PuntoOrd> record;
    for (const PuntoRilievo& punto : punti)
        record.push_back({punto.nome, punto.estCm, punto.nordCm});
    return record;
}

// Whether the drawing beside the index at `percorso` names another index than the one there:
// the drawing of an export whose index never followed it (killed between its two renames, or
// in the put-back after its index failed).
bool IndiceNonSegue(const QString& percorso) {
    try {
        LeggiIndice(percorso);
        return false;
    } catch (const Errore& e) {
        return e.numero() == ErroreIndiceEstraneo;
    }
}

} // namespace

void EsportaPuntiDXF(StatoProgramma& stato, const ParametriEsportazione& parametri,
                     Interazione& interazione) {
    VerificaFileDelLavoro(stato.PercorsoLavoro);
    ImpostaValoriDisegno(DxfDi(stato), parametri);
    const RigheTabella righe = RigheCoordinate(stato);
    const std::vector<PuntoDisegno>& punti = righe.punti;
    if (punti.empty()) {
        interazione.beep();
        interazione.messaggio(righe.escluse.isEmpty()
                                  ? U(T::TabellaVuota)
                                  : U(T::NessunaRigaValida).arg(righe.escluse.join(u'\n')));
        return;
    }
    ImpostaEstensione(DxfDi(stato), punti);
    const QString disegno = PercorsoDisegno(stato);
    const QString percorsoIndice = FileCompagno(stato.PercorsoLavoro, QStringLiteral(".ord"));
    ScritturaTesto canale(disegno);
    ScriviDisegno(canale, stato, [&](ScritturaTesto& c) {
        for (const PuntoDisegno& punto : punti) {
            ScriviPuntoDXF(QStringLiteral("PT"), punto.est, punto.nord, {}, c);
            ScriviPuntoConEtichetta(c, parametri, punto);
        }
    });
    Concluso(interazione, disegno,
             SostituisciDisegno(canale, disegno,
                                CompagniDisegno{{},
                                                {},
                                                [&] { return IndiceNonSegue(percorsoIndice); },
                                                [&](const QString& fatto) {
                                                    return DisegnoDellIndice(fatto, percorsoIndice);
                                                }}));
    if (!righe.escluse.isEmpty())
        interazione.messaggio(U(T::RigheEscluse).arg(righe.escluse.join(u'\n')));
}

void EsportaRilievoDXF(StatoProgramma& stato, const ParametriEsportazione& parametri,
                       Interazione& interazione) {
    VerificaFileDelLavoro(stato.PercorsoLavoro);
    ImpostaValoriDisegno(DxfDi(stato), parametri);
    const QString listato = PercorsoListato(stato);
    if (!QFileInfo::exists(listato)) {
        interazione.messaggio(U(T::ListatoMancante).arg(Nativo(listato)));
        return;
    }
    QStringList righe;
    // The job's listing: read through no link of another account's, never waited on, and no
    // further than a listing may be.
    for (const RigaTesto& riga : LeggiFileTesto(listato, Collegamento::SoloProprio, LimitiListato))
        righe.append(riga.testo);
    if (ListatoInterrotto(righe)) {
        interazione.beep();
        interazione.messaggio(U(T::ListatoInterrotto).arg(Nativo(listato)));
        return;
    }
    const QString percorsoIndice = FileCompagno(stato.PercorsoLavoro, QStringLiteral(".ord"));
    const std::vector<PuntoRilievo> punti = PuntiRilievo(
        LeggiPuntiListato(righe, parametri.etichetta, Nativo(listato)), parametri, percorsoIndice);
    if (punti.empty()) {
        interazione.beep();
        interazione.messaggio(U(T::ListatoSenzaPunti).arg(Nativo(listato)));
        return;
    }
    ImpostaEstensione(DxfDi(stato), punti);
    const QString disegno = PercorsoDisegno(stato);
    const std::vector<PuntoOrd> record = RecordIndice(punti);
    const QByteArray byteIndice = CodificaIndice(record);
    ScritturaTesto canale(disegno);
    ScriviDisegno(
        canale, stato,
        [&](ScritturaTesto& c) {
            for (const PuntoRilievo& punto : punti)
                ScriviPuntoRilievo(c, parametri, punto);
        },
        ImprontaIndice(byteIndice));
    ScritturaFile indice(percorsoIndice);
    indice.scrivi(byteIndice);
    indice.completa();
    // The drawing and its index are put in place together, in the drawing's turn: another
    // copy's export waits for both; an index that cannot be put in place takes the old drawing
    // and its backup back; a kill between the two renames leaves a drawing that names another
    // index, which the index's reader refuses.
    const QString riserva =
        SostituisciDisegno(canale, disegno,
                           CompagniDisegno{[&] { indice.conferma(); },
                                           {indice.percorso()},
                                           [&] { return IndiceNonSegue(percorsoIndice); },
                                           [&](const QString& fatto) {
                                               return DisegnoDellIndice(fatto, percorsoIndice);
                                           }});
    Concluso(interazione, disegno, riserva,
             ListatoNonOrientato(righe) ? T::DaNonOrientata : T::DaPoligonale);
    const QStringList confusi = NomiConfusiNellIndice(record);
    if (!confusi.isEmpty())
        interazione.messaggio(U(T::NomiConfusi).arg(Nativo(percorsoIndice), confusi.join(u'\n')));
}

} // namespace gravo
