// The one row of the job's general data (`Dati_generali`, table 0) as the general-data form
// shows it: box i holds field i + 1 (descriptions, notes, date, report, free text, tolerance,
// calculation mode). Tolerances are shown and edited with "." as decimal point and stored
// through the locale's separator.
#pragma once

#include "app/core/confronto_record.h"
#include "app/core/separatori_decimali.h"

#include <QString>
#include <QStringList>

namespace gravo {

namespace db {
class Database;
class Recordset;
} // namespace db
struct StatoProgramma;

// The first row of `tabella`, open on `lavoro`, as the general-data form saves it: each box a
// field, compared with what another copy stored meanwhile (confronto_record.h). An empty text
// stores Null, a box whose Tag begins with "D" its number with the locale's separator, the
// others their text; a table without rows gets one.
class RigaDatiGenerali : public RigaRecord {
public:
    RigaDatiGenerali(db::Database& lavoro, db::Recordset& tabella, QStringList tag,
                     QStringList nomi, const SeparatoriDecimali& separatori);

    db::Database& Lavoro() override { return lavoro_; }
    int Campi() const override { return static_cast<int>(tag_.size()); }
    QString NomeCampo(int campo) const override { return nomi_.at(campo); }
    QString TestoDaValore(int campo, const QVariant& valore) const override;
    QVariant ValoreDaTesto(int campo, const QString& testo) const override;
    RigaMemorizzata Leggi() override;
    void Scrivi(const std::vector<std::optional<QVariant>>& valori, bool nuova) override;

private:
    db::Database& lavoro_;
    db::Recordset& tabella_;
    QStringList tag_;
    QStringList nomi_;
    SeparatoriDecimali separatori_;
};

// The saved settings become the program's: the mode "R" or "I" and the tolerance read with "."
// as decimal point. An empty tolerance is stored as Null and, as when a job with a Null tolerance
// is opened, leaves the program's tolerance as it was; so does one that is no number above 0
// (the box refuses such a text, but a row may hold one from before).
void ApplicaImpostazioniLavoro(StatoProgramma& stato, bool ridotta, const QString& tolleranza);

} // namespace gravo
