/*
 * Copies the job's three traverse tables into plain structures, taking fields by position, so the
 * column order of the tables must match the numbers here. Tie-in coordinates and readings become
 * numbers at once, while station and vertex readings stay normalized text that the computation
 * converts later. Each loader holds a db::Lettura while it reads and closes its recordset before
 * returning.
 */
#include "compute/core/carica_poligonale.h"

#include "app/core/testi_numerici.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/tabelle_lavoro.h"
#include "platform/db/database.h"
#include "platform/db/errore_db.h"
#include "platform/db/lettura.h"

namespace gravo {

namespace {

QString Testo(const db::Recordset& rs, int posizione) {
    const QVariant valore = rs.Fields(posizione).Value();
    return valore.isNull() ? QString() : valore.toString();
}

QString Misura(const db::Recordset& rs, int posizione) {
    return NormalizzaNumero(Testo(rs, posizione));
}

// Shared by the two loaders that have a row limit.
void OltreIlLimite() {
    throw Errore(9, QStringLiteral("Subscript out of range"));
}

EstremoFuoriCentro LeggiFuoriCentro(db::Recordset& rs, int chiave) {
    rs.Seek(QStringLiteral("="), chiave);
    if (rs.NoMatch()) {
        throw db::ErroreDb(db::ErroreDb::NessunRecordCorrente);
    }
    EstremoFuoriCentro e;
    e.Comune = Testo(rs, 1);
    e.Foglio = Testo(rs, 2);
    e.Trig = Testo(rs, 3);
    e.PF = Testo(rs, 4);
    // The columns go by axis, not by point: both X values (Trig, PF) come before both Y values.
    e.XTrig = LeggiMisura(Testo(rs, 5));
    e.XPF = LeggiMisura(Testo(rs, 6));
    e.YTrig = LeggiMisura(Testo(rs, 7));
    e.YPF = LeggiMisura(Testo(rs, 8));
    e.HzPF = LeggiMisura(Testo(rs, 9));
    e.HzTrig = LeggiMisura(Testo(rs, 10));
    e.DistanzaPF = LeggiMisura(Testo(rs, 11));
    return e;
}

// The index serves both uses of the table: Seek by key for the tie-ins, and rows in key order for
// the loops.
db::Recordset ApriTabella(const db::Database& lavoro, const char* nome) {
    db::Recordset rs = lavoro.OpenRecordset(QString::fromLatin1(nome));
    rs.SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
    return rs;
}

} // namespace

std::array<EstremoFuoriCentro, 2> CaricaFuoriCentro(const db::Database& lavoro) {
    db::Lettura lettura(lavoro);
    db::Recordset rs = ApriTabella(lavoro, tabelle_lavoro::FuoriCentro);
    // Braces evaluate from left to right, so row 1 is sought first and lands in entry 0, the
    // opening.
    std::array<EstremoFuoriCentro, 2> estremi{LeggiFuoriCentro(rs, 1), LeggiFuoriCentro(rs, 2)};
    rs.Close();
    return estremi;
}

std::vector<StazionePoligonale> CaricaPoligonale(const db::Database& lavoro) {
    db::Lettura lettura(lavoro);
    db::Recordset rs = ApriTabella(lavoro, tabelle_lavoro::Poligonale);
    // Starts with the empty entry 0, so that station numbers are also indices.
    std::vector<StazionePoligonale> stazioni(1);
    for (; !rs.Eof(); rs.MoveNext()) {
        // The size counts entry 0 too: at 205 there are 204 stations and one more fits, at 206 the
        // next row is refused.
        if (static_cast<int>(stazioni.size()) > MassimoStazioni) {
            OltreIlLimite();
        }
        StazionePoligonale s;
        s.Vertice = Testo(rs, 1).trimmed();
        s.H_Strum = Misura(rs, 2);
        s.I_H_Prisma = Misura(rs, 3);
        s.I_Distanza = Misura(rs, 4);
        s.I_ZhDisl = Misura(rs, 5);
        s.I_Azimut = Misura(rs, 6);
        s.A_H_Prisma = Misura(rs, 7);
        s.A_Distanza = Misura(rs, 8);
        s.A_ZhDisl = Misura(rs, 9);
        s.A_Azimut = Misura(rs, 10);
        stazioni.push_back(s);
    }
    rs.Close();
    // Added for an empty table as well, which then gives two entries and no station.
    stazioni.emplace_back(); // the closing PF's entry
    return stazioni;
}

std::vector<VerticeIsolato> CaricaVerticiIsolati(const db::Database& lavoro) {
    db::Lettura lettura(lavoro);
    db::Recordset rs = ApriTabella(lavoro, tabelle_lavoro::VerticiIsolati);
    std::vector<VerticeIsolato> vertici;
    for (; !rs.Eof(); rs.MoveNext()) {
        // No empty entry here, hence >= where the stations use >: the 204th vertex is taken, the
        // 205th refused.
        if (static_cast<int>(vertici.size()) >= MassimoIsolati) {
            OltreIlLimite();
        }
        // The first five fields belong to the launching side, and the vertex's own name comes only
        // at position 6.
        VerticeIsolato v;
        v.Lanciato_da = Testo(rs, 1).trimmed();
        v.A_H_Prisma = Misura(rs, 2);
        v.A_Distanza = Misura(rs, 3);
        v.A_ZhDisl = Misura(rs, 4);
        v.A_Azimut = Misura(rs, 5);
        v.Vertice = Testo(rs, 6).trimmed();
        v.H_Strum = Misura(rs, 7);
        v.I_H_Prisma = Misura(rs, 8);
        v.I_Distanza = Misura(rs, 9);
        v.I_ZhDisl = Misura(rs, 10);
        v.I_Azimut = Misura(rs, 11);
        vertici.push_back(v);
    }
    rs.Close();
    return vertici;
}

StatoPoligonale CaricaStatoPoligonale(const db::Database& lavoro) {
    // Held across the three loaders, each of which opens its own inside it, so db::Lettura has to
    // allow nesting. The number of stations is not tested here: a caller must do so before
    // RiduciPoligonale.
    db::Lettura lettura(lavoro);
    StatoPoligonale stato;
    stato.FuoriCentro = CaricaFuoriCentro(lavoro);
    stato.Stazioni = CaricaPoligonale(lavoro);
    stato.Isolati = CaricaVerticiIsolati(lavoro);
    return stato;
}

} // namespace gravo
