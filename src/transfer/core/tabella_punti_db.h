// The job's readings table `Punti_battuti`, opened as a table recordset on its index
// "PrimaryKey", behind the store's keyed access. It serves one import, inside the import's
// transaction: a row it wrote is taken to be there still.
#pragma once

#include "platform/db/recordset.h"
#include "transfer/core/tabella_punti_battuti.h"

#include <QSet>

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
    void Scrivi(const RigaPuntiBattuti& riga) override;

private:
    // Whether the key is of a row this import wrote, the recordset then standing on it.
    bool Ritrova(const QString& chiave);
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
    // The key of the row the recordset stands on since a Cerca found it: a write under that
    // key changes the row at once, without first trying to add it.
    QString trovata_;
    // The keys of the rows written through this table (keys made by ChiavePunto, in upper
    // case): one written again is sought at once.
    QSet<QString> scritte_;
};

} // namespace gravo
