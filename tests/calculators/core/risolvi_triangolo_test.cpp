#include "calculators/core/risolvi_triangolo.h"
#include "platform/errore.h"

#include <cmath>
#include <gtest/gtest.h>

namespace gravo {
namespace {

constexpr double Rho = 63.66197724;

// A triangle given by its vertices: sides and angles worked out from the coordinates alone.
struct Vertici {
    const char* nome;
    double ax, ay, bx, by, cx, cy;

    static double Angolo(double px, double py, double qx, double qy, double rx, double ry) {
        const double a1 = std::atan2(qy - py, qx - px), a2 = std::atan2(ry - py, rx - px);
        double d = std::fabs(a1 - a2);
        if (d > M_PI)
            d = 2 * M_PI - d;
        return d * Rho;
    }
    Triangolo Atteso() const {
        return {std::hypot(cx - bx, cy - by),   std::hypot(cx - ax, cy - ay),
                std::hypot(bx - ax, by - ay),   Angolo(ax, ay, bx, by, cx, cy),
                Angolo(bx, by, ax, ay, cx, cy), Angolo(cx, cy, ax, ay, bx, by)};
    }
};

const Vertici Triangoli[] = {
    {"3-4-5, retto in A", 0, 0, 3, 0, 0, 4},     {"retto in B", 0, 0, 3, 0, 3, 4},
    {"3-4-5, retto in C", 0, 0, 5, 0, 1.8, 2.4}, {"ottuso in A", 0, 0, 40, 0, -12, 15},
    {"ottuso in B", 0, 0, 40, 0, 55, 9},         {"acuto", 0, 0, 123.456, 0, 70.2, 88.9},
};

// Two readings whose difference (first less second, plus 400 when negative) is the angle,
// the second placed so that some pairs pass through zero.
std::pair<double, double> Letture(double angolo, double seconda) {
    return {std::fmod(seconda + angolo, 400.0), seconda};
}

DatiTriangolo DatiDelCaso(CasoTriangolo caso, const Triangolo& t) {
    DatiTriangolo d;
    d.caso = caso;
    switch (caso) {
    case CasoTriangolo::LatoEDueAngoli: {
        const auto [ba, bc] = Letture(t.beta, 350.0);
        const auto [cb, ca] = Letture(t.gamma, 12.5);
        d.valori = {t.bc, ba, bc, cb, ca};
        break;
    }
    case CasoTriangolo::DueLatiEAngoloA: {
        const auto [ac, ab] = Letture(t.alfa, 310.0);
        d.valori = {t.ac, t.ab, ac, ab, 0};
        break;
    }
    case CasoTriangolo::LatiBCACAngoloA: {
        const auto [destra, sinistra] = Letture(t.alfa, 45.0);
        d.valori = {t.bc, t.ac, destra, sinistra, 0};
        d.angoloOttuso = t.beta > 100.0;
        break;
    }
    case CasoTriangolo::LatiBCACAngoloB: {
        const auto [destra, sinistra] = Letture(t.beta, 399.0);
        d.valori = {t.bc, t.ac, destra, sinistra, 0};
        d.angoloOttuso = t.alfa > 100.0;
        break;
    }
    case CasoTriangolo::TreLati:
        d.valori = {t.bc, t.ac, t.ab, 0, 0};
        break;
    }
    return d;
}

// The program's gon constant makes the three angles add up to 200.00000001 gon of the true
// figure, and a right angle found from its sine is known to the square root of the rounding of
// the data: far below the printed 4 and 6 decimals, but not to the last bit.
void Confronta(const Triangolo& r, const Triangolo& atteso, const std::string& caso) {
    EXPECT_NEAR(r.bc, atteso.bc, 2e-7) << caso;
    EXPECT_NEAR(r.ac, atteso.ac, 2e-7) << caso;
    EXPECT_NEAR(r.ab, atteso.ab, 2e-7) << caso;
    EXPECT_NEAR(r.alfa, atteso.alfa, 2e-6) << caso;
    EXPECT_NEAR(r.beta, atteso.beta, 2e-6) << caso;
    EXPECT_NEAR(r.gamma, atteso.gamma, 2e-6) << caso;
}

// Every tab solves every triangle, right angles at each vertex among them.
TEST(RisolviTriangolo, OgniSchedaRisolveOgniTriangolo) {
    for (const Vertici& v : Triangoli)
        for (const CasoTriangolo caso :
             {CasoTriangolo::LatoEDueAngoli, CasoTriangolo::DueLatiEAngoloA,
              CasoTriangolo::LatiBCACAngoloA, CasoTriangolo::LatiBCACAngoloB,
              CasoTriangolo::TreLati}) {
            const Triangolo atteso = v.Atteso();
            const std::string nome =
                std::string(v.nome) + ", scheda " + std::to_string(static_cast<int>(caso));
            Confronta(RisolviTriangolo(DatiDelCaso(caso, atteso)), atteso, nome);
        }
}

// Two sides and an angle not between them fit two triangles when the side opposite the angle
// is the shorter: the answer picks one, and both fit the data.
TEST(RisolviTriangolo, CasoAmbiguoSceglieLaRisposta) {
    const Vertici betaOttuso{"", 0, 0, 20, 0, 30, 25}; // beta above 100 gon
    const Vertici betaAcuto{"", 0, 0, 40, 0, 30, 25};  // same AC, BC and alfa; beta below 100
    const Triangolo conOttuso = betaOttuso.Atteso(), conAcuto = betaAcuto.Atteso();
    ASSERT_NEAR(conOttuso.ac, conAcuto.ac, 1e-12);
    ASSERT_NEAR(conOttuso.bc, conAcuto.bc, 1e-12);
    ASSERT_GT(conOttuso.beta, 100.0);
    ASSERT_LT(conAcuto.beta, 100.0);
    DatiTriangolo d = DatiDelCaso(CasoTriangolo::LatiBCACAngoloA, conOttuso);
    d.angoloOttuso = true;
    Confronta(RisolviTriangolo(d), conOttuso, "risposta Si");
    d.angoloOttuso = false;
    Confronta(RisolviTriangolo(d), conAcuto, "risposta No");

    // Tab 4 is the same figure seen from B: the triangle with the angle at A above 100.
    const Vertici daB{"", 0, 0, 20, 0, -10, 25};
    const Vertici daBAcuto{"", -20, 0, 20, 0, -10, 25};
    DatiTriangolo e = DatiDelCaso(CasoTriangolo::LatiBCACAngoloB, daB.Atteso());
    ASSERT_NEAR(daB.Atteso().beta, daBAcuto.Atteso().beta, 1e-9);
    ASSERT_NEAR(daB.Atteso().ac, daBAcuto.Atteso().ac, 1e-12);
    e.angoloOttuso = true;
    Confronta(RisolviTriangolo(e), daB.Atteso(), "scheda 4, risposta Si");
    e.angoloOttuso = false;
    Confronta(RisolviTriangolo(e), daBAcuto.Atteso(), "scheda 4, risposta No");

    // Where only one triangle fits, the answer does not change it.
    const Triangolo unico = Vertici{"", 0, 0, 30, 0, 10, 20}.Atteso();
    for (const bool risposta : {false, true}) {
        DatiTriangolo u = DatiDelCaso(CasoTriangolo::LatiBCACAngoloA, unico);
        u.angoloOttuso = risposta;
        Confronta(RisolviTriangolo(u), unico, "un solo triangolo");
    }
}

TEST(RisolviTriangolo, DatiSenzaTriangoloRifiutati) {
    struct Caso {
        CasoTriangolo caso;
        std::array<double, 5> valori;
        const char* perche;
    };
    using C = CasoTriangolo;
    const Caso casi[] = {
        {C::LatoEDueAngoli, {0, 60, 10, 50, 20}, "lato BC"},
        {C::LatoEDueAngoli, {-5, 60, 10, 50, 20}, "lato BC"},
        {C::LatoEDueAngoli, {10, 30, 30, 50, 20}, "BETA"},   // equal readings
        {C::LatoEDueAngoli, {10, 150, 10, 90, 20}, "ALFA"},  // beta + gamma = 210
        {C::LatoEDueAngoli, {10, 110, 10, 120, 20}, "ALFA"}, // beta + gamma = 200
        {C::DueLatiEAngoloA, {4, 0, 60, 10, 0}, "lato AB"},
        {C::DueLatiEAngoloA, {4, 3, 10, 10, 0}, "ALFA"},
        {C::DueLatiEAngoloA, {4, 3, 250, 10, 0}, "ALFA"},         // alfa 240
        {C::LatiBCACAngoloA, {2, 10, 80, 30, 0}, "troppo corto"}, // BC < AC sin(alfa)
        {C::LatiBCACAngoloA, {5, 3, 230, 0, 0}, "ALFA"},
        {C::LatiBCACAngoloB, {10, 0, 80, 30, 0}, "lato AC"},
        {C::LatiBCACAngoloB, {10, 2, 80, 30, 0}, "troppo corto"},
        {C::TreLati, {3, 4, 8, 0, 0}, "somma"}, // 8 > 3 + 4
        {C::TreLati, {3, 4, 7, 0, 0}, "somma"}, // flat
        {C::TreLati, {3, 0, 7, 0, 0}, "lato AC"},
    };
    for (const Caso& c : casi) {
        try {
            RisolviTriangolo({c.caso, c.valori, false});
            ADD_FAILURE() << c.perche << " was not refused";
        } catch (const Errore& e) {
            EXPECT_TRUE(e.descrizione().startsWith("Triangolo impossibile: "))
                << e.descrizione().toStdString();
            EXPECT_TRUE(e.descrizione().contains(QString::fromUtf8(c.perche)))
                << e.descrizione().toStdString();
        }
    }
}

TEST(RisolviTriangolo, TestoConIlSeparatoreDelSistema) {
    const Triangolo t = RisolviTriangolo({CasoTriangolo::TreLati, {3, 4, 5, 0, 0}, false});
    const QString atteso = " [LATO BC] = 3%1%2\r\n [LATO AC] = 4%1%2\r\n [LATO AB] = 5%1%2\r\n"
                           "\r\n [ALFA] = 40%1%4\r\n [BETA] = 59%1%5\r\n [GAMMA] = 100%1%3\r\n";
    for (const QChar separatore : {QChar(u','), QChar(u'.')})
        EXPECT_EQ(TestoTriangolo(t, separatore),
                  atteso.arg(separatore)
                      .arg(QStringLiteral("0000"), QStringLiteral("000000"),
                           QStringLiteral("966553"), QStringLiteral("033447")));
}

} // namespace
} // namespace gravo
