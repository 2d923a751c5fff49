/*
 * Decides whether the program's archive may be opened, and words the reasons for the user. Prendi
 * asks GuardiaCondivisa for a shared guard, leaves it in the program state, and turns its outcome
 * into true (go on) or false (stop). The two text functions only build messages: one for the
 * outcome that stops the opening, one for the outcomes that let it go on without a lock. Prendi
 * has to run before the archive's database is opened.
 */
#include "app/core/guardia_archivio.h"

#include "app/core/archivio.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/file/blocco_file.h"
#include "platform/file/file_blocco.h"
#include "platform/interazione/interazione.h"

namespace gravo {

QString TestoArchivioInManutenzione(const QString& percorso) {
    return QStringLiteral("L'archivio del programma \"") + percorso +
           QStringLiteral("\" non può essere aperto ora: un'altra copia del programma lo sta "
                          "compattando, riparando o sostituendo. Il programma si chiude: "
                          "avviarlo di nuovo tra qualche istante.");
}

QString TestoArchivioSenzaGuardia(const QString& percorso, bool senzaBlocchi, bool discoPieno) {
    const QString blocco = BloccoFile::PercorsoBlocco(percorso);
    // The lock file is examined only when neither flag already gives the cause. With both flags
    // false, an obstacle found here supplies its own description and remedy; with none found, the
    // general wording about rights is used.
    const std::optional<OstacoloBlocco> ostacolo =
        senzaBlocchi || discoPieno
            ? std::nullopt
            : OstacoloFileBlocco(blocco,
                                 QStringLiteral("file \"") + blocco +
                                     QStringLiteral("\" (con cui le copie del programma si "
                                                    "dicono chi lo tiene aperto)"),
                                 true);
    // The order decides the wording: an obstacle exists only when both flags are false, and
    // senzaBlocchi wins over discoPieno if both are set.
    const QString situazione =
        ostacolo ? QStringLiteral("Accanto all'archivio del programma \"") + percorso +
                       QStringLiteral("\", ") + ostacolo->situazione
        : senzaBlocchi
            ? QStringLiteral("L'archivio del programma \"") + percorso +
                  QStringLiteral("\" si trova su un disco che non gestisce i blocchi dei file (ad "
                                 "esempio una cartella di rete senza il servizio dei blocchi)")
        : discoPieno
            ? QStringLiteral("Disco pieno: accanto all'archivio del programma \"") + percorso +
                  QStringLiteral("\" non c'è spazio per creare il file \"") +
                  BloccoFile::PercorsoBlocco(percorso) +
                  QStringLiteral("\", con cui le copie del programma si dicono chi lo tiene "
                                 "aperto (il disco, o lo spazio concesso a questo utente, è "
                                 "esaurito)")
            : QStringLiteral("Accanto all'archivio del programma \"") + percorso +
                  QStringLiteral("\" questo utente non può creare né aprire il file \"") +
                  BloccoFile::PercorsoBlocco(percorso) +
                  QStringLiteral("\", con cui le copie del programma si dicono chi lo tiene "
                                 "aperto");
    return situazione +
           QStringLiteral(": il programma non può sapere se è aperto anche in un'altra copia. Lo "
                          "si usa come sempre, ma non va compattato, riparato né sostituito "
                          "mentre un'altra copia del programma è in funzione.") +
           (ostacolo ? u' ' + ostacolo->rimedio : QString());
}

bool GuardiaArchivio::Prendi(StatoProgramma& stato, Interazione& interazione) {
    const QString archivio = PercorsoArchivio(stato.CartellaProgramma);
    // Stored before the outcome is judged, so the state holds this guard even when the result is
    // false.
    stato.PresaArchivio = GuardiaCondivisa(archivio, interazione, attesa_);
    switch (stato.PresaArchivio.esito()) {
    case BloccoFile::Esito::Preso:
        return true;
    case BloccoFile::Esito::Occupato:
        interazione.messaggio(TestoArchivioInManutenzione(archivio));
        return false;
    case BloccoFile::Esito::SenzaBlocchi:
    case BloccoFile::Esito::NonDisponibile:
        // The exchange returns the old value and sets the flag: the first call shows the message,
        // later calls on this same object stay silent. A new GuardiaArchivio would say it again.
        if (!std::exchange(senzaGuardiaDetto_, true))
            interazione.messaggio(TestoArchivioSenzaGuardia(
                archivio, stato.PresaArchivio.esito() == BloccoFile::Esito::SenzaBlocchi,
                stato.PresaArchivio.DiscoPieno()));
        // True here does not mean that a lock is held.
        return true;
    }
    return false;
}

} // namespace gravo
