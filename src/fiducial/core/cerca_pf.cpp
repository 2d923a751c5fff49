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
#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <vector>

namespace gravo {

namespace {

// The rows found are fetched whole this many at a time, so that they show while the search
// goes on and one query is not needed for each.
constexpr int RigheALotto = 200;

// The rows a statement of the scan reads before it ends: few enough that the lock it holds
// meanwhile goes unnoticed, enough that the statements cost little beside the reading.
constexpr int RigheLettura = 2000;

QString Tabella(const char* nome) {
    return db::NomeSql(QString::fromLatin1(nome));
}

double NumeroDigitato(const QString& testo) {
    return Val(NormalizzaNumero(testo));
}

// Whole millimetres, the catalogue's unit: distances worked out in them are exact.
using Millimetri = qint64;

// A value of this many millimetres or more (2^53, about 9e12 m) is no position a survey can
// hold; below it a double holds every millimetre exactly, and the differences and squares
// below cannot overflow.
constexpr Millimetri LimiteMillimetri = Millimetri{1} << 53;

// Metres to the nearest millimetre; nothing beyond the limit.
std::optional<Millimetri> InMillimetri(double metri) {
    const double mm = std::round(metri * 1000.0);
    if (!(std::fabs(mm) < static_cast<double>(LimiteMillimetri)))
        return std::nullopt;
    return static_cast<Millimetri>(mm);
}

// A stored coordinate as the program reads a number (NormalizzaNumero, then the number): a
// number and nothing else, or nothing (an empty text never reads as 0, which would put the
// point at the origin).
std::optional<Millimetri> Coordinata(const QString& testo) {
    const QString normale = NormalizzaNumero(testo.trimmed());
    if (normale.isEmpty() || !NumeroLeggibile(normale))
        return std::nullopt;
    return InMillimetri(Val(normale));
}

// The same for the text as the archive holds it. Nearly every coordinate is plain digits with
// a point and at most three decimals: such a one is read digit by digit straight into
// millimetres, without a QString or a double, since the search reads every coordinate of the
// catalogue; any other text goes the general way.
std::optional<Millimetri> Coordinata(QByteArrayView testo) {
    const char* c = testo.data();
    const char* fine = c + testo.size();
    const bool negativo = c != fine && *c == '-';
    if (negativo)
        ++c;
    Millimetri valore = 0;
    int cifre = 0;
    int decimali = -1; // none before the point
    for (; c != fine; ++c) {
        if (*c == '.' && decimali < 0) {
            decimali = 0;
            continue;
        }
        // Fifteen digits keep the value far from the 64 bits' end.
        if (*c < '0' || *c > '9' || (decimali >= 0 && ++decimali > 3) || ++cifre > 15)
            return Coordinata(QString::fromUtf8(testo));
        valore = valore * 10 + (*c - '0');
    }
    if (cifre == 0)
        return Coordinata(QString::fromUtf8(testo));
    for (int d = std::max(decimali, 0); d < 3; ++d)
        valore *= 10;
    if (valore >= LimiteMillimetri)
        return std::nullopt;
    return negativo ? -valore : valore;
}

// A coordinate of the row without its blanks; empty when Null or blank, which is no value.
QByteArrayView TestoCoordinata(const db::Istruzione& riga, int colonna) {
    return riga.Nullo(colonna) ? QByteArrayView() : riga.TestoUtf8(colonna).trimmed();
}

// A number below 2^128, for the squares of the widest distances.
struct Intero128 {
    quint64 alto = 0;
    quint64 basso = 0;
    auto operator<=>(const Intero128&) const = default;
};

// a², for a below 2^63, by its 32-bit halves.
Intero128 Quadrato(quint64 a) {
    const quint64 a1 = a >> 32;
    const quint64 a0 = a & 0xFFFF'FFFFu;
    const quint64 p01 = a0 * a1; // a² = a1² 2^64 + 2 a0 a1 2^32 + a0²
    Intero128 q{a1 * a1 + (p01 >> 31), a0 * a0};
    const quint64 medio = p01 << 33;
    q.basso += medio;
    if (q.basso < medio)
        ++q.alto;
    return q;
}

Intero128 Somma(Intero128 a, Intero128 b) {
    Intero128 s{a.alto + b.alto, a.basso + b.basso};
    if (s.basso < a.basso)
        ++s.alto;
    return s;
}

// The widest distance whose square and twice it fit 64 bits unsigned: 3 037 000 499 mm.
constexpr quint64 LimiteQuadrati = 3'037'000'499u;

// dx² + dy² < d², exactly; |dx|, |dy| and d below 2^62. A side as long as d is already too far,
// which keeps the sum below 2 d² and, for the distances a survey searches, within 64 bits.
bool EntroDistanza(Millimetri dx, Millimetri dy, Millimetri d) {
    if (d <= 0)
        return false;
    const quint64 ax = static_cast<quint64>(dx < 0 ? -dx : dx);
    const quint64 ay = static_cast<quint64>(dy < 0 ? -dy : dy);
    const quint64 ud = static_cast<quint64>(d);
    if (ax >= ud || ay >= ud)
        return false;
    if (ud <= LimiteQuadrati)
        return ax * ax + ay * ay < ud * ud;
    return Somma(Quadrato(ax), Quadrato(ay)) < Quadrato(ud);
}

// A typed value in millimetres, kept within the limit: a centre or a distance beyond it has no
// point of the catalogue near it, or every one within it.
Millimetri MillimetriDigitati(double metri, Millimetri limite) {
    const double mm = std::round(metri * 1000.0);
    if (std::isnan(mm))
        return 0;
    return static_cast<Millimetri>(
        std::clamp(mm, -static_cast<double>(limite), static_cast<double>(limite)));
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

// One row of a batch as the scan read it: whether it is a result, and what it adds to the
// counts of the rows left out; the counts go into the outcome only once the row's turn has come
// without a stop.
struct RigaLetta {
    qint64 rowid = 0;
    bool risultato = false;
    EsitoRicerca esclusi;
};

// The batch query: the rows from a rowid on, in rowid order, at most RigheLettura of them; the
// condition's values come first, then the rowid and the count.
QString TestoLotto(const char* tabella, const QString& colonne, const QString& condizione) {
    QString sql = QStringLiteral("SELECT rowid");
    if (!colonne.isEmpty())
        sql += QStringLiteral(", ") + colonne;
    sql += QStringLiteral(" FROM ") + Tabella(tabella) + QStringLiteral(" WHERE ");
    if (!condizione.isEmpty())
        sql += QLatin1Char('(') + condizione + QStringLiteral(") AND ");
    return sql + QStringLiteral("rowid >= ? ORDER BY rowid LIMIT ?");
}

// Reads the batch from rowid `primo` on; the statement is over when it returns. Gives the rowid
// the next batch starts from, none after the last.
std::optional<qint64> LeggiLotto(const db::Database& archivio, const QString& sql,
                                 QVariantList valori, qint64 primo, const SceltaRiga& scelta,
                                 std::vector<RigaLetta>& lotto) {
    lotto.clear();
    valori << QVariant(primo) << QVariant(RigheLettura);
    archivio.ScorriRighe(sql, valori, [&](const db::Istruzione& riga) {
        RigaLetta letta;
        letta.rowid = riga.Intero(0);
        letta.risultato = scelta(riga, letta.esclusi);
        lotto.push_back(letta);
        return true;
    });
    if (lotto.size() < static_cast<size_t>(RigheLettura) ||
        lotto.back().rowid == std::numeric_limits<qint64>::max())
        return std::nullopt;
    return lotto.back().rowid + 1;
}

} // namespace

EsitoRicerca ScorriRisultati(ModelloGriglia& griglia, db::Database& archivio, const char* tabella,
                             const QString& colonne, const CondizioneSql& condizione,
                             int primaColonna, int primoCampo, const QLocale& locale,
                             const ProseguiRicerca& prosegui, const SceltaRiga& scelta) {
    SvuotaGriglia(griglia);
    const QString sql = TestoLotto(tabella, colonne, condizione.testo);
    EsitoRicerca esito;
    std::vector<qint64> trovate;
    const auto accoda = [&] {
        esito.righe = AccodaRighe(griglia, archivio, tabella, trovate, esito.righe, primaColonna,
                                  primoCampo, locale);
        trovate.clear();
    };
    std::vector<RigaLetta> lotto;
    std::optional<qint64> primo = std::numeric_limits<qint64>::min();
    while (primo && !esito.interrotta) {
        primo = LeggiLotto(archivio, sql, condizione.valori, *primo, scelta, lotto);
        for (const RigaLetta& riga : lotto) {
            esito.scartati += riga.esclusi.scartati;
            esito.senzaCoordinate += riga.esclusi.senzaCoordinate;
            if (riga.risultato)
                trovate.push_back(riga.rowid);
            if (trovate.size() >= RigheALotto)
                accoda();
            esito.interrotta = !prosegui();
            if (esito.interrotta)
                break;
        }
    }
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
    // The import keeps the annex's two columns as they stand ("B "): the annex compares
    // without its blanks, as the archive compares texts, without regard to case.
    if (!punto.allegato.isEmpty()) {
        testo += QStringLiteral(" AND trim(allegato") + n + QStringLiteral(") = ? COLLATE NOCASE");
        valori.append(punto.allegato.trimmed());
    }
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
    CondizioneSql comune;
    if (!ricerca.comune.isEmpty())
        comune = {QStringLiteral("Comune = ?"), {ricerca.comune}};
    // A catalogued point lies within 2^53 mm of the origin, a centre kept within that too is
    // within 2^54 mm of it, and a distance of 2^55 mm takes in every one.
    const Millimetri x0 = MillimetriDigitati(ricerca.x0, LimiteMillimetri);
    const Millimetri y0 = MillimetriDigitati(ricerca.y0, LimiteMillimetri);
    const Millimetri d = MillimetriDigitati(ricerca.distanza, LimiteMillimetri << 2);
    return ScorriRisultati(lavori, archivio, TabellaPFCatasto, QStringLiteral("X, Y"), comune, 0, 1,
                           locale, prosegui,
                           [x0, y0, d](const db::Istruzione& riga, EsitoRicerca& esito) {
                               const QByteArrayView x = TestoCoordinata(riga, 1);
                               const QByteArrayView y = TestoCoordinata(riga, 2);
                               if (x.isEmpty() || y.isEmpty()) {
                                   ++esito.senzaCoordinate;
                                   return false;
                               }
                               const std::optional<Millimetri> cx = Coordinata(x);
                               const std::optional<Millimetri> cy = Coordinata(y);
                               if (!cx || !cy) {
                                   ++esito.scartati;
                                   return false;
                               }
                               return EntroDistanza(*cx - x0, *cy - y0, d);
                           });
}

QString TestoPuntiEsclusi(const EsitoRicerca& esito) {
    QStringList testi;
    if (esito.senzaCoordinate > 0)
        testi << QString::fromUtf8(TestoSenzaCoordinate).arg(esito.senzaCoordinate);
    if (esito.scartati > 0)
        testi << QString::fromUtf8(TestoCoordinateNonNumeriche).arg(esito.scartati);
    return testi.join(u' ');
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
    return ScorriRisultati(flex1, archivio, TabellaMisurate, QString(), condizione, 1, 0, locale,
                           prosegui, [](const db::Istruzione&, EsitoRicerca&) { return true; });
}

} // namespace gravo
