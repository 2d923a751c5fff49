/*
 * Replaces the book in the workspace's grid with one from the job's readings, a field-book file or
 * PREGEO's archive, and stores the grid's book in that archive. The two ways of opening a book
 * read the source first, then ask, then fill the grid, while the acquisition of readings asks
 * before it builds. With the rows goes their origin, the archived book's id or nothing, which
 * CreaLibretto later hands to the preparation of the store. The helpers let exceptions through,
 * and the commands that call them end those in the error box.
 */
#include "pregeo/ui/comandi_archivio.h"

#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "platform/errore.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione.h"
#include "pregeo/core/archivio_pregeo.h"
#include "pregeo/core/file_libretto.h"
#include "pregeo/core/griglia_libretto.h"
#include "pregeo/core/libretto_da_letture.h"
#include "pregeo/core/listato_pregeo.h"
#include "pregeo/ui/comandi_elaborazione.h"
#include "pregeo/ui/elenco_libretti.h"
#include "pregeo/ui/pregeo8.h"

#include <QDateTime>
#include <QPlainTextEdit>
#include <functional>

namespace gravo {

namespace {

// Whether the book in the grid may be replaced: an empty grid always; a book it holds only
// when the user says Yes, whether or not it was changed since it was restored. `domanda`
// gives the question, told whether the book was changed.
bool PuoSostituire(const Pregeo8& finestra, Interazione& interazione,
                   const std::function<QString(bool modificato)>& domanda) {
    // At most one question is put: a changed book gets the wording that says so, and only an
    // unchanged one goes on to the test for emptiness.
    if (finestra.LibrettoModificato())
        return interazione.domanda(domanda(true));
    return LibrettoVuoto(finestra.Lavori()->modello()) || interazione.domanda(domanda(false));
}

bool ApriFile(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione) {
    const QString percorso =
        interazione.scegliFile(RichiestaFileLibretto(stato.CartellaLavoro, false));
    // An empty path means that no file was chosen, so the command ends without a message.
    if (percorso.isEmpty())
        return false;
    const LibrettoLetto letto = LeggiFileLibretto(percorso);
    // A file of no record (an empty one, one that is no book) never replaces a book.
    if (letto.righe.empty()) {
        interazione.messaggio(MessaggioFileSenzaRecord(percorso, letto.scarti));
        return false;
    }
    // The text is built only when PuoSostituire asks for it, because the wording depends on
    // whether the book was changed, and an empty grid needs no question at all.
    const auto domanda = [&](bool modificato) {
        return DomandaSostituisciConFile(
            modificato, percorso, static_cast<qsizetype>(letto.righe.size()), letto.scarti.size());
    };
    if (!PuoSostituire(finestra, interazione, domanda))
        return false;
    MettiLibrettoInGriglia(finestra.Lavori()->modello(), letto.righe);
    // Rows from a file belong to no archived book. Without this the id of a book opened earlier
    // would stay and be passed on with these rows at the next store.
    finestra.setOrigineAggiunte(std::nullopt);
    // Lines left out and records out of form do not stop the opening; they are reported once the
    // book is in the grid, and the result is still true.
    if (!letto.scarti.isEmpty())
        interazione.messaggio(MessaggioRigheScartate(percorso, letto.scarti));
    if (!letto.fuoriForma.isEmpty())
        interazione.messaggio(MessaggioRecordFuoriForma(percorso, letto.fuoriForma));
    return true;
}

bool ApriArchiviato(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione, qint64 id) {
    const std::optional<LibrettoArchiviato> libro =
        LeggiLibrettoArchiviato(PercorsoArchivioPregeo(stato.PercorsiPregeo[1]), id);
    // The id comes from a choice made earlier, and the book may have left the archive since. That
    // is an ordinary outcome with its own message, not an exception.
    if (!libro) {
        interazione.messaggio(
            QStringLiteral("Il libretto scelto non è più nell'archivio di PREGEO."));
        return false;
    }
    const auto domanda = [](bool modificato) {
        return QString::fromUtf8(modificato ? DomandaSostituisciLibretto
                                            : DomandaSostituisciLibrettoPresente);
    };
    if (!PuoSostituire(finestra, interazione, domanda))
        return false;
    MettiLibrettoInGriglia(finestra.Lavori()->modello(), libro->righe);
    finestra.setOrigineAggiunte(id);
    // The join puts line feeds only between lines, so one is added at the end: "a" and "b" give
    // "a\nb\n". With no lines the box gets an empty text, not a lone line feed, and so still
    // counts as empty when a listing is imported. The one question above covers the listing and
    // the points grid too.
    finestra.DatiElab()->setPlainText(
        libro->elaborazione.isEmpty() ? QString() : libro->elaborazione.join(u'\n') + u'\n');
    MettiPuntiInGriglia(finestra.CoordPreg()->modello(), PuntiDelLibretto(*libro));
    if (!libro->scarti.isEmpty())
        interazione.messaggio(MessaggioRigheScartate(
            QStringLiteral("Libretto dell'archivio di PREGEO"), libro->scarti));
    if (libro->puntiNonLetti)
        interazione.messaggio(MessaggioPuntiNonLetti(*libro->puntiNonLetti));
    // The sketch of the opened book, then the map shows the themes of the folder `shape`.
    ScriviGrafica(finestra, stato, interazione);
    // Called whatever ScriviGrafica returned: after true the map has been emptied and needs its
    // themes again, and after false, with no points, the folder's themes are loaded all the same.
    finestra.CaricaTemi();
    return true;
}

} // namespace

QString DomandaSostituisciConFile(bool modificato, const QString& percorso, qsizetype record,
                                  qsizetype scartate) {
    const QString domanda =
        modificato ? QStringLiteral("Il libretto in griglia è stato modificato: sostituirlo con "
                                    "quello del file %1?")
                   : QStringLiteral("Sostituire il libretto in griglia con quello del file %1?");
    // The path is put in before the second text is joined on, and the counts fill only that second
    // text. A path containing "%1" therefore cannot take the place of a count.
    return domanda.arg(percorso) +
           QStringLiteral("\nRecord letti: %1; righe non lette, che non sono record del "
                          "libretto: %2.")
               .arg(record)
               .arg(scartate);
}

bool AcquisisciLetture(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione) {
    // This question is put even when the grid is empty or unchanged; PuoSostituire has no part
    // here.
    if (!interazione.domanda(QString::fromUtf8(DomandaAcquisizioneLetture)))
        return false;
    try {
        // Built whole before the grid is touched: a failure leaves the book as it was.
        const LibrettoDaLetture libretto =
            CostruisciLibrettoDaLetture(*stato.DbLavoro, stato.ModoCalcolo);
        MettiLibrettoInGriglia(finestra.Lavori()->modello(), libretto.righe);
        finestra.setOrigineAggiunte(std::nullopt);
        if (const QString messaggio = MessaggioLibrettoDaLetture(libretto); !messaggio.isEmpty())
            interazione.messaggio(messaggio);
        return true;
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione, ErroreDaEccezione(eccezione));
        return false;
    }
}

bool ApriLibretto(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione) {
    const SceltaLibretto scelta = ScegliLibretto(stato, interazione, &finestra);
    try {
        // A choice that is neither a file nor an archived book falls through to the final false,
        // the same result as after an error.
        if (scelta.tipo == SceltaLibretto::File)
            return ApriFile(finestra, stato, interazione);
        if (scelta.tipo == SceltaLibretto::Archivio)
            return ApriArchiviato(finestra, stato, interazione, scelta.id);
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione, ErroreDaEccezione(eccezione));
    }
    return false;
}

void CreaLibretto(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione) {
    if (stato.PercorsiPregeo[0].isEmpty()) {
        interazione.messaggio(
            MessaggioPregeoNonDisponibile(stato.PercorsiPregeo[1], stato.FileIni()));
        return;
    }
    try {
        // A book that cannot be stored is refused before the user is asked about it.
        const LibrettoDaSalvare libretto = PreparaLibrettoDaSalvare(
            RigheDelLibretto(finestra.Lavori()->modello()), finestra.OrigineAggiunte());
        // No is an answer here, not a way out: the book is stored either way, with "M" after Yes
        // and "S" after No.
        const QString natura = interazione.domanda(QString::fromUtf8(DomandaModestaEntita))
                                   ? QStringLiteral("M")
                                   : QStringLiteral("S");
        // The overwrite question is passed as a function, so it is for the store to decide whether
        // and when to put it. A result other than Salvato ends the command with no confirmation.
        const EsitoSalvataggio esito = SalvaLibrettoInArchivio(
            PercorsoArchivioPregeo(stato.PercorsiPregeo[1]), libretto, natura,
            QDateTime::currentDateTime(), [&interazione] {
                return interazione.domanda(QString::fromUtf8(DomandaSovrascriviLibretto));
            });
        if (esito == EsitoSalvataggio::Salvato)
            interazione.messaggio(QString::fromUtf8(LibrettoSalvatoInArchivio));
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione, ErroreDaEccezione(eccezione));
    }
}

} // namespace gravo
