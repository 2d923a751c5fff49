// The print of the user's own catalogue of fiducial points (`PuntiFiduciali`, table 30 of the
// archive) for a range of codes: code, description, X, Y and notes, one point a row in code
// order, 71 rows a page under a heading that names the range as typed.
#pragma once

#include <QString>

class QDate;

namespace gravo {

class LavoroStampa;
struct StatoProgramma;

inline constexpr int NumeroPuntiFiduciali = 30;
inline constexpr auto TitoloCatalogoFiduciali = "STAMPA CATALOGO PUNTI FIDUCIALI";
inline constexpr auto TestoSelezioneCodici = "Selezione codici non corretto";
inline constexpr auto TestoNessunFiduciale = "Non sono stati memorizzati punti fiduciali";

// The range as typed in " DAL codice" and " AL codice": an empty DAL starts at the first code,
// an empty AL puts no upper bound. False when DAL comes after AL (by character codes, in upper
// case).
bool IntervalloCodiciValido(const QString& dal, const QString& al);

// Records the job (IniziaStampa to FineStampa, FileSpool back to 0): every point whose code,
// in upper case, lies from DAL to AL, both included (a code is compared by the first 10
// characters of its key). False, and a job without pages, when the catalogue holds no point;
// a range in which no code falls gives one page without rows. Database and print failures are
// Errore.
bool StampaCatalogoFiduciali(const StatoProgramma& stato, const QString& dal, const QString& al,
                             LavoroStampa& lavoro, const QDate& oggi);

} // namespace gravo
