// The conversion command: the new job is created first, as for the new-job command; the set is
// then converted beside it and replaces it only when the whole set was converted.
#include "compute/core/comando_versione3.h"

#include "app/core/cursore_attesa.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "app/core/scegli_file.h"
#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "app/core/tabella_comandi.h"
#include "compute/core/conversione_versione3.h"
#include "platform/db/db_engine.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/errore.h"
#include "platform/file/blocco_file.h"

namespace gravo {
namespace {

struct ParametriLavoro {
    float tolleranza = 0.0f;
    QString modo;
};

// What the new job's general-data form set: the converted job keeps it.
ParametriLavoro LeggiParametri(const db::Database& lavoro) {
    db::Recordset rs = lavoro.OpenRecordset(QString::fromLatin1(TabellaDatiGenerali));
    ParametriLavoro p;
    p.tolleranza = rs.Fields(QStringLiteral("Tolleranza")).Value().toFloat();
    p.modo = rs.Fields(QStringLiteral("Modo calcolo")).Value().toString();
    return p;
}

} // namespace

void ConvertiDatiVersione3(GestioneLavoro& lavoro, StatoProgramma& stato,
                           Interazione& interazione) {
    if (!lavoro.NuovoLavoro())
        return;
    const QString scelto =
        ScegliFile(interazione, QString::fromLatin1(TitoloSetVersione3),
                   QString::fromLatin1(FiltroSetVersione3), stato.CartellaLavoro);
    if (scelto.isEmpty())
        return;
    stato.NomeLavoro = BaseSetV3(scelto);
    const QString percorso = stato.PercorsoLavoro;
    CursoreAttesa(interazione);
    BloccoFile guardia;
    try {
        const ParametriLavoro p = LeggiParametri(*stato.DbLavoro);
        if (!lavoro.ChiudiLavoro()) {
            CursoreNormale(interazione); // a window kept its rows: it has said why
            return;
        }
        // The new job is replaced by the converted one: not while another copy has opened it.
        guardia = BloccoFile(percorso, BloccoFile::Modo::Esclusivo);
        if (guardia.esito() == BloccoFile::Esito::Occupato)
            throw Errore(75, TestoLavoroInUsoAltrove(percorso, QStringLiteral("sostituito")));
        if (guardia.erroreBlocco() != 0)
            throw Errore(75, db::TestoBloccoNonRiuscito(percorso, QStringLiteral("sostituito"),
                                                        BloccoFile::PercorsoBlocco(percorso),
                                                        guardia.erroreBlocco()));
        if (guardia.esito() == BloccoFile::Esito::NonDisponibile)
            throw Errore(75, TestoGuardiaNonDisponibile(percorso, QStringLiteral("sostituito"),
                                                        guardia.DiscoPieno()));
        ConvertiVersione3(
            stato.NomeLavoro, percorso, p.tolleranza, p.modo,
            [&interazione](const QString& testo) { MessaggioStato(interazione, testo, true); });
    } catch (const Errore& errore) {
        // The new job opens again as it was, under a guard of its own.
        guardia.Condividi();
        if (!stato.DbLavoro && (guardia.Preso() || lavoro.PrendiGuardia(percorso, guardia)))
            lavoro.AttivaLavoro(db::OpenDatabase(percorso), percorso, false, std::move(guardia));
        ConcludiConErrore(interazione, errore);
        return;
    }
    // The guard held alone for the conversion stays as the job's own.
    guardia.Condividi();
    lavoro.AttivaLavoro(db::OpenDatabase(percorso), percorso, false, std::move(guardia));
    MessaggioStato(interazione, QString(), false);
    CursoreNormale(interazione);
}

void RegistraComandiVersione3(TabellaComandi& comandi, GestioneLavoro& lavoro,
                              StatoProgramma& stato, Interazione& interazione) {
    if (lavoro.PuoCreareLavori())
        comandi.Registra({Menu::Utilita, 4}, [&lavoro, &stato, &interazione] {
            ConvertiDatiVersione3(lavoro, stato, interazione);
        });
}

} // namespace gravo
