// Small job databases for the tests of the job commands: the identification table Gravo with
// its version row and the readings table Punti_battuti keyed by the point key, as a job has
// them; the other tables of a job are left out.
#pragma once

#include "platform/db/database.h"
#include "platform/db/db_engine.h"
#include "platform/db/index.h"
#include "platform/db/table_def.h"

#include <QMap>
#include <QString>

namespace gravo::prova {

inline void CreaTabelleLavoroProva(db::Database& lavoro, const QString& versione = "6.01") {
    db::TableDef gravo = lavoro.CreateTableDef(QStringLiteral("Gravo"));
    for (const char* campo : {"Versione", "Utente"}) {
        db::Field f = gravo.CreateField(QString::fromLatin1(campo), db::dbText, 50);
        f.SetAllowZeroLength(true);
        gravo.Fields().Append(f);
    }
    lavoro.TableDefs().Append(gravo);
    db::Recordset riga = lavoro.OpenRecordset(QStringLiteral("Gravo"));
    riga.AddNew();
    riga.Fields(0).SetValue(versione);
    riga.Update();

    db::TableDef punti = lavoro.CreateTableDef(QStringLiteral("Punti_battuti"));
    punti.Fields().Append(punti.CreateField(QStringLiteral("Chiave"), db::dbText, 32));
    db::Field descrizione = punti.CreateField(QStringLiteral("Descrizione"), db::dbText, 40);
    descrizione.SetAllowZeroLength(true);
    punti.Fields().Append(descrizione);
    db::Index chiave = punti.CreateIndex(QStringLiteral("PrimaryKey"));
    chiave.SetPrimary(true);
    chiave.Fields().Append(chiave.CreateField(QStringLiteral("Chiave")));
    punti.Indexes().Append(chiave);
    lavoro.TableDefs().Append(punti);
}

// A job file at `percorso` holding the given readings (key -> description).
inline void CreaLavoroProva(const QString& percorso, const QMap<QString, QString>& letture = {},
                            const QString& versione = "6.01") {
    db::Database lavoro = db::CreateDatabase(percorso);
    CreaTabelleLavoroProva(lavoro, versione);
    db::Recordset punti = lavoro.OpenRecordset(QStringLiteral("Punti_battuti"));
    for (auto it = letture.begin(); it != letture.end(); ++it) {
        punti.AddNew();
        punti.Fields(0).SetValue(it.key());
        punti.Fields(1).SetValue(it.value());
        punti.Update();
    }
}

inline QMap<QString, QString> LetturePunti(db::Database& lavoro) {
    QMap<QString, QString> letture;
    db::Recordset punti = lavoro.OpenRecordset(QStringLiteral("Punti_battuti"));
    for (; !punti.Eof(); punti.MoveNext())
        letture.insert(punti.Fields(0).Value().toString(), punti.Fields(1).Value().toString());
    return letture;
}

inline QMap<QString, QString> LetturePunti(const QString& percorso) {
    db::Database lavoro = db::OpenDatabase(percorso);
    return LetturePunti(lavoro);
}

} // namespace gravo::prova
