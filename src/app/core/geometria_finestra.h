// Window geometry kept in the settings file: "Stato" (0 normal, 1 minimised, 2 maximised),
// "Altezza", "Larghezza" and, for the main window, "Alto" and "Sinistra", all in twips.
// Size and place are written only in the normal state, so a window closed maximised keeps the
// last normal geometry in the file.
#pragma once

#include <QString>
#include <optional>

namespace gravo {

enum class StatoFinestra { Normale = 0, Minimizzata = 1, Massimizzata = 2 };

struct GeometriaFinestra {
    std::optional<StatoFinestra> stato;
    std::optional<int> altezza;
    std::optional<int> larghezza;
    std::optional<int> alto;
    std::optional<int> sinistra;
};

// A key that is absent or not a valid number stays absent: the window keeps its design value.
GeometriaFinestra LeggiGeometria(const QString& fileIni, const QString& sezione);

// A grid's column width in twips stored under `chiave` of `sezione`; absent when the key is
// absent or holds no number from 0 to 1 000 000, so the grid keeps its own width.
std::optional<int> LeggiLarghezzaColonna(const QString& fileIni, const QString& sezione,
                                         const QString& chiave);

// Writes "Stato" always and the other present values only when the state is normal.
void ScriviGeometria(const QString& fileIni, const QString& sezione,
                     const GeometriaFinestra& geometria);

} // namespace gravo
