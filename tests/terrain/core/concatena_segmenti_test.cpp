#include "terrain/core/concatena_segmenti.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <random>

namespace gravo {
namespace {

using Linee = std::vector<std::vector<std::size_t>>;

// The joining rule done literally: every pass visits every segment from 1 on, and as many
// passes are made as there are segments less one.
Linee PassateLetterali(const std::vector<EstremiSegmento>& segmenti) {
    Linee linee;
    std::vector<bool> usato(segmenti.size(), false);
    for (std::size_t volta = 0; volta < segmenti.size(); ++volta) {
        std::size_t seme = 0;
        while (seme < segmenti.size() && usato[seme])
            ++seme;
        if (seme == segmenti.size())
            break;
        usato[seme] = true;
        std::deque<std::size_t> linea{segmenti[seme].a, segmenti[seme].b};
        for (std::size_t passata = 1; passata < segmenti.size(); ++passata)
            for (std::size_t m = 1; m < segmenti.size(); ++m) {
                if (usato[m])
                    continue;
                const auto [a, b] = segmenti[m];
                if (linea.front() == a)
                    linea.push_front(b);
                else if (linea.front() == b)
                    linea.push_front(a);
                else if (linea.back() == a)
                    linea.push_back(b);
                else if (linea.back() == b)
                    linea.push_back(a);
                else
                    continue;
                usato[m] = true;
            }
        linee.emplace_back(linea.begin(), linea.end());
    }
    return linee;
}

// Where three segments meet at point 1, the order of the passes decides the branch: 0-1 seeds,
// 2 (1-2) joins in the first pass, 1 (2-3) only in the second, and 3 (1-4) is left for a line
// of its own. A loop comes back to its first point; a segment of one point is a line.
TEST(ConcatenaSegmenti, OrdineDellePassate) {
    struct Caso {
        const char* nome;
        std::vector<EstremiSegmento> segmenti;
        std::size_t punti;
        Linee attese;
    } casi[] = {
        {"nessun segmento", {}, 0, {}},
        {"diramazione", {{0, 1}, {2, 3}, {1, 2}, {1, 4}}, 5, {{0, 1, 2, 3}, {1, 4}}},
        {"in testa e in coda", {{1, 2}, {0, 1}, {3, 2}, {4, 3}}, 5, {{0, 1, 2, 3, 4}}},
        {"anello", {{0, 1}, {2, 0}, {1, 2}}, 3, {{1, 2, 0, 1}}},
        {"lato percorso due volte", {{0, 1}, {1, 0}}, 2, {{1, 0, 1}}},
        {"un punto solo", {{3, 3}, {0, 1}}, 4, {{3, 3}, {0, 1}}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(ConcatenaSegmenti(caso.segmenti, caso.punti), caso.attese);
        EXPECT_EQ(PassateLetterali(caso.segmenti), caso.attese);
    }
}

// On random segments over few points (many branches, repeats, segments of one point) the
// indexed joining gives the lines of the literal passes, point for point.
TEST(ConcatenaSegmenti, ComeLePassateLetterali) {
    std::mt19937 caso(20261214);
    for (int prova = 0; prova < 2000; ++prova) {
        const std::size_t punti = 1 + caso() % 12;
        std::vector<EstremiSegmento> segmenti(caso() % 40);
        for (EstremiSegmento& s : segmenti)
            s = {caso() % punti, caso() % punti};
        ASSERT_EQ(ConcatenaSegmenti(segmenti, punti), PassateLetterali(segmenti)) << prova;
    }
    // Long contours cut in pieces that come in any order and either direction, some closed.
    for (int prova = 0; prova < 20; ++prova) {
        std::vector<EstremiSegmento> segmenti;
        std::size_t punti = 0;
        for (int linea = 0; linea < 3; ++linea) {
            const std::size_t lunghezza = 2 + caso() % 80;
            const bool chiusa = caso() % 2 == 0;
            for (std::size_t i = 0; i + 1 < lunghezza; ++i)
                segmenti.push_back({punti + i, punti + i + 1});
            if (chiusa)
                segmenti.push_back({punti + lunghezza - 1, punti});
            punti += lunghezza;
        }
        std::shuffle(segmenti.begin(), segmenti.end(), caso);
        for (EstremiSegmento& s : segmenti)
            if (caso() % 2 == 0)
                std::swap(s.a, s.b);
        const Linee linee = ConcatenaSegmenti(segmenti, punti);
        ASSERT_EQ(linee, PassateLetterali(segmenti)) << prova;
        ASSERT_EQ(linee.size(), 3u);
    }
}

} // namespace
} // namespace gravo
