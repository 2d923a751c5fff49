// Tables the database tests share: a readings table keyed by point key, as the job database
// has it, and a counter-keyed table.
#pragma once

#include "platform/db/database.h"
#include "platform/db/errore_db.h"

#include <gtest/gtest.h>

namespace gravo::db::tabelle {

// Station and point names left-aligned in 16 characters each, upper case: the readings' key.
inline QString ChiavePunto(const QString& stazione, const QString& punto) {
    return (stazione.leftJustified(16, QLatin1Char(' '), true) +
            punto.leftJustified(16, QLatin1Char(' '), true))
        .toUpper();
}

// `Chiave` text 32 without the empty text, primary key; `Vertice`, `Punto` text 16 and
// `Descrizione` text 40 accepting it; a second index "VP" on Vertice and Punto.
inline void CreaTabellaLetture(Database& db, const QString& nome) {
    TableDef tabella = db.CreateTableDef(nome);
    tabella.Fields().Append(tabella.CreateField(QStringLiteral("Chiave"), dbText, 32));
    for (const auto& [campo, dimensione] :
         {std::pair{"Vertice", 16}, std::pair{"Punto", 16}, std::pair{"Descrizione", 40}}) {
        Field f = tabella.CreateField(QString::fromLatin1(campo), dbText, dimensione);
        f.SetAllowZeroLength(true);
        tabella.Fields().Append(f);
    }
    Index chiave = tabella.CreateIndex(QStringLiteral("PrimaryKey"));
    chiave.SetPrimary(true);
    chiave.Fields().Append(chiave.CreateField(QStringLiteral("Chiave")));
    tabella.Indexes().Append(chiave);
    Index vp = tabella.CreateIndex(QStringLiteral("VP"));
    vp.Fields().Append(vp.CreateField(QStringLiteral("Vertice")));
    vp.Fields().Append(vp.CreateField(QStringLiteral("Punto")));
    tabella.Indexes().Append(vp);
    db.TableDefs().Append(tabella);
}

inline void AggiungiLettura(Recordset& rs, const QString& stazione, const QString& punto,
                            const QString& descrizione = {}) {
    rs.AddNew();
    rs.Fields(QStringLiteral("Chiave")).SetValue(ChiavePunto(stazione, punto));
    rs.Fields(QStringLiteral("Vertice")).SetValue(stazione);
    rs.Fields(QStringLiteral("Punto")).SetValue(punto);
    rs.Fields(QStringLiteral("Descrizione")).SetValue(descrizione);
    rs.Update();
}

// `Chiave` counter with the index "PrimaryKey", `Nome` text 20.
inline void CreaTabellaContata(Database& db, const QString& nome) {
    TableDef tabella = db.CreateTableDef(nome);
    Field chiave = tabella.CreateField(QStringLiteral("Chiave"), dbLong);
    chiave.SetAttributes(dbAutoIncrField);
    tabella.Fields().Append(chiave);
    tabella.Fields().Append(tabella.CreateField(QStringLiteral("Nome"), dbText, 20));
    Index primario = tabella.CreateIndex(QStringLiteral("PrimaryKey"));
    primario.SetPrimary(true);
    primario.Fields().Append(primario.CreateField(QStringLiteral("Chiave")));
    tabella.Indexes().Append(primario);
    db.TableDefs().Append(tabella);
}

// The number of the ErroreDb that `azione` throws, 0 when it throws none.
template <class Azione> long NumeroErrore(Azione&& azione) {
    try {
        azione();
    } catch (const ErroreDb& e) {
        return e.numero();
    }
    return 0;
}

} // namespace gravo::db::tabelle
