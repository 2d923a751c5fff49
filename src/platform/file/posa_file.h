// A new empty file that appears at its path only whole, with its final rights: nobody who opens
// the path ever meets it under the mask of the process that made it. For files that copies of
// the program under other accounts open beside a job (the lock file, the job's log files).
// POSIX only: on Windows a file takes the rights of its folder as it is made.
#pragma once

#include <QByteArray>

#include <functional>

namespace gravo {

// Makes the file `nome` in the folder `cartella`, hands its descriptor to `daiPermessi` while no
// path leads to it yet, then links it into place. Returns the descriptor, open for reading and
// writing; -1 with errno EEXIST when another maker's file took the path first, or with the
// system's errno. A file system with neither nameless files nor links (a FAT disk) keeps no
// rights either: there the file is made at its path directly.
int PosaFileNuovo(const QByteArray& nome, const QByteArray& cartella,
                  const std::function<void(int)>& daiPermessi);

} // namespace gravo
