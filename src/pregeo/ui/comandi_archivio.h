// The book commands of the workspace's toolbar "Libretto" that replace or store the whole book:
// "Letture" (the book rebuilt from the job's readings), "Apri" (a book from PREGEO's archive or
// from a field-book file) and "Salva" (the book into PREGEO's archive). Each one finishes with
// its messages and error box; a command that fails leaves the grids and the archive as they
// were.
#pragma once

#include <QString>

namespace gravo {

class Interazione;
class Pregeo8;
struct StatoProgramma;

// Asked before a book replaces one the grid holds: the first when it was changed since it was
// restored or opened, the second otherwise (the one the job keeps, which the store at the
// window's closing would overwrite).
inline constexpr auto DomandaSostituisciLibretto =
    "Il libretto in griglia è stato modificato: sostituirlo con quello scelto?";
inline constexpr auto DomandaSostituisciLibrettoPresente =
    "Sostituire il libretto in griglia con quello scelto?";
// The same questions before a book read from a field-book file: they name the file, how many
// records it gave and how many of its lines were left out, so that the user answers knowing
// what was chosen (a file that is no book may still give a few lines that read as records).
QString DomandaSostituisciConFile(bool modificato, const QString& percorso, qsizetype record,
                                  qsizetype scartate);

// True when the book grid was replaced.
bool AcquisisciLetture(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione);
bool ApriLibretto(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione);
void CreaLibretto(Pregeo8& finestra, StatoProgramma& stato, Interazione& interazione);

} // namespace gravo
