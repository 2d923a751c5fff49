#include "app/core/fusione_archivio.h"

#include "app/core/gestione_lavoro.h"
#include "app/core/messaggio_stato.h"
#include "app/core/scegli_file.h"
#include "app/core/stato_programma.h"
#include "platform/db/db_engine.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"

namespace gravo {

namespace {

constexpr int TabellaPuntiBattuti = 4;
const QString ChiavePrimaria = QStringLiteral("PrimaryKey");

// Adds the source's rows whose key the target lacks, fields matched by position; gives how many.
int AggiungiMancanti(db::Recordset& sorgente, db::Recordset& destinazione) {
    const int campi = destinazione.Fields().Count();
    int aggiunte = 0;
    for (sorgente.MoveFirst(); !sorgente.Eof(); sorgente.MoveNext()) {
        destinazione.Seek(QStringLiteral("="), sorgente.Fields(0).Value());
        if (!destinazione.NoMatch())
            continue;
        destinazione.AddNew();
        for (int i = 0; i < campi; ++i)
            destinazione.Fields(i).SetValue(sorgente.Fields(i).Value());
        destinazione.Update();
        ++aggiunte;
    }
    return aggiunte;
}

// The source is read in one read transaction: its rows cost one lock of the file rather than
// one each, and they are the rows of one moment. It is only read: a plain BEGIN takes no write
// lock, which would stop the copies that write it, and the read is over before the job's commit
// waits for the job's own readers. Should the merge fail, the source's closing ends the read.
int Fondi(db::Database& archivio, db::Database& lavoro, const QString& tabella) {
    archivio.Execute(QStringLiteral("BEGIN"));
    db::Recordset sorgente = archivio.OpenRecordset(tabella, db::dbOpenTable);
    sorgente.SetIndex(ChiavePrimaria);
    if (sorgente.Eof()) {
        archivio.Execute(QStringLiteral("COMMIT"));
        return 0;
    }
    db::Transazione transazione(lavoro);
    db::Recordset destinazione = lavoro.OpenRecordset(tabella, db::dbOpenTable);
    destinazione.SetIndex(ChiavePrimaria);
    const int aggiunte = AggiungiMancanti(sorgente, destinazione);
    destinazione.Close();
    archivio.Execute(QStringLiteral("COMMIT"));
    transazione.Commit();
    return aggiunte;
}

} // namespace

QString TestoRigheAggiunte(int righe) {
    return righe == 1
               ? QStringLiteral("1 riga aggiunta all'archivio punti del lavoro")
               : QStringLiteral("%1 righe aggiunte all'archivio punti del lavoro").arg(righe);
}

void FondiArchivioPunti(StatoProgramma& stato, Interazione& interazione, GestioneLavoro& lavoro) {
    Q_ASSERT(stato.DbLavoro.has_value());
    const QString percorso = ScegliFile(interazione, QString::fromUtf8(TitoloFondiArchivio),
                                        QString::fromUtf8(FiltroLavori), stato.CartellaLavoro);
    if (percorso.isEmpty())
        return;
    if (lavoro.LavoroAperto(percorso)) {
        interazione.beep();
        return;
    }
    if (!interazione.domanda(QStringLiteral("Confermi l'aggiunta delle letture del database ") +
                             percorso + QStringLiteral(" nel lavoro ") + stato.PercorsoLavoro +
                             QStringLiteral("?")))
        return;
    db::Database archivio = db::OpenDatabase(percorso);
    if (!lavoro.VerificaLavoro(percorso))
        return;
    try {
        const int aggiunte =
            Fondi(archivio, *stato.DbLavoro, stato.NomiTabelle[TabellaPuntiBattuti]);
        MessaggioStato(interazione, TestoRigheAggiunte(aggiunte), false);
    } catch (const Errore& errore) {
        throw Errore(errore.numero(),
                     errore.descrizione() +
                         QStringLiteral("\r\nNessuna lettura è stata aggiunta al lavoro."));
    }
}

} // namespace gravo
