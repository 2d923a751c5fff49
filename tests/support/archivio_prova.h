// A program state for tests of the record forms: a program folder with a new archive, and on
// request a new job, both created as the program creates them.
#pragma once

#include "app/core/archivio.h"
#include "app/core/parametri_programma.h"
#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/db/db_engine.h"
#include "support/cartella_prova.h"

#include <QDir>

namespace gravo::prova {

inline void AggiungiRiga(db::Database& database, const QString& tabella,
                         const QVariantList& valori) {
    db::Recordset rs = database.OpenRecordset(tabella);
    rs.AddNew();
    for (qsizetype i = 0; i < valori.size(); ++i)
        rs.Fields(static_cast<int>(i)).SetValue(valori[i]);
    rs.Update();
}

// The state after start-up: table names, Italian separators, the archive open, no job; the
// main window 800 x 600 pixels at the screen's corner.
class ArchivioProva {
public:
    ArchivioProva() {
        QDir().mkpath(cartella.cartellaProgramma());
        InizializzaStato(stato);
        stato.CartellaProgramma = cartella.cartellaProgramma();
        stato.Separatori = {u',', u'.'};
        stato.ModoCalcolo = QStringLiteral("I");
        stato.Tolleranza = 0.03f;
        stato.LimiteDestro = 800 * 15;
        stato.LimiteBasso = 600 * 15;
        const QString archivio = PercorsoArchivio(stato.CartellaProgramma);
        CreaArchivio(archivio);
        stato.DbArchivio = db::OpenDatabase(archivio);
    }

    // A new job with its general data, open.
    void ApriLavoro(float tolleranza = 0.03f, const QString& modo = QStringLiteral("R")) {
        stato.PercorsoLavoro = cartella.file(QStringLiteral("Rilievo.mdb"));
        stato.DbLavoro = db::CreateDatabase(stato.PercorsoLavoro);
        CreaTabelleBase(*stato.DbLavoro, tolleranza, modo);
    }

    CartellaProva cartella;
    StatoProgramma stato;
};

} // namespace gravo::prova
