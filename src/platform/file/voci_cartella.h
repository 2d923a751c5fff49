// Entries of a folder made and removed by name: the program folder filled on a first start, the
// themes' files taken away when their folder is emptied.
#pragma once

#include <QString>

namespace gravo {

// Makes the folder `percorso` with every folder missing on the way to it. True when a folder
// stands there at the end, made now or before.
bool CreaCartella(const QString& percorso);

// Removes the entry at `percorso`, never a folder: a symbolic link there is removed itself,
// never the file it leads to. True when it was removed; false, with the system's errno, when
// nothing was there or it could not be removed.
bool RimuoviFile(const QString& percorso);

} // namespace gravo
