// The imports of the cadastral office's files into the archive: fiducial-point catalogues
// (.TAF) into `PF_Catasto`, where a line replaces the row of its key or adds one, and
// measured distances (.DIS) into `Misurate`, which then holds exactly the distances read.
//
// Every chosen file is read through and each of its lines checked before the archive is
// touched; then one transaction writes them all (emptying `Misurate` first), so a failure, a
// bad line or a cancel leaves the archive as it was. Blank lines are skipped.
#pragma once

#include "platform/errore.h"

#include <QString>
#include <QStringList>

namespace gravo {

class Interazione;
namespace db {
class Database;
}

enum class TipoCatasto { PFCatasto, Misurate };

inline constexpr auto TitoloSceltaCatasto = "Selezionare percorso e files dal quale aggiornare ";
inline constexpr auto FiltroPFCatasto = "PF catasto (*.TAF)|*.taf";
inline constexpr auto FiltroMisurate = "Misurate catasto (*.DIS)|*.dis";
inline constexpr auto TestoArchivioInvariato = "L'archivio non è stato modificato.";
inline constexpr auto TestoImportazioneAnnullata = "Importazione annullata.";
inline constexpr auto TestoFileSenzaRighe = "Il file %1 non contiene alcuna riga da importare.";

// What the calling window shows of a running import: its progress bar, shown by Inizia and
// hidden by Termina, and the chance to stop. Segnala gets the share of the work done, 0 to 100,
// and answers false to stop the import.
class AvanzamentoCatasto {
public:
    virtual ~AvanzamentoCatasto() = default;
    virtual void Inizia() = 0;
    virtual bool Segnala(int percento) = 0;
    virtual void Termina() = 0;
};

// Thrown through an import stopped by its progress; nothing has been written.
class ImportazioneCatastoAnnullata : public Errore {
public:
    ImportazioneCatastoAnnullata() : Errore(0, QString::fromUtf8(TestoImportazioneAnnullata)) {}
};

// The work of the commands without the dialog: reads `files` in order into the archive. A line
// that cannot be stored throws Errore (ErroreRigaCatasto) naming the file and the line;
// an unreadable file throws the text files' errors. Returns the number of rows written.
long ImportaFileCatasto(db::Database& archivio, TipoCatasto tipo, const QStringList& files,
                        Interazione& interazione, AvanzamentoCatasto& avanzamento);

// What an import wrote, for the status bar: "120 punti fiduciali importati da 2 file".
QString TestoCatastoImportato(TipoCatasto tipo, long righe, int files);

// The commands ImportaPFCatasto and ImportaMisurate: the file chooser (several files, starting
// in the job's folder), then the import with the hourglass and the progress; the status bar
// ends with what was imported (TestoCatastoImportato). A failure, a bad line or a cancel is
// told in a message that says the archive was not changed. A cancelled chooser changes nothing.
void ImportaCatasto(TipoCatasto tipo, db::Database& archivio, const QString& cartellaLavoro,
                    Interazione& interazione, AvanzamentoCatasto& avanzamento);

} // namespace gravo
