#include "pregeo/core/letture_coordinate.h"

#include "app/core/testi_numerici.h"
#include "calculators/core/angoli_gon.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/polari.h"
#include "platform/testo/numeri_runtime.h"
#include "pregeo/core/campi_editori.h"

#include <QStringView>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace gravo {

namespace {

// Directions are worked in ten-thousandths of a gon, the book's last written digit: the
// rounding of the correction and of the azimuth, and the fold into one turn, are then exact.
constexpr long long DecimiMillesimi = 10000;
constexpr long long Giro = 400 * DecimiMillesimi;

long long InDecimiMillesimi(double gon) {
    return std::llround(gon * static_cast<double>(DecimiMillesimi));
}

QString Angolo(double gon) {
    return Format(gon, QStringLiteral("#######0.0000"), u'.');
}

QString Lunghezza(double metri) {
    return Format(metri, QStringLiteral("#######0.000"), u'.');
}

// The first two fields of a record, as views of its fields text.
struct PrimiCampi {
    QStringView primo;
    QStringView secondo;
};

PrimiCampi LeggiPrimiCampi(const QString& campi) {
    const QStringView testo(campi);
    const qsizetype fine = testo.indexOf(u'|');
    if (fine < 0)
        return {testo, {}};
    const qsizetype fineSecondo = testo.indexOf(u'|', fine + 1);
    return {testo.left(fine), testo.mid(fine + 1, fineSecondo < 0 ? -1 : fineSecondo - fine - 1)};
}

bool TipoRecord(const RigaLibretto& riga, const char* tipo) {
    return riga.tipo == QLatin1String(tipo);
}

struct Coordinate {
    double est = 0.0;
    double nord = 0.0;
    double quota = 0.0;
};

// The first `CoordPreg` row of each id. A row without an id (the empty row of a new grid) is
// no point: a reading typed without a name must not find it.
class IndiceCoordinate {
public:
    explicit IndiceCoordinate(const std::vector<PuntoCoordinate>& punti) : punti_(punti) {
        indice_.reserve(punti.size());
        for (std::size_t i = 0; i < punti.size(); ++i)
            if (!punti[i].punto.isEmpty())
                indice_.try_emplace(punti[i].punto, i);
    }

    std::optional<Coordinate> Cerca(QStringView punto) const {
        const auto trovato = indice_.find(punto.toString());
        if (trovato == indice_.end())
            return std::nullopt;
        const PuntoCoordinate& p = punti_[trovato->second];
        return Coordinate{LeggiMisura(p.est), LeggiMisura(p.nord), LeggiMisura(p.quota)};
    }

private:
    const std::vector<PuntoCoordinate>& punti_;
    std::unordered_map<QString, std::size_t> indice_;
};

// The book's station records: the first of each id, and where each block ends.
class IndiceStazioni {
public:
    explicit IndiceStazioni(const std::vector<RigaLibretto>& libretto) : fine_(libretto.size()) {
        for (std::size_t i = 0; i < libretto.size(); ++i) {
            if (!TipoRecord(libretto[i], RecordStazione))
                continue;
            stazioni_.push_back(i);
            primo_.try_emplace(LeggiPrimiCampi(libretto[i].campi).primo.toString(), i);
        }
    }

    std::optional<std::size_t> Record(const QString& stazione) const {
        const auto trovato = primo_.find(stazione);
        if (trovato == primo_.end())
            return std::nullopt;
        return trovato->second;
    }

    // The index after the last record of the block opened by the station record `record`.
    std::size_t FineBlocco(std::size_t record) const {
        const auto dopo = std::upper_bound(stazioni_.begin(), stazioni_.end(), record);
        return dopo == stazioni_.end() ? fine_ : *dopo;
    }

private:
    std::size_t fine_;
    std::vector<std::size_t> stazioni_;
    std::unordered_map<QString, std::size_t> primo_;
};

double Azimut(const Coordinate& da, double est, double nord) {
    return CalcolaPolari(nord - da.nord, est - da.est).azimut;
}

// What a station gives every row that names it, worked out once: the same for each row, since
// nothing the pass writes changes the book or the coordinates.
struct StazioneOrientata {
    QString motivo; // why its rows are skipped; empty when they can be computed
    std::size_t record = 0;
    Coordinate posizione;
    double strumento = 0.0;
    long long correzione = 0; // ten-thousandths of a gon
    std::unordered_set<QString> puntiLetti;
};

// Only a reading of another place can orient the station: a point on the station's own east
// and north has no azimuth from it.
bool OrientaStazione(StazioneOrientata& s, const std::vector<RigaLibretto>& libretto,
                     const IndiceCoordinate& coordinate, std::size_t fine) {
    bool orientata = false;
    for (std::size_t k = s.record + 1; k < fine; ++k) {
        if (!TipoRecord(libretto[k], RecordLettura))
            continue;
        const PrimiCampi campi = LeggiPrimiCampi(libretto[k].campi);
        s.puntiLetti.insert(campi.primo.toString());
        if (orientata)
            continue;
        const std::optional<Coordinate> punto = coordinate.Cerca(campi.primo);
        if (!punto || (punto->est == s.posizione.est && punto->nord == s.posizione.nord))
            continue;
        const double direzione = LeggiMisura(campi.secondo.toString());
        s.correzione = InDecimiMillesimi(direzione - Azimut(s.posizione, punto->est, punto->nord));
        orientata = true;
    }
    return orientata;
}

StazioneOrientata PreparaStazione(const QString& id, const std::vector<RigaLibretto>& libretto,
                                  const IndiceCoordinate& coordinate,
                                  const IndiceStazioni& stazioni) {
    StazioneOrientata s;
    const std::optional<Coordinate> posizione = coordinate.Cerca(id);
    if (!posizione) {
        s.motivo = QStringLiteral("la stazione \"%1\" non è tra i punti dell'elaborazione").arg(id);
        return s;
    }
    s.posizione = *posizione;
    const std::optional<std::size_t> record = stazioni.Record(id);
    if (!record) {
        s.motivo =
            QStringLiteral("la stazione \"%1\" non ha un record di stazione nel libretto").arg(id);
        return s;
    }
    s.record = *record;
    // A reading put after a station of `agg` would be the book's own and go into `dat`, where
    // PREGEO reads it under the last station of the book's own records: no other station may
    // get it, so the station's readings are left to PREGEO.
    if (libretto[s.record].aggiunta) {
        s.motivo = QStringLiteral("la stazione \"%1\" viene dalla colonna agg dell'archivio di "
                                  "PREGEO: le sue letture si aggiungono in PREGEO")
                       .arg(id);
        return s;
    }
    s.strumento = LeggiMisura(LeggiPrimiCampi(libretto[s.record].campi).secondo.toString());
    if (!OrientaStazione(s, libretto, coordinate, stazioni.FineBlocco(s.record)))
        s.motivo = QStringLiteral("la stazione \"%1\" non ha letture verso punti "
                                  "dell'elaborazione con cui orientarla")
                       .arg(id);
    return s;
}

// Why a row cannot give a reading record whatever the station: its point has no name, or no
// east and north, or a text that would split the record.
QString DifettoDellaRiga(const RigaNavig& r) {
    if (r.punto.isEmpty())
        return QStringLiteral("manca il nome del punto");
    if (r.punto.contains(u'|') || r.altezzaMira.contains(u'|'))
        return QStringLiteral("il carattere \"|\" non può stare in un campo del libretto");
    const auto numero = [](const QString& t) {
        return !t.trimmed().isEmpty() && NumeroLeggibile(t);
    };
    if (!numero(r.est) || !numero(r.nord))
        return QStringLiteral("il punto \"%1\" non ha Est e Nord numerici").arg(r.punto);
    return {};
}

struct Misura {
    double distanza = 0.0;
    double zenit = 100.0;
};

// Both heights present: the slope distance between the sighted heights, the instrument's and
// the target's above their marks. Without a target height the instrument height is left out
// too and the sight runs from mark to mark: such a reading goes into the five-field form,
// which carries no heights; what PREGEO assumes of them there is not known, so the sight
// keeps the plain difference of the marks' heights. Either height missing: the horizontal
// distance and a level sight.
Misura DistanzaEZenit(const StazioneOrientata& s, double dEst, double dNord, double quota,
                      double altezzaMira) {
    const double orizzontale2 = dEst * dEst + dNord * dNord;
    if (s.posizione.quota == 0 || quota == 0)
        return {std::sqrt(orizzontale2), 100.0};
    const double dh = altezzaMira != 0 ? (quota + altezzaMira) - (s.posizione.quota + s.strumento)
                                       : quota - s.posizione.quota;
    const double distanza = std::sqrt(orizzontale2 + dh * dh);
    if (distanza == 0)
        return {0.0, 100.0};
    // The zenith of the sight itself: its elevation is the arcsine of dh / D. Taking dh / D as
    // the angle would be 0.0105 gon off at dh = 10 m over 100.5 m (93.6654 against 93.6549).
    const double seno = std::clamp(dh / distanza, -1.0, 1.0);
    return {distanza, 100.0 - std::asin(seno) * gon::Rho};
}

// The record in the form its values call for: no target height and a level sight take the
// four fields (the distance is then the horizontal one), no target height five, else six.
RigaLibretto RecordDellaLettura(const RigaNavig& r, const LetturaCalcolata& c) {
    const double altezza = LeggiMisura(r.altezzaMira);
    QStringList campi{r.punto, c.azimut};
    if (altezza == 0 && LeggiMisura(c.zenit) == 100.0) {
        campi << c.distanza;
    } else {
        campi << c.zenit << c.distanza;
        if (altezza != 0)
            campi << r.altezzaMira;
    }
    campi << QString();
    return {QString::fromLatin1(RecordLettura), UnisciCampi(campi)};
}

} // namespace

LettureDaCoordinate CalcolaLetture(const std::vector<RigaLibretto>& libretto,
                                   const std::vector<PuntoCoordinate>& coordinate,
                                   const std::vector<RigaNavig>& righe) {
    const IndiceCoordinate indiceCoordinate(coordinate);
    const IndiceStazioni indiceStazioni(libretto);
    std::unordered_map<QString, StazioneOrientata> stazioni;
    LettureDaCoordinate esito;
    esito.calcolate.resize(righe.size());
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const RigaNavig& r = righe[i];
        if (r.stazione.isEmpty())
            continue;
        auto [voce, nuova] = stazioni.try_emplace(r.stazione);
        if (nuova)
            voce->second = PreparaStazione(r.stazione, libretto, indiceCoordinate, indiceStazioni);
        StazioneOrientata& s = voce->second;
        QString motivo = s.motivo.isEmpty() ? DifettoDellaRiga(r) : s.motivo;
        if (!motivo.isEmpty()) {
            esito.scartate.push_back({i, motivo});
            continue;
        }
        const double est = LeggiMisura(r.est);
        const double nord = LeggiMisura(r.nord);
        const Misura m = DistanzaEZenit(s, est - s.posizione.est, nord - s.posizione.nord,
                                        LeggiMisura(r.quota), LeggiMisura(r.altezzaMira));
        const QString distanza = Lunghezza(m.distanza);
        if (LeggiMisura(distanza) == 0) {
            esito.scartate.push_back(
                {i, QStringLiteral("il punto \"%1\" coincide con la stazione \"%2\"")
                        .arg(r.punto, r.stazione)});
            continue;
        }
        const long long azimut = InDecimiMillesimi(Azimut(s.posizione, est, nord));
        const long long direzione = ((azimut + s.correzione) % Giro + Giro) % Giro;
        const LetturaCalcolata calcolata{Angolo(static_cast<double>(direzione) / DecimiMillesimi),
                                         Angolo(m.zenit), distanza};
        esito.calcolate[i] = calcolata;
        if (!s.puntiLetti.insert(r.punto).second) {
            ++esito.giaPresenti;
            continue;
        }
        esito.inserimenti.push_back({s.record, RecordDellaLettura(r, calcolata)});
    }
    return esito;
}

std::vector<RigaLibretto> LibrettoConLetture(const std::vector<RigaLibretto>& libretto,
                                             const std::vector<LetturaDaInserire>& inserimenti) {
    // Each reading goes right behind its station record, ahead of those added before it.
    std::vector<const LetturaDaInserire*> ordine;
    ordine.reserve(inserimenti.size());
    for (auto i = inserimenti.rbegin(); i != inserimenti.rend(); ++i)
        ordine.push_back(&*i);
    std::stable_sort(ordine.begin(), ordine.end(),
                     [](const auto* a, const auto* b) { return a->dopo < b->dopo; });
    std::vector<RigaLibretto> risultato;
    risultato.reserve(libretto.size() + inserimenti.size());
    auto prossima = ordine.begin();
    for (std::size_t k = 0; k < libretto.size(); ++k) {
        risultato.push_back(libretto[k]);
        for (; prossima != ordine.end() && (*prossima)->dopo == k; ++prossima)
            risultato.push_back((*prossima)->riga);
    }
    return risultato;
}

QString MessaggioLetture(const LettureDaCoordinate& letture) {
    QStringList paragrafi;
    if (!letture.scartate.empty()) {
        QStringList righe{QStringLiteral("Letture non calcolate:")};
        for (const LetturaScartata& s : letture.scartate)
            righe.append(QStringLiteral("Riga %1: %2").arg(s.riga + 1).arg(s.motivo));
        paragrafi.append(righe.join(u'\n'));
    }
    if (letture.giaPresenti == 1)
        paragrafi.append(QStringLiteral("1 lettura era già nel libretto e non è stata aggiunta."));
    else if (letture.giaPresenti > 1)
        paragrafi.append(QStringLiteral("%1 letture erano già nel libretto e non sono state "
                                        "aggiunte.")
                             .arg(letture.giaPresenti));
    if (letture.inserimenti.empty())
        paragrafi.append(QStringLiteral("Nessuna lettura da aggiungere al libretto."));
    return paragrafi.join(QStringLiteral("\n\n"));
}

} // namespace gravo
