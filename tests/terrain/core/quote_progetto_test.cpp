#include "terrain/core/quote_progetto.h"

#include "support/cartella_prova.h"
#include "terrain/core/taglio_sezioni.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

QString Polilinea(const QString& vertici, const char* tipo = "polilinea") {
    return QString::fromLatin1(tipo) + QStringLiteral("\tSEZ\t256\t") + vertici;
}

// Only polylines whose heights differ are design lines; all their segments go to QProg, the
// flat ones too, in drawing order.
TEST(CostruisciQProg, SoloLeLineeDiProgetto) {
    CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("QProg"));
    const std::vector<QString> elenco = {
        Polilinea(QStringLiteral("0,0,\t5,5,")),                  // LWPOLYLINE
        Polilinea(QStringLiteral("0,0,7\t5,5,7\t9,9,7")),         // flat
        QStringLiteral("linea\tSEZ\t256\t0,0,1\t5,5,2"),          // a cross section
        Polilinea(QStringLiteral("0,0,10\t10,0,10\t10,10,12.5")), // first
        Polilinea(QStringLiteral("-1.5,2,-3\t4,2,0")),            // second
    };
    const auto segmenti = CostruisciQProg(LineeDiProgetto(elenco), 0.0, 0.0, percorso);
    ASSERT_EQ(segmenti.size(), 3u);
    EXPECT_EQ(segmenti[2].xa, -1.5);
    EXPECT_EQ(segmenti[2].za, -3);
    EXPECT_EQ(cartella.leggi(QStringLiteral("QProg")),
              (PuntoSezione(0, 0, 10) + PuntoSezione(10, 0, 10) + "\r\n" + PuntoSezione(10, 0, 10) +
               PuntoSezione(10, 10, 12.5) + "\r\n" + PuntoSezione(-1.5, 2, -3) +
               PuntoSezione(4, 2, 0) + "\r\n")
                  .toLatin1());

    // Without design lines QProg is rewritten empty.
    EXPECT_TRUE(CostruisciQProg(LineeDiProgetto({elenco[0]}), 0.0, 0.0, percorso).empty());
    EXPECT_TRUE(cartella.leggi(QStringLiteral("QProg")).isEmpty());
}

TEST(QuotaProgetto, DalPrimoSegmentoAttraversato) {
    // An L-shaped design line from (0,0) at 10 to (10,0) at 20 to (10,10) at 0, then a second
    // line far off whose levels are negative.
    const std::vector<SegmentoProgetto> progetto = {
        {0, 0, 10, 10, 0, 20},
        {10, 0, 20, 10, 10, 0},
        {20, -5, -2, 20, 5, -6},
    };
    const struct Caso {
        const char* nome;
        double x1, y1, x2, y2;
        std::optional<double> quota;
    } casi[] = {
        {"a metà del primo", 2.5, -3, 2.5, 3, 12.5},
        {"sul secondo", 7, 5, 13, 5, 10},
        // Both segments meet the section at their common vertex: the first one counts.
        {"sul vertice comune", 8, -2, 12, 2, 20},
        // Crosses the second before the first along its own course: QProg's order counts.
        {"due segmenti", 12, 8, 4, -2, 15.6},
        // Only touching the segment's end still gives its level there.
        {"tocca l'estremo", -2, 2, 0, 0, 10},
        {"parallela", 0, 1, 9, 1, std::nullopt},
        {"sulla stessa retta", -5, 0, 9, 0, std::nullopt},
        {"livello negativo", 15, 0, 25, 0, -4},
        {"nessun incrocio", 30, 0, 30, 10, std::nullopt},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto quota = QuotaProgetto(progetto, caso.x1, caso.y1, caso.x2, caso.y2);
        ASSERT_EQ(quota.has_value(), caso.quota.has_value());
        if (quota) {
            EXPECT_NEAR(*quota, *caso.quota, 1e-9);
        }
    }
}

// A design segment without length in plan gives no level, and stops nobody.
TEST(QuotaProgetto, SegmentoSenzaLunghezzaSaltato) {
    const std::vector<SegmentoProgetto> progetto = {{5, 0, 1, 5, 0, 9}, {0, 0, 0, 10, 0, 10}};
    const auto quota = QuotaProgetto(progetto, 5, -1, 5, 1);
    ASSERT_TRUE(quota);
    EXPECT_DOUBLE_EQ(*quota, 5);
}

} // namespace
} // namespace gravo
