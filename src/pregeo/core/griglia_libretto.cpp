// The book grid to and from the book's records.
#include "pregeo/core/griglia_libretto.h"

#include "platform/modello_griglia/modello_griglia.h"

#include <algorithm>

namespace gravo {

bool RigaAggiunta(const ModelloGriglia& lavori, int riga) {
    return lavori.Cols() > ColonnaOrigine &&
           lavori.TextMatrix(riga, ColonnaOrigine) == QLatin1String(MarcaAggiunta);
}

std::vector<RigaLibretto> RigheDelLibretto(const ModelloGriglia& lavori) {
    std::vector<RigaLibretto> righe;
    righe.reserve(static_cast<std::size_t>(std::max(lavori.Rows() - 1, 0)));
    for (int r = 1; r < lavori.Rows(); ++r)
        righe.push_back(
            {lavori.TextMatrix(r, 0), lavori.TextMatrix(r, 1), RigaAggiunta(lavori, r)});
    return righe;
}

bool LibrettoVuoto(const ModelloGriglia& lavori) {
    for (int r = 1; r < lavori.Rows(); ++r)
        if (!lavori.TextMatrix(r, 0).isEmpty() || !lavori.TextMatrix(r, 1).isEmpty())
            return false;
    return true;
}

void MettiLibrettoInGriglia(ModelloGriglia& lavori, const std::vector<RigaLibretto>& righe) {
    // Down to the header and one row (a grid keeps a row under its fixed one), that row emptied,
    // then as many rows as records.
    lavori.setRows(2);
    for (int c = 0; c < lavori.Cols(); ++c)
        lavori.setTextMatrix(1, c, QString());
    lavori.setRows(1 + std::max<int>(static_cast<int>(righe.size()), 1));
    const bool origine = lavori.Cols() > ColonnaOrigine;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        lavori.setTextMatrix(r, 0, righe[i].tipo);
        lavori.setTextMatrix(r, 1, righe[i].campi);
        if (origine)
            lavori.setTextMatrix(r, ColonnaOrigine,
                                 righe[i].aggiunta ? QString::fromLatin1(MarcaAggiunta)
                                                   : QString());
    }
    lavori.setRow(1);
    lavori.setCol(1);
}

} // namespace gravo
