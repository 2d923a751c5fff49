// The removal of a job's files by the delete: the database, its companions and its journals.
#pragma once

#include <QString>

namespace gravo::db {

enum class EsitoEliminazione {
    Eliminato,    // the name is gone
    Svuotato,     // the job's journal, kept by its folder, emptied in its place
    NonEliminato, // neither: the system's reason is given
};

// Removes the name `file`, one of the files of the job at `percorso` (a link itself, never what
// it leads to). The job's journal, which its folder keeps from this account and which holds
// nothing to undo, is emptied instead where this account may write it. Where neither can be
// done, NonEliminato with the system's words in `motivo`.
EsitoEliminazione EliminaFileLavoro(const QString& percorso, const QString& file, QString& motivo);

} // namespace gravo::db
