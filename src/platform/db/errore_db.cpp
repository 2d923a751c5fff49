// Italian descriptions of the database layer's failures.
#include "platform/db/errore_db.h"

namespace gravo::db {

namespace {

// The constructor asks this twice, for the description and for the flag behind RifiutoDelFile(),
// and Descrizione asks it to choose the template, so the wording and the flag agree. An empty
// `file` makes it false: SolaLettura without a name gets the general text of Modello and is not
// marked as a refusal of the whole file.
bool RifiutoNominato(ErroreDb::Numero numero, const QString& file) {
    return (numero == ErroreDb::SolaLettura || numero == ErroreDb::Bloccato) && !file.isEmpty();
}

// The refusal of a named file: a job or the archive that another program or copy of this one
// reads or writes (the engine's lock says no more), or that this user may only read.
QString ModelloFile(ErroreDb::Numero numero) {
    // Any number other than Bloccato gets the read-only text here, so a caller must have had true
    // from RifiutoNominato first.
    return numero == ErroreDb::Bloccato
               ? QStringLiteral("Il database '%1' è in uso da un altro programma, o da "
                                "un'altra copia di questo, che lo sta leggendo o scrivendo. "
                                "Riprovare tra qualche istante.")
               : QStringLiteral("Impossibile aggiornare il database '%1': il file è di sola "
                                "lettura.");
}

// Gives the template for a number, with %1 where the argument goes; Descrizione fills it in. The
// switch has no default, so a compiler that checks switches over enumerations can point out a
// Numero added without its text.
QString Modello(ErroreDb::Numero numero) {
    switch (numero) {
    case ErroreDb::ErroreMotore:
        return QStringLiteral("Errore del motore di database.");
    case ErroreDb::ArgomentoNonValido:
        return QStringLiteral("Argomento non valido: '%1'.");
    case ErroreDb::TabellaEsistente:
        return QStringLiteral("La tabella '%1' esiste già.");
    case ErroreDb::IndiceNonTrovato:
        return QStringLiteral("'%1' non è un indice di questa tabella.");
    case ErroreDb::SenzaIndiceCorrente:
        return QStringLiteral("Operazione non valida senza un indice corrente.");
    case ErroreDb::UpdateSenzaAddNewEdit:
        return QStringLiteral("Update o CancelUpdate senza AddNew o Edit.");
    case ErroreDb::NessunRecordCorrente:
        return QStringLiteral("Nessun record corrente.");
    case ErroreDb::ChiaveDuplicata:
        return QStringLiteral(
            "Impossibile effettuare le modifiche richieste: si creerebbero valori "
            "duplicati nell'indice o nella chiave primaria.");
    case ErroreDb::FileNonTrovato:
        return QStringLiteral("Impossibile trovare il file '%1'.");
    case ErroreDb::DiscoPieno:
        return QStringLiteral("Disco pieno: impossibile scrivere il database '%1'.");
    case ErroreDb::ErroreDisco:
        return QStringLiteral("Errore di lettura o scrittura del disco sul database '%1'.");
    // Descrizione comes here only when no name was given, as a named file takes the text of
    // ModelloFile; hence there is no %1. The same holds for Bloccato below.
    case ErroreDb::SolaLettura:
        return QStringLiteral("Impossibile aggiornare. Il database o l'oggetto è di sola lettura.");
    case ErroreDb::FileInUso:
        return QStringLiteral("Impossibile utilizzare '%1'. File già in uso.");
    case ErroreDb::DatabaseDanneggiato:
        return QStringLiteral("Impossibile aprire il database '%1': il file potrebbe essere "
                              "danneggiato.");
    case ErroreDb::FileNonApribile:
        return QStringLiteral("Impossibile aprire il file '%1'.");
    case ErroreDb::ChiaveNull:
        return QStringLiteral(
            "L'indice o la chiave primaria non possono contenere un valore Null.");
    // The argument here is the number of parameters expected, passed as text, and not a name.
    case ErroreDb::ParametriErrati:
        return QStringLiteral("Numero di parametri errato. Previsti %1.");
    case ErroreDb::SelezioneInExecute:
        return QStringLiteral("Impossibile eseguire una query di selezione.");
    case ErroreDb::TabellaNonTrovata:
        return QStringLiteral("Impossibile trovare la tabella '%1'.");
    case ErroreDb::NomeNonValido:
        return QStringLiteral("'%1' non è un nome valido.");
    case ErroreDb::IstruzioneNonValida:
        return QStringLiteral("Istruzione SQL non valida.");
    case ErroreDb::CaratteriDopoIstruzione:
        return QStringLiteral("Caratteri trovati dopo la fine dell'istruzione SQL.");
    case ErroreDb::CampoTroppoPiccolo:
        return QStringLiteral("Il campo '%1' è troppo piccolo per la quantità di dati che si è "
                              "tentato di aggiungere.");
    case ErroreDb::CampoNonAggiornabile:
        return QStringLiteral("Impossibile aggiornare il campo '%1'.");
    case ErroreDb::RecordEliminato:
        return QStringLiteral("Il record è eliminato.");
    case ErroreDb::CampoRipetuto:
        return QStringLiteral("Impossibile definire il campo '%1' più di una volta.");
    case ErroreDb::DatabaseEsistente:
        return QStringLiteral("Il database '%1' esiste già.");
    case ErroreDb::OperazioneNonValida:
        return QStringLiteral("Operazione non valida.");
    case ErroreDb::OperazioneNonSupportata:
        return QStringLiteral("Operazione non supportata per questo tipo di oggetto.");
    case ErroreDb::TipoNonValido:
        return QStringLiteral("Tipo di dati non valido per il campo '%1'.");
    case ErroreDb::Bloccato:
        return QStringLiteral("Impossibile aggiornare: il database è bloccato da un altro utente.");
    // The argument is what was to be added, not a field: there is no field to name.
    case ErroreDb::NessunCampo:
        return QStringLiteral("Nessun campo definito: impossibile aggiungere '%1'.");
    case ErroreDb::ElementoNonTrovato:
        return QStringLiteral("Elemento '%1' non trovato nell'insieme.");
    case ErroreDb::ChiavePrimariaEsistente:
        return QStringLiteral("La chiave primaria esiste già.");
    case ErroreDb::StringaVuota:
        return QStringLiteral("Il campo '%1' non può essere una stringa di lunghezza zero.");
    case ErroreDb::IndiceEsistente:
        return QStringLiteral("L'indice '%1' esiste già.");
    case ErroreDb::FormatoNonRiconosciuto:
        return QStringLiteral("Formato di database '%1' non riconosciuto.");
    case ErroreDb::OverflowNumerico:
        return QStringLiteral("Overflow del campo numerico '%1'.");
    case ErroreDb::OggettoNonValido:
        return QStringLiteral("Oggetto non valido o non più impostato.");
    case ErroreDb::ConversioneTipo:
        return QStringLiteral("Errore di conversione del tipo di dati nel campo '%1'.");
    }
    // Reached by a value that is none of the enumerators, which a conversion from long can give:
    // the user still gets a general text instead of an empty one.
    return QStringLiteral("Errore del motore di database.");
}

// The engine's and the file system's own English texts for the failures a user can meet and
// put right, said in Italian; any other text is shown as the engine gave it.
QString Dettaglio(const QString& testo) {
    // Each key is a whole message, not a fragment, so the order of the rows does not matter:
    // "database is locked" cannot catch "database table is locked".
    static const struct {
        const char* inglese;
        const char* italiano;
    } noti[] = {
        {"database or disk is full", "il disco è pieno"},
        {"No space left on device", "il disco è pieno"},
        {"Not a directory", "una parte del percorso non è una cartella"},
        {"Is a directory", "il percorso è una cartella"},
        {"No such file or directory", "il file o la cartella non esiste"},
        {"database is locked", "il database è bloccato da un altro programma"},
        {"database table is locked", "la tabella è bloccata da un altro programma"},
        {"attempt to write a readonly database", "il database è di sola lettura"},
        {"Read-only file system", "il disco è di sola lettura"},
        {"Permission denied", "accesso negato"},
        {"unable to open database file", "impossibile aprire il file del database"},
        {"file is not a database", "il file non è un database"},
        {"database disk image is malformed", "il file del database è danneggiato"},
        {"disk I/O error", "errore di lettura o scrittura sul disco"},
    };
    // The whole text must match, apart from case and surrounding spaces: "Disk I/O error" with a
    // line end after it is found, while "disk I/O error: x" falls through to the engine's own
    // words. The Italian side is read as UTF-8 because it holds accented letters, which take more
    // than one byte there.
    for (const auto& n : noti)
        if (testo.trimmed().compare(QLatin1String(n.inglese), Qt::CaseInsensitive) == 0)
            return QStringLiteral(" (%1)").arg(QString::fromUtf8(n.italiano));
    // The leading space matters, as the constructor joins this straight after the full stop of the
    // description.
    return QStringLiteral(" (SQLite: %1)").arg(testo);
}

} // namespace

// Chooses the template and puts the argument in its place: FileNonTrovato with "a.db" gives
// "Impossibile trovare il file 'a.db'." An empty argument leaves a pair of empty quotes in a
// template that has them.
QString ErroreDb::Descrizione(Numero numero, const QString& argomento) {
    const QString modello =
        RifiutoNominato(numero, argomento) ? ModelloFile(numero) : Modello(numero);
    // A template without %1 is returned as it stands, the argument being ignored, since
    // QString::arg warns when it finds no place to fill. The argument's own text is not scanned
    // again, so a file name containing "%1" comes out unchanged.
    return modello.contains(QLatin1String("%1")) ? modello.arg(argomento) : modello;
}

// The GiaDescritto tag selects the protected constructor, which takes `descrizione` as finished
// text; without it the public one would put that text into the number's template as a name. The
// refusal flag stays false here, even for SolaLettura or Bloccato.
ErroreDb ErroreDb::Descritto(Numero numero, const QString& descrizione,
                             const QString& testoSqlite) {
    return ErroreDb(numero, descrizione, testoSqlite, GiaDescritto{});
}

// Sets the refusal flag whatever the number is, so the caller must use it only when the whole file
// refused the write. There is no SQLite text to keep, and testoSqlite() gives an empty string.
ErroreDb ErroreDb::RifiutoDescritto(Numero numero, const QString& descrizione) {
    return ErroreDb(numero, descrizione, QString(), GiaDescritto{}, true);
}

// The base is built before the members, so the description is worked out from the parameters.
// DiscoPieno with "a.db" and "database or disk is full" gives "Disco pieno: impossibile scrivere
// il database 'a.db'. (il disco è pieno)". For a named refusal the detail is left out, as its
// description already says the cause, but testoSqlite_ keeps the engine's text in either case.
ErroreDb::ErroreDb(Numero numero, const QString& argomento, const QString& testoSqlite)
    : Errore(numero, testoSqlite.isEmpty() || RifiutoNominato(numero, argomento)
                         ? Descrizione(numero, argomento)
                         : Descrizione(numero, argomento) + Dettaglio(testoSqlite)),
      testoSqlite_(testoSqlite), rifiutoDelFile_(RifiutoNominato(numero, argomento)) {}

} // namespace gravo::db
