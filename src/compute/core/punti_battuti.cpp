/*
 * Reduces the readings of the table "Punti_battuti" to coordinates and writes them to the listing
 * and to a points file. Stations are gathered first, from the computed traverse and, for the field
 * book, from the table as well; the table is then searched once per station and its consecutive
 * rows are read into a block. Each row goes through CalcolaPuntoBattuto, which needs the station's
 * position, correction and heights already settled. The writers work only on finished blocks and
 * never go back to the table. The reading relies on the primary index, which keeps the rows of one
 * station together.
 */
#include "compute/core/punti_battuti.h"

#include "app/core/schema_lavoro.h"
#include "app/core/strumenti_testo.h"
#include "app/core/testi_numerici.h"
#include "compute/core/carica_poligonale.h"
#include "compute/core/elenco_stazioni.h"
#include "compute/core/listato_risultati.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/righe_listato.h"
#include "compute/core/tabelle_lavoro.h"
#include "compute/core/testi_poligonale.h"
#include "platform/db/database.h"
#include "platform/db/lettura.h"
#include "platform/errore.h"

#include <algorithm>
#include <cmath>

namespace gravo {

namespace {

namespace R = righe_listato;

// Fields are read by position, so the code depends on the table's column order: 0 is the key, 1
// the station, 2 the point, 3 the description, 4 to 7 the measurements. Null reads as empty text.
QString Testo(const db::Recordset& rs, int posizione) {
    const QVariant valore = rs.Fields(posizione).Value();
    return valore.isNull() ? QString() : valore.toString();
}

// The station's own row: its known position, circle correction, elevation (in the
// description) and instrument height.
StazioneBattuti DallaRigaDiStazione(const db::Recordset& rs, const QString& nome) {
    // The values fill StazioneBattuti in the order its members are declared, which is why the
    // positions run 5, 6, 7, 3, 4. Reordering the struct would silently swap them.
    return StazioneBattuti{nome,
                           LeggiMisura(Testo(rs, 5)),
                           LeggiMisura(Testo(rs, 6)),
                           LeggiMisura(Testo(rs, 7)),
                           LeggiMisura(Testo(rs, 3)),
                           LeggiMisura(Testo(rs, 4))};
}

// The readings of one station, from the current row of the table on.
// `libretto`: the field book, which lists a reading it cannot compute as stored.
BloccoPuntiBattuti LeggiBlocco(db::Recordset& rs, const StazioneBattuti& stazione, bool modoI,
                               OrigineStazioni origine, bool libretto) {
    // Expects the cursor on the first row at or after the station's key. That row may belong to a
    // later station when this one has no rows, and the block then comes back without points.
    // `origine` decides where the station's values come from and `libretto` what happens to a
    // reading that cannot be computed; they are separate because an isolated vertex in the field
    // book keeps its computed position.
    BloccoPuntiBattuti blocco{stazione, {}};
    const bool rigaDiStazione = ChiaveDiStazione(Testo(rs, 0));
    if (origine == OrigineStazioni::Letture) {
        const bool propria =
            rigaDiStazione && StessoNome(StazioneDellaChiave(Testo(rs, 0)), stazione.nome);
        // The station is replaced as a whole, so a known position from the table is never mixed
        // with a computed correction or elevation. Without a row of its own, everything but the
        // name is 0.
        blocco.stazione =
            propria ? DallaRigaDiStazione(rs, stazione.nome) : StazioneBattuti{stazione.nome};
        // A traverse typed in the editors has no station rows, or rows without a height:
        // the instrument height is then the one the traverse itself uses.
        if (!propria || Testo(rs, 4).trimmed().isEmpty()) {
            blocco.stazione.altezzaStrumento = stazione.altezzaStrumento;
        }
    }
    // A station row holds no reading and is stepped over. If it is another station's, the name
    // test below fails at the next row and the loop does not start.
    if (rigaDiStazione) {
        rs.MoveNext();
    }
    // Compares with the name passed in, not with blocco.stazione.nome, which is rewritten from the
    // first reading inside the loop.
    for (; !rs.Eof() && StessoNome(StazioneDellaChiave(Testo(rs, 0)), stazione.nome);
         rs.MoveNext()) {
        PuntoBattuto punto;
        punto.Descrizione = Testo(rs, 3).trimmed();
        // Tested before anything is computed, so a row marked this way cannot raise the error
        // below even when its measurements are unusable.
        if (punto.Descrizione.contains(u'#')) {
            continue;
        }
        punto.Punto = Testo(rs, 2).trimmed();
        // The measurements are kept as normalized text, from which CalcolaPuntoBattuto takes its
        // numbers; the field book can thus still show a reading that gave no result.
        punto.H_Prisma = NormalizzaNumero(Testo(rs, 4));
        punto.Distanza = NormalizzaNumero(Testo(rs, 5));
        punto.ZhDisl = NormalizzaNumero(Testo(rs, 6));
        punto.Azimut = NormalizzaNumero(Testo(rs, 7));
        if (origine == OrigineStazioni::Letture && blocco.punti.empty()) {
            // The heading names the station as its readings do.
            blocco.stazione.nome = Testo(rs, 1).trimmed();
        }
        if (!CalcolaPuntoBattuto(blocco.stazione, modoI, punto)) {
            punto.calcolato = false;
        }
        // Outside the field book a single such reading ends the whole collection, and no block is
        // returned.
        if (!punto.calcolato && !libretto) {
            throw Errore(testi_poligonale::NumeroNonCalcolabile,
                         QString::fromUtf8(testi_poligonale::PuntoNonCalcolabile)
                             .arg(punto.Punto, blocco.stazione.nome));
        }
        blocco.punti.push_back(punto);
    }
    return blocco;
}

// Traverse stations come first and isolated vertices after them. RaccogliPuntiBattuti tells the
// two apart by index alone, so this order must not change.
std::vector<StazioneBattuti> StazioniBattuti(const StatoPoligonale& stato) {
    std::vector<StazioneBattuti> stazioni;
    for (int i = 1; i <= stato.NumStazioni(); ++i) {
        const StazionePoligonale& s = stato.Stazioni[i];
        // The accumulated angular correction is taken off the stations' circle correction; the
        // vertices below use theirs as it stands.
        stazioni.push_back(StazioneBattuti{s.Vertice, s.CoordX, s.CoordY,
                                           s.CorrezioneCerchio - s.CorrezioneAngolareCumulata,
                                           s.QuotaAssoluta, LeggiMisura(s.H_Strum)});
    }
    for (const VerticeIsolato& v : stato.Isolati) {
        stazioni.push_back(StazioneBattuti{v.Vertice, v.CoordX, v.CoordY, v.CorrezioneCerchio,
                                           v.QuotaAssoluta, LeggiMisura(v.H_Strum)});
    }
    return stazioni;
}

// A station without points still gets its full heading. The only caller collects with computed
// stations, where a failed reading raises an error, so every point printed here has its values.
void ScriviBlocco(const BloccoPuntiBattuti& blocco, ListatoRisultati& listato) {
    const StazioneBattuti& s = blocco.stazione;
    listato.rigaVuota();
    listato.rigaVuota();
    listato.riga(R::TitoloPuntiBattuti(s.nome));
    listato.rigaVuota();
    listato.riga(R::CoordinateStazione(s.x, s.y, s.correzione));
    listato.rigaVuota();
    listato.riga(R::QuotaStazione(s.quota, s.altezzaStrumento));
    listato.rigaVuota();
    listato.riga(R::Regola());
    listato.riga(QString::fromUtf8(R::IntestazioneColonne1));
    listato.riga(QString::fromUtf8(R::IntestazioneColonne2));
    listato.riga(R::Regola());
    for (const PuntoBattuto& p : blocco.punti) {
        listato.riga(R::PuntoBattuto(p.Punto, PulisciTesto(p.Descrizione), p.distanza, p.azimut,
                                     p.x, p.y, p.quota));
    }
}

} // namespace

void ScriviFilePunti(const std::vector<BloccoPuntiBattuti>& blocchi, const QString& percorso) {
    ListatoRisultati punti(percorso);
    for (const BloccoPuntiBattuti& blocco : blocchi) {
        for (const PuntoBattuto& p : blocco.punti) {
            // The description was trimmed when read, so leading spaces do not hide the prefix, and
            // "pf12" counts like "PF12". Points not computed are skipped because their coordinates
            // would be the initial zeros.
            if (p.calcolato && p.Descrizione.left(2).toUpper() == QStringLiteral("PF")) {
                punti.riga(R::PuntoFiducialeBattuto(p.Punto, p.x, p.y));
            }
        }
    }
    // Comes after the last line and also runs when no point qualified, so the file is then
    // rewritten without points.
    punti.conferma();
}

// Fills the computed half of punto from its stored texts. In mode "I" the distance is along the
// slope and ZhDisl a zenith angle; otherwise they are already the horizontal distance and the
// height difference. When it returns false, only punto.distanza has been set, to the distance as
// stored.
bool CalcolaPuntoBattuto(const StazioneBattuti& stazione, bool modoI, PuntoBattuto& punto) {
    const double distanza = LeggiMisura(punto.Distanza);
    const double zhDisl = LeggiMisura(punto.ZhDisl);
    double dislivello = zhDisl;
    punto.distanza = distanza;
    if (modoI) {
        const double z = Radianti(zhDisl);
        // The height difference below divides by this tangent, which is 0 for a zenith angle of 0.
        if (std::tan(z) == 0) {
            return false;
        }
        // Slope distance 100 at zenith 50 gon gives 70.71 horizontally, and a height difference of
        // the same 70.71 because the tangent is 1. The second line needs the distance already
        // reduced.
        punto.distanza = distanza * std::sin(z);
        dislivello = (1 / std::tan(z)) * punto.distanza;
    }
    // Station elevation 100, instrument 1.5, prism 1.8 and height difference 2 give 101.7.
    punto.quota =
        stazione.quota + stazione.altezzaStrumento - LeggiMisura(punto.H_Prisma) + dislivello;
    // Folded by one turn only: reading 350 with correction 120 gives 470, hence 70, and 30 with
    // -50 gives 380. Exactly 400 is left as it is.
    double azimut = LeggiMisura(punto.Azimut) + stazione.correzione;
    if (azimut > 400) {
        azimut -= 400;
    } else if (azimut < 0) {
        azimut += 400;
    }
    punto.azimut = azimut;
    // X runs north, so it takes the cosine: 20 metres at azimuth 100 leave x unchanged and add 20
    // to y.
    punto.x = punto.distanza * std::cos(Radianti(azimut)) + stazione.x;
    punto.y = punto.distanza * std::sin(Radianti(azimut)) + stazione.y;
    return true;
}

std::vector<BloccoPuntiBattuti> RaccogliPuntiBattuti(const StatoPoligonale& stato,
                                                     const ContestoCalcolo& c,
                                                     OrigineStazioni origine) {
    std::vector<BloccoPuntiBattuti> blocchi;
    // Held until the function returns, so that the list of stations and their readings come from
    // the same state of the job.
    db::Lettura lettura(c.lavoro);
    db::Recordset rs = c.lavoro.OpenRecordset(QString::fromLatin1(tabelle_lavoro::PuntiBattuti));
    rs.SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
    if (rs.Eof()) {
        return blocchi;
    }
    std::vector<StazioneBattuti> stazioni = StazioniBattuti(stato);
    const int numeroStazioni = stato.NumStazioni();
    // Marks where the traverse's own entries end, taken before the field book appends more. With 5
    // stations and 2 vertices it is 7, so indices 5 and 6 are the vertices.
    const int traverso = static_cast<int>(stazioni.size());
    const bool libretto = origine == OrigineStazioni::Letture;
    if (libretto) {
        // The field book holds every station measured from, the traverse's first.
        for (const QString& nome : StazioniDaiPuntiBattuti(c.lavoro)) {
            const bool presente =
                std::any_of(stazioni.begin(), stazioni.end(),
                            [&nome](const StazioneBattuti& s) { return StessoNome(s.nome, nome); });
            if (!presente) {
                // Only the name is known so far; LeggiBlocco takes the other values from the
                // station's row, if it has one.
                stazioni.push_back(StazioneBattuti{nome});
            }
        }
    }
    for (int k = 0; k < static_cast<int>(stazioni.size()); ++k) {
        const StazioneBattuti& stazione = stazioni[k];
        // An isolated vertex is always placed by the traverse computation.
        const bool vertice = k >= numeroStazioni && k < traverso;
        const OrigineStazioni daDove = vertice ? OrigineStazioni::Calcolate : origine;
        // The key with an empty point sorts ahead of the station's readings, so the search lands
        // on its own row or, without one, on its first reading. Each station searches afresh
        // because the traverse does not follow key order.
        rs.Seek(QStringLiteral(">="), ChiavePunto(stazione.nome, QString()));
        // No key at or after this one: the station still gets a block, so the result keeps one
        // entry per station.
        if (rs.NoMatch()) {
            blocchi.push_back(BloccoPuntiBattuti{stazione, {}});
        } else {
            blocchi.push_back(LeggiBlocco(rs, stazione, c.modoI(), daDove, libretto));
        }
    }
    rs.Close();
    return blocchi;
}

QStringList StazioniDaiPuntiBattuti(const db::Database& lavoro) {
    db::Lettura lettura(lavoro);
    db::Recordset rs = lavoro.OpenRecordset(QString::fromLatin1(tabelle_lavoro::PuntiBattuti));
    rs.SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
    QStringList stazioni;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString nome = StazioneDellaChiave(Testo(rs, 0));
        // Comparing with the last name alone is enough, because key order brings the rows of a
        // station together.
        if (stazioni.isEmpty() || !StessoNome(stazioni.last(), nome)) {
            stazioni.append(nome);
        }
    }
    rs.Close();
    return stazioni;
}

void ElencoPuntiBattuti(const StatoPoligonale& stato, const ContestoCalcolo& c,
                        const QString& percorsoPunti) {
    // Everything is computed before anything is written, so a reading that raises an error leaves
    // the listing and the points file untouched by this call.
    const std::vector<BloccoPuntiBattuti> blocchi = RaccogliPuntiBattuti(stato, c);
    if (c.listato) {
        for (const BloccoPuntiBattuti& blocco : blocchi) {
            ScriviBlocco(blocco, *c.listato);
        }
    }
    ScriviFilePunti(blocchi, percorsoPunti);
}

} // namespace gravo
