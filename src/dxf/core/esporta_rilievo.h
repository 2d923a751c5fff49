// The two survey exports to the job drawing <job>.dxf: the points of the coordinates table
// (a POINT, a circle and the name of every row), and the points of the result listing (a
// POINT, 2D or 3D, a circle, the label and the height text of every point) with the job's
// point index <job>.ord. Both draw inside the coordinate frame, on whole-hundred extents
// taken from the points themselves.
//
// The drawing never loses the user's work: it is written to a temporary file, the drawing it
// replaces is kept as a backup that never takes the place of the user's own drawing
// (riserva_disegno.h), and only a complete drawing is renamed into place. A failure (a value
// the point index cannot hold, extents the frame refuses, a full disk, an index that cannot be
// put in place) leaves the old drawing and index as they were.
#pragma once

#include "dxf/core/punti_listato.h"

#include <QString>

namespace gravo {

class Interazione;
struct StatoProgramma;

namespace testi_esporta_dxf {
inline constexpr auto Creato = "Creato file di interscambio ";
// After Creato, for the listing's export: which computation wrote the listing drawn, since
// each traverse command rewrites the one listing and the two give points in different frames.
inline constexpr auto DaPoligonale =
    "Il disegno riporta i punti del listato di Visualizza Poligonale, l'ultimo calcolo "
    "eseguito.";
inline constexpr auto DaNonOrientata =
    "Il disegno riporta i punti del listato di Visualizza Poligonale non Orientata, l'ultimo "
    "calcolo eseguito: le coordinate sono nel sistema locale delle stazioni non orientate.";
inline constexpr auto TabellaVuota = "Nessuna punto di coordinate note inserito";
inline constexpr auto CoordinataMancante = "%1 mancante";
inline constexpr auto CoordinataNonNumerica = "%1 non numerica (%2)";
inline constexpr auto RigheEscluse =
    "Questi punti non sono stati disegnati perch\u00E9 una loro coordinata manca o non \u00E8 un "
    "numero:\n%1";
inline constexpr auto NessunaRigaValida =
    "Nessun punto ha entrambe le coordinate: il disegno non \u00E8 stato creato.\n%1";
inline constexpr auto ListatoMancante =
    "Visualizzazione non effettuata: il listato dei risultati %1 non esiste. Calcolare prima "
    "la poligonale (Visualizza Poligonale o Visualizza Poligonale non Orientata), poi "
    "esportare il rilievo.";
inline constexpr auto ListatoInterrotto =
    "Il calcolo che ha scritto il listato dei risultati %1 si \u00E8 interrotto: il disegno non "
    "\u00E8 stato creato. Ripetere la visualizzazione della poligonale.";
inline constexpr auto ListatoSenzaPunti =
    "Il listato dei risultati %1 non contiene alcun punto: il disegno non \u00E8 stato creato. "
    "Calcolare prima la poligonale (Visualizza Poligonale o Visualizza Poligonale non "
    "Orientata), poi esportare il rilievo.";
inline constexpr auto FuoriIndice =
    "Esportazione non eseguita: la coordinata %1 del punto %2 (%3) non entra nell'indice dei "
    "punti %4";
inline constexpr auto NomiConfusi =
    "Nell'indice dei punti %1 i nomi sono tagliati a 8 caratteri: questi nomi diversi vi "
    "diventano uguali e il modello del terreno potrebbe scambiarli:\n%2";
} // namespace testi_esporta_dxf

// The drawing parameters chosen in the export dialog.
struct ParametriEsportazione {
    double raggio = 1.0;   // radius of the circle about each point; 0 draws none
    double altezza = 2.0;  // label height
    double distanza = 2.0; // horizontal offset of the labels from the point
    QString inclinazione = QStringLiteral("10"); // oblique angle of the height texts, degrees
    int decimali = 2;                            // decimals of the height texts
    EtichettaPunto etichetta = EtichettaPunto::Codice;
    bool treDimensioni = false; // POINTs carry the height
};

// The rows of `Coordinate_punti` of the open job, in key order, into the job drawing. Sets the
// drawing values (extents, label height and distance, line-type scale 1) in the state. A row
// whose coordinate is Null, empty or not a number is left out of the drawing and its extents,
// and the rows left out are listed after the message of success. An empty table: beep and
// TabellaVuota; no row with both coordinates: beep and NessunaRigaValida; nothing written.
// Failures throw Errore, and so does, before anything else, a job whose files this account may
// not make (VerificaFileDelLavoro).
void EsportaPuntiDXF(StatoProgramma& stato, const ParametriEsportazione& parametri,
                     Interazione& interazione);

// The points of the open job's result listing into the job drawing and the point index; the
// message of success says which computation wrote the listing. A missing listing or one
// without points: a message, nothing written. Names that the index's 8
// characters make equal are reported after the export. Failures throw Errore, and so does,
// before anything else, a job whose files this account may not make (VerificaFileDelLavoro).
void EsportaRilievoDXF(StatoProgramma& stato, const ParametriEsportazione& parametri,
                       Interazione& interazione);

} // namespace gravo
