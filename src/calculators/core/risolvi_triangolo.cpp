/*
 * Solves a plane triangle by one routine per set of data, chosen in RisolviTriangolo. Each routine
 * reads its boxes by position, checks sides and angles before using them, and fills the missing
 * parts with the sine or cosine rule, taking one angle as what remains of 200 gon. Data that fit
 * no triangle leave through Rifiuta as an exception, so a returned triangle comes from checked
 * data. TestoTriangolo turns it into the lines shown.
 */
#include "calculators/core/risolvi_triangolo.h"

#include "calculators/core/angoli_gon.h"
#include "platform/errore.h"
#include "platform/testo/numeri_runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace gravo {

namespace {

using gon::Rho;

// A sine computed from data that make a right angle may exceed 1 by rounding alone.
constexpr double MargineSeno = 1e-12;

// Being noreturn, it lets AngoloDalSeno end on a refusal without a return value.
[[noreturn]] void Rifiuta(const QString& motivo) {
    throw Errore(gon::NumeroArgomentoNonValido, QStringLiteral("Triangolo impossibile: ") + motivo);
}

// Readings 10 and 390 give -380 + 400 = 20. Swapped, they give 380, which AngoloInterno then
// refuses.
double Angolo(double prima, double seconda) {
    const double angolo = prima - seconda;
    return angolo < 0.0 ? angolo + 400.0 : angolo;
}

double Seno(double angolo) {
    return std::sin(angolo / Rho);
}

// The negated comparison refuses NaN as well as zero and negative sides.
void LatoPositivo(double lato, const char* nome) {
    if (!(lato > 0.0))
        Rifiuta(
            QStringLiteral("il lato %1 deve essere maggiore di zero").arg(QString::fromUtf8(nome)));
}

// An angle of a triangle lies strictly between 0 and 200 gon.
void AngoloInterno(double angolo, const char* nome) {
    if (!(angolo > 0.0 && angolo < 200.0))
        Rifiuta(QStringLiteral("l'angolo %1 deve essere maggiore di 0 e minore di 200 gon")
                    .arg(QString::fromUtf8(nome)));
}

// The angle opposite the side `opposto`, from the sine rule with the known angle `noto` opposite
// `latoNoto`: the acute solution, or its supplement, whichever fits beside `noto`; where both
// fit, `ottuso` chooses.
double AngoloDalSeno(double noto, double latoNoto, double opposto, bool ottuso, const char* nome) {
    // With a known angle of 33.33 gon (sine 0.5) and a sought side of 8, a known side of 5 gives
    // sine 0.8, so 59.03 or 140.97 gon, and both fit. A known side of 10 gives 0.4, and the
    // supplement 173.80 no longer fits. A known side of 3 gives 1.33 and is refused.
    double seno = Seno(noto) * opposto / latoNoto;
    if (seno > 1.0 + MargineSeno)
        Rifiuta(QStringLiteral("il lato opposto all'angolo noto è troppo corto per chiudere il "
                               "triangolo"));
    // Within the margin the sine is brought back to 1, since asin of anything larger is NaN.
    seno = std::min(seno, 1.0);
    const double acuto = std::asin(seno) * Rho;
    const double supplemento = 200.0 - acuto;
    const bool acutoVa = noto + acuto < 200.0;
    const bool supplementoVa = supplemento != acuto && noto + supplemento < 200.0;
    if (acutoVa && supplementoVa)
        return ottuso ? supplemento : acuto;
    if (acutoVa)
        return acuto;
    if (supplementoVa)
        return supplemento;
    // Reached, for instance, when the known angle is obtuse but its opposite side is shorter than
    // the other one.
    Rifiuta(QStringLiteral("nessun angolo %1 chiude il triangolo").arg(QString::fromUtf8(nome)));
}

Triangolo LatoEDueAngoli(const std::array<double, 5>& v) {
    Triangolo t;
    t.bc = v[0];
    LatoPositivo(t.bc, "BC");
    t.beta = Angolo(v[1], v[2]);
    t.gamma = Angolo(v[3], v[4]);
    AngoloInterno(t.beta, "BETA");
    AngoloInterno(t.gamma, "GAMMA");
    // BETA and GAMMA can each pass and still leave nothing for ALFA: 120 and 90 give -10. The
    // check also keeps the sine of ALFA, the divisor below, away from zero.
    t.alfa = 200.0 - t.beta - t.gamma;
    AngoloInterno(t.alfa, "ALFA (200 meno BETA e GAMMA)");
    t.ac = t.bc * Seno(t.beta) / Seno(t.alfa);
    t.ab = t.bc * Seno(t.gamma) / Seno(t.alfa);
    return t;
}

Triangolo DueLatiEAngoloA(const std::array<double, 5>& v) {
    Triangolo t;
    t.ac = v[0];
    t.ab = v[1];
    LatoPositivo(t.ac, "AC");
    LatoPositivo(t.ab, "AB");
    t.alfa = Angolo(v[2], v[3]);
    AngoloInterno(t.alfa, "ALFA");
    // Cosine rule: AC 4 and AB 3 with ALFA 100 give BC 5, BETA about 59.03 and GAMMA about 40.97.
    const double coseno = std::cos(t.alfa / Rho);
    t.bc = std::sqrt(t.ab * t.ab + t.ac * t.ac - 2.0 * t.ac * t.ab * coseno);
    // With the angle between the two sides the triangle is one: the angle at B follows from
    // the position of C seen from B, whatever its size.
    t.beta = std::atan2(t.ac * Seno(t.alfa), t.ab - t.ac * coseno) * Rho;
    t.gamma = 200.0 - t.alfa - t.beta;
    return t;
}

Triangolo LatiBCACAngoloA(const std::array<double, 5>& v, bool ottuso) {
    Triangolo t;
    t.bc = v[0];
    t.ac = v[1];
    LatoPositivo(t.bc, "BC");
    LatoPositivo(t.ac, "AC");
    t.alfa = Angolo(v[2], v[3]);
    AngoloInterno(t.alfa, "ALFA");
    // ALFA faces BC, so the sine rule looks for BETA, facing AC. The returned angle plus ALFA
    // stays below 200, which keeps GAMMA positive.
    t.beta = AngoloDalSeno(t.alfa, t.bc, t.ac, ottuso, "BETA");
    t.gamma = 200.0 - t.alfa - t.beta;
    t.ab = t.bc * Seno(t.gamma) / Seno(t.alfa);
    return t;
}

Triangolo LatiBCACAngoloB(const std::array<double, 5>& v, bool ottuso) {
    Triangolo t;
    t.bc = v[0];
    t.ac = v[1];
    LatoPositivo(t.bc, "BC");
    LatoPositivo(t.ac, "AC");
    t.beta = Angolo(v[2], v[3]);
    AngoloInterno(t.beta, "BETA");
    // The same step with the roles exchanged: the known BETA faces AC and the sought ALFA faces
    // BC, so the two sides are passed in the opposite order.
    t.alfa = AngoloDalSeno(t.beta, t.ac, t.bc, ottuso, "ALFA");
    t.gamma = 200.0 - t.alfa - t.beta;
    t.ab = t.bc * Seno(t.gamma) / Seno(t.alfa);
    return t;
}

double AngoloDaiLati(double adiacente1, double adiacente2, double opposto) {
    const double coseno = (adiacente1 * adiacente1 + adiacente2 * adiacente2 - opposto * opposto) /
                          (2.0 * adiacente1 * adiacente2);
    // In a nearly flat triangle rounding can push the cosine just past 1 or -1, where acos gives
    // NaN.
    return std::acos(std::clamp(coseno, -1.0, 1.0)) * Rho;
}

Triangolo TreLati(const std::array<double, 5>& v) {
    Triangolo t;
    t.bc = v[0];
    t.ac = v[1];
    t.ab = v[2];
    LatoPositivo(t.bc, "BC");
    LatoPositivo(t.ac, "AC");
    LatoPositivo(t.ab, "AB");
    const double massimo = std::max({t.bc, t.ac, t.ab});
    // The sum less the longest side is the other two together. Sides 5, 3, 2 are refused because 5
    // is not less than 5; sides 3, 4, 5 pass.
    if (!(massimo < t.bc + t.ac + t.ab - massimo))
        Rifiuta(QStringLiteral("il lato più lungo non è più corto della somma degli altri due"));
    t.alfa = AngoloDaiLati(t.ab, t.ac, t.bc);
    t.beta = AngoloDaiLati(t.ab, t.bc, t.ac);
    // Taken by difference, so the three angles add up to 200. BC 3, AC 4, AB 5 give cosines 0.8
    // and 0.6, so about 40.97 and 59.03, leaving 100.
    t.gamma = 200.0 - t.alfa - t.beta;
    return t;
}

} // namespace

Triangolo RisolviTriangolo(const DatiTriangolo& dati) {
    switch (dati.caso) {
    case CasoTriangolo::LatoEDueAngoli:
        return LatoEDueAngoli(dati.valori);
    case CasoTriangolo::DueLatiEAngoloA:
        return DueLatiEAngoloA(dati.valori);
    case CasoTriangolo::LatiBCACAngoloA:
        return LatiBCACAngoloA(dati.valori, dati.angoloOttuso);
    case CasoTriangolo::LatiBCACAngoloB:
        return LatiBCACAngoloB(dati.valori, dati.angoloOttuso);
    case CasoTriangolo::TreLati:
        return TreLati(dati.valori);
    }
    // With assertions off, an unknown case yields a triangle of zeros rather than an error.
    assert(false && "every tab has its case");
    return {};
}

QString TestoTriangolo(const Triangolo& t, QChar separatore) {
    const auto lato = [separatore](const char* nome, double valore) {
        return QStringLiteral(" [LATO %1] = ").arg(QString::fromUtf8(nome)) +
               Format(valore, QStringLiteral("#####0.0000"), separatore) + QStringLiteral("\r\n");
    };
    const auto angolo = [separatore](const char* nome, double valore) {
        return QStringLiteral(" [%1] = ").arg(QString::fromUtf8(nome)) +
               Format(valore, QStringLiteral("#####0.000000"), separatore) + QStringLiteral("\r\n");
    };
    // The bare CR LF between the two groups makes the empty line.
    return lato("BC", t.bc) + lato("AC", t.ac) + lato("AB", t.ab) + QStringLiteral("\r\n") +
           angolo("ALFA", t.alfa) + angolo("BETA", t.beta) + angolo("GAMMA", t.gamma);
}

} // namespace gravo
