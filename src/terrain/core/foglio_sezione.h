// The printable sheet of a cross section or a profile (sez0.dxf, sez1.dxf, ... in the job
// folder): the line drawn at sheet scale above a band table that lists, for every point, its
// stake name (profiles), its level, the partial and the progressive distance; beside it the
// reference level, the two scales, the kind of drawing and a title with the line's
// coordinates; a section may also carry its design level as a horizontal line with a marker.
//
// Sheet units are centimetres of the printed sheet: x = progressive distance × 100 / length
// scale, y = (level − reference level) × 100 / height scale, so y = 0 is the reference line
// and the band lies below it. Layers: 0 (empty), LINEE (band, point lines, ticks, markers,
// design level), PROFILO (the line), TESTO (every text, height 0.15, width factor 0.8).
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace gravo {

class ScritturaTesto;

struct GlobaliDxf;
struct TabelleFont;

inline constexpr auto TipoProfilo = "PROFILO";
inline constexpr auto TipoSezione = "SEZIONE";

struct PuntoFoglio {
    double parziale = 0.0; // plan distance from the previous point, metres (0 for the first)
    double quota = 0.0;    // metres
    QString nome;          // stake name; drawn trimmed, on profiles only
};

struct FoglioSezione {
    std::vector<PuntoFoglio> punti; // at least one
    float quotaRiferimento = 0.0f;
    // The scale denominators as the user typed them; their leading number must be above 0.
    QString scalaLunghezze;
    QString scalaAltezze;
    QString coordinate; // shown after "COORDINATE DELLA LINEA DI SEZIONE : "
    QString tipo;       // TipoProfilo or TipoSezione, also written on the sheet
    // Drawn on a sheet that is no profile; 0 and negative levels too.
    std::optional<double> quotaProgetto;
};

// The label of a level or distance, at two decimals: 123.46, 0.50, 0.05, -1.50, -.50. The
// reference level's label has no "0" before the point (.50).
QString EtichettaFoglio(double valore);
QString EtichettaRiferimento(double valore);

// Writes the sheet at `percorso` (through a temporary file: a failure leaves no half sheet).
// The header's extents are the sheet's own. `scalaTipiLinea` is the $LTSCALE of the
// program's drawings. Throws Errore when the file cannot be written.
void DisegnaSezioneDXF(const FoglioSezione& foglio, const QString& percorso,
                       const TabelleFont& font, float scalaTipiLinea);
// The same sheet written into `canale` and completed, not put in place: a run's sheets go in
// place together.
void DisegnaSezioneDXF(const FoglioSezione& foglio, ScritturaTesto& canale, const TabelleFont& font,
                       float scalaTipiLinea);

} // namespace gravo
