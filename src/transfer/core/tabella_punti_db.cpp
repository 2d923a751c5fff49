#include "transfer/core/tabella_punti_db.h"

#include "platform/db/database.h"
#include "platform/db/errore_db.h"
#include "platform/db/istruzione.h"
#include "platform/db/nomi_sql.h"

namespace gravo {

TabellaPuntiDb::TabellaPuntiDb(const db::Database& database, const QString& nome)
    : database_(database), recordset_(database.OpenRecordset(nome, db::dbOpenTable)) {
    recordset_.SetIndex(QStringLiteral("PrimaryKey"));
    cercaChiave_ = QStringLiteral("SELECT 1 FROM ") + db::NomeSql(recordset_.Name()) +
                   QStringLiteral(" WHERE ") + db::NomeSql(recordset_.Fields(0).Name()) +
                   QStringLiteral(" = ? LIMIT 1");
}

std::optional<RigaPuntiBattuti> TabellaPuntiDb::Cerca(const QString& chiave) {
    trovata_.clear();
    recordset_.Seek(QStringLiteral("="), chiave);
    if (recordset_.NoMatch())
        return std::nullopt;
    trovata_ = chiave;
    // A field nobody wrote holds Null, which reads as the empty text.
    const auto campo = [this](int posizione) {
        return recordset_.Fields(posizione).Value().toString();
    };
    return RigaPuntiBattuti{campo(0), campo(1), campo(2), campo(3),
                            campo(4), campo(5), campo(6), campo(7)};
}

// A repeated reading asks for every name it might take until one is free: only whether the
// row is there counts, and the recordset, whose seek reads the whole row, stays where it is.
bool TabellaPuntiDb::Esiste(const QString& chiave) {
    trovata_.clear();
    if (scritte_.contains(chiave))
        return true;
    bool esiste = false;
    database_.ScorriRighe(cercaChiave_, {chiave}, [&esiste](const db::Istruzione&) {
        esiste = true;
        return false;
    });
    return esiste;
}

// Most rows of a download are new: the row is added, and only when its key is taken already
// (3022) is that row sought and changed instead, which spares every new row a look-up. A row
// just found by Cerca (a station's own row, read before it is rewritten) is changed at once,
// and so is a row this import wrote before (a reading taken again): it is sought, not first
// refused as a duplicate. A row that holds the values already is left as it is.
void TabellaPuntiDb::Scrivi(const RigaPuntiBattuti& riga) {
    const bool trovata = (!trovata_.isEmpty() && trovata_ == riga.Chiave) || Ritrova(riga.Chiave);
    trovata_.clear();
    if ((trovata || !Aggiungi(riga)) && !Contiene(riga)) {
        recordset_.Edit();
        Assegna(riga);
        recordset_.Update();
    }
    scritte_.insert(riga.Chiave);
}

bool TabellaPuntiDb::Ritrova(const QString& chiave) {
    if (!scritte_.contains(chiave))
        return false;
    recordset_.Seek(QStringLiteral("="), chiave);
    return !recordset_.NoMatch();
}

bool TabellaPuntiDb::Aggiungi(const RigaPuntiBattuti& riga) {
    recordset_.AddNew();
    Assegna(riga);
    try {
        recordset_.Update();
        return true;
    } catch (const db::ErroreDb& errore) {
        if (errore.numero() != db::ErroreDb::ChiaveDuplicata)
            throw;
        recordset_.Seek(QStringLiteral("="), riga.Chiave);
        if (recordset_.NoMatch())
            throw; // another unique index refused it
        return false;
    }
}

std::array<const QString*, 8> TabellaPuntiDb::Valori(const RigaPuntiBattuti& riga) {
    return {&riga.Chiave,   &riga.Vertice,  &riga.Punto,   &riga.Descrizione,
            &riga.H_Prisma, &riga.Distanza, &riga.Zh_Disl, &riga.Azimut};
}

// Each field a text equal to the value, exactly: a Null or a text in another case is written.
bool TabellaPuntiDb::Contiene(const RigaPuntiBattuti& riga) const {
    const auto valori = Valori(riga);
    for (int posizione = 0; posizione < 8; ++posizione) {
        const QVariant attuale = recordset_.Fields(posizione).Value();
        if (attuale.typeId() != QMetaType::QString || attuale.toString() != *valori[posizione])
            return false;
    }
    return true;
}

void TabellaPuntiDb::Assegna(const RigaPuntiBattuti& riga) {
    const auto valori = Valori(riga);
    for (int posizione = 0; posizione < 8; ++posizione)
        recordset_.Fields(posizione).SetValue(*valori[posizione]);
}

} // namespace gravo
