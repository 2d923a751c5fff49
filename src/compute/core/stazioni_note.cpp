/*
 * Scans the readings table for station rows and picks the one that supplies a known value to a
 * traverse. LeggiStazioniNote produces the list in index order; ScegliStazioneNota walks it with
 * the caller's test, so one list can serve several choices. The first match depends on that order,
 * which the selection does not re-establish.
 */
#include "compute/core/stazioni_note.h"

#include "compute/core/elenco_stazioni.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/tabelle_lavoro.h"
#include "platform/db/database.h"
#include "platform/db/lettura.h"

namespace gravo {

namespace {

QString Testo(const db::Recordset& rs, int posizione) {
    const QVariant valore = rs.Fields(posizione).Value();
    return valore.isNull() ? QString() : valore.toString();
}

bool DellaPoligonale(const QString& nome, const StatoPoligonale& poligonale, bool conVertici) {
    // Stations are numbered from 1 up to and including NumStazioni().
    for (int k = 1; k <= poligonale.NumStazioni(); ++k) {
        if (StessoNome(poligonale.Stazioni[k].Vertice, nome)) {
            return true;
        }
    }
    if (conVertici) {
        for (const VerticeIsolato& v : poligonale.Isolati) {
            if (StessoNome(v.Vertice, nome)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::vector<StazioneNota> LeggiStazioniNote(const db::Database& lavoro) {
    db::Lettura lettura(lavoro);
    db::Recordset rs = lavoro.OpenRecordset(QString::fromLatin1(tabelle_lavoro::PuntiBattuti));
    // Set before the loop because the row order decides which row counts as first later on.
    rs.SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
    std::vector<StazioneNota> note;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString chiave = Testo(rs, 0);
        if (ChiaveDiStazione(chiave)) {
            note.push_back(StazioneNota{StazioneDellaChiave(chiave), LeggiMisura(Testo(rs, 5)),
                                        LeggiMisura(Testo(rs, 6)), LeggiMisura(Testo(rs, 7))});
        }
    }
    rs.Close();
    return note;
}

SceltaStazioneNota ScegliStazioneNota(const std::vector<StazioneNota>& note,
                                      const StatoPoligonale& poligonale, bool conVertici,
                                      const std::function<bool(const StazioneNota&)>& porta) {
    SceltaStazioneNota esito;
    for (const StazioneNota& nota : note) {
        if (!porta(nota)) {
            continue;
        }
        // A row outside the traverse never raises the count; the first one is kept for the caller.
        if (!DellaPoligonale(nota.nome, poligonale, conVertici)) {
            if (!esito.estranea) {
                esito.estranea = nota;
            }
            continue;
        }
        // With three matching rows, scelta stays the first and candidate ends at 3.
        if (++esito.candidate == 1) {
            esito.scelta = nota;
        }
    }
    return esito;
}

} // namespace gravo
