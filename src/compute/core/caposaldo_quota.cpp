// The elevation benchmark of the traverse (CercaCaposaldoQuota, declared with the traverse
// computation): a reading whose description holds the known elevation of the point read.

#include "app/core/testi_numerici.h"
#include "compute/core/calcola_poligonale.h"
#include "compute/core/letture_reciproche.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/tabelle_lavoro.h"
#include "compute/core/testi_poligonale.h"
#include "platform/db/database.h"
#include "platform/db/lettura.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/numeri_runtime.h"

#include <vector>

namespace gravo {

namespace {

namespace T = testi_poligonale;

// The known elevation a description carries after "CQ" or "*CQ", or nullopt when it is not a
// benchmark's description. An elevation of 0 is kept a hair above 0, as earlier versions did.
std::optional<double> QuotaCaposaldo(const QString& descrizione) {
    qsizetype inizio = 0;
    if (descrizione.left(2).toUpper() == QStringLiteral("CQ")) {
        inizio = 2;
    } else if (descrizione.left(3).toUpper() == QStringLiteral("*CQ")) {
        inizio = 3;
    } else {
        return std::nullopt;
    }
    const double quota = Val(NormalizzaNumero(descrizione.mid(inizio, 10)));
    return quota == 0 ? 0.0000001 : quota;
}

struct Base {
    double quota = 0.0;
    double altezzaStrumento = 0.0;
};

std::optional<Base> StazioneCaposaldo(const StatoPoligonale& stato, const QString& nome) {
    for (int k = 1; k <= stato.NumStazioni(); ++k) {
        const StazionePoligonale& s = stato.Stazioni[k];
        if (StessoNome(s.Vertice, nome)) {
            return Base{s.QuotaRelativa, LeggiMisura(s.H_Strum)};
        }
    }
    for (const VerticeIsolato& v : stato.Isolati) {
        if (StessoNome(v.Vertice, nome)) {
            return Base{v.QuotaRelativa, LeggiMisura(v.H_Strum)};
        }
    }
    return std::nullopt;
}

// A field through NormalizzaNumero; a Null field keeps what the earlier benchmark row gave.
void Leggi(const QVariant& campo, QString& valore) {
    if (!campo.isNull()) {
        valore = NormalizzaNumero(campo.toString());
    }
}

// A reading whose description gives a known elevation, as the table holds it.
struct RigaCaposaldo {
    double quota = 0.0;
    QString stazione;
    QString punto;
    QVariant hPrisma;
    QVariant distanza;
    QVariant zhDisl;
    bool stazioneTrovata = false;
};

// The benchmark readings in key order, up to the first one read from a station of the traverse.
// The table is read in one go, before the messages about benchmarks of unknown stations: a
// message waits for the user, and no read may stay open meanwhile.
std::vector<RigaCaposaldo> RigheCaposaldo(const StatoPoligonale& stato,
                                          const db::Database& lavoro) {
    db::Lettura lettura(lavoro);
    db::Recordset rs = lavoro.OpenRecordset(QString::fromLatin1(tabelle_lavoro::PuntiBattuti));
    rs.SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
    std::vector<RigaCaposaldo> righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant descrizione = rs.Fields(3).Value();
        const auto quota =
            descrizione.isNull() ? std::nullopt : QuotaCaposaldo(descrizione.toString());
        if (!quota) {
            continue;
        }
        RigaCaposaldo riga{*quota,
                           rs.Fields(1).Value().toString().trimmed(),
                           rs.Fields(2).Value().toString().trimmed(),
                           rs.Fields(4).Value(),
                           rs.Fields(5).Value(),
                           rs.Fields(6).Value()};
        riga.stazioneTrovata = StazioneCaposaldo(stato, riga.stazione).has_value();
        righe.push_back(riga);
        if (riga.stazioneTrovata) {
            break;
        }
    }
    rs.Close();
    return righe;
}

} // namespace

void CercaCaposaldoQuota(StatoPoligonale& stato, const ContestoCalcolo& c) {
    std::optional<double> quotaNota;
    Base base;
    QString stazione;
    QString punto;
    LetturaLato lettura;
    for (const RigaCaposaldo& riga : RigheCaposaldo(stato, c.lavoro)) {
        quotaNota = riga.quota;
        stazione = riga.stazione;
        punto = riga.punto;
        Leggi(riga.hPrisma, lettura.H_Prisma);
        Leggi(riga.distanza, lettura.Distanza);
        Leggi(riga.zhDisl, lettura.ZhDisl);
        if (riga.stazioneTrovata) {
            base = *StazioneCaposaldo(stato, stazione);
            break;
        }
        base = Base{};
        c.interazione.beep();
        c.interazione.messaggio(QString::fromUtf8(T::StazioneCaposaldoNonTrovata));
    }
    double scostamento = 100.0;
    if (quotaNota) {
        lettura.altezzaStrumento = base.altezzaStrumento;
        const auto ridotta = RiduciLettura(lettura, c.modoI());
        if (!ridotta) {
            throw Errore(T::NumeroNonCalcolabile,
                         QString::fromUtf8(T::CaposaldoNonRiducibile).arg(punto, stazione));
        }
        scostamento = *quotaNota - (base.quota + ridotta->dislivello);
    } else {
        c.interazione.beep();
        c.interazione.messaggio(QString::fromUtf8(T::CaposaldoNonTrovato));
    }
    for (int k = 1; k <= stato.NumStazioni(); ++k) {
        stato.Stazioni[k].QuotaAssoluta = stato.Stazioni[k].QuotaRelativa + scostamento;
    }
    for (VerticeIsolato& v : stato.Isolati) {
        v.QuotaAssoluta = v.QuotaRelativa + scostamento;
    }
}

} // namespace gravo
