// The point index of a job (<job>.ord): one 16-byte record per point drawn from the result
// listing, read by the terrain model to put names on the points of profiles and sections.
//
// Record, little-endian, no file header: the name in Windows-1252, cut to 8 characters or
// padded with blanks; east, then north, in centimetres as signed 32-bit integers, rounded to
// the nearest (a half to the even neighbour).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace gravo {

inline constexpr int LunghezzaNomeOrd = 8;
inline constexpr int LunghezzaRecordOrd = 16;

struct PuntoOrd {
    QString nome;
    std::int32_t est = 0;  // cm
    std::int32_t nord = 0; // cm
};

// A coordinate in metres as the record's centimetres; nullopt beyond the 32-bit range
// (-21,474,836.48 m to 21,474,836.47 m) or for a value that is no number.
std::optional<std::int32_t> Centimetri(double metri);

// The records one after the other.
QByteArray CodificaIndice(const std::vector<PuntoOrd>& punti);

// The records of the index at `percorso`, in file order; a trailing part shorter than a
// record is left out. A missing index has no record (it is only read, never created). Throws
// Errore 75 when it exists and cannot be read.
std::vector<PuntoOrd> LeggiIndice(const QString& percorso);

// Names that differ but give the same 8 characters in the index, each group joined by " / "
// (in the order met): the terrain model would take one for the other.
QStringList NomiConfusiNellIndice(const std::vector<PuntoOrd>& punti);

} // namespace gravo
