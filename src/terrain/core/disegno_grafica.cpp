/*
 * Turns the exchange files of a run, or a DXF drawing, into a flat list of coloured segments and
 * points. CaricaGrafica chooses the readers by mode: 1 shows the triangles alone, while the other
 * modes start from the lines and add chains for 2 or sections for any other value but 0. The
 * readers append to the same DisegnoGrafica, so one may run after another. Some files may be
 * missing and then add nothing, while failures on the others travel as Errore up to CaricaGrafica,
 * which stores them in the result. EstensioneDisegno works on the finished list and must run after
 * it is filled.
 */
#include "terrain/core/disegno_grafica.h"

#include "dxf/core/converti_dxf.h"
#include "dxf/core/globali_dxf.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"
#include "terrain/core/modello_terreno.h"
#include "terrain/core/taglio_sezioni.h"

#include <QDir>
#include <algorithm>

namespace gravo {

namespace {

void Segmento(DisegnoGrafica& d, double x1, double y1, double x2, double y2, std::uint32_t colore) {
    d.elementi.push_back({x1, y1, x2, y2, colore, false});
}

// A file that may be missing or unreadable: no lines.
std::vector<RigaTesto> RigheTollerate(const QString& percorso) {
    try {
        // Only Errore is turned into an empty result; other exceptions still reach the caller.
        return LeggiFileTesto(percorso, Collegamento::SoloProprio);
    } catch (const Errore&) {
        return {};
    }
}

// The points of a chain line, `lunghezza` characters each, joined in order.
template <class Coordinata>
void Catena(DisegnoGrafica& d, const QString& riga, int lunghezza, std::uint32_t colore,
            Coordinata coordinata) {
    // The whole division drops an incomplete point at the end of the line. N points give N - 1
    // segments, so a single point draws nothing.
    const int punti = static_cast<int>(riga.size()) / lunghezza;
    for (int i = 1; i < punti; ++i)
        Segmento(d, coordinata(riga, i - 1, 0), coordinata(riga, i - 1, 1), coordinata(riga, i, 0),
                 coordinata(riga, i, 1), colore);
}

void DisegnaSezioniDi(DisegnoGrafica& d, const QString& percorso, std::uint32_t colore,
                      PuntoPiano origine) {
    // Section points are stored relative to a local origin, which is added back here so that they
    // fall on the lines drawn in absolute coordinates.
    auto assoluta = [origine](const QString& riga, int punto, int coordinata) {
        return CoordinataSezione(riga, punto, coordinata) +
               (coordinata == 0 ? origine.x : origine.y);
    };
    // Unlike the triangles, this file is required: a failure to read it goes up to the caller.
    for (const RigaTesto& riga : LeggiFileTesto(percorso, Collegamento::SoloProprio))
        if (riga.testo.size() > LunghezzaPuntoSezione)
            Catena(d, riga.testo, LunghezzaPuntoSezione, colore, assoluta);
}

} // namespace

void DisegnaLinee(DisegnoGrafica& d, const QString& cartella) {
    const QString percorso = FileScambio(cartella, QString::fromLatin1(testi_modello::NomeLinee));
    // Read without tolerance, so a failure here ends the loading in CaricaGrafica before chains or
    // sections are tried.
    for (const RigaTesto& riga : LeggiFileTesto(percorso, Collegamento::SoloProprio)) {
        const QString& k = riga.testo;
        Segmento(d, CoordinataChiave(k, 0, 0), CoordinataChiave(k, 0, 1), CoordinataChiave(k, 1, 0),
                 CoordinataChiave(k, 1, 1), ColoreLinee);
    }
}

void DisegnaTriangoli(DisegnoGrafica& d, const QString& cartella) {
    const QString percorso =
        FileScambio(cartella, QString::fromLatin1(testi_modello::NomeTriangoli));
    for (const RigaTesto& riga : RigheTollerate(percorso)) {
        double x[3], y[3];
        for (int v = 0; v < 3; ++v) {
            x[v] = CoordinataChiave(riga.testo, v, 0);
            y[v] = CoordinataChiave(riga.testo, v, 1);
        }
        // The remainder closes the outline: the sides are 0-1, 1-2 and 2-0.
        for (int v = 0; v < 3; ++v)
            Segmento(d, x[v], y[v], x[(v + 1) % 3], y[(v + 1) % 3], ColoreLinee);
        const double cx = (x[0] + x[1] + x[2]) / 3.0;
        const double cy = (y[0] + y[1] + y[2]) / 3.0;
        // A mark at the centroid, with both ends equal and the point flag set; the flag makes
        // EstensioneDisegno pass over it.
        d.elementi.push_back({cx, cy, cx, cy, ColoreLinee, true});
    }
}

void DisegnaCatene(DisegnoGrafica& d, const QString& cartella) {
    const QString percorso = FileScambio(cartella, QString::fromLatin1(NomeCatene));
    // A line no longer than one vertex key has no second point to join to.
    for (const RigaTesto& riga : RigheTollerate(percorso))
        if (riga.testo.size() > LunghezzaChiaveVertice)
            Catena(d, riga.testo, LunghezzaChiaveVertice, ColoreCatene, CoordinataChiave);
}

void DisegnaSezioni(DisegnoGrafica& d, const QString& cartella) {
    // The section lines are counted from the triangles' lower-left corner, as they were cut.
    std::vector<QString> triangoli;
    // The loop variable is not const so that each text can be moved out instead of copied.
    for (RigaTesto& riga :
         RigheTollerate(FileScambio(cartella, QString::fromLatin1(testi_modello::NomeTriangoli))))
        triangoli.push_back(std::move(riga.testo));
    const PuntoPiano origine = OrigineLocale(LeggiVerticiTriangoli(triangoli));
    DisegnaSezioniDi(d, FileScambio(cartella, QString::fromLatin1(NomeSezioni)), ColoreCatene,
                     origine);
    DisegnaSezioniDi(d, FileScambio(cartella, QString::fromLatin1(NomeProfili)), ColoreProfili,
                     origine);
}

void DisegnaDxf(DisegnoGrafica& d, const QString& percorsoDxf, const QString& cartellaElenco) {
    const QString elenco =
        QDir(cartellaElenco).filePath(QString::fromLatin1(testi_modello::NomeElenco));
    std::int32_t conteggio = 0;
    // The conversion writes the list file that the loop below reads, so it has to come first. An
    // Errore from either step is not caught here.
    ConvertiDXF(percorsoDxf, elenco, QStringLiteral(";LINE;POLYLINE;LWPOLYLINE;"), {}, conteggio);
    for (const RigaTesto& riga : LeggiFileTesto(elenco, Collegamento::SoloProprio)) {
        const QStringList campi = riga.testo.split(QLatin1Char('\t'));
        const QString tipo = campi.value(0);
        if (tipo != QLatin1String("linea") && tipo != QLatin1String("polilinea"))
            continue;
        // Takes x and y from a field of comma-separated coordinates and ignores the rest. Missing
        // fields or parts arrive as empty texts rather than reading out of range.
        auto punto = [&](int campo) {
            const QStringList v = campi.value(campo).split(QLatin1Char(','));
            return std::pair{Val(v.value(0)), Val(v.value(1))};
        };
        // Points begin at field 3, so the first segment joins fields 3 and 4. A record with fewer
        // than five fields draws nothing.
        for (int campo = 4; campo < campi.size(); ++campo) {
            const auto [x1, y1] = punto(campo - 1);
            const auto [x2, y2] = punto(campo);
            Segmento(d, x1, y1, x2, y2, ColoreSfondoDxf);
        }
    }
}

DisegnoGrafica CaricaGrafica(int modo, const QString& cartella) {
    DisegnoGrafica d;
    // `d` is declared outside the try block, so elements added before a failure are returned
    // together with the error.
    try {
        if (modo == 1) {
            DisegnaTriangoli(d, cartella);
            return d;
        }
        DisegnaLinee(d, cartella);
        if (modo == 2)
            DisegnaCatene(d, cartella);
        else if (modo != 0)
            DisegnaSezioni(d, cartella);
    } catch (const Errore& errore) {
        d.errore = errore;
    }
    return d;
}

void EstensioneDisegno(const DisegnoGrafica& d, GlobaliDxf& g) {
    bool primo = true;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    for (const ElementoGrafica& e : d.elementi) {
        if (e.punto)
            continue;
        for (const auto& [x, y] : {std::pair{e.x1, e.y1}, std::pair{e.x2, e.y2}}) {
            // The first end sets all four limits. Starting from the zeros would stretch the extent
            // to the origin, far from a survey with large coordinates.
            if (primo) {
                xMin = xMax = x;
                yMin = yMax = y;
                primo = false;
            }
            xMin = std::min(xMin, x);
            xMax = std::max(xMax, x);
            yMin = std::min(yMin, y);
            yMax = std::max(yMax, y);
        }
    }
    // With no segments in the list the four limits are all written as 0.
    g.DxfXMin = xMin;
    g.DxfXMax = xMax;
    g.DxfYMin = yMin;
    g.DxfYMax = yMax;
}

} // namespace gravo
