// A job for the import tests: a new job database in the test's folder, opened in the program
// state as the open job.
#pragma once

#include "app/core/parametri_programma.h"
#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/db/database.h"
#include "platform/db/db_engine.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "tabella_punti_memoria.h"

#include <map>

namespace gravo::prova {

struct LavoroProva {
    explicit LavoroProva(const QString& modo) {
        InizializzaStato(stato);
        stato.PercorsoLavoro = cartella.file(QStringLiteral("LAVORO.mdb"));
        stato.CartellaLavoro = cartella.percorso();
        stato.NomeLavoro = QStringLiteral("LAVORO");
        stato.ModoCalcolo = modo;
        stato.DbLavoro = db::CreateDatabase(stato.PercorsoLavoro);
        CreaTabelleBase(*stato.DbLavoro, 0.03f, modo);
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
