// A job for the import tests: a database in the test's folder holding the readings table as
// the job schema defines it, opened in the program state as the open job.
#pragma once

#include "app/core/parametri_programma.h"
#include "app/core/stato_programma.h"
#include "platform/db/database.h"
#include "platform/db/db_engine.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "tabella_punti_memoria.h"

#include <map>

namespace gravo::prova {

// `Punti_battuti`: Chiave text 32 (the empty text refused), Vertice and Punto text 16,
// Descrizione text 40, H_Prisma, Distanza, Zh/Disl and Azimut text 14, all but Chiave
// accepting the empty text; the primary index "PrimaryKey" on Chiave.
inline void CreaPuntiBattuti(db::Database& database) {
    db::TableDef tabella = database.CreateTableDef(QStringLiteral("Punti_battuti"));
    const std::pair<const char*, int> campi[] = {
        {"Chiave", 32},   {"Vertice", 16},  {"Punto", 16},   {"Descrizione", 40},
        {"H_Prisma", 14}, {"Distanza", 14}, {"Zh/Disl", 14}, {"Azimut", 14}};
    for (const auto& [nome, dimensione] : campi) {
        db::Field campo = tabella.CreateField(QString::fromLatin1(nome), db::dbText, dimensione);
        campo.SetAllowZeroLength(QString::fromLatin1(nome) != QStringLiteral("Chiave"));
        tabella.Fields().Append(campo);
    }
    db::Index chiave = tabella.CreateIndex(QStringLiteral("PrimaryKey"));
    chiave.SetPrimary(true);
    chiave.Fields().Append(chiave.CreateField(QStringLiteral("Chiave")));
    tabella.Indexes().Append(chiave);
    database.TableDefs().Append(tabella);
}

struct LavoroProva {
    explicit LavoroProva(const QString& modo) {
        InizializzaStato(stato);
        stato.PercorsoLavoro = cartella.file(QStringLiteral("LAVORO.mdb"));
        stato.CartellaLavoro = cartella.percorso();
        stato.NomeLavoro = QStringLiteral("LAVORO");
        stato.ModoCalcolo = modo;
        stato.DbLavoro = db::CreateDatabase(stato.PercorsoLavoro);
        CreaPuntiBattuti(*stato.DbLavoro);
    }

    // Every row of the readings table by key.
    std::map<QString, RigaPuntiBattuti> Righe() const {
        std::map<QString, RigaPuntiBattuti> righe;
        db::Recordset rs = stato.DbLavoro->OpenRecordset(QStringLiteral("Punti_battuti"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const auto campo = [&rs](int i) { return rs.Fields(i).Value().toString(); };
            righe[campo(0)] = {campo(0), campo(1), campo(2), campo(3),
                               campo(4), campo(5), campo(6), campo(7)};
        }
        return righe;
    }

    CartellaProva cartella;
    StatoProgramma stato;
};

} // namespace gravo::prova
