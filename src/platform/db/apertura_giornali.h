// How the engine opens files on a system that protects files in shared sticky folders.
//
// SQLite opens a database's log files asking to create them even where they exist. A kernel
// that protects files in sticky folders (fs.protected_regular, 2 on a stock Debian) refuses that
// for another account's file in a sticky folder open to all or to its group, unless the file's
// owner owns the folder, even though the file's rights let this account write it; the engine
// then falls back to reading, and the job becomes one this account may only read. A file that
// exists needs no creating: such an open is tried again without asking for it.
#pragma once

namespace gravo::db {

// Puts the retry over the engine's opening of files, as it stands when first called; the first
// call does it.
void InstallaAperturaGiornali();

} // namespace gravo::db
