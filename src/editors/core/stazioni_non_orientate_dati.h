// The known coordinates X, Y and the circle correction of an unoriented station, kept in the
// station's own row (blank point part) of the readings or of the coordinates table: in
// `Punti_battuti` as `Distanza`, `Zh/Disl`, `Azimut`, in `Coordinate_punti` as `Coordinata_X`,
// `Coordinata_Y`, `Correzione`.
#pragma once

#include "app/core/confronto_record.h"
#include "app/core/consultazione.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace gravo {

namespace db {
class Database;
class Recordset;
} // namespace db

// The station row's key: the name without surrounding blanks, in upper case, in 16 characters,
// then 16 blanks.
QString ChiaveStazione(const QString& nome);

// The station's own row as the form saves it: the three values compared with what another copy
// stored meanwhile (confronto_record.h), shown without trailing blanks, Null as the empty text;
// the row (added when missing) gets its key, `Vertice` trimmed and `Punto` 16 blanks, and keeps
// its other fields.
class RigaStazioneNonOrientata : public RigaRecord {
public:
    // `nomi`: the names of the three values' boxes.
    RigaStazioneNonOrientata(db::Database& lavoro, int tabella, const QString& nome,
                             std::array<QString, 3> nomi);
    ~RigaStazioneNonOrientata() override;

    db::Database& Lavoro() override { return lavoro_; }
    int Campi() const override { return 3; }
    QString NomeCampo(int campo) const override { return nomi_.at(static_cast<size_t>(campo)); }
    QString TestoDaValore(int campo, const QVariant& valore) const override;
    QVariant ValoreDaTesto(int, const QString& testo) const override { return testo; }
    RigaMemorizzata Leggi() override;
    void Scrivi(const std::vector<std::optional<QVariant>>& valori, bool nuova) override;

private:
    db::Database& lavoro_;
    int tabella_;
    QString nome_;
    std::array<QString, 3> nomi_;
    std::unique_ptr<db::Recordset> rs_;
};

// Deletes the station row, with `conPunti` also every point of the station in the same table.
// Gives the number of rows deleted (0: the station row was not stored).
long EliminaStazioneNonOrientata(db::Database& lavoro, int tabella, const QString& nome,
                                 bool conPunti);

// The station rows of the table (blank or Null point), in key order, for the record list.
SqlConsultazione ElencoStazioniNonOrientate(int tabella);

} // namespace gravo
