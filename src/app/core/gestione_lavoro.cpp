#include "app/core/gestione_lavoro.h"

#include "app/core/cursore_attesa.h"
#include "app/core/elenco_recenti.h"
#include "app/core/file_lavoro.h"
#include "app/core/finestra_lavoro.h"
#include "app/core/messaggio_stato.h"
#include "app/core/scegli_file.h"
#include "app/core/stato_programma.h"
#include "platform/db/db_engine.h"
#include "platform/db/giornali_lavoro.h"
#include "platform/db/giornali_sola_lettura.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/percorso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gravo {

namespace {
const QString TabellaIdentificazione = QStringLiteral("Gravo");
} // namespace

QString TestoLavoroNonCorretto(const QString& percorso) {
    return QStringLiteral("DATABASE \"") + percorso + QStringLiteral("\" NON CORRETTO");
}

QString TestoLavoroRecenteMancante(const QString& percorso) {
    return QStringLiteral("Il lavoro \"") + percorso +
           QStringLiteral("\" non esiste più: è stato spostato o eliminato. Viene tolto "
                          "dall'elenco dei lavori recenti.");
}

QString TestoNuovoLavoroEsistente(const QString& percorso) {
    return QStringLiteral("Il file \"") + percorso +
           QStringLiteral("\" esiste già: il nuovo lavoro non può sostituirlo. Indicare un "
                          "altro nome.");
}

QString TestoLavoroApertoAltrove(const QString& percorso) {
    return QStringLiteral("Il lavoro \"") + percorso +
           QStringLiteral("\" è aperto anche in un'altra copia del programma. Viene aperto anche "
                          "qui, ma finché resta aperto nell'altra copia non può essere eliminato, "
                          "compattato, riparato né sostituito.");
}

QString TestoLavoroSolaLettura(const QString& percorso) {
    return QStringLiteral("Questo utente può solo leggere il lavoro \"") + percorso +
           QStringLiteral("\": i permessi del file non gli consentono di scrivervi (oppure il "
                          "disco è di sola lettura). Il lavoro viene aperto per la consultazione, "
                          "ma importazioni, modifiche e salvataggi saranno rifiutati. Per "
                          "lavorarvi, chiedere al proprietario del file o a chi gestisce la "
                          "cartella di concedere la scrittura a questo utente.");
}

QString TestoGiornaleAltrui(const QString& percorso, const QString& giornale,
                            const QString& proprietario) {
    return QStringLiteral("Il lavoro \"") + percorso +
           QStringLiteral("\" può essere solo letto da questo utente: accanto ad esso il file \"") +
           QDir::toNativeSeparators(giornale) + QStringLiteral("\" è dell'utente \"") +
           proprietario +
           QStringLiteral("\", e questo utente non può scriverlo. Il lavoro viene aperto per la "
                          "consultazione, ma importazioni, modifiche e salvataggi saranno "
                          "rifiutati. Chiedere a quell'utente di chiudere il lavoro e di "
                          "eliminare il file, oppure di concederne la scrittura.");
}

QString TestoLavoroInUsoAltrove(const QString& percorso, const QString& azione) {
    return QStringLiteral("Il lavoro \"") + percorso +
           QStringLiteral("\" è aperto in un'altra copia del programma: non può essere ") + azione +
           QStringLiteral(" finché vi resta aperto. Chiuderlo nell'altra copia e riprovare.");
}

QString TestoArchivioAperto(const QString& percorso, const QString& azione) {
    return QStringLiteral("Il file \"") + percorso +
           QStringLiteral("\" è l'archivio del programma, che resta aperto finché il programma "
                          "è in funzione: non può essere ") +
           azione + QStringLiteral(".");
}

QString TestoLavoroInManutenzione(const QString& percorso) {
    return QStringLiteral("Il lavoro \"") + percorso +
           QStringLiteral("\" non può essere aperto ora: un'altra copia del programma lo sta "
                          "eliminando, compattando, riparando o sostituendo. Riprovare tra "
                          "qualche istante.");
}

QString TestoLavoroSenzaGuardia(const QString& percorso) {
    return QStringLiteral("Il lavoro \"") + percorso +
           QStringLiteral("\" si trova su un disco che non gestisce i blocchi dei file (ad "
                          "esempio una cartella di rete senza il servizio dei blocchi): il "
                          "programma non "
                          "può sapere se è aperto anche in un'altra copia. Lo si usa come "
                          "sempre, ma non va eliminato, compattato, riparato né sostituito "
                          "mentre un'altra copia lo tiene aperto.");
}

QString TestoLavoroSenzaFileGuardia(const QString& percorso) {
    return QStringLiteral("Accanto al lavoro \"") + percorso +
           QStringLiteral("\" questo utente non può creare né aprire il file \"") +
           BloccoFile::PercorsoBlocco(percorso) +
           QStringLiteral("\", con cui le copie del programma si dicono chi lo tiene aperto "
                          "(permessi della cartella o del file): il programma non può sapere se "
                          "il lavoro è aperto anche in un'altra copia. Lo si usa come sempre, ma "
                          "non va eliminato, compattato, riparato né sostituito mentre un'altra "
                          "copia lo tiene aperto.");
}

QString TestoGuardiaNonDisponibile(const QString& percorso, const QString& azione) {
    return QStringLiteral("Il lavoro \"") + percorso + QStringLiteral("\" non può essere ") +
           azione +
           QStringLiteral(": questo utente non può creare né aprire per scrivervi il file \"") +
           BloccoFile::PercorsoBlocco(percorso) +
           QStringLiteral("\" con cui le copie del programma si dicono chi tiene aperto il "
                          "lavoro, e senza di esso non si può sapere se un'altra copia lo tiene "
                          "aperto. Controllare i permessi della cartella del lavoro e di quel "
                          "file.");
}

QString TestoLavoroNonIntero(const QString& percorso) {
    return QStringLiteral("Il lavoro \"%1\" non è ancora un file unico: una parte dei dati è "
                          "rimasta nel file \"%1-wal\", che non si è potuta riversare nel "
                          "lavoro (disco pieno o non scrivibile). Il file \"%1-wal\" deve "
                          "restare accanto al lavoro: non copiare né spostare il lavoro senza di "
                          "esso. Si riproverà a ogni chiusura del lavoro e all'uscita dal "
                          "programma.")
        .arg(percorso);
}

GestioneLavoro::GestioneLavoro(StatoProgramma& stato, ElencoRecenti& recenti,
                               Interazione& interazione, FinestraLavoro& finestra,
                               AgganciLavoro agganci)
    : stato_(stato), recenti_(recenti), interazione_(interazione), finestra_(finestra),
      agganci_(std::move(agganci)) {}

bool GestioneLavoro::VerificaLavoro(const QString& percorso) {
    try {
        db::Database database = db::OpenDatabase(percorso);
        database.OpenRecordset(TabellaIdentificazione, db::dbOpenTable).Close();
        database.Close();
        return true;
    } catch (const db::ErroreGiornali& e) {
        // A job, which this account may not open here: the message says why and what to do.
        interazione_.beep();
        interazione_.messaggio(e.descrizione());
        return false;
    } catch (const Errore&) {
        // Whatever the reason (no file, no database, no table Gravo), the user is told the
        // same: this file is not a job.
        interazione_.beep();
        interazione_.messaggio(TestoLavoroNonCorretto(percorso));
        return false;
    }
}

void GestioneLavoro::ApriLavoro() {
    const QString percorso = ScegliFile(interazione_, QString::fromLatin1(TitoloApriLavoro),
                                        QString::fromLatin1(FiltroLavori), stato_.CartellaLavoro);
    if (!percorso.isEmpty())
        ApriScelto(percorso);
}

// The guard comes before the check: the check opens the database, which must not happen while
// another copy is replacing it.
void GestioneLavoro::ApriScelto(const QString& percorso) {
    BloccoFile guardia;
    if (!PrendiGuardia(percorso, guardia) || !VerificaLavoro(percorso))
        return;
    SostituisciLavoro(percorso, std::move(guardia));
}

void GestioneLavoro::LeggiRecent(int indiceMenu) {
    const int posto = indiceMenu - 11;
    Q_ASSERT(posto >= 0 && posto < ElencoRecenti::Posti);
    const QString percorso = recenti_.percorso(posto);
    if (percorso.isEmpty())
        return;
    if (!QFileInfo::exists(percorso)) {
        interazione_.messaggio(TestoLavoroRecenteMancante(percorso));
        recenti_.Togli(posto);
        finestra_.MostraRecenti();
        return;
    }
    ApriScelto(percorso);
}

// The open job closes first, its windows first of all; should the chosen database not open
// after all, no job is open.
void GestioneLavoro::SostituisciLavoro(const QString& percorso, BloccoFile guardia) {
    if (!ChiudiLavoro())
        return;
    AttivaLavoro(db::OpenDatabase(percorso), percorso, true, std::move(guardia));
}

BloccoFile GuardiaCondivisa(const QString& percorso, Interazione& interazione,
                            std::chrono::milliseconds attesa) {
    BloccoFile guardia(percorso, BloccoFile::Modo::Condiviso);
    if (guardia.esito() != BloccoFile::Esito::Occupato)
        return guardia;
    // Another copy holds it alone: its work usually ends within moments.
    CursoreAttesa(interazione);
    guardia = BloccoFile(percorso, BloccoFile::Modo::Condiviso, attesa);
    CursoreNormale(interazione);
    return guardia;
}

bool GestioneLavoro::PrendiGuardia(const QString& percorso, BloccoFile& guardia) {
    guardia = GuardiaCondivisa(percorso, interazione_, attesaGuardia_);
    if (guardia.esito() != BloccoFile::Esito::Occupato)
        return true;
    interazione_.messaggio(TestoLavoroInManutenzione(percorso));
    return false;
}

void GestioneLavoro::SegnalaSenzaGuardia(const BloccoFile& guardia, const QString& percorso) {
    const BloccoFile::Esito esito = guardia.esito();
    if (esito != BloccoFile::Esito::SenzaBlocchi && esito != BloccoFile::Esito::NonDisponibile)
        return;
    const QString blocco = BloccoFile::PercorsoBlocco(percorso);
    if (senzaGuardia_.contains(blocco))
        return;
    senzaGuardia_.append(blocco);
    interazione_.messaggio(esito == BloccoFile::Esito::SenzaBlocchi
                               ? TestoLavoroSenzaGuardia(percorso)
                               : TestoLavoroSenzaFileGuardia(percorso));
}

bool GestioneLavoro::ChiudiLavoro() {
    if (!finestra_.ChiudiFinestreLavoro())
        return false;
    const QString chiuso = stato_.PercorsoLavoro;
    const bool intero = ChiudiDatabase();
    stato_.PercorsoLavoro.clear();
    finestra_.MostraLavoro(QString());
    // What the status bar said of the closed job ("23 letture importate") is no longer true.
    MessaggioStato(interazione_, QString(), false);
    RiprovaNonInteri();
    if (!intero) {
        nonInteri_.append(chiuso);
        interazione_.messaggio(TestoLavoroNonIntero(chiuso));
    }
    return true;
}

bool GestioneLavoro::ChiudiDatabase() {
    const bool intero =
        !stato_.DbLavoro || stato_.PercorsoLavoro.isEmpty() || stato_.DbLavoro->Close();
    stato_.DbLavoro.reset();
    if (!stato_.PercorsoLavoro.isEmpty())
        TogliGiornaliRimasti(stato_.PercorsoLavoro, stato_.PresaLavoro);
    stato_.PresaLavoro.Rilascia();
    return intero;
}

// The engine removes a job's log files with the last connection that may write the job; a copy
// that may only read it leaves them, made by it and holding nothing, where their owner alone may
// remove them in a sticky folder. They go with this copy when it is the job's last holder:
// with the guard held alone, no copy of the program opens the job meanwhile.
void GestioneLavoro::TogliGiornaliRimasti(const QString& percorso, BloccoFile& guardia) {
    if (!guardia.Preso() || !QFileInfo::exists(percorso + QStringLiteral("-shm")))
        return;
    if (guardia.Escludi() == BloccoFile::Esito::Preso)
        db::TogliGiornaliPropriVuoti(percorso);
}

void GestioneLavoro::RiprovaNonInteri() {
    QStringList ancora;
    for (const QString& percorso : std::as_const(nonInteri_)) {
        // A job deleted or moved since is no longer ours to finish.
        if (!QFileInfo::exists(percorso + QStringLiteral("-wal")))
            continue;
        try {
            if (!db::OpenDatabase(percorso).Close())
                ancora.append(percorso);
        } catch (const Errore&) {
            ancora.append(percorso);
        }
    }
    nonInteri_ = ancora;
}

void GestioneLavoro::ChiudiAllaFine() {
    if (!stato_.PercorsoLavoro.isEmpty() && !ChiudiDatabase())
        nonInteri_.append(stato_.PercorsoLavoro);
    stato_.PercorsoLavoro.clear();
    RiprovaNonInteri();
    for (const QString& percorso : std::as_const(nonInteri_))
        interazione_.messaggio(TestoLavoroNonIntero(percorso));
}

void GestioneLavoro::AttivaLavoro(db::Database database, const QString& percorso,
                                  bool controllaFormato, BloccoFile guardia) {
    stato_.DbLavoro = std::move(database);
    stato_.PercorsoLavoro = percorso;
    stato_.PresaLavoro = std::move(guardia);
    finestra_.MostraLavoro(percorso);
    // A job open in another copy opens here too, as the database engine allows; the user is
    // told, since neither copy may then delete or replace it. Asked now, not when the guard
    // was taken: the guard that this state held on the same job before has gone since.
    if (stato_.PresaLavoro.AltriUtenti())
        interazione_.messaggio(TestoLavoroApertoAltrove(percorso));
    // Said at each opening, before any command can fail for it.
    // A log file of another account's that this one may not write makes the engine refuse every
    // write, although the job itself is writable and the engine does not count it read-only.
    if (const std::optional<db::GiornaleAltrui> giornale = db::GiornaleNonScrivibile(percorso))
        interazione_.messaggio(
            TestoGiornaleAltrui(percorso, giornale->file, giornale->proprietario));
    else if (stato_.DbLavoro->SolaLettura())
        interazione_.messaggio(TestoLavoroSolaLettura(percorso));
    SegnalaSenzaGuardia(stato_.PresaLavoro, percorso);
    stato_.CartellaLavoro = QDir::toNativeSeparators(QFileInfo(percorso).absolutePath());
    if (controllaFormato) {
        finestra_.EseguiEventi();
        if (agganci_.ControllaVersione)
            agganci_.ControllaVersione();
        // A rebuild that failed so badly that the old job could not be opened again leaves no
        // job open: there is nothing to show or to list.
        if (stato_.PercorsoLavoro.isEmpty()) {
            finestra_.MostraLavoro(QString());
            return;
        }
    }
    AggiornaRecent();
}

void GestioneLavoro::AggiornaRecent() {
    finestra_.EseguiEventi();
    recenti_.AggiornaRecent(stato_.PercorsoLavoro);
    finestra_.MostraRecenti();
    finestra_.EseguiEventi();
}

bool GestioneLavoro::RichiediLavoro() {
    if (stato_.PercorsoLavoro.isEmpty())
        ApriLavoro();
    if (stato_.PercorsoLavoro.isEmpty())
        return false;
    stato_.NomeLavoro = NomeBaseLavoro(stato_.PercorsoLavoro);
    return true;
}

bool GestioneLavoro::LavoroAperto(const QString& percorso) const {
    return !stato_.PercorsoLavoro.isEmpty() && StessoPercorso(percorso, stato_.PercorsoLavoro);
}

bool GestioneLavoro::ApertoAltrove(const QString& percorso) {
    if (LavoroAperto(percorso) && stato_.PresaLavoro.Preso())
        return stato_.PresaLavoro.AltriUtenti();
    return BloccoFile::Tenuto(percorso);
}

// The database with the tables of a job; a file that this command made and could not finish
// is removed, so no half-built job is left behind. The tables are made in one transaction,
// which writes the file to disk once rather than once per table.
db::Database GestioneLavoro::CreaLavoro(const QString& percorso) {
    db::Database database = db::CreateDatabase(percorso);
    try {
        db::Transazione transazione(database);
        agganci_.CreaTabelleBase(database);
        transazione.Commit();
        return database;
    } catch (...) {
        database.Close();
        QFile::remove(percorso);
        for (const QString& giornale : GiornaliDatabase(percorso))
            QFile::remove(giornale);
        throw;
    }
}

bool GestioneLavoro::NuovoLavoro() {
    Q_ASSERT(PuoCreareLavori());
    QString percorso = ScegliFile(interazione_, QString::fromLatin1(TitoloNuovoLavoro),
                                  QString::fromLatin1(FiltroLavori), stato_.CartellaLavoro);
    if (percorso.isEmpty())
        return false;
    percorso = ConEstensioneLavoro(percorso);
    if (QFileInfo::exists(percorso) || QFileInfo(percorso).isSymLink()) {
        interazione_.messaggio(TestoNuovoLavoroEsistente(percorso));
        return false;
    }
    BloccoFile guardia;
    if (!PrendiGuardia(percorso, guardia) || !ChiudiLavoro())
        return false;
    CursoreAttesa(interazione_);
    MessaggioStato(interazione_, QStringLiteral("Creazione nuovo lavoro ") + percorso, true);
    AttivaLavoro(CreaLavoro(percorso), percorso, false, std::move(guardia));
    // The job is made: the general data wait for the user, not for the program.
    MessaggioStato(interazione_, QString(), false);
    CursoreNormale(interazione_);
    stato_.ValoreScambio = QStringLiteral("Parametri");
    if (agganci_.MostraDatiGenerali)
        agganci_.MostraDatiGenerali();
    stato_.ValoreScambio.clear();
    return true;
}

} // namespace gravo
