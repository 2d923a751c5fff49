/*
 * Converts one point between two plane grids by way of geographic coordinates, then lays the input
 * and the result out as text. The conversion checks the origin's signs, turns its angles into
 * radians, runs the projection formulas in the order the direction asks for and refuses results
 * that are not finite. The report takes the same input together with that result and fills fixed
 * line masks. Failures leave as thrown Errore objects, and nothing is kept between calls.
 */
#include "calculators/core/conversione_gauss.h"

#include "app/core/formatta_riga.h"
#include "calculators/core/angoli_gon.h"
#include "platform/errore.h"
#include "platform/testo/numeri_runtime.h"

#include <QStringList>
#include <cmath>
#include <initializer_list>

namespace gravo {

namespace {

using namespace proiezione;

constexpr long NumeroOverflow = 6;

// The runs of # are the places for the values. RigaGMS finds the degrees by searching the mask for
// the first "###" and for the first one after "LONG.", so both pieces of text must stay in any
// mask given to it.
const auto FiguraCentro = QStringLiteral(
    "COORDINATE DEL CENTRO DEL SISTEMA : LAT.=###°##'##.###'' LONG.=###°##'##.###''");
const auto FiguraNazionali = QStringLiteral(
    "COORD.GEOGRAFICHE SIST.NAZIONALE : LAT.= ###°##'##.###'' LONG.= ###°##'##.###''");
const auto FiguraGaussBoaga =
    QStringLiteral("           COORDINATE GAUSS-BOAGA :   N = ########.###      E = ########.###");
const auto FiguraCatastali =
    QStringLiteral("             COORDINATE CATASTALI :   X = ########.###      Y = ########.###");
const auto FineRiga = QStringLiteral("\r\n");

// A line of the report; a number cut to fit its run would be printed wrong, so it fails.
QString Riga(const QString& figura, std::initializer_list<QString> valori) {
    QStringList testi;
    for (const QString& valore : valori)
        testi.append(valore);
    // The values travel as one tab-separated string in the order of the mask's runs, so the index
    // of a cut number also finds its text in testi.
    const EsitoRiga esito = FormattaRiga(figura, testi.join(u'\t'));
    if (!esito.riuscita())
        throw *esito.errore;
    if (!esito.numeriTagliati.isEmpty())
        throw Errore(NumeroOverflow,
                     QStringLiteral("Overflow: il numero %1 non entra nel resoconto")
                         .arg(testi.at(esito.numeriTagliati.first()).trimmed()));
    return esito.riga;
}

// The whole degrees carry an angle's sign; under one degree they print as "-0", since the
// minutes and seconds are printed without sign.
void SegnaGradiNegativi(QString& riga, qsizetype campo, float gradi, bool negativo) {
    // The width of the "###" run of the degrees. The replacement is exactly as wide, so the
    // columns after it do not move and a position found earlier still holds.
    constexpr qsizetype Larghezza = 3;
    if (!negativo || gradi != 0.0f)
        return;
    // For 0°31' west the field reads "0" once trimmed, becomes "-0" and is padded to " -0".
    // Degrees other than zero have been left alone above, since they print their own sign.
    const QString cifre = riga.mid(campo, Larghezza).trimmed();
    riga.replace(
        campo, Larghezza,
        (u'-' + (cifre.isEmpty() ? QStringLiteral("0") : cifre)).rightJustified(Larghezza));
}

QString RigaGMS(const QString& figura, const LatLongGMS& gms, bool latitudineNegativa) {
    const AngoloGMS& lat = gms.latitudine;
    const AngoloGMS& lon = gms.longitudine;
    // The origin's angles may hold negative minutes and seconds, so these are printed as absolute
    // values and the sign is left to the degrees: -3 -31 -51 shows -3, 31 and 51.
    QString riga =
        Riga(figura, {Str(lat.gradi), Str(std::fabs(lat.primi)), Str(std::fabs(lat.secondi)),
                      Str(lon.gradi), Str(std::fabs(lon.primi)), Str(std::fabs(lon.secondi))});
    // The positions come from the mask because in the finished line digits have taken the place of
    // the # signs. LatLongGMS flags a negative longitude but not a negative latitude, hence the
    // extra parameter.
    const qsizetype campoLatitudine = figura.indexOf(QStringLiteral("###"));
    const qsizetype campoLongitudine =
        figura.indexOf(QStringLiteral("###"), figura.indexOf(QStringLiteral("LONG.")));
    SegnaGradiNegativi(riga, campoLatitudine, lat.gradi, latitudineNegativa);
    SegnaGradiNegativi(riga, campoLongitudine, lon.gradi, gms.longitudineNegativa);
    return riga;
}

// Looking at the degrees alone would miss 0 -31 -51. One negative part is enough, as
// ConvertiCoordinate refuses angles with parts of both signs.
bool Negativo(const std::array<float, 3>& gms) {
    return gms[0] < 0.0f || gms[1] < 0.0f || gms[2] < 0.0f;
}

AngoloGMS Angolo(const std::array<float, 3>& gms) {
    return {gms[0], gms[1], gms[2]};
}

QString RigaPiane(const QString& figura, const Piane& piane) {
    return Riga(figura, {Str(piane.x), Str(piane.y)});
}

void VerificaFiniti(std::initializer_list<double> valori) {
    for (const double valore : valori)
        if (!std::isfinite(valore))
            throw Errore(NumeroOverflow,
                         QStringLiteral("Overflow: le coordinate sono fuori dal campo di calcolo"));
}

// An angle is the sum of its three parts, each with its own sign, so "41 55 -24.399" would be
// 41°54'35.601" while the report prints 41°55'24.399": a negative angle has all its parts
// negative, and parts of both signs are refused.
void ControllaSegni(const std::array<float, 3>& gms, const QString& angolo) {
    // Zero counts as neither sign, so 0 -31 -51 and -3 0 0 are both accepted, while 41 55 -24.399
    // sets both flags and is refused.
    const bool negativa = gms[0] < 0.0f || gms[1] < 0.0f || gms[2] < 0.0f;
    const bool positiva = gms[0] > 0.0f || gms[1] > 0.0f || gms[2] > 0.0f;
    if (negativa && positiva)
        throw Errore(gon::NumeroArgomentoNonValido,
                     QStringLiteral("%1 dell'origine: gradi, primi e secondi hanno segni diversi. "
                                    "Un angolo negativo si scrive con tutte le parti negative "
                                    "(-3 -31 -51 per meno 3°31'51\")")
                         .arg(angolo));
}

} // namespace

Orientamento OrientamentoDaTesto(const QString& testo) {
    return testo.toUpper() == QStringLiteral("G") ? Orientamento::Ge : Orientamento::Cast;
}

Fuso FusoDaTesto(const QString& testo) {
    return testo.toUpper() == QStringLiteral("O") ? Fuso::Ovest : Fuso::Est;
}

RisultatoGauss ConvertiCoordinate(const DatiGauss& dati) {
    const auto& lat = dati.latitudineOrigine;
    const auto& lon = dati.longitudineOrigine;
    // The signs are checked before the parts are added up, because the sum in radians no longer
    // shows that they disagreed.
    ControllaSegni(lat, QStringLiteral("Latitudine"));
    ControllaSegni(lon, QStringLiteral("Longitudine"));
    const double latOrigine = RadiantiDaGMS(lat[0], lat[1], lat[2]);
    const double longOrigine = RadiantiDaGMS(lon[0], lon[1], lon[2]);
    const double omega = ScartoLongitudine(dati.orientamento);
    RisultatoGauss r;
    if (dati.direzione == DirezioneGauss::GaussCatastali) {
        r.gaussBoaga = {dati.primaCoordinata, dati.secondaCoordinata};
        r.nazionali = GaussInversa(r.gaussBoaga.x, r.gaussBoaga.y, dati.fuso);
        // Adding omega counts the longitude from the cadastral meridian, which is the side
        // CorrezioneDatum expects. It takes the same offset away again, so its longitude
        // difference here equals the national longitude.
        const double longCatastale = r.nazionali.longitudine + omega;
        const Correzione c =
            CorrezioneDatum(r.nazionali.latitudine, longCatastale, dati.orientamento);
        // National to cadastral subtracts the correction; the other branch adds it. Changing the
        // sign in one branch alone would break the round trip.
        const double latC =
            r.nazionali.latitudine - static_cast<double>(c.dLat1) - static_cast<double>(c.dLat2);
        const double longC =
            longCatastale - static_cast<double>(c.dLong1) - static_cast<double>(c.dLong2);
        r.catastali = CassiniDiretta(latC, longC, latOrigine, longOrigine);
    } else {
        r.catastali = {dati.primaCoordinata, dati.secondaCoordinata};
        const Geografiche catastali =
            CassiniInversa(r.catastali.x, r.catastali.y, latOrigine, longOrigine);
        // The correction is taken at the cadastral position, since the national one is not known
        // yet. The two directions therefore evaluate it at slightly different points and do not
        // cancel exactly.
        const Correzione c =
            CorrezioneDatum(catastali.latitudine, catastali.longitudine, dati.orientamento);
        r.nazionali.latitudine =
            (static_cast<double>(c.dLat1) + catastali.latitudine) + static_cast<double>(c.dLat2);
        // Floating-point sums depend on their order, so regrouping these terms can change the last
        // bits of the result.
        r.nazionali.longitudine =
            ((catastali.longitudine - omega) + static_cast<double>(c.dLong1)) +
            static_cast<double>(c.dLong2);
        r.gaussBoaga = GaussDiretta(r.nazionali.latitudine, r.nazionali.longitudine, dati.fuso);
    }
    // One check after both branches is enough: an infinity or NaN that arises on the way and
    // reaches a result is caught here, and the typed coordinates are covered too because they were
    // copied into r.
    VerificaFiniti({r.gaussBoaga.x, r.gaussBoaga.y, r.catastali.x, r.catastali.y,
                    r.nazionali.latitudine, r.nazionali.longitudine});
    return r;
}

QString RelazioneGauss(const DatiGauss& dati, const RisultatoGauss& risultato) {
    const bool versoCatastali = dati.direzione == DirezioneGauss::GaussCatastali;
    const LatLongGMS centro{Angolo(dati.latitudineOrigine), Angolo(dati.longitudineOrigine),
                            Negativo(dati.longitudineOrigine)};
    // Both lines are formatted whatever the direction, which decides just their order below: the
    // given coordinates first, the computed ones after them.
    const QString gauss = RigaPiane(FiguraGaussBoaga, risultato.gaussBoaga);
    const QString catastali = RigaPiane(FiguraCatastali, risultato.catastali);
    const QStringList righe = {
        versoCatastali ? QStringLiteral("Trasformazione delle coordinate GAUSS-BOAGA in CATASTALI")
                       : QStringLiteral("Trasformazione delle coordinate CATASTALI in GAUSS-BOAGA"),
        QStringLiteral("ORIGINE DEL SISTEMA CATASTALE     : ") + dati.origine,
        RigaGMS(FiguraCentro, centro, Negativo(dati.latitudineOrigine)),
        QStringLiteral("Punto compreso nel comune di      : ") + dati.comune,
        QStringLiteral("                   NOME DEL PUNTO : ") + dati.nomePunto,
        versoCatastali ? gauss : catastali,
        versoCatastali ? catastali : gauss,
        RigaGMS(FiguraNazionali,
                GMSDaRadianti(risultato.nazionali.latitudine, risultato.nazionali.longitudine),
                risultato.nazionali.latitudine < 0.0),
    };
    // The join puts a line end between the lines; the one added here closes the last.
    return righe.join(FineRiga) + FineRiga;
}

} // namespace gravo
