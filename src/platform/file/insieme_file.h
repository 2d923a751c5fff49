// Sets of files that are only right together (a drawing and the scripts drawn from it, the
// sheets of one run), replaced as one: after a kill at any step the set is the earlier one or
// the new one, every file of it, never some files of each.
//
// A replacement notes its steps in a journal beside the set's first file before it makes them;
// the next holder of the set's turn (TurnoFile on that file) reads it and finishes the steps
// where every new file is still there to put in place, or undoes them, each earlier file back
// at its name, where one is gone (the next write of a file removes what a dead writer left of
// it, see temporanei_file.h). So each earlier file is kept under a second name of its own
// (NomeAccantonato's, which no writer takes for a dead one's temporary) until the new set is
// whole.
//
// The set's folder may be shared with other accounts, so a journal found there is outside
// input: each name in it must be a plain name of the folder and one of the shapes the set's
// files take (a file of the set, its temporary "<file>.XXXXXX.tmp", its second name
// "<file>.XXXXXX.riserva"), or nothing of it is acted on. Nothing is read through a link that
// is not this account's own, and no file but a regular one of this account's own is ever kept
// aside by a copy.
#pragma once

#include "platform/file/diritti_file.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace gravo {

class ScritturaFile;

namespace testi_insieme {
// %1 the journal's path; %2 the number of its line; %3 a who-can-remove-it sentence
// (testi_apertura's).
inline constexpr auto GiornaleEstraneo =
    "Il file \"%1\" non \u00E8 un registro di sostituzione scritto dal programma: la sua riga "
    "%2 non nomina i file del suo insieme nella sua cartella. Il programma non lo esegue e non "
    "lo elimina, e nessun file \u00E8 stato toccato. %3";
// %1 the journal's path; %2 its owner; %3 why this account may not remove it.
inline constexpr auto GiornaleNonEliminabile =
    "Il file \"%1\" ha la forma di un registro di sostituzione del programma, ma \u00E8 "
    "dell'utente \"%2\" e questo utente non pu\u00F2 eliminarlo (%3): il programma non lo "
    "esegue e nessun file \u00E8 stato toccato. Pu\u00F2 eliminarlo l'utente \"%2\", o chi "
    "gestisce la cartella.";
// %1 a file of the set; %2 its owner; %3 why this account may not remove it.
inline constexpr auto FileNonEliminabile =
    "Il file \"%1\" \u00E8 dell'utente \"%2\" e questo utente non pu\u00F2 sostituirlo n\u00E9 "
    "eliminarlo (%3), mentre va sostituito o eliminato insieme agli altri file del suo insieme: "
    "nessun file \u00E8 stato toccato. Pu\u00F2 eliminarlo l'utente \"%2\", o chi gestisce la "
    "cartella.";
// %1 the file a link leads to; %2 the set's folder.
inline constexpr auto FuoriInsieme =
    "Il file \"%1\", a cui porta un collegamento simbolico, non pu\u00F2 essere sostituito "
    "insieme agli altri file del suo insieme nella cartella \"%2\": nessun file \u00E8 stato "
    "toccato. Mettere il file stesso al posto del collegamento e riprovare.";
} // namespace testi_insieme

// The journal of the replacements of the set whose first file is `primo`: "<primo>.insieme",
// there only while a replacement runs or after one was killed.
QString GiornaleInsieme(const QString& primo);

// Replaces a set: the new files `file` (completed here where they are not yet) take their
// places and the files `rimossi` of the earlier set, which the new one lacks, go. `forma`
// matches the plain names (whole) that the set's files may have in the folder of `primo`. The
// caller holds the turn of the set (TurnoFile on `primo`) from before it looks at the set, and
// this first puts right what a killed replacement left (RiprendiInsieme). Before anything is
// made, every file at a place of the set must be one this account may keep aside and replace
// or remove: else Errore 75 names it (VoceNonApribile's words for a link not its own or for
// no regular file; FileNonEliminabile for another account's file it may not remove;
// FuoriInsieme for a file reached through a link of its own that lies elsewhere). A step that
// fails puts the earlier set back, the new files not yet in place dropped, and the writer's
// Errore goes on (61 or 75, naming the file). An earlier file is kept aside by a second name,
// or by a copy of no more than `limite` bytes (what a file of the set's kind may hold: a larger
// one of this account's is refused before anything is made, in words that name it). Another
// account's file that gets no second name is copied only within a bound given, and where this
// account may read it; past it, it is its owner's to keep: never copied, and replaced (or
// removed) without being kept aside.
void SostituisciInsieme(const QString& primo, const std::vector<ScritturaFile*>& file,
                        const QRegularExpression& forma, const QStringList& rimossi = {},
                        qint64 limite = SenzaLimite);

// Whether every file at the places `posti` (paths in the folder of `primo`) could take its part
// in a replacement of the set, as SostituisciInsieme asks before anything is made: a caller
// that writes its new files at length asks it before it begins, so that a run that would be
// refused at its end is refused before any work. Throws the same Errore 75, and the refusal of
// a file of this account's that holds more than `limite` bytes.
void VerificaInsieme(const QString& primo, const QRegularExpression& forma,
                     const QStringList& posti, qint64 limite = SenzaLimite);

// What a replacement of the set of `primo` left when it was killed, put right: its journal's
// steps finished or undone, as above, then the journal and the second names of the earlier
// files removed; the second names and the temporary files (nobody holding them) that a
// replacement killed before its journal left beside the files `nomi` go too. Run by the
// holder of the set's turn before it looks at the set; `forma` as for SostituisciInsieme.
// Throws Errore 75 naming the journal when it cannot be read, when it is no regular file of
// its own name (VoceNonApribile's words), when a line of it is not one the program writes for
// this set (GiornaleEstraneo) or when this account could not remove it at the end
// (GiornaleNonEliminabile): in these cases nothing at all is done. Or the file whose step
// fails, the journal kept for the next holder.
void RiprendiInsieme(const QString& primo, const QRegularExpression& forma,
                     const QStringList& nomi = {});

} // namespace gravo
