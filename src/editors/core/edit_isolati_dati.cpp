/*
 * Carries the isolated-vertex rows from the job database to the grid and back, and checks the leg
 * of one row. A row is a list of eleven cells, where data column c sits at index c - 1.
 * IsolatiCaricati hands out the rows together with their record keys, and MemorizzaIsolati needs
 * that same result at save time to know which records to replace. ConsultaIsolati changes only the
 * rows in memory, and VerificaIsolato works on the rows and the station list without opening the
 * database.
 */
#include "editors/core/edit_isolati_dati.h"

#include "app/core/schema_lavoro.h"
#include "app/core/testi_numerici.h"
#include "compute/core/carica_poligonale.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/tabelle_lavoro.h"
#include "editors/core/edit_polig_dati.h"
#include "editors/core/letture_editor.h"
#include "platform/db/database.h"
#include "platform/db/lettura.h"
#include "platform/db/recordset.h"

#include <algorithm>

namespace gravo {

namespace {

namespace TL = tabelle_lavoro;

// `n` takes the 1-based data column, and value() gives an empty string beyond the end, so a row
// with too few cells is still read.
VerticeIsolato Vertice(const QStringList& riga) {
    const auto n = [&riga](int colonna) { return NormalizzaNumero(riga.value(colonna - 1)); };
    VerticeIsolato v;
    v.Lanciato_da = riga.value(0).trimmed();
    v.A_H_Prisma = n(2);
    v.A_Distanza = n(3);
    v.A_ZhDisl = n(4);
    v.A_Azimut = n(5);
    v.Vertice = riga.value(5).trimmed();
    v.H_Strum = n(7);
    v.I_H_Prisma = n(8);
    v.I_Distanza = n(9);
    v.I_ZhDisl = n(10);
    v.I_Azimut = n(11);
    return v;
}

bool RigaVuota(const QStringList& riga) {
    return std::all_of(riga.begin(), riga.end(), [](const QString& t) { return t.isEmpty(); });
}

} // namespace

QString IntestazioniIsolati(const QString& modoCalcolo) {
    if (modoCalcolo == QStringLiteral("I"))
        return QStringLiteral("|Lancio da|A_H.prisma|A_dist.incl|A_zenith|A_azimut|Vertice|"
                              "H.strum.|I_H.prisma|I_dist.incl|I_zenith|I_azimut|");
    return QStringLiteral("|Lancio da|A_H.prisma|A_dist.rid|A_disliv|A_azimut|Vertice|"
                          "H.strum.|I_H.prisma|I_dist.rid|I_disliv|I_azimut|");
}

TipoColonna ColonnaIsolati(int colonna) {
    return colonna == 1 || colonna == 6 ? TipoColonna::Testo : TipoColonna::Numero;
}

// The record keys are dropped here, so rows that are to be saved later must come from
// IsolatiCaricati.
std::vector<QStringList> LeggiIsolati(const db::Database& lavoro) {
    return IsolatiCaricati(lavoro).righe;
}

RigheCaricate IsolatiCaricati(const db::Database& lavoro) {
    return LeggiRigheCaricate(lavoro, QString::fromLatin1(TL::VerticiIsolati), CampiIsolati);
}

std::vector<StazioneLancio> LeggiStazioniLancio(const db::Database& lavoro) {
    std::vector<StazioneLancio> stazioni;
    for (const QStringList& riga : LeggiPoligonale(lavoro))
        stazioni.push_back({riga.value(0).trimmed(), NormalizzaNumero(riga.value(1).trimmed())});
    return stazioni;
}

void ConsultaIsolati(const db::Database& lavoro, std::vector<QStringList>& righe) {
    db::Lettura lettura(lavoro);
    db::Recordset punti = lavoro.OpenRecordset(QString::fromLatin1(TL::PuntiBattuti));
    punti.SetIndex(QString::fromLatin1(TL::IndicePrimario));
    for (QStringList& riga : righe) {
        // The fixed indexes below need all eleven cells to exist.
        while (riga.size() < CampiIsolati)
            riga.append(QString());
        const QString lancio = riga[0];
        const QString vertice = riga[5];
        // The third argument is the 1-based data column where the readings start: 2 for the A_
        // group, 8 for the I_ group.
        if (TrovaLettura(punti, lancio, vertice))
            CopiaLettura(punti, riga, 2);
        // An empty second name finds the vertex's own row, which holds the instrument height; a
        // null height leaves the cell (data column 7) as it was.
        if (TrovaLettura(punti, vertice, QString())) {
            const QVariant altezza = punti.Fields(4).Value();
            if (!altezza.isNull())
                riga[6] = altezza.toString();
        }
        if (TrovaLettura(punti, vertice, lancio))
            CopiaLettura(punti, riga, 8);
    }
    punti.Close();
}

void MemorizzaIsolati(db::Database& lavoro, const RigheCaricate& caricate,
                      const std::vector<QStringList>& righe) {
    // One empty row is how the grid shows an empty table, so it is saved as no rows at all.
    const bool soloRigaVuota = righe.size() == 1 && RigaVuota(righe.front());
    RiscriviRighe(lavoro, QString::fromLatin1(TL::VerticiIsolati), CampiIsolati, caricate,
                  soloRigaVuota ? std::vector<QStringList>() : righe);
}

EsitoVerificaIsolato VerificaIsolato(const std::vector<QStringList>& righe, int riga,
                                     const std::vector<StazioneLancio>& stazioni,
                                     const ImpostazioniControllo& impostazioni) {
    EsitoVerificaIsolato esito;
    const int numero = static_cast<int>(righe.size());
    if (riga < 1 || riga > numero)
        return esito;
    const VerticeIsolato corrente = Vertice(righe[static_cast<size_t>(riga - 1)]);
    std::optional<double> altezza;
    for (const StazioneLancio& s : stazioni) {
        if (StessoNome(s.Vertice, corrente.Lanciato_da)) {
            altezza = LeggiMisura(s.H_Strum);
            break;
        }
    }
    // Only rows above the checked one count. With `riga` 3 launched from the vertex of row 1, r =
    // 1 matches and its height is used; a vertex first named in row 4 is not found.
    for (int r = 1; !altezza && r < riga; ++r) {
        const VerticeIsolato prima = Vertice(righe[static_cast<size_t>(r - 1)]);
        if (StessoNome(prima.Vertice, corrente.Lanciato_da))
            altezza = LeggiMisura(prima.H_Strum);
    }
    // Set before value_or turns a missing height into 0, since afterwards the two cases look
    // alike.
    esito.lancioNonTrovato = !altezza.has_value();
    esito.messaggio =
        ControllaLetture(corrente, static_cast<float>(altezza.value_or(0.0)), impostazioni);
    const QString limite = AvvisoLimite(numero, MassimoIsolati, "vertici isolati");
    if (!limite.isEmpty())
        esito.messaggio +=
            (esito.messaggio.isEmpty() ? QString() : QStringLiteral("\r\n")) + limite;
    return esito;
}

} // namespace gravo
