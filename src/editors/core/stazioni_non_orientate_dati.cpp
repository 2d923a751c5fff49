/*
 * Keeps the three values of an unoriented station in the station's own row, which lies in the same
 * table as its points and differs from them by a blank point part in the key. The table number
 * picks both the table and the field positions. Reading and writing seek the row by that key
 * through a recordset opened by the object itself, while deleting and listing go through SQL.
 */
#include "editors/core/stazioni_non_orientate_dati.h"

#include "app/core/schema_lavoro.h"
#include "compute/core/tabelle_lavoro.h"
#include "editors/core/edit_punti_dati.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace gravo {

namespace {

constexpr int LunghezzaNome = 16;

// The fields of X, Y and the correction, by position.
std::array<int, 3> CampiValori(int tabella) {
    // The same three values sit at different positions in the two tables; a table number other
    // than TabellaCoordinate gets the positions of the readings table.
    if (tabella == TabellaCoordinate)
        return {3, 4, 5};
    return {5, 6, 7};
}

// The first 16 characters of every key of the station: its own row and its points.
QString ParteStazione(const QString& nome) {
    // Cuts off the blank point half of the key, leaving what the station's row and its points
    // share.
    return ChiaveStazione(nome).left(LunghezzaNome);
}

} // namespace

QString ChiaveStazione(const QString& nome) {
    return ChiavePunto(nome, QString());
}

RigaStazioneNonOrientata::RigaStazioneNonOrientata(db::Database& lavoro, int tabella,
                                                   const QString& nome, std::array<QString, 3> nomi)
    : lavoro_(lavoro), tabella_(tabella), nome_(nome), nomi_(std::move(nomi)),
      rs_(std::make_unique<db::Recordset>(lavoro.OpenRecordset(NomeTabellaPunti(tabella)))) {
    rs_->SetIndex(QString::fromLatin1(tabelle_lavoro::IndicePrimario));
}

// Defined here because the header only declares db::Recordset, and unique_ptr needs the complete
// type to delete it.
RigaStazioneNonOrientata::~RigaStazioneNonOrientata() = default;

QString RigaStazioneNonOrientata::TestoDaValore(int, const QVariant& valore) const {
    QString testo = valore.isNull() ? QString() : valore.toString();
    // Only trailing blanks go: " 12.5  " becomes " 12.5", and a text of blanks becomes empty.
    while (testo.endsWith(u' '))
        testo.chop(1);
    return testo;
}

RigaMemorizzata RigaStazioneNonOrientata::Leggi() {
    rs_->Seek(QStringLiteral("="), ChiaveStazione(nome_));
    if (rs_->NoMatch())
        return std::nullopt;
    std::vector<QVariant> valori;
    for (const int campo : CampiValori(tabella_))
        valori.push_back(rs_->Fields(campo).Value());
    return valori;
}

void RigaStazioneNonOrientata::Scrivi(const std::vector<std::optional<QVariant>>& valori,
                                      bool nuova) {
    const QString chiave = ChiaveStazione(nome_);
    rs_->Seek(QStringLiteral("="), chiave);
    // A row that another copy removed in the meantime is added again, even when the caller
    // expected it to exist.
    if (nuova || rs_->NoMatch())
        rs_->AddNew();
    else
        rs_->Edit();
    try {
        // Key, name and blank point are written on every save, so an added row is complete and an
        // existing one is brought to the same form.
        rs_->Fields(0).SetValue(chiave);
        rs_->Fields(1).SetValue(nome_.trimmed());
        rs_->Fields(2).SetValue(QString(LunghezzaNome, u' '));
        const auto campi = CampiValori(tabella_);
        // Index i of `valori` is a value's number, not a field's: for the coordinates table, value
        // 0 goes to field 3. An empty optional keeps what is stored.
        for (size_t i = 0; i < campi.size(); ++i)
            if (valori.at(i))
                rs_->Fields(campi[i]).SetValue(*valori[i]);
        rs_->Update();
    } catch (...) {
        rs_->CancelUpdate();
        throw;
    }
}

long EliminaStazioneNonOrientata(db::Database& lavoro, int tabella, const QString& nome,
                                 bool conPunti) {
    const QString tabellaSql = NomeTabellaPunti(tabella);
    // Compares only the first 16 characters, which takes the station row together with its points;
    // the other branch needs the whole key to match and so leaves the points.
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
    // Both forms of an absent point count, since Punto may be Null or hold blanks, as Scrivi
    // stores it.
    return {QStringLiteral("SELECT * FROM [%1] WHERE Punto IS NULL OR TRIM(Punto) = '' "
                           "ORDER BY Chiave")
                .arg(NomeTabellaPunti(tabella)),
            {}};
}

} // namespace gravo
