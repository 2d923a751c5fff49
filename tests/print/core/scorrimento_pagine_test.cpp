// The page scroller's moves and caption, the text viewer's pages and the preview's geometry.
#include "print/core/geometria_anteprima.h"
#include "print/core/pagine_testo.h"
#include "print/core/scorrimento_pagine.h"
#include "support/stampa_qt.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

// Checks the arithmetic behind page viewing, without a window. PaginaDopoAzione gives the page a
// scroll action leads to, or no value when there is nowhere to go; DividiInPagine cuts a list of
// rows into texts of 400 rows; DimensionaAnteprima fits a page into a window and derives the zoom.
// Two last functions relate scroll values, in thousandths, to positions on the page.
TEST(ScorrimentoPagine, AzioniEDidascalia) {
    using A = AzioneScorrimento;
    struct Caso {
        A azione;
        // Pages count from 1; a current page of 0 stands before the first, so Prima leads to 1 if
        // there are three pages, but nowhere if there is only one.
        int corrente, conteggio;
        std::optional<int> nuova;
    } casi[] = {
        {A::Prima, 0, 3, 1},
        {A::Prima, 1, 3, std::nullopt},
        {A::Precedente, 1, 3, std::nullopt},
        {A::Precedente, 3, 3, 2},
        {A::Successiva, 2, 3, 3},
        {A::Successiva, 3, 3, std::nullopt},
        {A::Ultima, 1, 3, 3},
        {A::Ultima, 3, 3, std::nullopt},
        {A::Successiva, 1, 1, std::nullopt},
        {A::Prima, 0, 1, std::nullopt},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(PaginaDopoAzione(c.azione, c.corrente, c.conteggio), c.nuova)
            << static_cast<int>(c.azione) << " da " << c.corrente << " di " << c.conteggio;
    EXPECT_EQ(DidascaliaPagina(3, 12), "Pagina 3/12");
}

TEST(DividiInPagine, QuattrocentoRigheAPagina) {
    struct Caso {
        // No rows still give one page, which is empty, while 800 rows give exactly two with no
        // empty third.
        int righe;
        std::vector<int> perPagina;
    } casi[] = {{0, {0}},        {1, {1}},          {400, {400}},
                {401, {400, 1}}, {800, {400, 400}}, {1000, {400, 400, 200}}};
    for (const Caso& c : casi) {
        std::vector<RigaTesto> righe;
        for (int i = 1; i <= c.righe; ++i)
            righe.push_back({i, QStringLiteral("riga %1").arg(i)});
        const QStringList pagine = DividiInPagine(righe);
        // Stops the test on a mismatch, because the loop below uses the page index on perPagina.
        ASSERT_EQ(pagine.size(), static_cast<qsizetype>(c.perPagina.size())) << c.righe;
        int prima = 1;
        for (qsizetype p = 0; p < pagine.size(); ++p) {
            QString attesa;
            for (int i = prima; i < prima + c.perPagina[p]; ++i)
                attesa += QStringLiteral("riga %1\r\n").arg(i);
            EXPECT_EQ(pagine[p], attesa) << c.righe << " pagina " << p + 1;
            prima += c.perPagina[p];
        }
    }
}

TEST(GeometriaAnteprima, PaginaInteraPoiDoppia) {
    // A4 upright in a window of 800 x 625 pixels with a toolbar of 25: the height limits.
    const GeometriaAnteprima uno = DimensionaAnteprima(11906, 16838, 800, 625, 25, 1);
    // The window leaves 625 - 25 = 600 pixels, and the page takes 80 per cent of them: 480. The
    // zoom then counts 15 twips a pixel: 480 x 15 / 16838 is about 0.43.
    EXPECT_DOUBLE_EQ(uno.altezza, 480);
    EXPECT_NEAR(uno.larghezza, 480 * 11906.0 / 16838, 1e-3);
    EXPECT_NEAR(uno.FattoreZoom, uno.larghezza * 15 / 11906, 1e-9);
    const GeometriaAnteprima due = DimensionaAnteprima(11906, 16838, 800, 625, 25, 2);
    EXPECT_DOUBLE_EQ(due.altezza, 960);
    EXPECT_DOUBLE_EQ(due.FattoreZoom, 2 * uno.FattoreZoom);
    // Landscape: the width limits.
    const GeometriaAnteprima largo = DimensionaAnteprima(16838, 11906, 800, 625, 25, 1);
    // Here 80 per cent of the width, 640, is reached first: the height would be about 453, below
    // the 480 available.
    EXPECT_DOUBLE_EQ(largo.larghezza, 640);

    // The value 500 is the centre and leaves the base position of 100. At 0 the page moves by half
    // of 400 one way, to 300, and at 1000 by as much the other way, to -100.
    EXPECT_EQ(PosizioneScorrimento(500, 100, 400), 100);
    EXPECT_EQ(PosizioneScorrimento(0, 100, 400), 300);
    EXPECT_EQ(PosizioneScorrimento(1000, 100, 400), -100);
    // A quarter of the page width, 2976.5 of 11906, is 250 thousandths.
    EXPECT_EQ(ValoreScorrimento(2976.5, 11906), 250);
    EXPECT_EQ(ValoreScorrimento(0, 11906), 0);
}

} // namespace
} // namespace gravo
