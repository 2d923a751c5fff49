// A long text laid out as a paragraph on the report grid (the technical report's body, the
// notes of the cover page): broken at blanks into lines that fit the width, one row a line,
// aligned left (0), right (1), centred (2) or justified (3); any other alignment advances the
// rows without drawing. Every piece of the text (up to a CR LF, and the text after the last
// one) ends with a line drawn from the column. Widths are measured on the printer in the
// report's font. The lines go through StampaTestoSinistra, StampaTestoDestra and
// StampaTestoCentro, so they are recorded or drawn as any text.
#pragma once

#include <QString>
#include <cstdint>

namespace gravo {

class LavoroStampa;

// riga: the first row on entry, the row after the last line drawn on return. testo: the text
// on entry; on return what was not printed because the rows passed ultimaRiga (the unprinted
// rest of the piece, CR LF, then the pieces not yet taken), empty when all was printed. The
// first line is drawn whatever the row. A word wider than the paragraph is printed alone on its
// line, cut at the paragraph's width.
void StampaParagrafo(LavoroStampa& lavoro, float colonna, float larghezza, float& riga,
                     float ultimaRiga, QString& testo, std::int16_t allineamento);

} // namespace gravo
