#include "fiducial/core/cerca_pf.h"

#include "app/core/archivio.h"
#include "app/core/carica_griglia.h"
#include "app/core/testi_numerici.h"
#include "fiducial/core/elenco_pf_dati.h"
#include "platform/db/database.h"
#include "platform/db/istruzione.h"
#include "platform/db/nomi_sql.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/numeri_runtime.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <vector>

namespace gravo {

namespace {

// The rows found are fetched whole this many at a time, so that they show while the search
// goes on and one query is not needed for each.
constexpr int RigheALotto = 200;

QString Tabella(const char* nome) {
    return db::NomeSql(QString::fromLatin1(nome));
}

double NumeroDigitato(const QString& testo) {
    return Val(NormalizzaNumero(testo));
}

// A stored coordinate as the program reads a number (NormalizzaNumero, then the number): a
// number and nothing else, or nothing (an empty text never reads as 0, which would put the
// point at the origin).
std::optional<double> Coordinata(const QString& testo) {
    const QString normale = NormalizzaNumero(testo.trimmed());
    if (normale.isEmpty() || !NumeroLeggibile(normale))
        return std::nullopt;
    return Val(normale);
}

// The same for the text as the archive holds it. Nearly every coordinate is plain digits with
// a point: such a one is read in place, without a QString, since the search reads every
// coordinate of the catalogue; any other text goes the general way.
std::optional<double> Coordinata(QByteArrayView testo) {
    testo = testo.trimmed();
    const char* inizio = testo.data();
    const char* fine = inizio + testo.size();
    const char* c = inizio;
    if (c != fine && *c == '-')
        ++c;
    const char* cifre = c;
    bool punto = false;
    for (; c != fine; ++c) {
        if (*c == '.' && !punto)
            punto = true;
        else if (*c < '0' || *c > '9')
            return Coordinata(QString::fromUtf8(testo));
    }
    // At least one digit besides the point.
    if (c - cifre < (punto ? 2 : 1))
        return Coordinata(QString::fromUtf8(testo));
    double valore = 0.0;
    const std::from_chars_result letto = std::from_chars(inizio, fine, valore);
    if (letto.ec != std::errc() || letto.ptr != fine)
        return Coordinata(QString::fromUtf8(testo));
    return valore;
}

// Appends the rows of `rowid` from the query over `tabella`, in the table's order; the
// grid's column `prima` takes field `primoCampo`, and so on; a numbering column 0 when asked.
int AccodaRighe(ModelloGriglia& griglia, db::Database& archivio, const char* tabella,
                const std::vector<qint64>& rowid, int righeScritte, int primaColonna,
                int primoCampo, const QLocale& locale) {
    if (rowid.empty())
        return righeScritte;
    QString segnaposti;
    QVariantList valori;
    for (const qint64 id : rowid) {
        segnaposti += segnaposti.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        valori.append(id);
    }
    db::Recordset rs = archivio.OpenRecordset(QStringLiteral("SELECT * FROM ") + Tabella(tabella) +
                                                  QStringLiteral(" WHERE rowid IN (") + segnaposti +
                                                  QStringLiteral(") ORDER BY rowid"),
                                              db::dbOpenSnapshot, valori);
    const int campi = std::min(rs.Fields().Count() - primoCampo, griglia.Cols() - primaColonna);
    for (; !rs.Eof(); rs.MoveNext()) {
        const int riga = AggiungiRigaRisultato(griglia, righeScritte++);
        if (primaColonna > 0)
            griglia.setTextMatrix(riga, 0, QString::number(righeScritte));
        for (int c = 0; c < campi; ++c)
            griglia.setTextMatrix(riga, primaColonna + c,
                                  TestoDaValore(rs.Fields(primoCampo + c).Value(), locale));
    }
    return righeScritte;
}

} // namespace

EsitoRicerca ScorriRisultati(ModelloGriglia& griglia, db::Database& archivio, const char* tabella,
                             const QString& sql, const QVariantList& valori, int primaColonna,
                             int primoCampo, const QLocale& locale, const ProseguiRicerca& prosegui,
                             const SceltaRiga& scelta) {
    SvuotaGriglia(griglia);
    EsitoRicerca esito;
    std::vector<qint64> trovate;
    const auto accoda = [&] {
        esito.righe = AccodaRighe(griglia, archivio, tabella, trovate, esito.righe, primaColonna,
                                  primoCampo, locale);
        trovate.clear();
    };
    archivio.ScorriRighe(sql, valori, [&](const db::Istruzione& riga) {
        if (scelta(riga, esito))
            trovate.push_back(riga.Intero(0));
        if (trovate.size() >= RigheALotto)
            accoda();
        esito.interrotta = !prosegui();
        return !esito.interrotta;
    });
    accoda();
    griglia.setCellaCorrente(1, 0);
    return esito;
}

namespace {

bool NumeroIntero(const QString& testo) {
    static const QRegularExpression intero(QStringLiteral("^-?[0-9]+$"));
    return testo.isEmpty() || intero.match(testo).hasMatch();
}

// The conditions of one side of a row on one point: the municipality always, each box that
// holds something on its column; every value a parameter.
QString Lato(int lato, const QString& comune, const PuntoFiltro& punto, QVariantList& valori) {
    const QString n = QString::number(lato);
    QString testo = QStringLiteral("Comune") + n + QStringLiteral(" = ?");
    valori.append(comune);
    const auto campo = [&](const char* colonna, const QString& valore, bool numero) {
        if (valore.isEmpty())
            return;
        testo +=
            QStringLiteral(" AND ") + QString::fromLatin1(colonna) + n + QStringLiteral(" = ?");
        valori.append(numero ? QVariant(valore.toLongLong()) : QVariant(valore));
    };
    campo("Sezione", punto.sezione, false);
    campo("Foglio", punto.foglio, true);
    campo("allegato", punto.allegato, false);
    campo("PF", punto.pf, true);
    return QLatin1Char('(') + testo + QLatin1Char(')');
}

} // namespace

int AggiungiRigaRisultato(ModelloGriglia& griglia, int righeScritte) {
    if (righeScritte > 0)
        griglia.setRows(griglia.Rows() + 1);
    return griglia.Rows() - 1;
}

std::optional<RicercaDistanza> LeggiRicercaDistanza(const QString& x0, const QString& y0,
                                                    const QString& distanza,
                                                    const QString& comune) {
    RicercaDistanza ricerca{NumeroDigitato(x0), NumeroDigitato(y0), NumeroDigitato(distanza),
                            comune.trimmed().toUpper()};
    if (ricerca.distanza == 0.0)
        return std::nullopt;
    return ricerca;
}

EsitoRicerca CercaPFDistanza(ModelloGriglia& lavori, db::Database& archivio,
                             const RicercaDistanza& ricerca, const QLocale& locale,
                             const ProseguiRicerca& prosegui) {
    QString sql = QStringLiteral("SELECT rowid, X, Y FROM ") + Tabella(TabellaPFCatasto);
    QVariantList valori;
    if (!ricerca.comune.isEmpty()) {
        sql += QStringLiteral(" WHERE Comune = ?");
        valori.append(ricerca.comune);
    }
    sql += QStringLiteral(" ORDER BY rowid");
    return ScorriRisultati(lavori, archivio, TabellaPFCatasto, sql, valori, 0, 1, locale, prosegui,
                           [&ricerca](const db::Istruzione& riga, EsitoRicerca& esito) {
                               if (riga.Nullo(1) || riga.Nullo(2))
                                   return false;
                               const std::optional<double> cx = Coordinata(riga.TestoUtf8(1));
                               const std::optional<double> cy = Coordinata(riga.TestoUtf8(2));
                               if (!cx || !cy) {
                                   ++esito.scartati;
                                   return false;
                               }
                               const double dx = *cx - ricerca.x0;
                               const double dy = *cy - ricerca.y0;
                               return std::sqrt(dx * dx + dy * dy) < ricerca.distanza;
                           });
}

std::optional<CondizioneSql> CondizioneMisurate(const RicercaMisurate& filtro) {
    for (const PuntoFiltro* p : {&filtro.punto1, &filtro.punto2})
        if (!NumeroIntero(p->foglio) || !NumeroIntero(p->pf))
            return std::nullopt;
    const QString c1 = filtro.comune1.toUpper();
    const QString c2 = filtro.comune2.isEmpty() ? c1 : filtro.comune2.toUpper();
    CondizioneSql condizione;
    QVariantList& v = condizione.valori;
    // One side after the other: the values go in the order their "?" stand in the text.
    const auto lati = [&v](const QString& comuneA, const PuntoFiltro& a, const QString& comuneB,
                           const PuntoFiltro& b, const char* unione) {
        const QString primo = Lato(1, comuneA, a, v);
        return primo + QString::fromLatin1(unione) + Lato(2, comuneB, b, v);
    };
    if (filtro.punto2.vuoto()) {
        condizione.testo = lati(c1, filtro.punto1, c1, filtro.punto1, " OR ");
        return condizione;
    }
    const QString diritta = lati(c1, filtro.punto1, c2, filtro.punto2, " AND ");
    const QString rovescia = lati(c2, filtro.punto2, c1, filtro.punto1, " AND ");
    condizione.testo =
        QLatin1Char('(') + diritta + QStringLiteral(") OR (") + rovescia + QLatin1Char(')');
    return condizione;
}

EsitoRicerca FiltraMisurate(ModelloGriglia& flex1, db::Database& archivio,
                            const CondizioneSql& condizione, const QLocale& locale,
                            const ProseguiRicerca& prosegui) {
    const QString sql = QStringLiteral("SELECT rowid FROM ") + Tabella(TabellaMisurate) +
                        QStringLiteral(" WHERE ") + condizione.testo +
                        QStringLiteral(" ORDER BY rowid");
    return ScorriRisultati(flex1, archivio, TabellaMisurate, sql, condizione.valori, 1, 0, locale,
                           prosegui, [](const db::Istruzione&, EsitoRicerca&) { return true; });
}

} // namespace gravo
