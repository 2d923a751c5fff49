// The log files beside a database kept in the WAL journal ("-wal", "-shm"), as the program's
// maintenance sees them. The engine removes them when its last connection that may write the
// database closes; a connection that may only read leaves them, and so does one that the folder
// does not let remove them (another account's in a sticky folder).
#pragma once

#include <QString>

namespace gravo::db {

// Whether the database is kept in the WAL journal, as its header says.
bool InGiornaleWal(const QString& percorso);

// Whether the "-wal" beside the database holds a transaction: one longer than its header. A log
// of a single byte (made whole by a reading copy) or emptied by a fold holds none.
bool GiornaleConDati(const QString& percorso);

// Removes this account's log files of the database when they hold nothing and no connection of
// another process has the database open. For a copy that closes a job as its last holder, with
// the job's guard held alone, so that no copy of the program opens it meanwhile.
void TogliGiornaliPropriVuoti(const QString& percorso);

// After a fold, with the database held alone: the log files that did not go with it are removed,
// or the "-wal" emptied where it cannot be removed, so that nothing of it could be read back
// into a file put in the database's place. False, with nothing touched, when the "-wal" still
// holds data: the fold did not take it all.
[[nodiscard]] bool SvuotaGiornali(const QString& percorso);

} // namespace gravo::db
