// The sites of the mesh's edge ends and the table of edges by their sites.
#include "terrain/core/siti_maglia.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace gravo {
namespace {

// Adding and taking away pairs in a random order, many colliding in a small table that grows
// and wraps round: the table says what a plain count says, after every step.
TEST(CoppieSiti, ContaComeUnaMappa) {
    std::mt19937_64 motore(7);
    CoppieSiti coppie;
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> attese;
    for (int passo = 0; passo < 60000; ++passo) {
        const auto da = static_cast<std::uint32_t>(motore() % 400);
        const auto a = static_cast<std::uint32_t>(motore() % 40);
        if (motore() % 3 == 0) {
            coppie.Togli(da, a);
            if (auto trovata = attese.find({da, a});
                trovata != attese.end() && --trovata->second == 0)
                attese.erase(trovata);
        } else {
            coppie.Aggiungi(da, a);
            ++attese[{da, a}];
        }
        const auto provaDa = static_cast<std::uint32_t>(motore() % 400);
        const auto provaA = static_cast<std::uint32_t>(motore() % 40);
        ASSERT_EQ(coppie.Contiene(provaDa, provaA), attese.count({provaDa, provaA}) == 1)
            << "passo " << passo;
    }
    for (const auto& [coppia, quante] : attese)
        EXPECT_TRUE(coppie.Contiene(coppia.first, coppia.second));
    // The order of the two sites counts.
    CoppieSiti una;
    una.Aggiungi(1, 2);
    EXPECT_FALSE(una.Contiene(2, 1));
}

std::vector<std::pair<std::uint32_t, bool>> Vicini(const SitiMaglia& siti, std::uint32_t s) {
    std::vector<std::pair<std::uint32_t, bool>> vicini;
    siti.PerOgniVicino(s,
                       [&](std::uint32_t t, bool piuVicino) { vicini.emplace_back(t, piuVicino); });
    std::sort(vicini.begin(), vicini.end());
    return vicini;
}

// One site a position, equal numbers alike; the neighbours within the snap with whether they
// are closer than it, by the builder's own single-precision test, both ways.
TEST(SitiMaglia, PosizioniEVicini) {
    const float snap = 0.01f;
    SitiMaglia siti(ProvaSnap{snap * (1.0 + 1e-6), snap});
    const double x0 = 1'500'000.0, y0 = 5'000'000.0;
    const std::uint32_t a = siti.Sito({x0, y0, 1.0});
    EXPECT_EQ(siti.Sito({x0, y0, 7.0}), a); // another height, the same place
    const std::uint32_t zero = siti.Sito({0.0, 0.0, 0.0});
    EXPECT_EQ(siti.Sito({-0.0, 0.0, 0.0}), zero);
    EXPECT_EQ(siti.Cerca({-0.0, -0.0, 0.0}), zero);
    EXPECT_EQ(siti.Cerca({x0 + 1, y0, 0.0}), SitiMaglia::Nessuno);

    // A site exactly at the snap (as a float), one just under it, one just beyond.
    const std::uint32_t alLimite = siti.Sito({x0 + static_cast<double>(snap), y0, 0.0});
    const std::uint32_t dentro = siti.Sito({x0, y0 + 0.005, 0.0});
    const std::uint32_t fuori = siti.Sito({x0 - 0.0101, y0, 0.0});
    using V = std::vector<std::pair<std::uint32_t, bool>>;
    EXPECT_EQ(Vicini(siti, a), (V{{a, true}, {alLimite, false}, {dentro, true}}));
    EXPECT_EQ(Vicini(siti, alLimite), (V{{a, false}, {alLimite, true}}));
    EXPECT_EQ(Vicini(siti, fuori), (V{{fuori, true}}));

    // A position that is not a number is near nothing, not even itself, and equals nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::uint32_t indefinito = siti.Sito({nan, y0, 0.0});
    EXPECT_TRUE(Vicini(siti, indefinito).empty());
    EXPECT_NE(siti.Sito({nan, y0, 0.0}), indefinito);
}

// Under a snap below zero no distance is within it: every site stands alone.
TEST(SitiMaglia, SnapNegativoNessunVicino) {
    SitiMaglia siti(ProvaSnap{0.0, -1.0f});
    const std::uint32_t a = siti.Sito({10.0, 10.0, 0.0});
    siti.Sito({10.0, 10.5, 0.0});
    EXPECT_EQ(siti.Sito({10.0, 10.0, 0.0}), a);
    EXPECT_TRUE(Vicini(siti, a).empty());
}

// The edge ends on a site come and go.
TEST(SitiMaglia, EstremiSulSito) {
    SitiMaglia siti(ProvaSnap{0.01, 0.01f});
    const std::uint32_t s = siti.Sito({1.0, 2.0, 0.0});
    // More than a site keeps in its own room: the last ones go to a list of their own.
    for (std::uint32_t v : {4u, 9u, 12u, 20u, 21u, 22u, 23u, 24u, 25u, 26u})
        siti.AggiungiEstremo(s, v);
    for (std::uint32_t v : {9u, 25u, 20u, 21u, 22u, 23u, 24u})
        siti.TogliEstremo(s, v);
    siti.TogliEstremo(s, 99); // not there: nothing changes
    std::vector<std::uint32_t> estremi;
    siti.PerOgniEstremo(s, [&](std::uint32_t v) { estremi.push_back(v); });
    std::sort(estremi.begin(), estremi.end());
    EXPECT_EQ(estremi, (std::vector<std::uint32_t>{4, 12, 26}));
}

} // namespace
} // namespace gravo
