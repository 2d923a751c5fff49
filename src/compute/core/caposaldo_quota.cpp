// The elevation benchmark of the traverse (CercaCaposaldoQuota, declared with the traverse
// computation): a reading whose description holds the known elevation of the point read.

#include "app/core/testi_numerici.h"
#include "compute/core/calcola_poligonale.h"
#include "compute/core/letture_reciproche.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/tabelle_lavoro.h"
#include "compute/core/testi_poligonale.h"
#include "platform/db/database.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/numeri_runtime.h"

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
void Leggi(const db::Recordset& rs, int posizione, QString& valore) {
    const QVariant campo = rs.Fields(posizione).Value();
    if (!campo.isNull()) {
        valore = NormalizzaNumero(campo.toString());
    }
}

} // namespace

void CercaCaposaldoQuota(StatoPoligonale& stato, const ContestoCalcolo& c) {
    db::Recordset rs = c.lavoro.OpenRecordset(QString::fromLatin1(tabelle_lavoro::PuntiBattuti));
    rs.SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
    std::optional<double> quotaNota;
    Base base;
    QString stazione;
    QString punto;
    LetturaLato lettura;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant descrizione = rs.Fields(3).Value();
        const auto quota =
            descrizione.isNull() ? std::nullopt : QuotaCaposaldo(descrizione.toString());
        if (!quota) {
            continue;
        }
        quotaNota = quota;
        stazione = rs.Fields(1).Value().toString().trimmed();
        punto = rs.Fields(2).Value().toString().trimmed();
        Leggi(rs, 4, lettura.H_Prisma);
        Leggi(rs, 5, lettura.Distanza);
        Leggi(rs, 6, lettura.ZhDisl);
        if (const auto trovata = StazioneCaposaldo(stato, stazione)) {
            base = *trovata;
            break;
        }
        base = Base{};
        c.interazione.beep();
        c.interazione.messaggio(QString::fromUtf8(T::StazioneCaposaldoNonTrovata));
    }
    rs.Close();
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
