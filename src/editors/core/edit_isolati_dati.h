// The isolated-vertex editor's data: the rows of `Vertici_isolati` (launching station with the
// readings taken there towards the vertex, then the vertex with its instrument height and the
// readings back), their fill from the stored readings, their save and the check of the leg
// between the launching station and the vertex.
#pragma once

#include "compute/core/controlla_letture.h"
#include "editors/core/editor_cella.h"

#include <optional>

namespace gravo {

inline constexpr int CampiIsolati = 11;

QString IntestazioniIsolati(const QString& modoCalcolo);
// Data columns 1 (launching station) and 6 (vertex) hold names, the others numbers.
TipoColonna ColonnaIsolati(int colonna);

std::vector<QStringList> LeggiIsolati(const db::Database& lavoro);
// The rows with the keys of their records, as the window loads them.
RigheCaricate IsolatiCaricati(const db::Database& lavoro);

// A traverse station a vertex may be launched from: its name and instrument height as stored.
struct StazioneLancio {
    QString Vertice;
    QString H_Strum;
};

// The traverse stations of `Poligonale` in key order, names trimmed, heights through
// NormalizzaNumero: read once, when the window opens.
std::vector<StazioneLancio> LeggiStazioniLancio(const db::Database& lavoro);

// The readings of `Punti_battuti` into the rows: launching station to vertex, the vertex's
// own instrument height, vertex back to the launching station. What is not found leaves its
// cells as they were.
void ConsultaIsolati(const db::Database& lavoro, std::vector<QStringList>& righe);

// Writes every row over the records of `Vertici_isolati` the grid was loaded from, in order
// and in one transaction (as MemorizzaPoligonale); a grid of one empty row leaves none of them.
// Records added since the load stay. A failure leaves the table as it was.
void MemorizzaIsolati(db::Database& lavoro, const RigheCaricate& caricate,
                      const std::vector<QStringList>& righe);

struct EsitoVerificaIsolato {
    QString messaggio;             // for the window's box; empty when the readings agree
    bool lancioNonTrovato = false; // no station nor earlier vertex of that name: height 0
};

// The check after a changed cell of row `riga` (1-based). The launching station's instrument
// height comes from the traverse stations first, then from the vertices of the earlier rows;
// names compare trimmed and without regard to case.
EsitoVerificaIsolato VerificaIsolato(const std::vector<QStringList>& righe, int riga,
                                     const std::vector<StazioneLancio>& stazioni,
                                     const ImpostazioniControllo& impostazioni);

} // namespace gravo
