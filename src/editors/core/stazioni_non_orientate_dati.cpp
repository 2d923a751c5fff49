#include "editors/core/stazioni_non_orientate_dati.h"

#include "app/core/schema_lavoro.h"
#include "compute/core/tabelle_lavoro.h"
#include "editors/core/edit_punti_dati.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/transazione.h"

namespace gravo {

namespace {

constexpr int LunghezzaNome = 16;

// The fields of X, Y and the correction, by position.
std::array<int, 3> CampiValori(int tabella) {
    if (tabella == TabellaCoordinate)
        return {3, 4, 5};
    return {5, 6, 7};
}

// The first 16 characters of every key of the station: its own row and its points.
QString ParteStazione(const QString& nome) {
    return ChiaveStazione(nome).left(LunghezzaNome);
}

} // namespace

QString ChiaveStazione(const QString& nome) {
    return ChiavePunto(nome, QString());
}

std::optional<ValoriStazione> LeggiStazioneNonOrientata(const db::Database& lavoro, int tabella,
                                                        const QString& nome) {
    db::Recordset rs = lavoro.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE Chiave = ?").arg(NomeTabellaPunti(tabella)),
        db::dbOpenSnapshot, {ChiaveStazione(nome)});
    if (rs.Eof())
        return std::nullopt;
    ValoriStazione valori;
    const auto campi = CampiValori(tabella);
    for (size_t i = 0; i < campi.size(); ++i) {
        const QVariant valore = rs.Fields(campi[i]).Value();
        QString testo = valore.isNull() ? QString() : valore.toString();
        while (testo.endsWith(u' '))
            testo.chop(1);
        valori[i] = testo;
    }
    rs.Close();
    return valori;
}

void MemorizzaStazioneNonOrientata(db::Database& lavoro, int tabella, const QString& nome,
                                   const ValoriStazione& valori) {
    db::Transazione transazione(lavoro);
    db::Recordset rs = lavoro.OpenRecordset(NomeTabellaPunti(tabella));
    rs.SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
    const QString chiave = ChiaveStazione(nome);
    rs.Seek(QStringLiteral("="), chiave);
    if (rs.NoMatch())
        rs.AddNew();
    else
        rs.Edit();
    rs.Fields(0).SetValue(chiave);
    rs.Fields(1).SetValue(nome.trimmed());
    rs.Fields(2).SetValue(QString(LunghezzaNome, u' '));
    const auto campi = CampiValori(tabella);
    for (size_t i = 0; i < campi.size(); ++i)
        rs.Fields(campi[i]).SetValue(valori[i]);
    rs.Update();
    rs.Close();
    transazione.Commit();
}

long EliminaStazioneNonOrientata(db::Database& lavoro, int tabella, const QString& nome,
                                 bool conPunti) {
    const QString tabellaSql = NomeTabellaPunti(tabella);
    if (conPunti)
        lavoro.Execute(QStringLiteral("DELETE FROM [%1] WHERE substr(Chiave, 1, %2) = ?")
                           .arg(tabellaSql)
                           .arg(LunghezzaNome),
                       {ParteStazione(nome)});
    else
        lavoro.Execute(QStringLiteral("DELETE FROM [%1] WHERE Chiave = ?").arg(tabellaSql),
                       {ChiaveStazione(nome)});
    return lavoro.RecordsAffected();
}

SqlConsultazione ElencoStazioniNonOrientate(int tabella) {
    return {QStringLiteral("SELECT * FROM [%1] WHERE Punto IS NULL OR TRIM(Punto) = '' "
                           "ORDER BY Chiave")
                .arg(NomeTabellaPunti(tabella)),
            {}};
}

} // namespace gravo
