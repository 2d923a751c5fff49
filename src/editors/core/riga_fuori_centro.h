// One tie-in row of `Fuori_centro` (1 opening, 2 closing) as the tie-in editor saves it: box i
// is field i + 1, compared with what another copy stored meanwhile (confronto_record.h). The
// job keeps the two rows by number, so a row removed meanwhile is not made again.
#pragma once

#include "app/core/confronto_record.h"

#include <QStringList>

namespace gravo {

namespace db {
class Recordset;
}

class RigaFuoriCentro : public RigaRecord {
public:
    // `nomi`: the boxes' names, one per box.
    RigaFuoriCentro(db::Database& lavoro, db::Recordset& tabella, int riga, QStringList nomi);

    db::Database& Lavoro() override { return lavoro_; }
    int Campi() const override;
    QString NomeCampo(int campo) const override { return nomi_.at(campo); }
    QString TestoDaValore(int campo, const QVariant& valore) const override;
    QVariant ValoreDaTesto(int campo, const QString& testo) const override;
    RigaMemorizzata Leggi() override;
    void Scrivi(const std::vector<std::optional<QVariant>>& valori, bool nuova) override;
    bool Ricreabile() const override { return false; }

private:
    db::Database& lavoro_;
    db::Recordset& tabella_;
    int riga_;
    QStringList nomi_;
};

} // namespace gravo
