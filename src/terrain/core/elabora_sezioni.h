// The two commands that draw section sheets from the lines the user keeps on layer SEZ of
// the job drawing.
//
// Sections and survey profiles: every LINE on SEZ is a cross section, every POLYLINE or
// LWPOLYLINE a survey profile. Each is cut by the triangles of the terrain model (rebuilt
// from layer TRI and shown in the graphic window), the pieces chained into section lines;
// every section line goes to the exchange file SEZIONI (sections) or PROFILI (profiles) in
// the run's own folder, which the graphic window shows, and to a sheet sez<n>.dxf in the job
// folder, numbered from 0 across both kinds in drawing order. A cross section carries the design
// level where it crosses a design line (QProg, rebuilt by every run); a profile's points are named
// after the surveyed points of the job's point index (<job>.ord) they lie on, to the centimetre. At
// the end the graphic window shows the model with the section lines.
//
// Design profiles: every 3D polyline on SEZ becomes a profile sheet of its own vertices, the
// terrain model aside.
//
// Both replace the sheets of any earlier run: the files of the job folder named sez, digits,
// .dxf (no other file of the folder is touched); the design profiles only when they write at
// least one. The point index is only read.
#pragma once

#include <QRegularExpression>
#include <QString>

namespace gravo {

class Interazione;
class VisoreGrafica;
struct GlobaliDxf;
struct TabelleFont;

namespace testi_sezioni {
inline constexpr auto NessunaLinea = " NON SONO STATE TROVATE LINEE DI SEZIONE SUL DXF";
inline constexpr auto LineeInsufficienti = "Linee insufficenti";
inline constexpr auto TriangoliInsufficienti = "Triangoli insufficenti";
inline constexpr auto RicercaProfili = "Ricerca profili di progetto";
inline constexpr auto NessunFoglioSezioni =
    "Nessuna linea del layer \"SEZ\" attraversa i triangoli: nessun file sez.dxf creato";
inline constexpr auto NessunFoglioProgetto =
    "Nessuna polilinea tridimensionale sul layer \"SEZ\": nessun file sez.dxf creato, quelli "
    "esistenti restano";
inline constexpr auto LineeDivise =
    "Linee del layer \"SEZ\" divise in più sezioni (escono dai triangoli o ne toccano uno in un "
    "punto solo):";
inline constexpr auto LineeSenzaSezione =
    "Linee del layer \"SEZ\" che non attraversano i triangoli:";
inline constexpr auto UnFoglio = "Creato 1 file di interscambio: sez0.dxf";
// %1 the first sheet.
inline constexpr auto FogliOccupati =
    "Il file %1 e gli altri file sez.dxf della sua cartella sono in corso di scrittura da parte "
    "di un'altra elaborazione (di un'altra copia del programma o di un altro utente): nessun "
    "file sez.dxf \u00E8 stato toccato. Riprovare al termine dell'altra elaborazione.";
inline constexpr auto PiuFogli = "Creati %1 file di interscambio: da sez0.dxf a sez%2.dxf";
} // namespace testi_sezioni

struct LavoroSezioni {
    QString percorsoDisegno;   // the job drawing
    QString cartellaLavoro;    // the sheets
    QString percorsoIndice;    // the point index
    // LINEE, TRIANG, SEZIONI, PROFILI and QProg: the folder of the run's own whose files the
    // graphic window shows (Grafica::CartellaScambio). QProg is rebuilt by every run and read
    // by none: in a program folder that several accounts share, a QProg of another account's
    // there would refuse every run of this one.
    QString cartellaScambio;
    QString cartellaElenco; // the DXF reader's entity lists
    float quotaRiferimento = 0.0f;
    // The scale denominators as shown in their fields, written on the sheets as they stand.
    QString scalaLunghezze;
    QString scalaAltezze;
};

struct EsitoSezioni {
    int sezioni = 0; // sheets of cross sections
    int profili = 0; // sheets of profiles
    int Fogli() const { return sezioni + profili; }
};

// The closing message of a run that wrote `fogli` sheets.
QString MessaggioFogli(int fogli, bool progetto);

// Sections and survey profiles. The messages (no SEZ line, no TRI line, no triangle, the
// sheets written) go to `interazione`; the model is shown through `visore`, and the extents
// of `globali` are set from it. Throws Errore when a file cannot be read or written or a
// coordinate does not fit a section point, before any sheet is touched for the coordinates of
// the SEZ lines and of the triangles. The new sheets are written aside; then, within the turn
// of the set (TurnoFile on sez0.dxf), the earlier sheets go and the new ones take their places
// as one set (SostituisciInsieme), so that another copy's run never mixes its sheets with
// these nor removes them, and a run killed midway leaves, once the next run has put its
// journal in order, the earlier sheets or the new ones: a run that finds the turn held past
// the wait throws Errore 75 (FogliOccupati, or the errors of TurnoFile) before any sheet is
// touched. An earlier sheet that this account may not replace or remove (another account's in
// a shared folder, a link of another's) is refused before the first new sheet is made, naming
// it, its owner and who can remove it (VerificaInsieme).
EsitoSezioni ElaboraSezioni(const LavoroSezioni& lavoro, GlobaliDxf& globali,
                            const TabelleFont& font, Interazione& interazione,
                            VisoreGrafica& visore);

// Design profiles; the reference level and scales of `lavoro`, the status text while it
// runs. Throws Errore as above, and takes the sheets' turn as above when it has sheets to
// write.
EsitoSezioni ElaboraProfiliProgetto(const LavoroSezioni& lavoro, const GlobaliDxf& globali,
                                    const TabelleFont& font, Interazione& interazione);

// The names of the sheets in their folder: sez, digits, .dxf, letter case aside.
QRegularExpression NomiFogliSezione();

// Deletes the sheets sez<digits>.dxf of `cartella` (letter case aside). Throws Errore 75 when
// one cannot be deleted.
void EliminaFogliSezione(const QString& cartella);

} // namespace gravo
