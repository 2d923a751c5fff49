/*
 * Finds the station at one end of the traverse, then scans that station's stored readings for the
 * codes in their descriptions and collects the values for the tie-in boxes. The scan relies on the
 * primary key order, in which a station's readings lie next to each other, with the station name
 * in the first 16 characters of the key and the point name after it. Each value passes through
 * Assegna, which either keeps it or adds a sentence to `scartate`.
 */
#include "editors/core/fuori_centro_letture.h"

#include "app/core/formatta_riga.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/tabelle_lavoro.h"
#include "editors/core/fuori_centro_numeri.h"
#include "platform/db/database.h"
#include "platform/db/lettura.h"
#include "platform/testo/numeri_runtime.h"

#include <cmath>

namespace gravo {

namespace {

constexpr int LarghezzaNome = 16;

// Null and an empty text look the same in the result, so callers that must tell a missing value
// apart ask Nullo first.
QString Testo(const db::Recordset& rs, const char* campo) {
    const QVariant valore = rs.Fields(QString::fromLatin1(campo)).Value();
    return valore.isNull() ? QString() : valore.toString();
}

bool Nullo(const db::Recordset& rs, const char* campo) {
    return rs.Fields(QString::fromLatin1(campo)).Value().isNull();
}

// The station of the tie-in: the first traverse row in key order for the opening, the last for
// the closing; empty when the traverse has no row.
std::optional<QString> StazioneEstremo(const db::Database& lavoro, bool chiusura) {
    db::Recordset rs = lavoro.OpenRecordset(QString::fromLatin1(tabelle_lavoro::Poligonale));
    rs.SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
    if (rs.Eof())
        return std::nullopt;
    if (chiusura)
        rs.MoveLast();
    // Trimmed and in upper case, the form to which the scan brings the station part of each key
    // before comparing.
    const QString stazione = Testo(rs, "Vertice").trimmed().toUpper();
    rs.Close();
    return stazione;
}

// Slope distance times the sine of the zenith angle; none when the zenith is missing or 0.
std::optional<QString> DistanzaRidotta(const db::Recordset& rs, const QString& modoCalcolo) {
    if (modoCalcolo != QLatin1String("I"))
        return Nullo(rs, "Distanza") ? std::nullopt : std::optional(Testo(rs, "Distanza"));
    if (Nullo(rs, "Distanza") || Nullo(rs, "Zh/Disl"))
        return std::nullopt;
    const double zenit = Val(Testo(rs, "Zh/Disl"));
    // The sine of 0 would turn any slope distance into 0, so no value is given instead of a false
    // one.
    if (zenit == 0)
        return std::nullopt;
    // A slope distance of 200 with a zenith of 50 gon (45 degrees) gives 200 * 0.70711, that is
    // 141.421 with three decimals.
    const double distanza = Val(Testo(rs, "Distanza")) * std::sin(Radianti(zenit));
    return FormattaRiga(QStringLiteral("######0.000"), TestoNumero(distanza), NumeroLargo::Intero)
        .riga.trimmed();
}

// Keeps `valore` for box `casella` when the box can take it, else says why it is left out.
void Assegna(std::optional<QString>& destinazione, const std::optional<QString>& valore,
             int casella, const QString& punto, LettureFuoriCentro& esito) {
    // A missing value is not an error: no sentence is added, and what an earlier reading gave
    // stays.
    if (!valore)
        return;
    if (CasellaFuoriCentroValida(casella, *valore)) {
        // Overwrites what an earlier reading gave, which is how the last one in key order wins. A
        // later value that the box refuses does not clear the earlier one.
        destinazione = *valore;
        return;
    }
    esito.scartate.append(QStringLiteral("Punto %1: il valore \"%2\" non è %3; non è stato copiato")
                              .arg(punto, *valore, AmmessoFuoriCentro(casella)));
}

} // namespace

LettureFuoriCentro ConsultaOrientamenti(const db::Database& lavoro, bool chiusura,
                                        const QString& modoCalcolo) {
    LettureFuoriCentro esito;
    db::Lettura lettura(lavoro);
    const std::optional<QString> stazione = StazioneEstremo(lavoro, chiusura);
    if (!stazione) {
        // Tells an undefined traverse apart from a search that found no coded reading, since the
        // three values are empty in both cases.
        esito.poligonaleDefinita = false;
        return esito;
    }
    const QString codiceOrientamento = chiusura ? QStringLiteral("(OC)") : QStringLiteral("(OA)");
    const QString codiceAppoggio = chiusura ? QStringLiteral("(AC)") : QStringLiteral("(AA)");
    db::Recordset rs = lavoro.OpenRecordset(QString::fromLatin1(tabelle_lavoro::PuntiBattuti));
    rs.SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
    // Past the station's own row: its readings follow in the order of their point names.
    const QString chiaveStazione =
        stazione->leftJustified(LarghezzaNome, u' ', true) + QString(LarghezzaNome, u' ');
    // The key sought is the station name padded or cut to 16 characters, then 16 blanks. For "A1"
    // that is "A1" and 30 blanks, and ">" lands on the first key after it.
    rs.Seek(QStringLiteral(">"), chiaveStazione);
    for (; !rs.NoMatch() && !rs.Eof(); rs.MoveNext()) {
        const QString chiave = Testo(rs, "Chiave");
        // The first key of another station ends the scan, as none of this station's readings can
        // follow it in key order.
        if (chiave.left(LarghezzaNome).trimmed().toUpper() != *stazione)
            break;
        if (Nullo(rs, "Descrizione"))
            continue;
        const QString descrizione = Testo(rs, "Descrizione").toUpper();
        const QString punto = chiave.mid(LarghezzaNome).trimmed();
        const std::optional<QString> azimut =
            Nullo(rs, "Azimut") ? std::nullopt : std::optional(Testo(rs, "Azimut"));
        if (descrizione.contains(codiceOrientamento)) {
            Assegna(esito.hzOrientamento, azimut, CasellaHzOrientamento, punto, esito);
        } else if (descrizione.contains(codiceAppoggio)) {
            Assegna(esito.hzAppoggio, azimut, CasellaHzAppoggio, punto, esito);
            // Angle and distance are judged separately, so one can be copied while the other is
            // refused or missing.
            Assegna(esito.distanza, DistanzaRidotta(rs, modoCalcolo), CasellaDistanza, punto,
                    esito);
        }
    }
    rs.Close();
    return esito;
}

} // namespace gravo
