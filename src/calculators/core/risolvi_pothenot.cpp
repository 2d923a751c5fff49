/*
 * Computes the station from the coordinates of A, B, C and the three readings, recording each
 * named step for the printed text. RisolviPothenot takes the sides and the angle at B from the
 * coordinates and the angles at P from the readings, splits what remains of 400 gon between A and
 * C, then solves triangle PBC and projects from B. Steps pass through one lambda that checks and
 * stores them; a failure throws through Impossibile, so the caller gets no partial result.
 */
#include "calculators/core/risolvi_pothenot.h"

#include "calculators/core/angoli_gon.h"
#include "platform/errore.h"
#include "platform/testo/numeri_runtime.h"

#include <cmath>

namespace gravo {

namespace {

using gon::Rho;

// A sine this small makes a step divide by nothing: the readings are equal or opposite.
constexpr double SenoNullo = 1e-9;

[[noreturn]] void Impossibile(const char* passo, const char* motivo) {
    throw Errore(gon::NumeroDivisionePerZero,
                 QStringLiteral("Calcolo impossibile al passo [%1]: %2")
                     .arg(QString::fromUtf8(passo), QString::fromUtf8(motivo)));
}

// Azimuth of the direction (dEst, dNord), in [0, 400).
double Azimut(double dEst, double dNord, const char* passo, const char* coincidenti) {
    if (dNord == 0.0) {
        if (dEst == 0.0)
            Impossibile(passo, coincidenti);
        return dEst > 0.0 ? 100.0 : 300.0;
    }
    // The arctangent tells only the line, not the way along it, so the signs choose the turn: dEst
    // 1, dNord -1 gives -50 + 200 = 150; dEst -1, dNord 1 gives -50 + 400 = 350.
    double azimut = std::atan(dEst / dNord) * Rho;
    if (dNord < 0.0)
        azimut += 200.0;
    else if (dEst < 0.0)
        azimut += 400.0;
    return azimut;
}

// Adds one turn only, enough for the difference of two values in [0, 400): 10 - 390 = -380 becomes
// 20.
double PiuGiro(double angolo) {
    return angolo < 0.0 ? angolo + 400.0 : angolo;
}

double Seno(double angolo, const char* passo, const char* motivo) {
    const double seno = std::sin(angolo / Rho);
    if (std::fabs(seno) < SenoNullo)
        Impossibile(passo, motivo);
    return seno;
}

// Distance in gon of the sum of the angles at P and at B from a multiple of 200: the four
// points lie on one circle exactly when it is 0.
double ScartoDalCerchio(double somma) {
    // fmod keeps the sign of the sum, hence the two corrections into (-100, 100]: 395 leaves 195,
    // which becomes -5.
    double resto = std::fmod(somma, 200.0);
    if (resto > 100.0)
        resto -= 200.0;
    else if (resto <= -100.0)
        resto += 200.0;
    return resto;
}

} // namespace

RisultatoPothenot RisolviPothenot(const DatiPothenot& d) {
    RisultatoPothenot r;
    const auto passo = [&r](const char* etichetta, double valore) {
        // Stops NaN and infinities here, so they reach neither the steps nor the later formulas.
        if (!std::isfinite(valore))
            Impossibile(etichetta, "numero fuori dal campo di calcolo");
        r.passi.push_back({QStringLiteral(" [%1] = ").arg(QString::fromUtf8(etichetta)), valore});
        return valore;
    };
    const double ab = passo("AB", std::hypot(d.b.est - d.a.est, d.b.nord - d.a.nord));
    const double bc = passo("BC", std::hypot(d.c.est - d.b.est, d.c.nord - d.b.nord));
    const double arcoBA = passo("arco BA", Azimut(d.a.est - d.b.est, d.a.nord - d.b.nord, "arco BA",
                                                  "i punti A e B coincidono"));
    const double arcoBC = passo("arco BC", Azimut(d.c.est - d.b.est, d.c.nord - d.b.nord, "arco BC",
                                                  "i punti B e C coincidono"));
    const double omega = passo("OMEGA", PiuGiro(arcoBA - arcoBC));
    const double alfa = PiuGiro(d.b.lettura - d.a.lettura);
    const double beta = PiuGiro(d.c.lettura - d.b.lettura);
    // The four angles of the quadrilateral make 400, so M is half the sum of the angles at A and
    // C.
    const double m = passo("M", (400.0 - (alfa + beta + omega)) / 2.0);
    const double senoAlfa =
        Seno(alfa, "TETA", "le letture verso A e verso B sono uguali o opposte");
    // PB worked out from triangle PAB and from triangle PBC must agree, so the tangent of TETA is
    // sin Y / sin X.
    const double teta = passo("TETA", std::atan(ab * std::sin(beta / Rho) / (bc * senoAlfa)) * Rho);
    const double tangente = std::tan((teta + 50.0) / Rho);
    if (tangente == 0.0)
        Impossibile("N", "divisione per zero");
    // N is half the difference of X and Y. When ab sin beta equals bc sin alfa, TETA is 50, the
    // factor 1 / tan(100 gon) is practically 0, and X and Y both equal M.
    const double n = passo("N", std::atan(std::tan(m / Rho) * (1.0 / tangente)) * Rho);
    passo("X", m + n);
    const double y = passo("Y", m - n);
    const double pbc = passo("PBC", 200.0 - beta - y);
    double arcoBP = arcoBC + pbc;
    if (arcoBP > 400.0)
        arcoBP -= 400.0;
    passo("arco BP", arcoBP);
    const double senoBeta = Seno(beta, "LBP", "le letture verso B e verso C sono uguali o opposte");
    const double lbp = passo("LBP", bc * std::sin(y / Rho) / senoBeta);
    r.estP = passo("Est P", lbp * std::sin(arcoBP / Rho) + d.b.est);
    r.nordP = passo("Nord P", lbp * std::cos(arcoBP / Rho) + d.b.nord);
    r.scartoCerchio = ScartoDalCerchio(alfa + beta + omega);
    r.vicinoCerchioPericoloso = std::fabs(r.scartoCerchio) < SogliaCerchioPericoloso;
    return r;
}

QString TestoPothenot(const RisultatoPothenot& risultato, QChar separatore) {
    QString testo;
    for (const PassoPothenot& p : risultato.passi)
        testo += p.etichetta + Format(p.valore, QStringLiteral("#####0.000000"), separatore) +
                 QStringLiteral("\r\n");
    if (risultato.vicinoCerchioPericoloso)
        testo += QString::fromUtf8(AvvisoCerchioPericoloso) + QStringLiteral("\r\n");
    return testo;
}

} // namespace gravo
