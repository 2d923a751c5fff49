/*
 * Loads, fills, checks and saves the traverse stations, one grid row per station, in which the
 * order of the rows is the order of the traverse. ConsultaPoligonale and VerificaStazione take a
 * station's neighbours from the adjacent rows, so moving a row changes which readings belong to
 * it. The keys returned by PoligonaleCaricata must be kept for MemorizzaPoligonale. AvvisoLimite
 * also serves the isolated-vertex check.
 */
#include "editors/core/edit_polig_dati.h"

#include "app/core/schema_lavoro.h"
#include "app/core/testi_numerici.h"
#include "compute/core/carica_poligonale.h"
#include "compute/core/tabelle_lavoro.h"
#include "editors/core/letture_editor.h"
#include "platform/db/database.h"
#include "platform/db/lettura.h"
#include "platform/db/recordset.h"

#include <algorithm>

namespace gravo {

namespace {

namespace TL = tabelle_lavoro;

// `n` takes the 1-based data column; cells missing from the row are read as empty strings.
StazionePoligonale Stazione(const QStringList& riga) {
    const auto n = [&riga](int colonna) { return NormalizzaNumero(riga.value(colonna - 1)); };
    StazionePoligonale s;
    s.Vertice = riga.value(0);
    s.H_Strum = n(2);
    s.I_H_Prisma = n(3);
    s.I_Distanza = n(4);
    s.I_ZhDisl = n(5);
    s.I_Azimut = n(6);
    s.A_H_Prisma = n(7);
    s.A_Distanza = n(8);
    s.A_ZhDisl = n(9);
    s.A_Azimut = n(10);
    return s;
}

} // namespace

QString IntestazioniPoligonale(const QString& modoCalcolo) {
    if (modoCalcolo == QStringLiteral("I"))
        return QStringLiteral("|Vertice|H.strum.|I_H.prisma|I_dist.incl|I_zenith|I_azimut|"
                              "A_H.prisma|A_dist.incl|A_zenith|A_azimut|");
    return QStringLiteral("|Vertice|H.strum.|I_H.prisma|I_dist.rid|I_disliv|I_azimut|"
                          "A_H.prisma|A_dist.rid|A_disliv|A_azimut|");
}

TipoColonna ColonnaPoligonale(int colonna) {
    return colonna == 1 ? TipoColonna::Testo : TipoColonna::Numero;
}

QString MotivoCellaChiusaPoligonale(int riga, int colonna, int righe) {
    if (!CellaChiusaPoligonale(riga, colonna, righe))
        return {};
    // `righe` counts the header row too, so 2 means one station, which is first and last at once.
    // This case goes first because either of the later messages would give only half of the
    // reason.
    if (righe == 2)
        return QStringLiteral("Con una sola stazione non ci sono letture: la prima stazione non "
                              "ha letture indietro e l'ultima non ha letture avanti. Aggiungere "
                              "le altre stazioni della poligonale.");
    // With more than one station, a closed cell of row 1 can only be a back reading, so the column
    // test is enough here.
    if (riga == 1 && colonna <= 6)
        return QStringLiteral("La prima stazione non ha letture indietro: nessuna stazione la "
                              "precede.");
    return QStringLiteral("L'ultima stazione non ha letture avanti: nessuna stazione la segue.");
}

bool CellaChiusaPoligonale(int riga, int colonna, int righe) {
    if (riga == 1 && colonna >= 3 && colonna <= 6)
        return true;
    // The last station is at `righe` - 1 because of the header row: with `righe` 5 the stations
    // are rows 1 to 4, and columns 7 to 10 are closed in row 4.
    return riga == righe - 1 && colonna >= 7 && colonna <= 10;
}

std::vector<QStringList> LeggiPoligonale(const db::Database& lavoro) {
    return PoligonaleCaricata(lavoro).righe;
}

RigheCaricate PoligonaleCaricata(const db::Database& lavoro) {
    return LeggiRigheCaricate(lavoro, QString::fromLatin1(TL::Poligonale), CampiPoligonale);
}

void ConsultaPoligonale(const db::Database& lavoro, std::vector<QStringList>& righe) {
    db::Lettura lettura(lavoro);
    db::Recordset punti = lavoro.OpenRecordset(QString::fromLatin1(TL::PuntiBattuti));
    punti.SetIndex(QString::fromLatin1(TL::IndicePrimario));
    const auto n = righe.size();
    for (size_t i = 0; i < n; ++i) {
        QStringList& riga = righe[i];
        while (riga.size() < CampiPoligonale)
            riga.append(QString());
        const QString stazione = riga[0];
        if (TrovaLettura(punti, stazione, QString())) {
            const QVariant altezza = punti.Fields(4).Value();
            if (!altezza.isNull())
                riga[1] = altezza.toString();
        }
        // For rows A, B, C the pass on B looks up B to C for columns 7 to 10 and B to A for
        // columns 3 to 6. The bounds test skips the last row, which has no next station; value(0)
        // copes with a next row that has no cells yet.
        if (i + 1 < n && TrovaLettura(punti, stazione, righe[i + 1].value(0)))
            CopiaLettura(punti, riga, 7);
        // The index is unsigned, so without this test i - 1 would wrap round on the first row.
        if (i > 0 && TrovaLettura(punti, stazione, righe[i - 1].value(0)))
            CopiaLettura(punti, riga, 3);
    }
    punti.Close();
}

void MemorizzaPoligonale(db::Database& lavoro, const RigheCaricate& caricate,
                         const std::vector<QStringList>& righe) {
    RiscriviRighe(lavoro, QString::fromLatin1(TL::Poligonale), CampiPoligonale, caricate, righe);
}

std::optional<QString> VerificaStazione(const std::vector<QStringList>& righe, int riga,
                                        const ImpostazioniControllo& impostazioni) {
    const int numero = static_cast<int>(righe.size());
    if (numero < 2)
        return std::nullopt;
    // `k` is the 1-based row where the leg arrives, held between 2 and the row count. For `riga` 3
    // the stations at indexes 1 and 2 are compared; for `riga` 1 those at 0 and 1; a row past the
    // end gives the last leg.
    const int k = riga <= 1 ? 2 : std::min(riga, numero);
    QString messaggio = ControllaLetture(Stazione(righe[static_cast<size_t>(k - 2)]),
                                         Stazione(righe[static_cast<size_t>(k - 1)]), impostazioni);
    const QString limite = AvvisoLimite(numero, MassimoStazioni, "stazioni");
    // The limit warning goes on a line of its own below a readings message, or stands alone when
    // the readings agree.
    if (!limite.isEmpty())
        messaggio += (messaggio.isEmpty() ? QString() : QStringLiteral("\r\n")) + limite;
    return messaggio;
}

QString AvvisoLimite(int righe, int massimo, const char* cosa) {
    // A grid exactly at the limit gives no warning; the first one comes at `massimo` + 1 rows.
    if (righe <= massimo)
        return {};
    return QStringLiteral("Attenzione: %1 %2, il calcolo ne accetta al massimo %3")
        .arg(righe)
        .arg(QString::fromLatin1(cosa))
        .arg(massimo);
}

} // namespace gravo
