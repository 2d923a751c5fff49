#include "app/core/controlla_versione.h"

#include "app/core/controllo_campo.h"
#include "app/core/cursore_attesa.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/mostra_errore.h"
#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/db/errore_db.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/transazione.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/numeri_runtime.h"

#include <cassert>

namespace gravo {

namespace {

const QString CampoTolleranza = QStringLiteral("Tolleranza");
const QString CampoModo = QStringLiteral("Modo calcolo");
constexpr int PrimoCampoImpostazioni = 7; // `Tolleranza`, then `Modo calcolo`

// A job of an older format lacks the two settings: they are appended and take the program's
// values, fields and values together, so that a job is never left with the fields and no
// values (the next opening would not fill them). Otherwise the job's values that are not Null
// become the program's.
void ImpostazioniLavoro(StatoProgramma& stato) {
    db::Database& db = *stato.DbLavoro;
    const SchemaTabella& datiGenerali = *SchemaLavoro(QString::fromLatin1(TabellaDatiGenerali));
    if (!HaCampo(db, datiGenerali.Nome(), CampoTolleranza)) {
        db::Transazione transazione(db);
        AggiungiCampiSchema(db, datiGenerali, PrimoCampoImpostazioni);
        db::Recordset rs = db.OpenRecordset(datiGenerali.Nome());
        if (rs.Eof())
            rs.AddNew();
        else
            rs.Edit();
        rs.Fields(CampoTolleranza).SetValue(stato.Tolleranza);
        rs.Fields(CampoModo).SetValue(stato.ModoCalcolo);
        rs.Update();
        transazione.Commit();
        return;
    }
    db::Recordset rs = db.OpenRecordset(datiGenerali.Nome());
    if (rs.Eof())
        return;
    // A value the general-data form would refuse (a tolerance that is no number above 0, a
    // mode other than "I" and "R") counts as no value of the job's own.
    if (const QVariant tolleranza = rs.Fields(CampoTolleranza).Value();
        !tolleranza.isNull() && TolleranzaValida(tolleranza.toString()))
        stato.Tolleranza = tolleranza.toFloat();
    if (const QVariant modo = rs.Fields(CampoModo).Value();
        !modo.isNull() && ModoCalcoloValido(modo.toString()))
        stato.ModoCalcolo = modo.toString();
}

void AggiungiRigaGravo(db::Recordset& gravo, const QString& utente) {
    gravo.AddNew();
    gravo.Fields(0).SetValue(QString::fromLatin1(VersioneSenzaGravo));
    // `Utente` refuses the empty text: a user without a name leaves it Null.
    const QString nome = utente.left(LunghezzaUtente);
    gravo.Fields(1).SetValue(nome.isEmpty() ? QVariant() : nome);
    gravo.Update();
}

// The job's version. A job without `Gravo` gets the table, and a `Gravo` without rows gets a
// row, with the version "4.00" and the user's name.
float LeggiVersione(StatoProgramma& stato) {
    db::Database& db = *stato.DbLavoro;
    const QString nome = QString::fromLatin1(TabellaGravo);
    try {
        db::Recordset gravo = db.OpenRecordset(nome);
        if (!gravo.Eof())
            return NumeroVersione(gravo.Fields(0).Value());
        AggiungiRigaGravo(gravo, stato.NomeUtente[0]);
        return NumeroVersione(QString::fromLatin1(VersioneSenzaGravo));
    } catch (const db::ErroreDb& e) {
        if (e.numero() != db::ErroreDb::TabellaNonTrovata)
            throw;
    }
    // The table and its row in one write to disk.
    db::Transazione transazione(db);
    CreaTabellaSchema(db, *SchemaLavoro(nome));
    db::Recordset gravo = db.OpenRecordset(nome);
    AggiungiRigaGravo(gravo, stato.NomeUtente[0]);
    transazione.Commit();
    return NumeroVersione(QString::fromLatin1(VersioneSenzaGravo));
}

} // namespace

float NumeroVersione(const QVariant& versione) {
    return versione.isNull() ? 0.0f : static_cast<float>(Val(versione.toString()));
}

void ControllaVersione(StatoProgramma& stato, Interazione& interazione,
                       const PassoConversione& passo) {
    assert(stato.DbLavoro.has_value());
    bool conversione = false;
    try {
        ImpostazioniLavoro(stato);
        if (!(LeggiVersione(stato) < VersioneMinima))
            return;
        // The rebuild puts a new file in place of the job: not under another copy's feet.
        if (stato.PresaLavoro.AltriUtenti()) {
            interazione.messaggio(
                TestoLavoroInUsoAltrove(stato.PercorsoLavoro, QStringLiteral("convertito")));
            return;
        }
        if (const int errore = stato.PresaLavoro.erroreDomanda()) {
            interazione.messaggio(db::TestoBloccoNonRiuscito(
                stato.PercorsoLavoro, QStringLiteral("convertito"),
                BloccoFile::PercorsoBlocco(stato.PercorsoLavoro), errore));
            return;
        }
        if (!interazione.domanda(QString::fromUtf8(DomandaConversione)))
            return;
        // Held alone while the files change, so that no copy opens the job meanwhile; a copy
        // that opened it while the question was up stops the rebuild.
        const BloccoFile::Esito guardia = stato.PresaLavoro.Escludi();
        if (guardia == BloccoFile::Esito::Occupato ||
            guardia == BloccoFile::Esito::NonDisponibile) {
            const QString azione = QStringLiteral("convertito");
            const int errore = stato.PresaLavoro.erroreBlocco();
            interazione.messaggio(
                guardia == BloccoFile::Esito::Occupato
                    ? TestoLavoroInUsoAltrove(stato.PercorsoLavoro, azione)
                : errore != 0 ? db::TestoBloccoNonRiuscito(
                                    stato.PercorsoLavoro, azione,
                                    BloccoFile::PercorsoBlocco(stato.PercorsoLavoro), errore)
                              : TestoGuardiaNonDisponibile(stato.PercorsoLavoro, azione,
                                                           stato.PresaLavoro.DiscoPieno()));
            return;
        }
        conversione = true;
        CursoreAttesa(interazione);
        ConvertiLavoro(stato, passo);
        stato.PresaLavoro.Condividi();
        CursoreNormale(interazione);
    } catch (const Errore& errore) {
        stato.PresaLavoro.Condividi();
        ConcludiConErrore(interazione, errore);
        if (conversione && stato.DbLavoro)
            interazione.messaggio(QString::fromUtf8(AvvisoConversioneAnnullata));
    }
}

} // namespace gravo
