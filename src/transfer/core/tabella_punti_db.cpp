#include "transfer/core/tabella_punti_db.h"

#include "platform/db/database.h"

namespace gravo {

TabellaPuntiDb::TabellaPuntiDb(const db::Database& database, const QString& nome)
    : recordset_(database.OpenRecordset(nome, db::dbOpenTable)) {
    recordset_.SetIndex(QStringLiteral("PrimaryKey"));
}

std::optional<RigaPuntiBattuti> TabellaPuntiDb::Cerca(const QString& chiave) {
    recordset_.Seek(QStringLiteral("="), chiave);
    if (recordset_.NoMatch())
        return std::nullopt;
    // A field nobody wrote holds Null, which reads as the empty text.
    const auto campo = [this](int posizione) {
        return recordset_.Fields(posizione).Value().toString();
    };
    return RigaPuntiBattuti{campo(0), campo(1), campo(2), campo(3),
                            campo(4), campo(5), campo(6), campo(7)};
}

void TabellaPuntiDb::Scrivi(const RigaPuntiBattuti& riga) {
    recordset_.Seek(QStringLiteral("="), riga.Chiave);
    if (recordset_.NoMatch())
        recordset_.AddNew();
    else
        recordset_.Edit();
    const QString* valori[] = {&riga.Chiave,   &riga.Vertice,  &riga.Punto,   &riga.Descrizione,
                               &riga.H_Prisma, &riga.Distanza, &riga.Zh_Disl, &riga.Azimut};
    for (int posizione = 0; posizione < 8; ++posizione)
        recordset_.Fields(posizione).SetValue(*valori[posizione]);
    recordset_.Update();
}

} // namespace gravo
