// The book from `Punti_battuti`, station by station in the list's order, each station's
// readings in key order.
#include "pregeo/core/libretto_da_letture.h"

#include "app/core/formatta_riga.h"
#include "app/core/schema_lavoro.h"
#include "app/core/testi_numerici.h"
#include "compute/core/carica_poligonale.h"
#include "compute/core/elenco_stazioni.h"
#include "compute/core/tabelle_lavoro.h"
#include "platform/db/database.h"
#include "platform/testo/numeri_runtime.h"

namespace gravo {

namespace {

constexpr auto FiguraAngolo = "#######0.0000";
constexpr auto FiguraLunghezza = "#######0.000";
constexpr auto NotaStazione = "CHIODO";
constexpr auto ZenitLivellato = "100.0000";

// Fields of `Punti_battuti` by position.
enum CampoPunti { Chiave, Vertice, Punto, Descrizione, HPrisma, Distanza, ZhDisl, Azimut };

QString Testo(const db::Recordset& rs, int posizione) {
    const QVariant valore = rs.Fields(posizione).Value();
    return valore.isNull() ? QString() : valore.toString();
}

// A stored number by the picture, whole however wide; an empty text stays empty.
QString Numero(const QString& normalizzato, const char* figura) {
    if (normalizzato.isEmpty())
        return {};
    const EsitoRiga esito =
        FormattaRiga(QString::fromLatin1(figura), normalizzato, NumeroLargo::Intero);
    if (!esito.riuscita())
        throw *esito.errore;
    return esito.riga.trimmed();
}

struct CampiLettura {
    QString campi;
    bool incompleta = false;
};

CampiLettura CampiDellaLettura(const db::Recordset& rs, bool modoI) {
    const auto misura = [&rs](int posizione) { return NormalizzaNumero(Testo(rs, posizione)); };
    const QString azimut = Numero(misura(Azimut), FiguraAngolo);
    const QString distanza = Numero(misura(Distanza), FiguraLunghezza);
    QString zenit = QString::fromLatin1(ZenitLivellato);
    QString altezza;
    if (modoI) {
        zenit = Numero(misura(ZhDisl), FiguraAngolo);
        altezza = Numero(misura(HPrisma), FiguraLunghezza);
        if (altezza.isEmpty())
            altezza = Numero(QStringLiteral("0"), FiguraLunghezza);
    } else {
        // The target height above the point: the prism's height less the stored difference.
        const double differenza = Val(misura(HPrisma)) - Val(misura(ZhDisl));
        altezza = Numero(QString::number(differenza, 'f', 9), FiguraLunghezza);
    }
    const QStringList campi{Testo(rs, Punto).trimmed(),      azimut, zenit, distanza, altezza,
                            Testo(rs, Descrizione).trimmed()};
    const bool incompleta = azimut.isEmpty() || zenit.isEmpty() || distanza.isEmpty();
    return {campi.join(QLatin1Char('|')) + QLatin1Char('|'), incompleta};
}

bool DellaStazione(const db::Recordset& rs, const QString& stazione) {
    return !rs.Eof() &&
           StazioneDellaChiave(Testo(rs, Chiave)).compare(stazione, Qt::CaseInsensitive) == 0;
}

} // namespace

void PercorriLetture(const db::Database& lavoro,
                     const std::function<void(const StazioneElenco&)>& stazione,
                     const std::function<void(const db::Recordset&)>& lettura) {
    const std::vector<StazioneElenco> stazioni = ElencoStazioni(lavoro);
    if (static_cast<int>(stazioni.size()) > MassimoStazioni)
        throw Errore(9, QStringLiteral("Il lavoro ha %1 stazioni: il libretto ne accoglie al più "
                                       "%2.")
                            .arg(stazioni.size())
                            .arg(MassimoStazioni));
    db::Recordset rs = lavoro.OpenRecordset(QString::fromLatin1(tabelle_lavoro::PuntiBattuti));
    rs.SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
    for (const StazioneElenco& s : stazioni) {
        // The station's rows from its own key on, matched without regard to case.
        rs.Seek(QStringLiteral(">="), ChiavePunto(s.Vertice, QString()));
        if (rs.NoMatch() || !DellaStazione(rs, s.Vertice))
            continue;
        if (ChiaveDiStazione(Testo(rs, Chiave)))
            rs.MoveNext();
        if (!DellaStazione(rs, s.Vertice))
            continue;
        stazione(s);
        for (; DellaStazione(rs, s.Vertice); rs.MoveNext())
            lettura(rs);
    }
    rs.Close();
}

LibrettoDaLetture CostruisciLibrettoDaLetture(const db::Database& lavoro,
                                              const QString& modoCalcolo) {
    LibrettoDaLetture libretto;
    libretto.righe.push_back({QString::fromLatin1(RecordIntestazione), QString()});
    libretto.righe.push_back({QString::fromLatin1(RecordParametri), QString()});
    const bool modoI = modoCalcolo == QLatin1String("I");
    QString corrente;
    PercorriLetture(
        lavoro,
        [&](const StazioneElenco& s) {
            corrente = s.Vertice;
            libretto.righe.push_back({QString::fromLatin1(RecordStazione),
                                      s.Vertice + QLatin1Char('|') + s.H_Strum + QLatin1Char('|') +
                                          QString::fromLatin1(NotaStazione) + QLatin1Char('|')});
        },
        [&](const db::Recordset& rs) {
            const CampiLettura lettura = CampiDellaLettura(rs, modoI);
            libretto.righe.push_back({QString::fromLatin1(RecordLettura), lettura.campi});
            if (lettura.incompleta)
                libretto.incomplete.append(corrente + QStringLiteral(" - ") +
                                           Testo(rs, Punto).trimmed());
        });
    return libretto;
}

QString MessaggioLettureIncomplete(const QStringList& incomplete) {
    return QStringLiteral("Letture senza azimut, zenit o distanza (campi lasciati vuoti nel "
                          "libretto):\n") +
           incomplete.join(QLatin1Char('\n'));
}

} // namespace gravo
