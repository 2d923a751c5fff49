// Job databases for the tests of the job commands, made by the program's own job schema, with
// readings in Punti_battuti given as key -> description.
#pragma once

#include "app/core/schema_lavoro.h"
#include "platform/db/database.h"
#include "platform/db/db_engine.h"

#include <QMap>
#include <QString>

namespace gravo::prova {

// A job file at `percorso` holding the given readings.
inline void CreaLavoroProva(const QString& percorso, const QMap<QString, QString>& letture = {}) {
    db::Database lavoro = db::CreateDatabase(percorso);
    CreaTabelleBase(lavoro, 0.03f, QStringLiteral("I"));
    db::Recordset punti = lavoro.OpenRecordset(QStringLiteral("Punti_battuti"));
    for (auto it = letture.begin(); it != letture.end(); ++it) {
        punti.AddNew();
        punti.Fields(QStringLiteral("Chiave")).SetValue(it.key());
        punti.Fields(QStringLiteral("Descrizione")).SetValue(it.value());
        punti.Update();
    }
}

inline QMap<QString, QString> LetturePunti(db::Database& lavoro) {
    QMap<QString, QString> letture;
    db::Recordset punti = lavoro.OpenRecordset(QStringLiteral("Punti_battuti"));
    for (; !punti.Eof(); punti.MoveNext())
        letture.insert(punti.Fields(QStringLiteral("Chiave")).Value().toString(),
                       punti.Fields(QStringLiteral("Descrizione")).Value().toString());
    return letture;
}

inline QMap<QString, QString> LetturePunti(const QString& percorso) {
    db::Database lavoro = db::OpenDatabase(percorso);
    return LetturePunti(lavoro);
}

} // namespace gravo::prova
