// The job's readings table `Punti_battuti`, opened as a table recordset on its index
// "PrimaryKey", behind the store's keyed access. It serves one import, inside the import's
// transaction, which it takes to be the table's only writer: a row it added is there still.
// It keeps nothing for a row it adds, so a download of any size costs it no more memory than a
// small one: the table itself says which rows are new to the import (row ids), and of the rows
// the job had, those the import reaches take a bit each.
#pragma once

#include "platform/db/recordset.h"
#include "transfer/core/tabella_punti_battuti.h"

#include <QHash>

#include <array>

namespace gravo {

namespace db {
class Database;
}

class TabellaPuntiDb : public TabellaPuntiBattuti {
public:
    // Opens the table `nome` of the database; its fields by position: Chiave, Vertice, Punto,
    // Descrizione, H_Prisma, Distanza, Zh/Disl, Azimut.
    TabellaPuntiDb(const db::Database& database, const QString& nome);

    std::optional<RigaPuntiBattuti> Cerca(const QString& chiave) override;
    bool Esiste(const QString& chiave) override;
    bool Scrivi(const RigaPuntiBattuti& riga) override;
    bool Tieni(const QString& chiave) override;

private:
    // Whether the row of that key, which is there, comes to this table for the first time.
    bool PrimaVolta(const QString& chiave);
    // Adds the row; false when its key is taken already, the recordset then standing on the
    // row that has it.
    bool Aggiungi(const RigaPuntiBattuti& riga);
    // Whether the row the recordset stands on holds the row's values already.
    bool Contiene(const RigaPuntiBattuti& riga) const;
    void Assegna(const RigaPuntiBattuti& riga);
    // The row's values in the order of the fields.
    static std::array<const QString*, 8> Valori(const RigaPuntiBattuti& riga);

    const db::Database& database_;
    db::Recordset recordset_;
    QString cercaChiave_; // the query of Esiste, which reads no field of the row
    QString rigaChiave_;  // the row id of a key's row
    // The key of the row the recordset stands on since a Cerca found it: a write under that
    // key changes the row at once, without first trying to add it.
    QString trovata_;
    // The last row id the table had as the import began: every row past it was added by the
    // import, and counted as it was added.
    qint64 ultimaPrecedente_ = 0;
    // Of the rows the table had before, those the import has written or kept: a bit for each
    // row id, 64 row ids to an entry. At most one entry for 64 rows of the job as it was,
    // whatever the size of the download.
    QHash<qint64, quint64> precedentiToccate_;
};

} // namespace gravo
