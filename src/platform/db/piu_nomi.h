// A database file with more than one name on its disk (a hard link, made with "ln" or by a
// copy tool that keeps links). The engine names a write's journal after the name it opened:
// a save through one name leaves its journal beside that name alone, and a copy that opens the
// file through the other name neither sees it nor waits for it. A save killed half-way is then
// not undone there: what that copy reads or writes is lost or damaged without a word, and the
// killed save is played back later over its work. No single journal can serve two names, so
// such a file is only read (the engine itself logs "multiple links to file" on opening it),
// until it has one name again. A symbolic link is no second name: the engine opens the file it
// leads to, and names the journal after it.
#pragma once

#include <QString>
#include <QStringList>

namespace gravo::db {

// Whether the file at `percorso` (a symbolic link followed) has more than one name.
bool FileConPiuNomi(const QString& percorso);

// Refuses the opening of our own file through `percorso` (ErroreGiornale) while a journal
// beside another name of it in its folder holds a write to undo and no writer holds the file:
// through this name the engine would read the half-written file as it is. Played back by an
// opening through that name. Asked only while no connection here has the file.
void RifiutaSalvataggioInterrottoAltroNome(const QString& percorso);

// The job opens for reading only: why, and how to end it.
QString TestoLavoroConPiuNomi(const QString& percorso);
// A write refused for it, as the refusals of the database layer are worded.
QString TestoScritturaConPiuNomi(const QString& percorso);
// A command that would delete, compact, repair or replace it (`azione`: "eliminato",
// "compattato"...), refused before anything is done.
QString TestoManutenzioneConPiuNomi(const QString& percorso, const QString& azione);
// That refusal: the interrupted save beside the name `altroNome`, in its journal `giornale`.
QString TestoSalvataggioInterrottoAltroNome(const QString& percorso, const QString& altroNome,
                                            const QString& giornale);

} // namespace gravo::db
