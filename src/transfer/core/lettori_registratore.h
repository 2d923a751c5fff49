// The instrument readers by reader code (1 to 13), with the file-dialog filter of each code
// and the name of its format, and the import of one file into the job's readings table.
#pragma once

#include "transfer/core/archivio_letture.h"

#include <QString>

namespace gravo {

class Interazione;
namespace db {
class Database;
}

using FunzioneLettore = void (*)(const QString& percorso, DestinazioneLetture& destinazione,
                                 Interazione& interazione);

struct LettoreRegistratore {
    QString filtro;  // "Descrizione|*.est|..." as the file chooser takes it
    QString formato; // the format's name in messages
    FunzioneLettore leggi = nullptr;
};

inline constexpr int PrimoCodiceRegistratore = 1;
inline constexpr int UltimoCodiceRegistratore = 13;

// The reader of a code from 1 to 13.
const LettoreRegistratore& Lettore(int codice);

// Reads the file into the table `tabella` of the database, all in one transaction: when the
// reader or the store fails, the Errore comes out and the table is as it was before. A failure
// at a line or byte of the file names the file and the place ("File r1.gsi, riga 12: ...").
ArchivioLetture::Conteggi ImportaLetture(db::Database& database, const QString& tabella,
                                         const LettoreRegistratore& lettore,
                                         const QString& percorso, const QString& modoCalcolo,
                                         double piGreco, Interazione& interazione);

} // namespace gravo
