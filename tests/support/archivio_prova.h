// A program state for tests of the record forms: a program folder with an archive holding the
// catalogue tables `Codici Comuni` and `Relazioni`, and on request a job holding
// `Dati_generali`, laid out field by field as the program creates them.
#pragma once

#include "app/core/parametri_programma.h"
#include "app/core/stato_programma.h"
#include "platform/db/db_engine.h"
#include "support/cartella_prova.h"

#include <QDir>

namespace gravo::prova {

inline void AggiungiCampo(db::TableDef& tabella, const char* nome, db::TipoCampo tipo,
                          int dimensione = 0) {
    db::Field campo = tabella.CreateField(QString::fromUtf8(nome), tipo, dimensione);
    if (tipo == db::dbText || tipo == db::dbMemo)
        campo.SetAllowZeroLength(true);
    tabella.Fields().Append(campo);
}

inline void AggiungiChiave(db::TableDef& tabella, db::TipoCampo tipo, int dimensione = 0) {
    db::Field chiave = tabella.CreateField(QStringLiteral("Chiave"), tipo, dimensione);
    if (tipo == db::dbLong)
        chiave.SetAttributes(db::dbAutoIncrField);
    tabella.Fields().Append(chiave);
    db::Index primario = tabella.CreateIndex(QStringLiteral("PrimaryKey"));
    primario.SetPrimary(true);
    primario.Fields().Append(primario.CreateField(QStringLiteral("Chiave")));
    tabella.Indexes().Append(primario);
}

// `Codici Comuni` with the two fields that the archive upgrade appends.
inline void CreaCodiciComuni(db::Database& archivio) {
    db::TableDef t = archivio.CreateTableDef(QStringLiteral("Codici Comuni"));
    AggiungiChiave(t, db::dbText, 4);
    AggiungiCampo(t, "Codice", db::dbText, 4);
    AggiungiCampo(t, "Comune", db::dbText, 30);
    AggiungiCampo(t, "Provincia", db::dbText, 2);
    AggiungiCampo(t, "Codice Comune", db::dbText, 4);
    archivio.TableDefs().Append(t);
}

inline void CreaRelazioni(db::Database& archivio) {
    db::TableDef t = archivio.CreateTableDef(QStringLiteral("Relazioni"));
    AggiungiChiave(t, db::dbText, 10);
    AggiungiCampo(t, "Codice", db::dbText, 10);
    AggiungiCampo(t, "Descrizione", db::dbText, 50);
    AggiungiCampo(t, "Relazione", db::dbMemo);
    archivio.TableDefs().Append(t);
}

// `Dati_generali` with its one row holding the tolerance and the mode.
inline void CreaDatiGenerali(db::Database& lavoro, float tolleranza, const QString& modo) {
    db::TableDef t = lavoro.CreateTableDef(QStringLiteral("Dati_generali"));
    AggiungiChiave(t, db::dbLong);
    AggiungiCampo(t, "Descrizione", db::dbText, 30);
    AggiungiCampo(t, "Descrizionee", db::dbText, 30);
    AggiungiCampo(t, "Note", db::dbMemo);
    AggiungiCampo(t, "Data", db::dbDate);
    AggiungiCampo(t, "Relazione", db::dbMemo);
    AggiungiCampo(t, "Testo libero", db::dbMemo);
    AggiungiCampo(t, "Tolleranza", db::dbSingle);
    AggiungiCampo(t, "Modo calcolo", db::dbText, 1);
    lavoro.TableDefs().Append(t);
    db::Recordset rs = lavoro.OpenRecordset(QStringLiteral("Dati_generali"));
    rs.AddNew();
    rs.Fields(QStringLiteral("Tolleranza")).SetValue(tolleranza);
    rs.Fields(QStringLiteral("Modo calcolo")).SetValue(modo);
    rs.Update();
}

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
        stato.DbArchivio = db::CreateDatabase(cartella.file(QStringLiteral("programma/GRAVO.MDB")));
        CreaCodiciComuni(*stato.DbArchivio);
        CreaRelazioni(*stato.DbArchivio);
    }

    // A job with its general data, opened as the job commands open one.
    void ApriLavoro(float tolleranza = 0.03f, const QString& modo = QStringLiteral("R")) {
        stato.PercorsoLavoro = cartella.file(QStringLiteral("Rilievo.mdb"));
        stato.DbLavoro = db::CreateDatabase(stato.PercorsoLavoro);
        CreaDatiGenerali(*stato.DbLavoro, tolleranza, modo);
    }

    CartellaProva cartella;
    StatoProgramma stato;
};

} // namespace gravo::prova
