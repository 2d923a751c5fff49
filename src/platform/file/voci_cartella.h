// Entries of a folder made and renamed by name: the program folder filled on a first start, the
// themes' files put in place and kept aside while a write replaces them. A file is removed by
// EliminaFileNormale (eliminazione_file.h); a name that must be free is taken by
// RinominaSenzaSostituire (scrittura_file.h).
#pragma once

#include <QString>

namespace gravo {

// Makes the folder `percorso` with every folder missing on the way to it. True when a folder
// stands there at the end, made now or before.
bool CreaCartella(const QString& percorso);

// Gives the entry at `da` the name `a` in one step, replacing what stands at `a` (the entry
// itself: a link there is replaced, never what it leads to). 0, or the system's error number.
int RinominaVoce(const QString& da, const QString& a);

// A second name `nuovo` of the file at `esistente`, never replacing anything: 0, EEXIST where
// the name is taken, or the system's error number (EXDEV, EPERM where the file system or the
// system's rules give no second name).
int SecondoNome(const QString& esistente, const QString& nuovo);

} // namespace gravo
