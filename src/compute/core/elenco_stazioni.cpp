/*
 * Builds the station lists from the job's tables by walking each one and passing every candidate
 * name through a single filter that drops blanks and repeats. The order of the walks matters,
 * because the first entry for a name wins: a traverse station keeps its height even when an
 * isolated vertex or a reading repeats the name with another. Keys are split by fixed widths, the
 * station first and the point after it.
 */
#include "compute/core/elenco_stazioni.h"

#include "compute/core/misure_rilievo.h"
#include "compute/core/tabelle_lavoro.h"
#include "platform/db/database.h"
#include "platform/db/lettura.h"

#include <algorithm>

namespace gravo {

namespace {

// The first 16 characters of a key hold the station and the next 6 the point, so the point starts
// at offset 16, which is character 17 for SQLite's substr.
constexpr int LunghezzaNome = 16;
constexpr int SpaziStazione = 6;

QString Testo(const db::Recordset& rs, int posizione) {
    const QVariant valore = rs.Fields(posizione).Value();
    return valore.isNull() ? QString() : valore.toString();
}

// Adds the name unless it is blank or already listed.
template <class Elenco, class Nome>
void Aggiungi(Elenco& elenco, const QString& nome, Nome&& nomeDi,
              const typename Elenco::value_type& voce) {
    // The search is linear and keeps table order; a repeated name leaves the earlier entry, height
    // included, untouched.
    if (nome.isEmpty() || std::any_of(elenco.begin(), elenco.end(),
                                      [&](const auto& v) { return StessoNome(nomeDi(v), nome); })) {
        return;
    }
    elenco.push_back(voce);
}

db::Recordset Apri(const db::Database& lavoro, const char* nome) {
    db::Recordset rs = lavoro.OpenRecordset(QString::fromLatin1(nome));
    // With the primary index set, the rows come in key order.
    rs.SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
    return rs;
}

// The two field numbers are positions in the given table, which differ between the traverse (1, 2)
// and the isolated vertices (6, 7).
void AggiungiDaTabella(std::vector<StazioneElenco>& elenco, const db::Database& lavoro,
                       const char* tabella, int campoNome, int campoAltezza) {
    const auto nomeDi = [](const StazioneElenco& v) { return v.Vertice; };
    db::Recordset rs = Apri(lavoro, tabella);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString nome = Testo(rs, campoNome).trimmed();
        Aggiungi(elenco, nome, nomeDi, StazioneElenco{nome, Testo(rs, campoAltezza)});
    }
    rs.Close();
}

} // namespace

bool ChiaveDiStazione(const QString& chiave) {
    // A key of 16 characters or fewer has no point part and so counts as a station row too.
    return chiave.mid(LunghezzaNome, SpaziStazione).trimmed().isEmpty();
}

QString StazioneDellaChiave(const QString& chiave) {
    return chiave.left(LunghezzaNome).trimmed();
}

std::vector<StazioneElenco> ElencoStazioni(const db::Database& lavoro) {
    db::Lettura lettura(lavoro);
    std::vector<StazioneElenco> elenco;
    AggiungiDaTabella(elenco, lavoro, tabelle_lavoro::Poligonale, 1, 2);
    AggiungiDaTabella(elenco, lavoro, tabelle_lavoro::VerticiIsolati, 6, 7);
    const auto nomeDi = [](const StazioneElenco& v) { return v.Vertice; };
    // Only the station rows, picked out by SQLite: a key's point part is its trimmed point name,
    // blank only for a station's own row. A walk of every reading would cost a step each.
    db::Recordset rs = lavoro.OpenRecordset(
        QStringLiteral("SELECT Chiave, H_Prisma FROM %1 WHERE rtrim(substr(Chiave, %2, %3)) = '' "
                       "ORDER BY Chiave")
            .arg(QString::fromLatin1(tabelle_lavoro::PuntiBattuti))
            .arg(LunghezzaNome + 1)
            .arg(SpaziStazione),
        db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString chiave = Testo(rs, 0);
        if (ChiaveDiStazione(chiave)) {
            const QString nome = StazioneDellaChiave(chiave);
            Aggiungi(elenco, nome, nomeDi, StazioneElenco{nome, Testo(rs, 1)});
        }
    }
    rs.Close();
    return elenco;
}

QStringList ElencoStazioniCoordinate(const db::Database& lavoro) {
    db::Lettura lettura(lavoro);
    QStringList elenco;
    const auto nomeDi = [](const QString& v) { return v; };
    db::Recordset rs = Apri(lavoro, tabelle_lavoro::CoordinatePunti);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString chiave = Testo(rs, 0);
        // Rows of single points are skipped here in code, not by the query as for the readings.
        if (ChiaveDiStazione(chiave)) {
            const QString nome = StazioneDellaChiave(chiave);
            Aggiungi(elenco, nome, nomeDi, nome);
        }
    }
    rs.Close();
    return elenco;
}

} // namespace gravo
