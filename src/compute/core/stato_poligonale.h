// The traverse as the computations see it: the two ground tie-ins, the stations in traverse
// order, the isolated vertices, and the results of the closure and compensation.
//
// A StatoPoligonale is a value: the loaders build a fresh one from the open job for every
// computation, the computations fill its results, and nothing of an earlier job or run survives
// into the next one.
//
// Units: lengths in metres, angles in gon (400 to the turn), X north and Y east. Readings keep
// the text the job stores, already through NormalizzaNumero; they are read as numbers at each
// use (an empty text reads 0). Elevations are relative to station 1 (QuotaRelativa) or to the
// elevation benchmark (QuotaAssoluta).
#pragma once

#include <QString>
#include <array>
#include <vector>

namespace gravo {

// A ground tie-in: the end station stands off a fiducial point (PF) and reads the PF and a
// trigonometric point (trig), both of known coordinates. Entry 0 opens the traverse, entry 1
// closes it.
struct EstremoFuoriCentro {
    QString Comune;
    QString Foglio; // the cadastral sheet, held as its text
    QString Trig;
    QString PF;
    double XTrig = 0.0;
    double YTrig = 0.0;
    double XPF = 0.0;
    double YPF = 0.0;
    double HzPF = 0.0;       // circle reading station -> PF
    double HzTrig = 0.0;     // circle reading station -> trig
    double DistanzaPF = 0.0; // horizontal distance station - PF

    // The same seven values as a version-3 job file holds them, as text.
    QString TestoXTrig;
    QString TestoXPF;
    QString TestoYTrig;
    QString TestoYPF;
    QString TestoHzPF;
    QString TestoHzTrig;
    QString TestoDistanzaPF;

    // Derived by CalcolaFuoriCentro.
    double DeltaX = 0.0; // XTrig - XPF
    double DeltaY = 0.0; // YTrig - YPF
    double AzimutPFTrig = 0.0;
    double DistanzaPFTrig = 0.0;
    double DifferenzaHz = 0.0;           // angle at the station between PF and trig
    double SenoAlfa = 0.0;               // sine of the angle at the trig point, signed
    double Alfa = 0.0;                   // angle at the trig point, -100 to 100
    double Beta = 0.0;                   // the circle reading that points along PF -> trig
    double CorrezioneOrientamento = 0.0; // azimuth = circle reading + correction
    double AngoloStazione = 0.0;         // angle at the station, 0 to 200
};

// A traverse station. `I_` readings look back at the previous station, `A_` readings ahead at
// the next one; `ZhDisl` is a zenith angle in mode "I" and a height difference in mode "R".
// The computed fields of entry i describe leg i, which arrives at station i.
struct StazionePoligonale {
    QString Vertice;
    QString H_Strum;
    QString I_H_Prisma;
    QString I_Distanza;
    QString I_ZhDisl;
    QString I_Azimut;
    QString A_H_Prisma;
    QString A_Distanza;
    QString A_ZhDisl;
    QString A_Azimut;

    double AzimutLato = 0.0; // before the angular compensation
    double LatoMedio = 0.0;  // mean horizontal length
    double QuotaRelativa = 0.0;
    double QuotaAssoluta = 0.0;
    double AzimutCorretto = 0.0;
    double CorrezioneCerchio = 0.0; // before the angular compensation
    double CorrezioneAngolareCumulata = 0.0;
    double ParzialeX = 0.0;
    double ParzialeY = 0.0;
    double CompensazioneX = 0.0; // signed change of the partial's size
    double CompensazioneY = 0.0;
    double ParzialeCompensatoX = 0.0;
    double ParzialeCompensatoY = 0.0;
    double CoordX = 0.0;
    double CoordY = 0.0;
};

// An isolated vertex: occupied by the instrument and reached by one leg from a traverse
// station or from another isolated vertex. `A_` readings are taken at the launching station
// towards the vertex, `I_` readings at the vertex back towards it.
struct VerticeIsolato {
    QString Lanciato_da;
    QString A_H_Prisma;
    QString A_Distanza;
    QString A_ZhDisl;
    QString A_Azimut;
    QString Vertice;
    QString H_Strum;
    QString I_H_Prisma;
    QString I_Distanza;
    QString I_ZhDisl;
    QString I_Azimut;

    double LatoMedio = 0.0;
    double QuotaRelativa = 0.0;
    double QuotaAssoluta = 0.0;
    double AzimutLato = 0.0; // launching station -> vertex
    double CorrezioneCerchio = 0.0;
    double CoordX = 0.0;
    double CoordY = 0.0;
};

// Where an isolated vertex was launched from, once the computation has found it.
struct LancioVertice {
    bool daVertice = false; // false: a traverse station
    int indice = 0;         // the station's number (1 to N) or the vertex's place in Isolati
};

struct StatoPoligonale {
    std::array<EstremoFuoriCentro, 2> FuoriCentro;
    // Entry 0 unused; 1 to N the stations in traverse order; N + 1 the closing PF once the
    // traverse is computed (named " P.F. chiusura").
    std::vector<StazionePoligonale> Stazioni{2};
    // In the order they are computed: each after the station or vertex it is launched from.
    std::vector<VerticeIsolato> Isolati;
    std::vector<LancioVertice> Lanci; // parallel to Isolati, filled by the computation

    // Closure and compensation.
    double ErroreAngolare = 0.0; // folded into (-200, 200]
    double TolleranzaAngolare = 0.0;
    double CorrezioneAngolare = 0.0;
    double SommaLati = 0.0;
    double SommaPositiveX = 0.0;
    double SommaNegativeX = 0.0;
    double SommaPositiveY = 0.0;
    double SommaNegativeY = 0.0;
    double ErroreX = 0.0; // positive when the traverse runs longer than the PF difference
    double ErroreY = 0.0;
    double ErroreLineare = 0.0;
    double TolleranzaLineare = 0.0;

    int NumStazioni() const { return static_cast<int>(Stazioni.size()) - 2; }
    int NumIsolati() const { return static_cast<int>(Isolati.size()); }
};

} // namespace gravo
