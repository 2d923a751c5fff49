// The program folder: GRAVO_HOME when set, else the per-user data folder. A first start finds
// no folder and creates it as an installer would, with the files the program ships in data/.
#pragma once

#include <QString>
#include <functional>

namespace gravo {

QString RisolviCartellaProgramma();

// Creates the folder with a copy of the shipped files when it does not exist yet or exists
// empty (the user made it for the program); a folder holding anything is left exactly as it is.
// Returns false when the folder cannot be made; a file that cannot be copied (a full disk)
// throws the copy's Errore and leaves no folder behind.
// `installa`, when given, completes a new folder (given its path) before it takes its final
// name, as the archive is created on a first start; what it throws leaves no folder behind
// and reaches the caller.
bool PreparaCartellaProgramma(const QString& cartella, const QString& cartellaDati,
                              const std::function<void(const QString&)>& installa = {});

// Where the shipped files are: data/ beside the program (the build copies it there).
QString CartellaDatiInstallati(const QString& cartellaEseguibile);

} // namespace gravo
