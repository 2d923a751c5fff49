/*
 * Takes the guard alone, then the engine's lock, and replays the noted steps only while that lock
 * is held; an Errore on the way becomes the returned text.
 */
#include "app/core/duplicazione_interrotta.h"

#include "app/core/file_lavoro.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/registro_duplicazione.h"
#include "platform/errore.h"
#include "platform/file/blocco_file.h"
#include "platform/file/temporanei_file.h"

namespace gravo {

QString CompletaDuplicazioneInterrotta(const QString& percorso, BloccoFile* guardia) {
    if (!VoceEsiste(db::RegistroDuplicazione(percorso)))
        return {};
    BloccoFile propria;
    if (guardia == nullptr) {
        propria = BloccoFile(percorso, BloccoFile::Modo::Esclusivo);
        // Only Occupato stops here: with another outcome the engine's lock below still decides.
        if (propria.esito() == BloccoFile::Esito::Occupato)
            return {};
    } else if (guardia->Preso() && guardia->Escludi() != BloccoFile::Esito::Preso) {
        return {};
    }
    QString errore;
    try {
        const db::EsclusivaLavoro esclusiva(percorso);
        if (esclusiva.Presa()) {
            QStringList compagni;
            for (const QString& suffisso : SuffissiFileLavoro())
                compagni << FileCompagno(percorso, suffisso);
            db::RiprendiDuplicazione(esclusiva, percorso, compagni);
        }
    } catch (const Errore& e) {
        errore = e.descrizione();
    }
    // Reached after a caught Errore too, so a failed step does not leave the caller's guard
    // exclusive.
    if (guardia != nullptr && guardia->Preso())
        guardia->Condividi();
    return errore;
}

} // namespace gravo
