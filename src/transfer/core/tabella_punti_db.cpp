#include "transfer/core/tabella_punti_db.h"

#include "platform/db/database.h"
#include "platform/db/errore_db.h"
#include "platform/db/istruzione.h"
#include "platform/db/nomi_sql.h"

namespace gravo {

TabellaPuntiDb::TabellaPuntiDb(const db::Database& database, const QString& nome)
    : database_(database), recordset_(database.OpenRecordset(nome, db::dbOpenTable)) {
    recordset_.SetIndex(QStringLiteral("PrimaryKey"));
    const QString tabella = db::NomeSql(recordset_.Name());
    const QString condizione = QStringLiteral(" FROM ") + tabella + QStringLiteral(" WHERE ") +
                               db::NomeSql(recordset_.Fields(0).Name()) +
                               QStringLiteral(" = ? LIMIT 1");
    cercaChiave_ = QStringLiteral("SELECT 1") + condizione;
    rigaChiave_ = QStringLiteral("SELECT rowid") + condizione;
    database_.ScorriRighe(QStringLiteral("SELECT max(rowid) FROM ") + tabella, {},
                          [this](const db::Istruzione& riga) {
                              ultimaPrecedente_ = riga.Nullo(0) ? 0 : riga.Intero(0);
                              return false;
                          });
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
    bool esiste = false;
    database_.ScorriRighe(cercaChiave_, {chiave}, [&esiste](const db::Istruzione&) {
        esiste = true;
        return false;
    });
    return esiste;
}

// Most rows of a download are new: the row is added, and only when its key is taken already
// (3022) is that row sought and changed instead, which spares every new row a look-up. A row
// just found by Cerca (a station's own row, read before it is rewritten) is changed at once. A
// row that holds the values already is left as it is. A row written again (a reading taken
// again) is refused as a duplicate first: remembering the keys written, to seek them at once,
// would cost memory for every row of the download.
bool TabellaPuntiDb::Scrivi(const RigaPuntiBattuti& riga) {
    const bool trovata = !trovata_.isEmpty() && trovata_ == riga.Chiave;
    trovata_.clear();
    // A row just added had no key like it in the table: new to the import too.
    if (!trovata && Aggiungi(riga))
        return true;
    if (!Contiene(riga)) {
        recordset_.Edit();
        Assegna(riga);
        recordset_.Update();
    }
    return PrimaVolta(riga.Chiave);
}

bool TabellaPuntiDb::Tieni(const QString& chiave) {
    return PrimaVolta(chiave);
}

// A row past the last row id of the table as it was is one the import added, and counted then;
// a row of the table as it was counts the first time its bit is set. The engine gives a new row
// the last row id plus one (short of the largest there can be, which no job comes near), so
// that rows added in the import follow those there were.
bool TabellaPuntiDb::PrimaVolta(const QString& chiave) {
    std::optional<qint64> rowid;
    database_.ScorriRighe(rigaChiave_, {chiave}, [&rowid](const db::Istruzione& riga) {
        rowid = riga.Intero(0);
        return false;
    });
    if (!rowid) // gone since it was written: nothing the import wrote is there to count twice
        return true;
    if (*rowid > ultimaPrecedente_)
        return false;
    quint64& bit = precedentiToccate_[*rowid >> 6];
    const quint64 questa = quint64{1} << (*rowid & 63);
    const bool prima = (bit & questa) == 0;
    bit |= questa;
    return prima;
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
