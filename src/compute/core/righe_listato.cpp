/*
 * Turns survey results into the fixed-width text lines of the listing, each built from its
 * arguments alone with no shared state. Tabular lines pass through RigaInColonna with three things
 * in step: a picture, the values already as text, and one label per value that names the number an
 * error is about. The closure lines go through RigaCrescente, which takes no labels because a wide
 * number lengthens the line. ColonneDelBattuto is the reading side of PuntoBattuto, so a change to
 * that line's pictures has to be matched there.
 */
#include "compute/core/righe_listato.h"

#include "compute/core/listato_risultati.h"
#include "compute/core/misure_rilievo.h"

namespace gravo::righe_listato {

namespace {

QString N(double valore) {
    return TestoNumero(valore);
}

QString L(const char* testo) {
    return QString::fromUtf8(testo);
}

} // namespace

QString PuntoFiduciale(bool apertura, const QString& nome, double x, double y) {
    // Both pictures have the same length, so X and Y stand at the same columns for the opening and
    // the closing point.
    const QString figura =
        apertura ? L(" P.F. apert. \\                \\ X=#####0.0000  Y=#####0.0000   ")
                 : L(" P.F. chius. \\                \\ X=#####0.0000  Y=#####0.0000   ");
    return RigaInColonna(figura, {nome, N(x), N(y)},
                         {L("PF"), L("X del PF ") + nome, L("Y del PF ") + nome});
}

// The picture gives the leg number two places, enough up to 99.
QString Lato(int numero, double azimut, double lunghezza) {
    const QString lato = QString::number(numero);
    return RigaInColonna(
        L("  #0  ###0.0000 #####0.00"), {lato, N(azimut), N(lunghezza)},
        {QString(), L("azimut del lato ") + lato, L("lunghezza del lato ") + lato});
}

QString ChiusuraAngolare(double errore, double tolleranza) {
    // The places before the point hold up to 999; an error of 1234.5 pushes the tolerance one
    // column to the right, so this line has no fixed columns for large errors.
    return RigaCrescente(L("  Errore Angolare ##0.0000  -  Tolleranza  ##0.0000"),
                         {N(errore), N(tolleranza)});
}

QString DifferenzeCoordinate(double erroreX, double erroreY) {
    return RigaCrescente(L("  Differenza X  ####0.0000  -  Diff.  Y  ####0.0000"),
                         {N(erroreX), N(erroreY)});
}

QString ChiusuraLineare(double errore, double tolleranza) {
    return RigaCrescente(L("  Errore Lineare  ##0.0000  -  Tolleranza  ##0.0000"),
                         {N(errore), N(tolleranza)});
}

QString Stazione(const QString& nome, double x, double y, double quota) {
    return RigaInColonna(L(" \\              \\   ######0.000 ######0.000 ######0.000"),
                         {nome, N(x), N(y), N(quota)},
                         {L("stazione"), L("X della stazione ") + nome,
                          L("Y della stazione ") + nome, L("quota della stazione ") + nome});
}

QString VerticeIsolato(const QString& lanciatoDa, const QString& nome, double x, double y,
                       double quota) {
    // The two names push X to column 41, against column 21 in a station's line, so the two kinds
    // need separate columns when read back.
    return RigaInColonna(
        L("Da \\              \\ a \\              \\  ######0.000 ######0.000 ######0.000"),
        {lanciatoDa, nome, N(x), N(y), N(quota)},
        {L("stazione di lancio"), L("vertice"), L("X del vertice ") + nome,
         L("Y del vertice ") + nome, L("quota del vertice ") + nome});
}

QString TitoloPuntiBattuti(const QString& nome) {
    return L("VERTICE - ") + nome + L(" -   PUNTI BATTUTI");
}

QString CoordinateStazione(double x, double y, double correzione) {
    return RigaInColonna(
        L("    Coord. X =######0.000 -  Coord. Y =######0.000 -  Corr. ang. =###0.0000 "),
        {N(x), N(y), N(correzione)},
        {L("X della stazione"), L("Y della stazione"), L("correzione angolare della stazione")});
}

QString QuotaStazione(double quota, double altezzaStrumento) {
    return RigaInColonna(L("    Quota =####0.000  - H. strum. =#0.000"),
                         {N(quota), N(altezzaStrumento)},
                         {L("quota della stazione"), L("altezza strumentale")});
}

QString Regola() {
    return QString(83, u'-');
}

QString PuntoBattuto(const QString& punto, const QString& descrizione, double distanza,
                     double azimut, double x, double y, double quota) {
    const QString testa =
        RigaInColonna(L(" \\              \\-\\           \\ ####0.00  ###0.0000"),
                      {punto, descrizione, N(distanza), N(azimut)},
                      {L("punto"), L("descrizione"), L("distanza ridotta del punto ") + punto,
                       L("azimut corretto del punto ") + punto});
    // The azimuth always ends in column 51; X and Y, which at national-grid size fill their
    // eleven places, each follow a blank of their own (ColonneDelBattuto).
    const auto coordinata = [&](double valore, const QString& nome) {
        // The blank stays outside the picture, so a number that fills it cannot touch its
        // neighbour. The sign takes one of the eleven places: -500000.000 fits, -5000000.000 needs
        // twelve and is refused.
        return u' ' + RigaInColonna(L("######0.000"), {N(valore)}, {nome + punto});
    };
    // The height's picture brings its own blank, giving 51 + 12 + 12 + 9 = 84 characters, the
    // length ColonneDelBattuto tests for.
    return testa + coordinata(x, L("X del punto ")) + coordinata(y, L("Y del punto ")) +
           RigaInColonna(L(" ###0.000"), {N(quota)}, {L("quota del punto ") + punto});
}

ColonneBattuto ColonneDelBattuto(const QString& riga) {
    constexpr qsizetype LungaConBianchi = 84;
    // Length alone tells the two layouts apart. It is dependable because the height is
    // right-aligned and ends in a digit, so even a small height leaves the line at full length.
    if (riga.size() >= LungaConBianchi)
        return {53, 63, 65, 75, 77, 84};
    return {52, 62, 63, 73, 75, 82};
}

QString PuntoFiducialeBattuto(const QString& punto, double x, double y) {
    // The name field cuts to six characters, so longer names that begin alike look the same in the
    // file; the error labels keep the whole name.
    return RigaInColonna(L("\\    \\      #######0.0000  #######0.0000"), {punto, N(x), N(y)},
                         {L("punto"), L("X del punto ") + punto, L("Y del punto ") + punto});
}

} // namespace gravo::righe_listato
