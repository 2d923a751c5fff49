/*
 * Refuses a maintenance command on a job file with several names and tells the user; true means
 * the caller must stop.
 */
#include "app/core/lavoro_piu_nomi.h"

#include "platform/db/piu_nomi.h"
#include "platform/interazione/interazione.h"

namespace gravo {

bool RifiutoLavoroConPiuNomi(Interazione& interazione, const QString& percorso,
                             const char* azione) {
    if (!db::FileConPiuNomi(percorso))
        return false;
    interazione.messaggio(db::TestoManutenzioneConPiuNomi(percorso, QString::fromUtf8(azione)));
    return true;
}

} // namespace gravo
