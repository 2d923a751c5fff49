/*
 * Imports a field instrument's file into the open job and words what the user reads about it.
 * LeggiRegistratore finds the reader for the code, asks for the file and a confirmation, then
 * hands reader, path and job settings to ImportaLetture. The counts that come back feed the status
 * bar and at most one notice; an exception leads to an error message instead. The text functions
 * keep no state and work on their arguments alone.
 */
#include "transfer/core/leggi_registratore.h"

#include "app/core/cursore_attesa.h"
#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "app/core/scegli_file.h"
#include "app/core/stato_programma.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "transfer/core/errori_importazione.h"
#include "transfer/core/lettori_registratore.h"

#include <QDir>
#include <cassert>

namespace gravo {

namespace {

constexpr std::size_t NumeroPuntiBattuti = 4; // table number of `Punti_battuti`

// Shown as it is: in another case a path names another file.
QString NomeMostrato(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

} // namespace

QString DomandaRegistratore(const QString& percorso, const QString& lavoro) {
    return QStringLiteral("Confermi l'aggiunta delle letture del file ") + NomeMostrato(percorso) +
           QStringLiteral(" nel lavoro ") + lavoro + QStringLiteral("?");
}

QString TestoFileSenzaLetture(const QString& percorso, const QString& formato) {
    return QStringLiteral("Nel file ") + NomeMostrato(percorso) +
           QStringLiteral(" non è stata trovata nessuna stazione né lettura in formato ") +
           formato + QStringLiteral(".\r\nNon è stato importato nulla.");
}

QString TestoLettureNonRidotte(int numero) {
    if (numero == 1)
        return QStringLiteral("1 lettura con angolo zenitale nullo non si può ridurre: è "
                              "stata importata con Distanza e Zh/Disl vuoti.");
    return QString::number(numero) +
           QStringLiteral(" letture con angolo zenitale nullo non si possono ridurre: sono "
                          "state importate con Distanza e Zh/Disl vuoti.");
}

// Each count picks its own singular: 1 and 3 give "1 lettura importata, 3 stazioni". Zero takes
// the plural, "0 letture importate".
QString TestoLettureImportate(int letture, int stazioni) {
    const QString testoLetture = letture == 1 ? QStringLiteral("1 lettura importata")
                                              : QStringLiteral("%1 letture importate").arg(letture);
    const QString testoStazioni =
        stazioni == 1 ? QStringLiteral("1 stazione") : QStringLiteral("%1 stazioni").arg(stazioni);
    return testoLetture + QStringLiteral(", ") + testoStazioni;
}

QString TestoArresto(const ArrestoImportazione& arresto, const QString& percorso) {
    // The path goes in through arg before the description is appended, so a percent sign in the
    // reader's text is not taken for a placeholder.
    return QStringLiteral("File %1:\r\n").arg(QDir::toNativeSeparators(percorso)) +
           arresto.descrizione() + QStringLiteral("\r\n") + QString::fromUtf8(TestoNienteImportato);
}

Errore ErroreImportazione(const Errore& errore) {
    // The type has to be tested here, on the reference: the function returns a plain Errore, so
    // the derived type is lost to the caller. For this type the added sentence would be untrue,
    // since the readings are already committed.
    if (dynamic_cast<const db::SalvataggioConGiornale*>(&errore) != nullptr)
        return errore;
    return Errore(errore.numero(), errore.descrizione() + QStringLiteral("\r\n") +
                                       QString::fromUtf8(TestoNienteImportato));
}

bool RegistratoreDisponibile(int codice) {
    // The range test comes first, and && stops there, so Lettore is not asked for a code outside
    // the range.
    return codice >= PrimoCodiceRegistratore && codice <= UltimoCodiceRegistratore &&
           Lettore(codice).leggi != nullptr;
}

void LeggiRegistratore(StatoProgramma& stato, Interazione& interazione, int codice) {
    assert(RegistratoreDisponibile(codice) && stato.DbLavoro.has_value());
    // The assert disappears when NDEBUG is defined; this test then still keeps the command from
    // dereferencing an empty DbLavoro.
    if (!RegistratoreDisponibile(codice) || !stato.DbLavoro)
        return;
    const LettoreRegistratore& lettore = Lettore(codice);
    const QString percorso = ScegliFile(interazione, QString::fromUtf8(TitoloSceltaRegistratore),
                                        lettore.filtro, stato.CartellaLavoro);
    if (percorso.isEmpty())
        return;
    if (!interazione.domanda(DomandaRegistratore(percorso, stato.PercorsoLavoro)))
        return;

    CursoreAttesa(interazione);
    MessaggioStato(interazione, QString::fromUtf8(TestoStatoRegistratore), true);
    // Declared outside the try block because the counts are read after it, once the import has
    // ended without an exception.
    ArchivioLetture::Conteggi conteggi;
    try {
        conteggi = ImportaLetture(*stato.DbLavoro, stato.NomiTabelle[NumeroPuntiBattuti], lettore,
                                  percorso, stato.ModoCalcolo, stato.PiGreco, interazione);
    } catch (const ArrestoImportazione& arresto) {
        // Cursor and status bar are put back before the box opens, so the user does not answer it
        // under the wait cursor and a text saying the update is running.
        CursoreNormale(interazione);
        MessaggioStato(interazione, QString(), false);
        interazione.messaggio(TestoArresto(arresto, percorso));
        return;
    } catch (const Errore& errore) {
        ConcludiConErrore(interazione, ErroreImportazione(errore));
        return;
    }
    CursoreNormale(interazione);
    MessaggioStato(interazione,
                   TestoLettureImportate(conteggi.righeLettura, conteggi.righeStazione), false);
    // The empty file is tested first and excludes the other notice. With 12 readings of which 2
    // were not reduced, the second branch runs and reports 2.
    if (conteggi.stazioni == 0 && conteggi.letture == 0)
        interazione.messaggio(TestoFileSenzaLetture(percorso, lettore.formato));
    else if (conteggi.nonRidotte > 0)
        interazione.messaggio(TestoLettureNonRidotte(conteggi.nonRidotte));
}

} // namespace gravo
