// Design levels. A design line is a 3D polyline on layer SEZ of the job drawing whose heights
// are not all equal; its segments are written to QProg (in the run's own folder, CR LF), one
// line per segment: the PuntoSezione of its first vertex, then that of its second (60 characters),
// the design lines in drawing order and each one's vertices in order. A cross section's design
// level is the height, interpolated along the segment, where the section crosses the first
// segment of QProg that it crosses.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace gravo {

inline constexpr auto NomeQProg = "QProg";

struct SegmentoProgetto {
    double xa = 0, ya = 0, za = 0; // first vertex, metres
    double xb = 0, yb = 0, zb = 0; // second vertex
};

// The vertices of a polyline line of the entity list (fields from index 3 on, each "x,y,z";
// an empty value reads 0) as x, y, z.
std::vector<std::array<double, 3>> VerticiPolilinea(const QStringList& campi);

// Whether the vertices make a design line: some height differs from the first one's.
bool LineaDiProgetto(const std::vector<std::array<double, 3>>& vertici);

// The design lines of the entity list's lines (the "polilinea" lines are looked at, the others
// passed over), each as its vertices.
std::vector<std::vector<std::array<double, 3>>>
LineeDiProgetto(const std::vector<QString>& righeElenco);

// Writes QProg at `percorso` from the design lines, in plan coordinates counted from
// `origine` (the sections' local origin), and returns the segments as QProg holds them.
// Throws Errore when a value does not fit a PuntoSezione or the file cannot be written.
std::vector<SegmentoProgetto>
CostruisciQProg(const std::vector<std::vector<std::array<double, 3>>>& linee, double origineX,
                double origineY, const QString& percorso);

// The design level of the section from (x1, y1) to (x2, y2): the level where it crosses the
// first segment it crosses, both ends of either included; nothing when it crosses none.
// A segment parallel to the section (also on one line with it) or without length in plan
// gives no level.
std::optional<double> QuotaProgetto(const std::vector<SegmentoProgetto>& segmenti, double x1,
                                    double y1, double x2, double y2);

} // namespace gravo
