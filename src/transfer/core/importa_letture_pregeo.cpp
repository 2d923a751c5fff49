#include "transfer/core/importa_letture_pregeo.h"

#include "app/core/mostra_errore.h"
#include "app/core/scegli_file.h"
#include "app/core/stato_programma.h"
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
    assert(stato.DbLavoro.has_value());
    if (!stato.DbLavoro)
        return;
    if (!interazione.domanda(DomandaPregeo(stato.PercorsoLavoro)))
        return;
    ArchivioLetture::Conteggi conteggi;
    try {
        conteggi = ImportaLetture(*stato.DbLavoro, stato.NomiTabelle[NumeroPuntiBattuti], lettore,
                                  percorso, stato.ModoCalcolo, stato.PiGreco, interazione);
    } catch (const Errore& errore) {
        MostraErrore(interazione,
                     Errore(errore.numero(), errore.descrizione() + QStringLiteral("\r\n") +
                                                 QString::fromUtf8(TestoNienteImportato)));
        return;
    }
    if (conteggi.stazioni == 0 && conteggi.letture == 0)
        interazione.messaggio(TestoFileSenzaLetture(percorso, lettore.formato));
    if (!conteggi.testoNonLetto.isEmpty())
        interazione.messaggio(TestoNonLettoPregeo(percorso, conteggi.testoNonLetto));
}

LettoreRegistratore LettorePregeo(const char* formato, FunzioneLettore leggi) {
    return {QString::fromUtf8(FiltroPregeo), QString::fromUtf8(formato), leggi};
}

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
    QStringList numeri;
    for (const int riga : righe)
        numeri.append(QString::number(riga));
    return QStringLiteral("Nel file %1 il testo dopo l'ultimo \"|\" non è stato letto %2 %3: "
                          "una distanza o una nota scritta lì senza il suo \"|\" manca nelle "
                          "letture importate.")
        .arg(QDir::toNativeSeparators(percorso),
             righe.size() == 1 ? QStringLiteral("alla riga") : QStringLiteral("alle righe"),
             numeri.join(QStringLiteral(", ")));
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

void ImportaLetturePregeo7(StatoProgramma& stato, Interazione& interazione,
                           const QString& percorso) {
    ImportaPregeo(stato, interazione, percorso, LettorePregeo("PREGEO 7", LeggiPregeo7));
}

void ImportaLetturePregeo8(StatoProgramma& stato, Interazione& interazione,
                           const QString& percorso) {
    ImportaPregeo(stato, interazione, percorso, LettorePregeo("PREGEO 8", LeggiPregeo8));
}

} // namespace gravo
