// The command "Lettura da registratore di campagna": choose an instrument file, confirm, and
// add its stations and readings to the open job's readings table.
#pragma once

#include <QString>

namespace gravo {

class ArrestoImportazione;
class Errore;
class Interazione;
struct StatoProgramma;

inline constexpr auto TitoloSceltaRegistratore = "Selezionare file da convertire";
inline constexpr auto TestoStatoRegistratore = "Aggiornamento archivio punti in corso.";
inline constexpr auto TestoNienteImportato = "Nessuna lettura è stata importata.";

// "Confermi l'aggiunta delle letture del file ... nel lavoro ...?", the file as it is named.
QString DomandaRegistratore(const QString& percorso, const QString& lavoro);
// The notice of a file in which the reader found nothing of its format.
QString TestoFileSenzaLetture(const QString& percorso, const QString& formato);
// What an import added, for the status bar: "12 letture importate, 3 stazioni".
QString TestoLettureImportate(int letture, int stazioni);
// The notice of the readings that mode "R" could not reduce.
QString TestoLettureNonRidotte(int numero);

// The message of an import stopped by a line out of place: the file, the reader's own text
// (which names the line) and that nothing was imported.
QString TestoArresto(const ArrestoImportazione& arresto, const QString& percorso);

// The failure that ended an import, followed by "nothing was imported"; a commit that landed all
// the same and failed only at its journal says so alone.
Errore ErroreImportazione(const Errore& errore);

// Whether the reader of the code (1 to 13) is built; the menu offers only those.
bool RegistratoreDisponibile(int codice);

// Runs the command for a reader code whose reader is built, with a job open (`DbLavoro`).
// The file chosen is read by its own path; the status bar then says how many readings and
// stations were imported. The import is one transaction: on a failure the error
// box says where reading stopped and that nothing was imported, and the readings table is as it
// was. A line that a strict format does not allow (GEO, GTS-600) ends the import the same way,
// with the reader's own message in a plain box.
void LeggiRegistratore(StatoProgramma& stato, Interazione& interazione, int codice);

} // namespace gravo
