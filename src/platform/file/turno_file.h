// The turn of the replacements of one file: a file put in place together with its backup and
// its companions (a drawing, its backup, its point index) is replaced by one writer at a time,
// whichever copy of the program and whichever account makes it, from before the writer looks at
// what is there to the last rename. Two copies that replaced one drawing at once could leave
// the drawing of the one and the index of the other, or a backup that neither reported.
//
// The turn is the system's lock (flock) on an empty file beside the target, its path followed by
// ".lock". The file is what every account that may write the folder can take: a lock on the
// folder itself would need no file, but an account may write a folder it may not read, and a
// network file system locks only a file opened for writing, which a folder never is. So, as
// the job's guard does (blocco_file.h), the lock file appears at its path only whole and with
// its folder's rights, whatever the mask of its maker: every account that may replace the
// drawing may open it for writing. It lives no longer than a replacement: the holder removes it
// before letting go, and one that a killed writer left (its lock gone with the process) is taken
// over and removed by the next writer. A lock file this account may not remove (another's, in
// a folder where only a file's owner may remove it) stays for its owner's next replacement.
// Where the system makes no nameless file, a maker killed before its link leaves the lock file
// under its provisional name (posa_file.h): the next holder of the turn removes it, as the job's
// guard does its own.
//
// A lock file that stands at its path and cannot be opened by this account at all (a folder, a
// symbolic link, a FIFO, a device or a socket, refused at once, or another account's file closed
// to it), or that the system refuses to lock for
// any reason but another holder (a file system that takes no locks), refuses the replacement
// before it starts: going ahead without the turn could replace the file under another copy's
// hands.
#pragma once

#include "platform/interazione/vista_attesa.h"

#include <QString>
#include <chrono>
#include <functional>

namespace gravo {

namespace testi_turno {
// %1 the file replaced, %2 the lock file, %3 what stops it, %4 what to do.
inline constexpr auto TurnoImpossibile =
    "Il file %1 non \u00E8 stato sostituito: il file %2, con cui le copie del programma si "
    "danno il turno per sostituirlo, %3. %4";
inline constexpr auto MotivoCartella = "\u00E8 una cartella";
inline constexpr auto MotivoCollegamento = "\u00E8 un collegamento simbolico";
// %1 what stands there (file_blocco.h).
inline constexpr auto MotivoNonFile =
    "non \u00E8 un file ma %1, che il programma non apre e non elimina";
inline constexpr auto MotivoAltroUtente =
    "appartiene all'utente %1, che non consente a questo utente di aprirlo";
inline constexpr auto MotivoSistema = "non pu\u00F2 essere aperto (%1)";
inline constexpr auto MotivoSenzaBlocchi = "non pu\u00F2 essere bloccato (%1)";
inline constexpr auto RimedioElimina =
    "Se nessun'altra copia del programma sta sostituendo il file, eliminare %1 e riprovare.";
// %1 the lock file, %2 its owner, %3 why this account may not remove it.
inline constexpr auto RimedioAltri =
    "Questo utente non pu\u00F2 eliminare %1 (%3): se nessun'altra copia del programma sta "
    "sostituendo il file, pu\u00F2 farlo l'utente %2, o chi gestisce la cartella.";
inline constexpr auto RimedioDiscoLocale =
    "Il disco della cartella non consente i blocchi dei file: copiare il lavoro in una "
    "cartella di un disco locale.";
} // namespace testi_turno

class TurnoFile {
public:
    // Takes the turn of `percorso`, waiting up to a few seconds for the writer that holds it.
    // Throws Errore 75 with `testoOccupato` (its %1: the file) when that writer still holds it
    // then or the user gives the wait up; Errore 75 with TurnoImpossibile when the lock file
    // cannot be opened, made or locked (TestoCartellaSenzaFile where its folder takes no file of
    // this account's), and 61 naming the lock file when the disk is full.
    TurnoFile(const QString& percorso, const QString& testoOccupato);
    // Removes the lock file while still holding it, then lets the turn go.
    ~TurnoFile();
    TurnoFile(const TurnoFile&) = delete;
    TurnoFile& operator=(const TurnoFile&) = delete;

    // The lock file of the replacements of `percorso`.
    static QString PercorsoTurno(const QString& percorso);

private:
    QString blocco_;
    int fd_ = -1;
#ifdef Q_OS_WIN
    void* handle_ = nullptr;
#endif
};

// The view of every wait for a turn in this process, shown once the wait outlasts a normal
// replacement; giving it up refuses the replacement as the end of the wait does. An empty one
// waits in silence.
void ImpostaAttesaTurnoVisibile(MostraVistaAttesa mostra);

namespace prova {

// How long a writer waits for the turn before it is refused; a negative value restores the
// program's own wait.
void AttesaTurno(std::chrono::milliseconds attesa);
// Calls `attesa` when a writer finds the turn held and starts waiting for it, for the tests
// that let a second copy meet the first one's turn; an empty function ends it.
void SeguiAttesaTurno(std::function<void()> attesa);
// Calls `turno` with true once a writer holds the turn and with false just before it lets it
// go, for the tests that count the holders of one turn; an empty function ends it.
void SeguiTurno(std::function<void(bool preso)> turno);

} // namespace prova

} // namespace gravo
