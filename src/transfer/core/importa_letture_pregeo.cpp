/*
 * Runs the import of a PREGEO field book from the menu command to the final messages. `DatiPregeo`
 * asks for the file and passes it to the import function of the chosen format, which pairs the
 * format's name with its reader and calls `ImportaPregeo`. That function asks for confirmation,
 * runs the import and then reports from the returned counts what was missing or left out. The
 * remaining functions compose the texts shown.
 */
#include "transfer/core/importa_letture_pregeo.h"

#include "app/core/mostra_errore.h"
#include "app/core/scegli_file.h"
#include "app/core/stato_programma.h"
#include "app/core/strumenti_testo.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "transfer/core/leggi_registratore.h"
#include "transfer/core/lettore_pregeo.h"
#include "transfer/core/lettori_registratore.h"

#include <QDir>
#include <QStringList>
#include <cassert>

namespace gravo {

namespace {

constexpr std::size_t NumeroPuntiBattuti = 4; // table number of `Punti_battuti`

void ImportaPregeo(StatoProgramma& stato, Interazione& interazione, const QString& percorso,
                   const LettoreRegistratore& lettore) {
    // The assert is gone in builds with NDEBUG, where the test after it makes a call without an
    // open job return quietly.
    assert(stato.DbLavoro.has_value());
    if (!stato.DbLavoro)
        return;
    // The question names the job that will receive the readings; a refusal returns before the book
    // is read.
    if (!interazione.domanda(DomandaPregeo(stato.PercorsoLavoro)))
        return;
    ArchivioLetture::Conteggi conteggi;
    try {
        // The counts are assigned only if the whole import succeeds. On an `Errore` the function
        // returns after the error box, so the messages below speak only of readings that were
        // imported.
        conteggi = ImportaLetture(*stato.DbLavoro, stato.NomiTabelle[NumeroPuntiBattuti], lettore,
                                  percorso, stato.ModoCalcolo, stato.PiGreco, interazione);
    } catch (const Errore& errore) {
        MostraErrore(interazione, ErroreImportazione(errore));
        return;
    }
    // Both counts must be zero: a book with stations but no readings does not bring up this
    // message. The three tests are independent, so one import can show more than one message in
    // turn.
    if (conteggi.stazioni == 0 && conteggi.letture == 0)
        interazione.messaggio(TestoFileSenzaLetture(percorso, lettore.formato));
    if (!conteggi.stazioniNonLette.isEmpty())
        interazione.messaggio(TestoStazioniNonLettePregeo(percorso, conteggi.stazioniNonLette));
    if (!conteggi.testoNonLetto.isEmpty())
        interazione.messaggio(TestoNonLettoPregeo(percorso, conteggi.testoNonLetto));
}

// "3 letture non importate", in the list of stations without a name.
QString LettureNonImportate(int letture) {
    // Zero and one have wordings of their own, so a station line reads "12 (nessuna lettura)", "12
    // (1 lettura non importata)" or "12 (3 letture non importate)".
    if (letture == 0)
        return QStringLiteral("nessuna lettura");
    if (letture == 1)
        return QStringLiteral("1 lettura non importata");
    return QStringLiteral("%1 letture non importate").arg(letture);
}

// `formato` is the name shown when the book holds no readings; `leggi` is the function that parses
// the book.
LettoreRegistratore LettorePregeo(const char* formato, FunzioneLettore leggi) {
    return {QString::fromUtf8(FiltroPregeo), QString::fromUtf8(formato), leggi};
}

// `importa` is the only difference between the two commands. An empty path means that the chooser
// was cancelled, and nothing else is done.
void DatiPregeo(StatoProgramma& stato, Interazione& interazione,
                void (*importa)(StatoProgramma&, Interazione&, const QString&)) {
    const QString percorso =
        ScegliFile(interazione, QString::fromUtf8(TitoloSceltaPregeo),
                   QString::fromUtf8(FiltroPregeo), QString::fromUtf8(CartellaDatiPregeo));
    if (!percorso.isEmpty())
        importa(stato, interazione, percorso);
}

} // namespace

QString TestoNonLettoPregeo(const QString& percorso, const QList<int>& righe) {
    return QStringLiteral("Nel file %1 il testo dopo l'ultimo \"|\" non è stato letto %2: "
                          "una distanza o una nota scritta lì senza il suo \"|\" manca nelle "
                          "letture importate.")
        .arg(QDir::toNativeSeparators(percorso), ElencoRighe(righe));
}

// Each station becomes an entry with its line and the readings lost under it. All entries go to
// `ElencoRighe`, while the readings of stations from index `RigheElencate` on are also summed: if
// those stations lost 2, 0 and 1 readings, the list ends with "(3 letture non importate)".
QString TestoStazioniNonLettePregeo(const QString& percorso,
                                    const QList<StazioneNonLetta>& stazioni) {
    QStringList voci;
    int altre = 0; // the readings under the stations past those listed
    for (qsizetype i = 0; i < stazioni.size(); ++i) {
        voci.append(QStringLiteral("%1 (%2)").arg(QString::number(stazioni[i].riga),
                                                  LettureNonImportate(stazioni[i].letture)));
        if (i >= RigheElencate)
            altre += stazioni[i].letture;
    }
    QString elenco = ElencoRighe(voci);
    // Added only when some stations are past the limit; with exactly `RigheElencate` stations
    // there is no remainder to report.
    if (stazioni.size() > RigheElencate)
        elenco += QStringLiteral(" (%1)").arg(LettureNonImportate(altre));
    // The three texts are filled in by a single `arg` call, so a "%2" inside a file name is not
    // taken for a placeholder.
    return QStringLiteral("Nel file %1 l'identificativo della stazione non è stato letto %2: "
                          "stava dopo l'ultimo \"|\", senza il suo \"|\", e %3 è rimasta senza "
                          "nome; le letture che la seguono, fino alla stazione successiva, non "
                          "sono state importate.")
        .arg(QDir::toNativeSeparators(percorso), elenco,
             stazioni.size() == 1 ? QStringLiteral("la stazione")
                                  : QStringLiteral("ogni stazione"));
}

QString DomandaPregeo(const QString& lavoro) {
    return QStringLiteral("Confermi l'aggiunta delle letture al lavoro ") + lavoro +
           QStringLiteral("?");
}

void DatiPreg7(StatoProgramma& stato, Interazione& interazione) {
    DatiPregeo(stato, interazione, ImportaLetturePregeo7);
}

void DatiPreg8(StatoProgramma& stato, Interazione& interazione) {
    DatiPregeo(stato, interazione, ImportaLetturePregeo8);
}

// Can be called directly with a path already known: the confirmation and the messages are still
// shown, only the file chooser is skipped.
void ImportaLetturePregeo7(StatoProgramma& stato, Interazione& interazione,
                           const QString& percorso) {
    ImportaPregeo(stato, interazione, percorso, LettorePregeo("PREGEO 7", LeggiPregeo7));
}

void ImportaLetturePregeo8(StatoProgramma& stato, Interazione& interazione,
                           const QString& percorso) {
    ImportaPregeo(stato, interazione, percorso, LettorePregeo("PREGEO 8", LeggiPregeo8));
}

} // namespace gravo
