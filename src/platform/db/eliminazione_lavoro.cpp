/*
 * Tries the plain removal first and turns to emptying the journal only when that has failed, so
 * the returned value tells the caller which of the two took place.
 */
#include "platform/db/eliminazione_lavoro.h"

#include "platform/db/giornale_lavoro.h"
#include "platform/file/proprietario_file.h"

#include <QFile>

namespace gravo::db {

EsitoEliminazione EliminaFileLavoro(const QString& percorso, const QString& file, QString& motivo) {
    QFile voce(file);
    if (voce.remove())
        return EsitoEliminazione::Eliminato;
    if (file == FileGiornale(percorso) && !GiornaleDaAnnullare(percorso) &&
        OstacoloRimozione(file)) {
        SvuotaGiornale(percorso); // where this account may write it: it holds nothing
        return EsitoEliminazione::Svuotato;
    }
    // `voce` still holds the reason of the failed remove(), since nothing has used it in between.
    motivo = voce.errorString();
    return EsitoEliminazione::NonEliminato;
}

} // namespace gravo::db
