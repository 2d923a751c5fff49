/*
 * Reads the seven box texts into the tie-in, reduces it onto its two known points and turns the
 * results into eight label texts. When the full reduction fails, a copy without eccentricity is
 * reduced instead and its geometry is copied back. The caller's tie-in takes the typed inputs in
 * either case.
 */
#include "editors/core/fuori_centro_riduzione.h"

#include "app/core/formatta_riga.h"
#include "compute/core/fuori_centro.h"
#include "compute/core/misure_rilievo.h"

namespace gravo {

namespace {

QString TestoValore(double valore) {
    return FormattaRiga(QStringLiteral("######0.0000"), TestoNumero(valore), NumeroLargo::Intero)
        .riga;
}

} // namespace

std::array<QString, NumeroValoriFuoriCentro> AggiornaFuoriCentro(EstremoFuoriCentro& e,
                                                                 const CaselleFuoriCentro& caselle) {
    e.XTrig = LeggiMisura(caselle[0]);
    e.XPF = LeggiMisura(caselle[1]);
    e.YTrig = LeggiMisura(caselle[2]);
    e.YPF = LeggiMisura(caselle[3]);
    e.HzPF = LeggiMisura(caselle[4]);
    e.HzTrig = LeggiMisura(caselle[5]);
    e.DistanzaPF = LeggiMisura(caselle[6]);
    std::array<QString, NumeroValoriFuoriCentro> testi;
    if (RiduciFuoriCentro(e)) {
        // The order is that of DidascalieFuoriCentro, DELTA Y before DELTA X, and a change to one
        // must be made in the other.
        const double valori[] = {e.DeltaY,         e.DeltaX,     e.AzimutPFTrig,
                                 e.DistanzaPFTrig, e.DistanzaPF, e.AngoloStazione,
                                 e.Alfa,           e.CorrezioneOrientamento};
        for (size_t i = 0; i < testi.size(); ++i)
            testi[i] = TestoValore(valori[i]);
        return testi;
    }
    // The two points and the angle at the station do not depend on the eccentricity: reduced
    // without it they still show, and tell the user which measure does not fit.
    EstremoFuoriCentro geometria = e;
    geometria.DistanzaPF = 0;
    // Filled before the second attempt, so that all eight texts hold these words if that fails
    // too.
    testi.fill(QString::fromLatin1(FuoriCentroNonCalcolabile));
    if (!RiduciFuoriCentro(geometria))
        return testi;
    e.DeltaX = geometria.DeltaX;
    e.DeltaY = geometria.DeltaY;
    e.DifferenzaHz = geometria.DifferenzaHz;
    e.AzimutPFTrig = geometria.AzimutPFTrig;
    e.DistanzaPFTrig = geometria.DistanzaPFTrig;
    // Six values for eight texts: the loop ends at index 5 and leaves 6 and 7 as filled. The
    // eccentricity is the typed one from `e`, not the zero of the copy.
    const double valori[] = {e.DeltaY,         e.DeltaX,     e.AzimutPFTrig,
                             e.DistanzaPFTrig, e.DistanzaPF, geometria.AngoloStazione};
    for (size_t i = 0; i < std::size(valori); ++i)
        testi[i] = TestoValore(valori[i]);
    return testi;
}

} // namespace gravo
