// The point index of a job (<job>.ord): one 16-byte record per point drawn from the result
// listing, read by the terrain model to put names on the points of profiles and sections.
//
// Record, little-endian, no file header: the name in Windows-1252, cut to 8 characters or
// padded with blanks; east, then north, in centimetres as signed 32-bit integers, rounded to
// the nearest (a half to the even neighbour).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace gravo {

inline constexpr int LunghezzaNomeOrd = 8;
inline constexpr int LunghezzaRecordOrd = 16;

// The drawing made with an index names it by a comment after the program's mark: this text,
// then the index's fingerprint. Its reader so knows an index that is not the drawing's.
inline constexpr auto TestoImprontaIndice = "Indice punti ";
inline constexpr long ErroreIndiceEstraneo = 32004;
// What makes the two disagree is not known here (an export killed between its two renames,
// a file copied from elsewhere): the text says only what is.
inline constexpr auto TestoIndiceEstraneo =
    "L'indice dei punti %1 non corrisponde al disegno %2: esportare di nuovo il rilievo.";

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

// The fingerprint of an index's bytes that its drawing carries.
QString ImprontaIndice(QByteArrayView indice);

// The records of the index at `percorso`, in file order; a trailing part shorter than a
// record is left out. A missing index has no record (it is only read, never created). The
// index and the drawing beside it are opened without waiting, through a link only of this
// account's own, and only as regular files; the index is read up to 64 MB. Throws Errore 75
// when it exists and cannot be read, is no regular file or is larger (the words say what
// stands there), and ErroreIndiceEstraneo when the drawing beside
// it (same name, ".dxf") names another index, or names one where there is none (an export cut
// short between the two files, or either file put there from elsewhere). A drawing that names none
// (the user's, a CAD program's) is not checked.
std::vector<PuntoOrd> LeggiIndice(const QString& percorso);

// Whether the drawing at `disegno` is the one the index at `indice` was put in place with: it
// names that index, which is there. Stricter than the reader, which lets a drawing that names
// none go with any index: this tells which of two drawings of the program's an index followed.
// Without an index nothing tells it: a drawing whose index the user removed looks like the
// failed drawing of a first export, and the drawing the user made last must not be dropped.
bool DisegnoDellIndice(const QString& disegno, const QString& indice);

// Names that differ but give the same 8 characters in the index, each group joined by " / "
// (in the order met): the terrain model would take one for the other.
QStringList NomiConfusiNellIndice(const std::vector<PuntoOrd>& punti);

} // namespace gravo
