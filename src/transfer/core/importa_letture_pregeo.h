// The commands "Pregeo 7" and "Pregeo 8" of the menu "Dati da Libretto PREGEO": choose a
// PREGEO field book, confirm, and add its stations and readings to the open job.
#pragma once

#include "transfer/core/destinazione_letture.h"

#include <QList>
#include <QString>

namespace gravo {

class Interazione;
struct StatoProgramma;

inline constexpr auto TitoloSceltaPregeo = "Indicare il nome di file di PREGEO";
inline constexpr auto FiltroPregeo = "Tutti i file (*.*)|*.*";
inline constexpr auto CartellaDatiPregeo = "C:\\PREGEO\\DATI";

// "Confermi l'aggiunta delle letture al lavoro ...?"
QString DomandaPregeo(const QString& lavoro);
// After an import: the lines of the book whose text after the last "|" was not read.
QString TestoNonLettoPregeo(const QString& percorso, const QList<int>& righe);
// After an import: the station lines whose identifier was not read, each with the readings
// under it that were not imported.
QString TestoStazioniNonLettePregeo(const QString& percorso,
                                    const QList<StazioneNonLetta>& stazioni);

// The menu commands, with a job open (`DbLavoro`): the file chooser, then the import of the
// chosen book. A cancel does nothing.
void DatiPreg7(StatoProgramma& stato, Interazione& interazione);
void DatiPreg8(StatoProgramma& stato, Interazione& interazione);

// Ask, then read the book into `Punti_battuti` in one transaction: on a failure the error box
// names the line and says that nothing was imported, and the table is as it was. A book with
// no station and no reading is reported, and so are the lines of a PREGEO 7 book whose text
// after the last "|", where one of the fields read stands, was left out: first the stations
// left without a name, then the readings left without a distance or a note.
void ImportaLetturePregeo7(StatoProgramma& stato, Interazione& interazione,
                           const QString& percorso);
void ImportaLetturePregeo8(StatoProgramma& stato, Interazione& interazione,
                           const QString& percorso);

} // namespace gravo
