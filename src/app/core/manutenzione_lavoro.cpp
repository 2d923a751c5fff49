#include "app/core/manutenzione_lavoro.h"

#include "app/core/archivio.h"
#include "app/core/copia_file.h"
#include "app/core/cursore_attesa.h"
#include "app/core/duplicazione_interrotta.h"
#include "app/core/file_lavoro.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/lavoro_piu_nomi.h"
#include "app/core/messaggio_stato.h"
#include "app/core/scegli_file.h"
#include "app/core/stato_programma.h"
#include "platform/db/db_engine.h"
#include "platform/db/eliminazione_lavoro.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/db/ripresa_file.h"
#include "platform/db/riscrittura_lavoro.h"
#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/file/blocco_file.h"
#include "platform/file/proprietario_file.h"
#include "platform/file/temporanei_file.h"
#include "platform/interazione/interazione.h"
#include "platform/percorso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

namespace {

QString ElencoFile(const QStringList& file) {
    return file.join(QStringLiteral("\r\n"));
}

// What a command would do to a job that another copy has open, as its refusal says it.
constexpr char AzioneEliminato[] = "eliminato";
constexpr char AzioneCompattato[] = "compattato";
constexpr char AzioneRiparato[] = "riparato";
constexpr char AzioneSostituito[] = "sostituito";

// What the user is asked to do where the command would write the job: its owner does it.
constexpr char FareCompattato[] = "compattarlo";
constexpr char FareRiparato[] = "ripararlo";

// The owner and rights of a folder, as a refusal says them.
QString DirittiCartella(const QString& cartella) {
#ifdef Q_OS_WIN
    Q_UNUSED(cartella);
    return QStringLiteral("permessi di sola lettura");
#else
    struct stat info {};
    if (::stat(QFile::encodeName(cartella).constData(), &info) != 0)
        return QStringLiteral("inaccessibile");
    return QStringLiteral("dell'utente \"%1\", permessi %2")
        .arg(NomeAccount(info.st_uid))
        .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
#endif
}

// Why this account cannot undo the write a journal holds, to follow "perché".
QString PerChiNonAnnulla(const db::FileAltrui& giornale) {
    switch (giornale.ostacolo) {
    case db::OstacoloGiornale::NonLeggibile:
        return QStringLiteral("non può né leggerlo né scriverlo");
    case db::OstacoloGiornale::LavoroNonScrivibile:
        return QStringLiteral("può solo leggere il lavoro");
    case db::OstacoloGiornale::NonScrivibile:
    case db::OstacoloGiornale::NonScrivibileTrattenuto:
    case db::OstacoloGiornale::NonScrivibileCartella:
        break;
    }
    return QStringLiteral("non può scriverlo");
}

bool SoloLettura(const QString& percorso) {
    return !FileScrivibile(percorso);
}

// The job's database file that a compaction, a repair or a duplicate over it writes: the job's
// own, where a link leads.
QString FileDaSostituire(const QString& percorso) {
    const QStringList proprio = FileDelCollegamento(percorso);
    return proprio.isEmpty() ? percorso : proprio.first();
}

} // namespace

QString TestoManutenzioneSolaLettura(const QString& percorso, const QString& azione,
                                     const QString& fare) {
    return QStringLiteral("Il lavoro \"") + percorso + QStringLiteral("\" non può essere ") +
           azione +
           QStringLiteral(" da questo utente, che può solo leggerlo: il lavoro va riscritto, e i "
                          "permessi del file non gli consentono di scrivervi. Nulla è stato "
                          "cambiato. Chiedere al proprietario del lavoro di ") +
           fare + QStringLiteral(".");
}

QString TestoFileDiIntralcio(const QString& percorso, const QString& azione, const QString& file,
                             const QString& proprietario, const QString& motivo) {
    return QStringLiteral("Il lavoro \"") + percorso + QStringLiteral("\" non può essere ") +
           azione + QStringLiteral(": il file \"") + QDir::toNativeSeparators(file) +
           QStringLiteral("\" è dell'utente \"") + proprietario + QStringLiteral("\" e ") + motivo +
           QStringLiteral(". Nulla è stato cambiato. Chiedere a quell'utente di eliminare il "
                          "file (o di chiudere il lavoro, se lo tiene aperto), oppure a chi "
                          "gestisce la cartella.");
}

namespace {

// The refusal for another account's journal beside the job: what the file is (`cosa`), why this
// account cannot act on it, and what the owner's opening of the job does with it (`esito`).
QString TestoGiornaleDiAltri(const QString& percorso, const QString& azione,
                             const QString& giornale, const QString& proprietario,
                             const QString& cosa, const QString& motivo, const QString& esito) {
    return QStringLiteral("Il lavoro \"") + percorso + QStringLiteral("\" non può essere ") +
           azione + QStringLiteral(": accanto ad esso il file \"") +
           QDir::toNativeSeparators(giornale) + QStringLiteral("\", dell'utente \"") +
           proprietario + QStringLiteral("\", ") + cosa +
           QStringLiteral(", e questo utente non può farlo perché ") + motivo +
           QStringLiteral(". Nulla è stato cambiato. Chiedere all'utente \"") + proprietario +
           QStringLiteral("\" di aprire il lavoro una volta: ") + esito;
}

} // namespace

QString TestoGiornaleDiIntralcio(const QString& percorso, const QString& azione,
                                 const QString& giornale, const QString& proprietario,
                                 const QString& motivo) {
    return TestoGiornaleDiAltri(
        percorso, azione, giornale, proprietario,
        QStringLiteral("contiene un salvataggio interrotto che va annullato prima"), motivo,
        QStringLiteral("il salvataggio interrotto sarà annullato e il file eliminato. Il file "
                       "non va eliminato a mano: il lavoro resterebbe danneggiato."));
}

QString TestoGiornaleNonScrivibile(const QString& percorso, const QString& azione,
                                   const QString& giornale, const QString& proprietario,
                                   const QString& motivo) {
    return TestoGiornaleDiAltri(
        percorso, azione, giornale, proprietario,
        QStringLiteral("serve al programma per ogni scrittura del lavoro"), motivo,
        QStringLiteral("il file, che non contiene dati, sarà eliminato. Il file non va "
                       "eliminato a mano."));
}

QString TestoFileRimasti(const QString& percorso, const QStringList& file) {
    return QStringLiteral("Il lavoro \"") + percorso +
           QStringLiteral("\" è stato eliminato. Restano accanto ad esso i file che questo utente "
                          "non può eliminare, che non contengono dati:\r\n") +
           ElencoFile(ConProprietari(file)) +
           QStringLiteral("\r\nIl loro proprietario li eliminerà aprendo un lavoro con lo stesso "
                          "nome, oppure può eliminarli chi gestisce la cartella.");
}

QString TestoCartellaNonScrivibile(const QString& percorso, const QString& azione,
                                   const QString& cartella, const QString& diritti) {
    return QStringLiteral("Il lavoro \"") + percorso + QStringLiteral("\" non può essere ") +
           azione + QStringLiteral(" da questo utente: la cartella \"") +
           QDir::toNativeSeparators(cartella) + QStringLiteral("\" (") + diritti +
           QStringLiteral(") non gli consente di eliminarne né di crearne i file. Nulla è stato "
                          "cambiato. Chiedere a chi gestisce la cartella.");
}

QString TestoCopiaSenzaCartella(const QString& destinazione, const QString& cartella,
                                const QString& diritti) {
    return QStringLiteral("Il lavoro non può essere copiato in \"") +
           QDir::toNativeSeparators(destinazione) + QStringLiteral("\": la cartella \"") +
           QDir::toNativeSeparators(cartella) + QStringLiteral("\" (") + diritti +
           QStringLiteral(") non consente a questo utente di crearvi file. Nulla è stato "
                          "cambiato. Scegliere un'altra cartella.");
}

QString TestoLavoroAltruiSolaLettura(const QString& percorso, const QString& azione,
                                     const QString& proprietario) {
    return QStringLiteral("Il lavoro \"") + percorso + QStringLiteral("\" è dell'utente \"") +
           proprietario + QStringLiteral("\", e questo utente può solo leggerlo: non può essere ") +
           azione +
           QStringLiteral(" da questo utente. Nulla è stato cambiato. Chiedere all'utente \"") +
           proprietario + QStringLiteral("\".");
}

QString TestoGuardiaRimasta(const QString& percorso, const QString& blocco,
                            const QString& proprietario) {
    // This account's own: it could remove the file, but another copy of the program took the
    // guard meanwhile, or the removal failed.
    if (proprietario.isEmpty())
        return QStringLiteral("Il lavoro \"") + percorso +
               QStringLiteral("\" è stato eliminato. Resta accanto ad esso il file \"") +
               QDir::toNativeSeparators(blocco) +
               QStringLiteral(
                   "\" di questo utente, che non è stato possibile eliminare ora (un'altra "
                   "copia del programma potrebbe usarlo): non contiene dati, e un "
                   "nuovo lavoro con lo stesso nome lo userà.");
    return QStringLiteral("Il lavoro \"") + percorso +
           QStringLiteral("\" è stato eliminato. Resta accanto ad esso il file \"") +
           QDir::toNativeSeparators(blocco) + QStringLiteral("\" dell'utente \"") + proprietario +
           QStringLiteral("\", che questo utente non può eliminare: non contiene dati, e un nuovo "
                          "lavoro con lo stesso nome lo userà.");
}

QStringList ConProprietari(const QStringList& file) {
    QStringList elenco;
    for (const QString& f : file) {
        const QString proprietario = AltroProprietario(f);
        elenco.append(proprietario.isEmpty()
                          ? f
                          : f + QStringLiteral(" (dell'utente \"%1\")").arg(proprietario));
    }
    return elenco;
}

QStringList ConProprietariEDestinazione(const QString& destinazione, const QStringList& file) {
    QStringList elenco = ConProprietari(file);
    const QStringList proprio = FileDelCollegamento(destinazione);
    const qsizetype posto = file.indexOf(destinazione);
    if (proprio.isEmpty() || posto < 0)
        return elenco;
    const QString proprietario = AltroProprietario(proprio.first());
    elenco[posto] +=
        QStringLiteral(" (collegamento simbolico a \"%1\"%2)")
            .arg(QDir::toNativeSeparators(proprio.first()),
                 proprietario.isEmpty() ? QString()
                                        : QStringLiteral(", dell'utente \"%1\"").arg(proprietario));
    return elenco;
}

QString TestoFileComparsi(const QString& percorso, const QString& fatto, const QStringList& file) {
    return QStringLiteral("Il lavoro \"") + percorso + QStringLiteral("\" è stato ") + fatto +
           QStringLiteral(". Questi file sono comparsi accanto ad esso dopo la domanda, che non "
                          "li nominava, e restano come sono:\r\n") +
           ElencoFile(file);
}

QString TestoComparsoDaSostituire(const QString& destinazione, const QString& file) {
    const QString proprietario = AltroProprietario(file);
    return QStringLiteral("Il lavoro \"") + destinazione +
           QStringLiteral("\" non può essere sostituito: il file \"") +
           QDir::toNativeSeparators(file) + QStringLiteral("\"") +
           (proprietario.isEmpty() ? QString()
                                   : QStringLiteral(" dell'utente \"%1\"").arg(proprietario)) +
           QStringLiteral(" è comparso dopo la domanda, che non lo nominava, e la copia "
                          "dovrebbe sostituirlo. Nulla è stato cambiato. Ripetere il comando per "
                          "vedere l'elenco aggiornato dei file da sostituire.");
}

QString TestoDestinazioneNonFile(const QString& destinazione, const QString& voce) {
    return QStringLiteral("Il lavoro non può essere copiato in \"") +
           QDir::toNativeSeparators(destinazione) + QStringLiteral("\". ") + voce +
           QStringLiteral(" Nulla è stato cambiato.");
}

QString TestoCompagniNonCopiati(const QString& sorgente, const QString& destinazione,
                                const QStringList& voci) {
    return QStringLiteral("Il lavoro \"") + sorgente + QStringLiteral("\" è stato copiato in \"") +
           destinazione +
           QStringLiteral("\" senza questi file che lo accompagnano, che il programma non "
                          "legge:\r\n") +
           ElencoFile(voci);
}

QString TestoRiservaSulLavoro(const QString& percorso, const QString& azione,
                              const QString& riserva, bool stessoNome) {
    const QString motivo =
        stessoNome
            ? QStringLiteral("il lavoro ha l'estensione .BAK, e la copia del lavoro com'era, "
                             "che il comando conserva con quell'estensione, prenderebbe il suo "
                             "posto")
            : QStringLiteral("il file \"") + QDir::toNativeSeparators(riserva) +
                  QStringLiteral("\", dove il comando conserva la copia del lavoro com'era, è "
                                 "un altro nome del lavoro stesso (un collegamento), e la copia "
                                 "prenderebbe il posto del lavoro");
    const QString rimedio =
        stessoNome ? QStringLiteral("Duplicare il lavoro con un nome che non termini in .BAK "
                                    "(File > Salva come ... (Duplica Lavoro)) e usare la copia.")
                   : QStringLiteral("Eliminare il file \"") + QDir::toNativeSeparators(riserva) +
                         QStringLiteral("\" (il lavoro resta) e riprovare.");
    return QStringLiteral("Il lavoro \"") + percorso + QStringLiteral("\" non può essere ") +
           azione + QStringLiteral(": ") + motivo + QStringLiteral(". Nulla è stato cambiato. ") +
           rimedio;
}

QString DomandaEliminazione(const QString& percorso, const QStringList& file) {
    return QStringLiteral("Confermi cancellazione ") + percorso +
           QStringLiteral("?\r\n\r\nSaranno eliminati i file:\r\n") + ElencoFile(file);
}

QString DomandaSostituzione(const QString& destinazione, const QStringList& file) {
    return QStringLiteral("Il lavoro ") + destinazione +
           QStringLiteral(" esiste già. Confermi la sostituzione dei file:\r\n") +
           ElencoFile(file) + QStringLiteral("\r\n?");
}

namespace {

// An object of another program's that the repair could not make again, as the list names it.
QString NonRicostruito(const db::RighePerse& p) {
    switch (p.genere) {
    case db::RighePerse::Genere::Indice:
        return QStringLiteral("- indice \"%1\": non ricostruito").arg(p.tabella);
    case db::RighePerse::Genere::Vista:
        return QStringLiteral("- vista \"%1\": non ricostruita").arg(p.tabella);
    case db::RighePerse::Genere::Trigger:
        return QStringLiteral("- trigger \"%1\": non ricostruito").arg(p.tabella);
    case db::RighePerse::Genere::Tabella:
        break;
    }
    return QStringLiteral("- tabella \"%1\": non ricostruita, con tutte le sue righe")
        .arg(p.tabella);
}

bool TuttoRiportato(const std::vector<db::RighePerse>& perse) {
    return std::none_of(perse.begin(), perse.end(),
                        [](const db::RighePerse& p) { return p.nonRiportato; });
}

} // namespace

QString TestoRighePerse(const QString& percorso, const QString& riserva,
                        const std::vector<db::RighePerse>& perse) {
    QStringList righe;
    for (const db::RighePerse& p : perse) {
        if (p.nonRiportato) {
            righe << NonRicostruito(p);
            continue;
        }
        QString quante;
        if (p.ignote)
            quante = QStringLiteral("un numero non determinabile di righe");
        else
            quante =
                (p.alPiu ? QStringLiteral("al più ") : QString()) +
                (p.righe == 1 ? QStringLiteral("1 riga") : QStringLiteral("%1 righe").arg(p.righe));
        righe << QStringLiteral("- tabella \"%1\": %2").arg(p.tabella, quante);
    }
    const QString cosa =
        TuttoRiportato(perse)
            ? QStringLiteral(" è stato ricostruito, ma alcune righe erano illeggibili e non sono "
                             "state recuperate:\r\n")
            : QStringLiteral(" è stato ricostruito, ma non tutto quello che conteneva è stato "
                             "recuperato:\r\n");
    return QStringLiteral("Il database ") + percorso + cosa + righe.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n\r\nIl file com'era è conservato in ") + riserva +
           QStringLiteral(".");
}

QString TestoCompattato(const QString& percorso, qint64 bytePrima, qint64 byteDopo) {
    const auto kb = [](qint64 byte) { return QString::number((byte + 1023) / 1024); };
    return QStringLiteral("Compattato ") + percorso + QStringLiteral(": da ") + kb(bytePrima) +
           QStringLiteral(" KB a ") + kb(byteDopo) + QStringLiteral(" KB");
}

QString TestoRiparato(const QString& percorso, const std::vector<db::RighePerse>& perse) {
    const auto nonRiportati = std::count_if(perse.begin(), perse.end(),
                                            [](const db::RighePerse& p) { return p.nonRiportato; });
    const auto conRighePerse = static_cast<qsizetype>(perse.size()) - nonRiportati;
    QStringList esito;
    if (conRighePerse == 1)
        esito << QStringLiteral("righe perse in 1 tabella");
    else if (conRighePerse > 1)
        esito << QStringLiteral("righe perse in %1 tabelle").arg(conRighePerse);
    if (nonRiportati == 1)
        esito << QStringLiteral("1 oggetto non ricostruito");
    else if (nonRiportati > 1)
        esito << QStringLiteral("%1 oggetti non ricostruiti").arg(nonRiportati);
    if (esito.isEmpty())
        esito << QStringLiteral("nessuna riga persa");
    return QStringLiteral("Ricostruito ") + percorso + QStringLiteral(": ") +
           esito.join(QStringLiteral(", "));
}

ManutenzioneLavoro::ManutenzioneLavoro(StatoProgramma& stato, Interazione& interazione,
                                       GestioneLavoro& lavoro)
    : stato_(stato), interazione_(interazione), lavoro_(lavoro) {}

QString ManutenzioneLavoro::ScegliDatabase(const char* titolo, const char* filtro) const {
    return ScegliFile(interazione_, QString::fromUtf8(titolo), QString::fromUtf8(filtro),
                      stato_.CartellaLavoro);
}

bool ManutenzioneLavoro::ChiudiSeAperto(const QString& percorso) {
    return !lavoro_.LavoroAperto(percorso) || lavoro_.ChiudiLavoro();
}

bool ManutenzioneLavoro::InUsoAltrove(const QString& percorso, const char* azione) {
    // The delete and the duplicate leave the archive open: its file is not theirs to take,
    // whether or not a guard shows it open.
    if (stato_.DbArchivio &&
        BloccoFile::PercorsoBlocco(percorso) ==
            BloccoFile::PercorsoBlocco(PercorsoArchivio(stato_.CartellaProgramma))) {
        interazione_.messaggio(TestoArchivioAperto(percorso, QString::fromUtf8(azione)));
        return true;
    }
    if (const int errore = BloccoFile::ErroreInterrogazione(percorso)) {
        interazione_.messaggio(db::TestoBloccoNonRiuscito(
            percorso, QString::fromUtf8(azione), BloccoFile::PercorsoBlocco(percorso), errore));
        return true;
    }
    if (lavoro_.ApertoAltrove(percorso)) {
        interazione_.messaggio(TestoLavoroInUsoAltrove(percorso, QString::fromUtf8(azione)));
        return true;
    }
    // Said before any question, and before the open job is closed: the command could not go
    // on anyway.
    if (BloccoFile::GuardiaIlleggibile(percorso) || BloccoFile::NonEscludibile(percorso)) {
        interazione_.messaggio(
            TestoGuardiaNonDisponibile(percorso, QString::fromUtf8(azione), false));
        return true;
    }
    return false;
}

bool ManutenzioneLavoro::SoloLetturaQui(const QString& percorso, const char* azione,
                                        const char* fare) {
    if (!SoloLettura(percorso))
        return false;
    interazione_.messaggio(
        TestoManutenzioneSolaLettura(percorso, QString::fromUtf8(azione), QString::fromUtf8(fare)));
    return true;
}

bool ManutenzioneLavoro::FileDiIntralcio(const QString& percorso, const char* azione,
                                         const QStringList& daEliminare, bool scriveIlLavoro) {
    if (RifiutoLavoroConPiuNomi(interazione_, percorso, azione))
        return true;
    // A file at the journal's name that is no journal of the job keeps it read-only: refused
    // here, before JOB.BAK is written, not by the write into the job.
    if (db::GiornaleEstraneo(percorso)) {
        interazione_.messaggio(db::RifiutoSolaLettura(percorso).descrizione());
        return true;
    }
    const auto rifiuta = [&](const QString& file, const QString& motivo) {
        interazione_.messaggio(TestoFileDiIntralcio(percorso, QString::fromUtf8(azione), file,
                                                    ProprietarioFile(file), motivo));
        return true;
    };
    // The journal of an interrupted write is played back under the engine's lock before
    // anything is removed: only one that this account cannot play back stops the command, and
    // its owner is asked to open the job, never to remove the file, which would leave the job
    // damaged. An empty journal, or one whose write never began to commit, holds nothing to undo
    // and stops nothing; nor does one that the opening puts in order (taken over, or removed),
    // which the command's hold on the job puts in order the same way. Only the files the
    // command removes or replaces are judged: the job's own file, which a compaction, a repair
    // or a duplicate writes in place, is no obstacle, whoever owns it.
    const QString giornale = db::FileGiornale(percorso);
    QStringList file = daEliminare + GiornaliDatabase(percorso);
    file.removeDuplicates();
    for (const QString& f : std::as_const(file)) {
        if (f == giornale) {
            if (db::GiornaleRiordinabile(percorso))
                continue;
            if (!db::GiornaleDaAnnullare(percorso)) {
                // Nothing to undo; but a command that writes the job in its own file needs the
                // journal's name for its own journal.
                const std::optional<db::FileAltrui> altrui =
                    scriveIlLavoro ? db::GiornaleDiIntralcio(percorso) : std::nullopt;
                if (!altrui)
                    continue;
                interazione_.messaggio(
                    TestoGiornaleNonScrivibile(percorso, QString::fromUtf8(azione), f,
                                               altrui->proprietario, PerChiNonAnnulla(*altrui)));
                return true;
            }
            if (const std::optional<db::FileAltrui> altrui = db::GiornaleDiIntralcio(percorso)) {
                interazione_.messaggio(TestoGiornaleDiIntralcio(percorso, QString::fromUtf8(azione),
                                                                f, altrui->proprietario,
                                                                PerChiNonAnnulla(*altrui)));
                return true;
            }
            continue;
        }
        if (const std::optional<FileNonRimovibile> ostacolo = OstacoloRimozione(f))
            return rifiuta(f, ostacolo->motivo);
    }
    return false;
}

bool ManutenzioneLavoro::PrendiEsclusiva(db::EsclusivaLavoro& esclusiva, const QString& percorso,
                                         const char* azione) {
    esclusiva = db::EsclusivaLavoro(FileDaSostituire(percorso));
    if (esclusiva.Presa() || esclusiva.esito() == db::EsclusivaLavoro::Esito::Assente)
        return true;
    // Said of the job by the name the user chose.
    const QString fare = QString::fromUtf8(azione);
    interazione_.messaggio(esclusiva.esito() == db::EsclusivaLavoro::Esito::Guasto
                               ? db::TestoBloccoNonRiuscito(percorso, fare,
                                                            db::PercorsoDelMotore(percorso),
                                                            esclusiva.errore())
                               : db::TestoLavoroInUsoAltroProgramma(percorso, fare));
    return false;
}

bool ManutenzioneLavoro::PrendiDaSolo(BloccoFile& guardia, const QString& percorso,
                                      const char* azione) {
    guardia = BloccoFile(percorso, BloccoFile::Modo::Esclusivo);
    switch (guardia.esito()) {
    case BloccoFile::Esito::Preso:
        return true;
    case BloccoFile::Esito::SenzaBlocchi:
        // Without locks the command goes on as it always did; the user hears of it once.
        lavoro_.SegnalaSenzaGuardia(guardia, percorso);
        return true;
    case BloccoFile::Esito::Occupato:
        interazione_.messaggio(TestoLavoroInUsoAltrove(percorso, QString::fromUtf8(azione)));
        return false;
    case BloccoFile::Esito::NonDisponibile:
        // Nothing shows that nobody holds the job: it is left as it is.
        if (const int errore = guardia.erroreBlocco())
            interazione_.messaggio(db::TestoBloccoNonRiuscito(
                percorso, QString::fromUtf8(azione), BloccoFile::PercorsoBlocco(percorso), errore));
        else
            interazione_.messaggio(TestoGuardiaNonDisponibile(percorso, QString::fromUtf8(azione),
                                                              guardia.DiscoPieno()));
        return false;
    }
    return false;
}

void ManutenzioneLavoro::RiapriSeChiuso(const QString& aperto) {
    if (aperto.isEmpty() || !stato_.PercorsoLavoro.isEmpty() || !QFileInfo::exists(aperto))
        return;
    BloccoFile guardia;
    if (lavoro_.PrendiGuardia(aperto, guardia))
        lavoro_.RiattivaLavoro(db::OpenDatabase(aperto), aperto, std::move(guardia));
}

void ManutenzioneLavoro::DopoChiusura(const QString& aperto, const std::function<bool()>& lavoro) {
    bool fatto = false;
    try {
        fatto = lavoro();
    } catch (const Errore&) {
        try {
            RiapriSeChiuso(aperto);
        } catch (const Errore&) {
            // The command's own failure is the one to tell.
        }
        throw;
    }
    if (!fatto)
        RiapriSeChiuso(aperto);
}

// Looked at without opening it: a FIFO's opening would wait for its other end.
bool ManutenzioneLavoro::NonUnFile(const QString& percorso) {
    const QString voce = VoceNonApribile(percorso, Collegamento::Segui);
    if (voce.isEmpty())
        return false;
    interazione_.messaggio(voce);
    return true;
}

bool ManutenzioneLavoro::CartellaChiusa(const QString& percorso, const char* azione) {
    const QString cartella = QFileInfo(percorso).absolutePath();
    if (CartellaScrivibile(cartella))
        return false;
    interazione_.messaggio(TestoCartellaNonScrivibile(percorso, QString::fromUtf8(azione), cartella,
                                                      DirittiCartella(cartella)));
    return true;
}

// A colleague who may only read the owner's job does not make it a file of its own by
// replacing it, nor delete it; the owner's own job made read-only is the owner's to delete.
bool ManutenzioneLavoro::AltruiSoloLettura(const QString& percorso, const char* azione) {
    const QString proprietario = AltroProprietario(percorso);
    if (proprietario.isEmpty() || !SoloLettura(percorso))
        return false;
    interazione_.messaggio(
        TestoLavoroAltruiSolaLettura(percorso, QString::fromUtf8(azione), proprietario));
    return true;
}

bool ManutenzioneLavoro::DestinazioneImpossibile(const QString& destinazione,
                                                 const QStringList& esistenti, bool conGuardia) {
    const QString cartella = QFileInfo(destinazione).absolutePath();
    if (!CartellaScrivibile(cartella)) {
        interazione_.messaggio(
            TestoCopiaSenzaCartella(destinazione, cartella, DirittiCartella(cartella)));
        return true;
    }
    // Every companion of the job replaced must go, or be replaced; its database is written in
    // its own file.
    QStringList compagni = esistenti;
    compagni.removeAll(destinazione);
    return !esistenti.isEmpty() &&
           (AltruiSoloLettura(destinazione, AzioneSostituito) ||
            (!conGuardia && InUsoAltrove(destinazione, AzioneSostituito)) ||
            FileDiIntralcio(destinazione, AzioneSostituito, compagni, true));
}

bool ManutenzioneLavoro::DestinazioneNonFile(const QString& destinazione) {
    // Through a link only where it is this account's own: another account's link may lead to a
    // job of this user's that the other may not even read, which the copy would overwrite.
    const QString voce = VoceNonApribile(destinazione, Collegamento::SoloProprio);
    if (voce.isEmpty())
        return false;
    interazione_.messaggio(TestoDestinazioneNonFile(destinazione, voce));
    return true;
}

namespace {

// The names the copy of `sorgente` writes at `destinazione`: the database, and each companion
// that the source has.
QStringList NomiScritti(const QString& sorgente, const QString& destinazione) {
    QStringList nomi = {destinazione};
    for (const QString& s : SuffissiFileLavoro())
        if (VoceEsiste(FileCompagno(sorgente, s)))
            nomi.append(FileCompagno(destinazione, s));
    return nomi;
}

} // namespace

void ManutenzioneLavoro::DuplicaLavoro() {
    QString sorgente = stato_.PercorsoLavoro;
    if (sorgente.isEmpty()) {
        sorgente = ScegliDatabase(TitoloApriLavoro, FiltroLavori);
        if (sorgente.isEmpty())
            return;
        db::VerifyDatabase(sorgente); // a file that is no database ends the command here
    }
    const QString scelta = ScegliFile(interazione_, QString::fromUtf8(TitoloNomeCopia),
                                      QString::fromUtf8(FiltroLavori), QString(), true);
    if (scelta.isEmpty())
        return;
    const QString destinazione = ConEstensioneLavoro(scelta);
    // The same base name in the same folder would make each companion its own copy; a name
    // that leads to the source's own file (a second name of it, or a link to it, the files
    // compared and not the names) would copy the job onto itself.
    if (StessaBaseLavoro(sorgente, destinazione) || StessoFileSulDisco(destinazione, sorgente) ||
        StessoFile(destinazione, sorgente))
        throw Errore(ErroreAccessoFile,
                     QStringLiteral("Il lavoro non può essere copiato su se stesso: ") +
                         destinazione);
    if (DestinazioneNonFile(destinazione))
        return;
    // What a duplicate over it killed while it ran left is put right before its files are
    // listed: the question names them as they are.
    if (const QString errore = CompletaDuplicazioneInterrotta(destinazione); !errore.isEmpty()) {
        interazione_.messaggio(errore);
        return;
    }
    const QStringList esistenti = FileDelLavoro(destinazione);
    // Said before the question and before anything closes.
    if (DestinazioneImpossibile(destinazione, esistenti, false))
        return;
    // What the question names, as it is now: only these files are replaced or removed.
    const QList<FileVisto> chiesti = Identifica(esistenti);
    if (!esistenti.isEmpty() &&
        !interazione_.domanda(DomandaSostituzione(
            destinazione, ConProprietariEDestinazione(destinazione, esistenti))))
        return;
    // The copy takes the open job's place; its windows store their rows before it is read.
    const QString aperto = stato_.PercorsoLavoro;
    if (lavoro_.LavoroAperto(sorgente) && !lavoro_.ChiudiLavoro())
        return;
    DopoChiusura(aperto, [&] {
        // Nobody opens the destination while its files are replaced, and what is in the way is
        // asked again once nobody can change it; the guard then stays as the copy's own,
        // shared, with no moment in which another copy could take it alone.
        // The job replaced is held by the engine too, from before its files are looked at again
        // to the end of the copy's write into its file: no program writes it in between.
        BloccoFile guardia;
        db::EsclusivaLavoro esclusiva;
        if (!PrendiDaSolo(guardia, destinazione, AzioneSostituito) ||
            !PrendiEsclusiva(esclusiva, destinazione, AzioneSostituito))
            return false;
        db::RimuoviTemporaneiAbbandonati(destinazione);
        // Files may have come since the question: they stay. One at a name the copy writes
        // stops it before any work; the others are named once the copy is done.
        if (DestinazioneNonFile(destinazione))
            return false;
        const QStringList daSostituire = AncoraComeVisti(chiesti);
        QStringList comparsi = ComparsiDopo(chiesti, FileDelLavoro(destinazione));
        const QStringList scritti = NomiScritti(sorgente, destinazione);
        for (const QString& f : std::as_const(comparsi))
            if (scritti.contains(f)) {
                interazione_.messaggio(TestoComparsoDaSostituire(destinazione, f));
                return false;
            }
        if (DestinazioneImpossibile(destinazione, daSostituire, true))
            return false;
        CursoreAttesa(interazione_);
        MessaggioStato(interazione_,
                       QStringLiteral("Duplicazione ") + sorgente + QStringLiteral(" su ") +
                           destinazione,
                       true);
        const EsitoCopia esito = CopiaFileLavoro(sorgente, destinazione, daSostituire, esclusiva);
        esclusiva.Rilascia();
        guardia.Condividi();
        lavoro_.AttivaLavoro(db::OpenDatabase(destinazione), destinazione, true,
                             std::move(guardia));
        MessaggioStato(interazione_, QString(), false);
        CursoreNormale(interazione_);
        if (!esito.nonCopiati.isEmpty())
            interazione_.messaggio(
                TestoCompagniNonCopiati(sorgente, destinazione, esito.nonCopiati));
        comparsi += esito.rimasti;
        if (!comparsi.isEmpty())
            interazione_.messaggio(TestoFileComparsi(
                destinazione, QString::fromUtf8(AzioneSostituito), ConProprietari(comparsi)));
        return true;
    });
}

// The database, its companions, the drawing's backups, the journals beside it, the copies of a
// journal or a log that a killed take-over left and the files that a killed compaction left:
// each file the delete will remove, as its question lists them.
QStringList ManutenzioneLavoro::FileDaEliminare(const QString& percorso) {
    return FileDelLavoro(percorso) + FileDelCollegamento(percorso) + RiserveDisegno(percorso) +
           GiornaliDatabase(percorso) + db::CopieDiRipresa(percorso) +
           db::TemporaneiAbbandonati(percorso);
}

bool ManutenzioneLavoro::EliminazioneImpossibile(const QString& percorso, const QStringList& file,
                                                 bool conGuardia) {
    return CartellaChiusa(percorso, AzioneEliminato) ||
           AltruiSoloLettura(percorso, AzioneEliminato) ||
           (!conGuardia && InUsoAltrove(percorso, AzioneEliminato)) ||
           FileDiIntralcio(percorso, AzioneEliminato, file);
}

void ManutenzioneLavoro::EliminaLavoro() {
    const QString percorso = ScegliDatabase(TitoloEliminaLavoro, FiltroLavori);
    if (percorso.isEmpty() || NonUnFile(percorso))
        return;
    const QStringList file = FileDaEliminare(percorso);
    if (file.isEmpty())
        throw Errore(ErroreFileNonTrovato, QStringLiteral("File non trovato: ") + percorso);
    // Every file goes, or none: the job is never left half deleted.
    if (EliminazioneImpossibile(percorso, file, false))
        return;
    // What the question names, as it is now: only these files go.
    const QList<FileVisto> chiesti = Identifica(file);
    if (!interazione_.domanda(DomandaEliminazione(percorso, ConProprietari(file))))
        return;
    // The open job closes also when only its companions are chosen: they are its files.
    const QString aperto = stato_.PercorsoLavoro;
    if (!aperto.isEmpty() && StessaBaseLavoro(percorso, aperto) && !lavoro_.ChiudiLavoro())
        return;
    DopoChiusura(aperto, [&] {
        // Held by the engine too: a journal beside the job is played back first, and no program
        // reads or writes the job until it is gone.
        BloccoFile guardia;
        db::EsclusivaLavoro esclusiva;
        if (!PrendiDaSolo(guardia, percorso, AzioneEliminato) ||
            !PrendiEsclusiva(esclusiva, percorso, AzioneEliminato))
            return false;
        // Asked again once nobody can change it. Files may have come since the question, which
        // did not name them: they stay. The journals go with the database whatever their age:
        // one left behind would be played back into a new job of that name.
        const QStringList daTogliere = AncoraComeVisti(chiesti);
        QStringList comparsi = ComparsiDopo(chiesti, FileDaEliminare(percorso));
        for (const QString& giornale : GiornaliDatabase(percorso))
            comparsi.removeAll(giornale);
        if (EliminazioneImpossibile(percorso, daTogliere, true))
            return false;
        CursoreAttesa(interazione_);
        const QStringList rimasti = RimuoviTutti(percorso, daTogliere);
        esclusiva.Rilascia();
        guardia.Rilascia();
        CursoreNormale(interazione_);
        if (!rimasti.isEmpty())
            interazione_.messaggio(TestoFileRimasti(percorso, rimasti));
        if (!comparsi.isEmpty())
            interazione_.messaggio(TestoFileComparsi(percorso, QString::fromUtf8(AzioneEliminato),
                                                     ConProprietari(comparsi)));
        // The guard's lock file holds no data: another account's, in a folder where only its
        // owner may remove it, stays for the next job of that name.
        const QString blocco = BloccoFile::PercorsoBlocco(percorso);
        if (QFileInfo::exists(blocco))
            interazione_.messaggio(
                TestoGuardiaRimasta(percorso, blocco, AltroProprietario(blocco)));
        return true;
    });
}

// The journals go with the database, the database last: the file a link leads to, then the
// link. Under the engine's lock no journal holds anything to undo; one that its folder keeps from
// this account stays, emptied where this account may write it, and is returned.
QStringList ManutenzioneLavoro::RimuoviTutti(const QString& percorso, const QStringList& file) {
    QStringList inOrdine = file;
    const bool conDatabase = inOrdine.removeAll(percorso) > 0;
    // The file a link leads to only where the question named it.
    QStringList proprio;
    for (const QString& f : FileDelCollegamento(percorso))
        if (inOrdine.removeAll(f) > 0)
            proprio.append(f);
    inOrdine += GiornaliDatabase(percorso);
    inOrdine.removeDuplicates();
    if (conDatabase)
        inOrdine += proprio + QStringList{percorso};
    QStringList rimasti;
    for (const QString& f : std::as_const(inOrdine)) {
        QString motivo;
        switch (db::EliminaFileLavoro(percorso, f, motivo)) {
        case db::EsitoEliminazione::Eliminato:
            break;
        case db::EsitoEliminazione::Svuotato:
            rimasti.append(f);
            break;
        case db::EsitoEliminazione::NonEliminato:
            throw Errore(ErroreAccessoFile,
                         QStringLiteral("Impossibile eliminare %1: %2").arg(f, motivo));
        }
    }
    return rimasti;
}

bool ManutenzioneLavoro::RiservaSulLavoro(const QString& percorso, const char* azione) {
    const QString database = FileDaSostituire(percorso);
    const QString riserva = FileCopiaRiserva(database);
    const bool stessoNome = StessoPercorso(riserva, database);
    if (!stessoNome && !StessoFileSulDisco(riserva, database) && !StessoFile(riserva, database))
        return false;
    interazione_.messaggio(
        TestoRiservaSulLavoro(percorso, QString::fromUtf8(azione), riserva, stessoNome));
    return true;
}

bool ManutenzioneLavoro::SostituzioneImpossibile(const QString& percorso, const char* azione,
                                                 const char* fare, bool conGuardia) {
    // The job is written in its own file and keeps its owner: only the backup it keeps is
    // replaced.
    const QString riserva = FileCopiaRiserva(FileDaSostituire(percorso));
    QStringList daSostituire;
    if (VoceEsiste(riserva))
        daSostituire.append(riserva);
    return RiservaSulLavoro(percorso, azione) || SoloLetturaQui(percorso, azione, fare) ||
           (!conGuardia && InUsoAltrove(percorso, azione)) ||
           FileDiIntralcio(percorso, azione, daSostituire, true);
}

void ManutenzioneLavoro::CompattaArchivio() {
    const QString percorso = ScegliDatabase(TitoloCompatta, FiltroLavori);
    if (percorso.isEmpty() || NonUnFile(percorso) ||
        SostituzioneImpossibile(percorso, AzioneCompattato, FareCompattato, false))
        return;
    const QString aperto = stato_.PercorsoLavoro;
    if (!ChiudiSeAperto(percorso))
        return;
    DopoChiusura(aperto, [&] {
        // The job is read through the engine's lock, held until its own file holds the compact
        // content: no writer comes in between.
        BloccoFile guardia;
        db::EsclusivaLavoro esclusiva;
        if (!PrendiDaSolo(guardia, percorso, AzioneCompattato) ||
            !PrendiEsclusiva(esclusiva, percorso, AzioneCompattato))
            return false;
        db::RimuoviTemporaneiAbbandonati(percorso);
        if (SostituzioneImpossibile(percorso, AzioneCompattato, FareCompattato, true))
            return false;
        const QString database = FileDaSostituire(percorso);
        const QString riserva = FileCopiaRiserva(database);
        CursoreAttesa(interazione_);
        MessaggioStato(
            interazione_,
            QStringLiteral("Compattamento ") + riserva + QStringLiteral(" su ") + percorso, true);
        // The compact copy is made and checked apart, the job kept as it is as the backup, and
        // only then the job's own file is written, in one journaled write.
        db::CompattaLavoro(esclusiva, riserva);
        esclusiva.Rilascia();
        MessaggioStato(
            interazione_,
            TestoCompattato(percorso, QFileInfo(riserva).size(), QFileInfo(percorso).size()),
            false);
        CursoreNormale(interazione_);
        return true;
    });
}

void ManutenzioneLavoro::RiparaArchivio() {
    const QString percorso = ScegliDatabase(TitoloRipara, FiltroDatabase);
    if (percorso.isEmpty() || NonUnFile(percorso) ||
        SostituzioneImpossibile(percorso, AzioneRiparato, FareRiparato, false))
        return;
    const QString aperto = stato_.PercorsoLavoro;
    if (!ChiudiSeAperto(percorso))
        return;
    DopoChiusura(aperto, [&] {
        BloccoFile guardia;
        db::EsclusivaLavoro esclusiva;
        if (!PrendiDaSolo(guardia, percorso, AzioneRiparato) ||
            !PrendiEsclusiva(esclusiva, percorso, AzioneRiparato))
            return false;
        db::RimuoviTemporaneiAbbandonati(percorso);
        if (SostituzioneImpossibile(percorso, AzioneRiparato, FareRiparato, true))
            return false;
        CursoreAttesa(interazione_);
        MessaggioStato(interazione_, QStringLiteral("Riparazione database - ") + percorso, true);
        const QString database = FileDaSostituire(percorso);
        // Rebuilt apart, then as the compaction: the damaged file kept as it is as the backup,
        // and the job's own file written.
        const QString riserva = FileCopiaRiserva(database);
        const std::vector<db::RighePerse> perse = db::RiparaLavoro(esclusiva, riserva);
        esclusiva.Rilascia();
        MessaggioStato(interazione_, TestoRiparato(percorso, perse), false);
        CursoreNormale(interazione_);
        if (!perse.empty())
            interazione_.messaggio(TestoRighePerse(percorso, riserva, perse));
        return true;
    });
}

} // namespace gravo
