#include "pregeo/core/estrai_colleg.h"

#include "platform/testo/numeri_runtime.h"

#include <QSet>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace gravo {

namespace {

const QString PrefissoFiduciale = QStringLiteral("PF");
const QString CodiceVuoto = QStringLiteral("  ");

// A list that keeps each entry once, in the order of first arrival.
class ElencoDistinto {
public:
    explicit ElencoDistinto(QStringList& voci) : voci_(voci) {}
    void Aggiungi(const QString& voce) {
        if (!visti_.contains(voce)) {
            visti_.insert(voce);
            voci_.append(voce);
        }
    }

private:
    QStringList& voci_;
    QSet<QString> visti_;
};

QString Coppia(const QString& primo, const QString& secondo) {
    return primo < secondo ? primo + u' ' + secondo : secondo + u' ' + primo;
}

QString FoglioDelloSchema(const QString& foglio) {
    return Str(std::nearbyint(Val(foglio.left(3))));
}

bool FineDiCollegamento(const QString& punto) {
    return punto.endsWith(QStringLiteral("00")) || punto.startsWith(PrefissoFiduciale);
}

bool CodiceDiLinea(const QString& campo) {
    if (campo.isEmpty())
        return true;
    const QChar iniziale = campo.at(0).toUpper();
    return iniziale == u'V' || iniziale == u'N' || iniziale == u'R' || iniziale == u'*';
}

// The boundary entries of one line-list record; `ultimoPunto` is the last point of the latest
// line, which a continuation (first field 0) starts from.
void ConfiniDellaRiga(const PezziRecord& campi, QString& ultimoPunto, ElencoDistinto& confini) {
    int numeroCampi = campi.conteggio;
    QString codice = CodiceVuoto;
    for (int k = 1; k <= campi.conteggio; ++k) {
        if (CodiceDiLinea(campi.Campo(k))) {
            codice = campi.Campo(k).toUpper();
            numeroCampi = k - 1;
            break;
        }
    }
    const double primo = Val(campi.Campo(1));
    if (primo == 1) {
        confini.Aggiungi(campi.Campo(2) + u' ' + campi.Campo(2) + u' ' + campi.Campo(3));
        return;
    }
    QStringList punti;
    for (int k = 1; k <= numeroCampi; ++k)
        punti.append(campi.Campo(k));
    if (primo == 0 && !punti.isEmpty())
        punti[0] = ultimoPunto;
    else if (!punti.isEmpty())
        punti.removeFirst();
    for (qsizetype l = 0; l + 1 < punti.size(); ++l)
        confini.Aggiungi(Coppia(punti.at(l), punti.at(l + 1)) + u' ' + codice);
    // A record with no point of its own (only a first field) leaves no point to continue from.
    ultimoPunto = punti.isEmpty() ? QString() : punti.last();
}

enum class Camminata { UnaFine, DueFini };

// The points matching each name, in list order: a name matches a point when it equals the
// point's id, or when it begins with "PF" and the id begins with the whole name. A sketch
// matches thousands of names against tens of thousands of points: ids are looked up, and only
// a fiducial name, which may match many ids by their beginning, is walked for, once, over the
// points whose ids begin with "PF".
//
// The ids are kept in one table addressed by their hash (open addressing, probing the next
// slot), each slot the latest point of its id, each point chained to the one of the same id
// before it. The index is built for every drawing, often on a thread of its own: two blocks
// for all the points fill far faster than a standard map's node apiece, each an allocation
// and, on a thread's new heap, often a fresh page.
class IndicePunti {
public:
    explicit IndicePunti(const std::vector<PuntoSchizzo>& punti)
        : punti_(punti), precedente_(punti.size(), Nessuno),
          slot_(std::bit_ceil(std::max<std::size_t>(2 * punti.size(), 16)), Nessuno) {
        for (std::size_t i = 0; i < punti.size(); ++i) {
            Indice& ultimo = Slot(VistaId(punti[i].id));
            precedente_[i] = ultimo;
            ultimo = static_cast<Indice>(i);
            const QString& id = punti[i].id;
            if (id.size() >= 2 && id[0] == u'P' && id[1] == u'F')
                fiduciali_.push_back(i);
        }
    }

    std::vector<std::size_t> Corrispondenze(const QString& nome) {
        if (nome.startsWith(PrefissoFiduciale)) {
            auto trovate = perPrefisso_.find(nome);
            if (trovate == perPrefisso_.end()) {
                std::vector<std::size_t> indici;
                for (const std::size_t i : fiduciali_)
                    if (punti_[i].id.startsWith(nome))
                        indici.push_back(i);
                trovate = perPrefisso_.emplace(nome, std::move(indici)).first;
            }
            return trovate->second;
        }
        std::vector<std::size_t> indici;
        for (Indice i = Slot(VistaId(nome)); i != Nessuno; i = precedente_[i])
            indici.push_back(i);
        std::reverse(indici.begin(), indici.end());
        return indici;
    }
    QPointF Posizione(std::size_t i) const { return {punti_[i].est, punti_[i].nord}; }

private:
    // A point's place in the list; the grid that the points come from has fewer rows.
    using Indice = std::uint32_t;
    static constexpr Indice Nessuno = std::numeric_limits<Indice>::max();

    // The slot of the id: the one that holds it, or the empty one where it would go. The table
    // has at least twice as many slots as points, so an empty slot ends every probe.
    Indice& Slot(std::u16string_view id) {
        const std::size_t maschera = slot_.size() - 1;
        for (std::size_t k = std::hash<std::u16string_view>{}(id) & maschera;;
             k = (k + 1) & maschera) {
            Indice& slot = slot_[k];
            if (slot == Nessuno || VistaId(punti_[slot].id) == id)
                return slot;
        }
    }

    const std::vector<PuntoSchizzo>& punti_;
    std::vector<Indice> precedente_; // the point before of the same id, or Nessuno
    std::vector<Indice> slot_;       // the latest point of each id, or Nessuno
    std::vector<std::size_t> fiduciali_; // the points whose ids begin with "PF"
    std::unordered_map<QString, std::vector<std::size_t>> perPrefisso_;
};

// As a walk over the points in order: an end takes each point it matches (with one end per
// point for a fiducial pair or a connection, the first end first) until both ends have one;
// then the pair is resolved with the latest points each end took.
std::optional<SegmentoSchizzo> RisolviCoppia(IndicePunti& indice, const QString& fine1,
                                             const QString& fine2, Camminata camminata) {
    const std::vector<std::size_t> per1 = indice.Corrispondenze(fine1);
    std::vector<std::size_t> per2 = indice.Corrispondenze(fine2);
    if (camminata == Camminata::UnaFine) {
        std::vector<std::size_t> restanti;
        std::set_difference(per2.begin(), per2.end(), per1.begin(), per1.end(),
                            std::back_inserter(restanti));
        per2 = std::move(restanti);
    }
    if (per1.empty() || per2.empty())
        return std::nullopt;
    const std::size_t entrambe = std::max(per1.front(), per2.front());
    const auto ultima = [entrambe](const std::vector<std::size_t>& indici) {
        return *(std::upper_bound(indici.begin(), indici.end(), entrambe) - 1);
    };
    return SegmentoSchizzo{indice.Posizione(ultima(per1)), indice.Posizione(ultima(per2))};
}

void RisolviFiduciali(const QStringList& fiduciali, IndicePunti& indice, SchemaRisolto& risolto) {
    if (fiduciali.size() != 2 && fiduciali.size() != 3)
        return;
    for (qsizetype k = 0; k < fiduciali.size(); ++k) {
        const QString& fine1 = fiduciali.at(k);
        const QString& fine2 = fiduciali.at((k + 1) % fiduciali.size());
        if (const auto segmento = RisolviCoppia(indice, fine1, fine2, Camminata::UnaFine))
            risolto.fiduciali.push_back(*segmento);
        else
            risolto.fiducialiMancanti.append(fine1 + u' ' + fine2);
    }
}

} // namespace

SchemaLibretto EstraiColleg(const std::vector<RigaLibretto>& righe) {
    SchemaLibretto schema;
    ElencoDistinto collegamenti(schema.collegamenti);
    ElencoDistinto confini(schema.confini);
    QString ultimoPunto;
    for (const RigaLibretto& riga : righe) {
        const PezziRecord campi = DividiCampi(riga.campi);
        const QString primo = campi.Campo(1);
        if (riga.tipo == QLatin1String(RecordIntestazione)) {
            schema.foglio = FoglioDelloSchema(campi.Campo(4));
        } else if (riga.tipo == QLatin1String(RecordStazione)) {
            schema.stazioni.append(primo);
        } else if (riga.tipo == QLatin1String(RecordLettura)) {
            if (FineDiCollegamento(primo))
                collegamenti.Aggiungi(
                    Coppia(primo, schema.stazioni.isEmpty() ? QString() : schema.stazioni.last()));
        } else if (riga.tipo == QLatin1String(RecordLinee)) {
            ConfiniDellaRiga(campi, ultimoPunto, confini);
        } else if (riga.tipo == QLatin1String(RecordPunto)) {
            if (primo.left(2).toUpper() == PrefissoFiduciale)
                schema.fiduciali.append(primo);
        }
    }
    return schema;
}

QStringList CollegamentiFiltrati(const SchemaLibretto& schema) {
    const auto ammessa = [&schema](const QString& fine) {
        return fine.startsWith(PrefissoFiduciale) || schema.stazioni.contains(fine);
    };
    QStringList tenuti;
    for (const QString& voce : schema.collegamenti) {
        const qsizetype spazio = voce.indexOf(u' ');
        if (ammessa(voce.left(spazio)) && ammessa(voce.mid(spazio + 1)))
            tenuti.append(voce);
    }
    return tenuti;
}

StileConfine StileDelConfine(const QString& codice) {
    if (codice == QLatin1String("PV") || codice == QLatin1String("PD"))
        return {true, ColoreConfine::Nessuno, TrattoConfine::Continuo};
    StileConfine stile;
    const QChar primo = codice.isEmpty() ? QChar() : codice.front();
    const QChar ultimo = codice.isEmpty() ? QChar() : codice.back();
    if (primo == u'R')
        stile.colore = ColoreConfine::Rosso;
    else if (primo == u'V')
        stile.colore = ColoreConfine::Verde;
    else if (primo == u'N')
        stile.colore = ColoreConfine::Nero;
    if (ultimo == u'P')
        stile.tratto = TrattoConfine::Punteggiato;
    else if (ultimo == u'D')
        stile.tratto = TrattoConfine::Tratteggiato;
    return stile;
}

SchemaRisolto RisolviSchema(const SchemaLibretto& schema, const std::vector<PuntoSchizzo>& punti) {
    SchemaRisolto risolto;
    IndicePunti indice(punti);
    RisolviFiduciali(schema.fiduciali, indice, risolto);
    for (const QString& voce : CollegamentiFiltrati(schema)) {
        const qsizetype spazio = voce.indexOf(u' ');
        if (const auto segmento =
                RisolviCoppia(indice, voce.left(spazio), voce.mid(spazio + 1), Camminata::UnaFine))
            risolto.collegamenti.push_back(*segmento);
        else
            risolto.collegamentiAlterati.append(voce);
    }
    for (const QString& voce : schema.confini) {
        const qsizetype primo = voce.indexOf(u' ');
        const qsizetype secondo = voce.indexOf(u' ', primo + 1);
        const QString fine1 = voce.left(primo);
        const QString fine2 = voce.mid(primo + 1, secondo - primo - 1);
        if (const auto segmento = RisolviCoppia(indice, fine1, fine2, Camminata::DueFini))
            risolto.confini.push_back({*segmento, voce.mid(secondo + 1)});
        else
            risolto.confiniMancanti.append(voce);
    }
    return risolto;
}

} // namespace gravo
