// Polar readings of stored coordinates: the polar values against atan2, the field azimuth's
// fold, the listing of a fixture job against its expected file (whose distances and azimuths
// are checked here against an independent computation), the 61-point blocks in the listing and
// on the pages, and a job without stations.
#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "compute/core/pagine_registrate.h"
#include "compute/core/polari.h"
#include "compute/core/stampa_punti_battuti.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/lavoro_prova.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <tuple>

namespace gravo {
namespace {

using namespace prova;

// The independent reference: atan2 and hypot, the azimuth measured from north (X) towards
// east (Y) in 0 to 400 gon.
Polari Riferimento(double dX, double dY) {
    const double azimut = std::atan2(dY, dX) * 200 / std::numbers::pi;
    return {std::hypot(dX, dY), azimut < 0 ? azimut + 400 : azimut};
}

constexpr double MezzoDecimo = 1e-4; // 0.1 mm, 0.1 mgon

TEST(Polari, DistanzaEAzimutInOgniQuadrante) {
    const std::pair<double, double> casi[] = {{100, 0},           {-100, 0},       {0, 100},
                                              {0, -100},          {30.5, 40.25},   {-30.5, 40.25},
                                              {-30.5, -40.25},    {30.5, -40.25},  {1e-3, -250},
                                              {-1234.567, 0.001}, {0.0004, 0.0003}};
    for (const auto& [dX, dY] : casi) {
        const Polari atteso = Riferimento(dX, dY);
        const Polari p = CalcolaPolari(dX, dY);
        EXPECT_NEAR(p.distanza, atteso.distanza, MezzoDecimo) << dX << " " << dY;
        EXPECT_NEAR(p.azimut, atteso.azimut, MezzoDecimo) << dX << " " << dY;
        EXPECT_GE(p.azimut, 0);
        EXPECT_LT(p.azimut, 400);
    }
    // North gives exactly 0; a point on the station 300 and 0.
    EXPECT_EQ(CalcolaPolari(5, 0).azimut, 0);
    EXPECT_EQ(CalcolaPolari(0, 0).azimut, 300);
    EXPECT_EQ(CalcolaPolari(0, 0).distanza, 0);
}

TEST(Polari, AzimutDiCampagna) {
    const std::tuple<double, double, double> casi[] = {
        {-50, 20, 370}, {150, 300, 50}, {100, 300, 400}, {0, 0, 0}, {12.5, 100, 112.5}};
    for (const auto& [correzione, azimut, campagna] : casi) {
        EXPECT_NEAR(AzimutDiCampagna(correzione, azimut), campagna, 1e-9)
            << correzione << " + " << azimut;
    }
}

class PolariTest : public ::testing::Test {
protected:
    PolariTest() {
        QDir().mkpath(cartella.cartellaProgramma());
        stato.CartellaProgramma = cartella.cartellaProgramma();
        stato.NomeLavoro = QStringLiteral("12");
        stato.NomeUtente[0] = QStringLiteral("Geom. Mario Rossi");
        stato.DbLavoro = CreaLavoroProva(cartella.file("12.mdb"));
    }

    db::Database& db() { return *stato.DbLavoro; }

    // A station at (1000, 2000) with n points on a line going north-east.
    void stazioneConPunti(const QString& nome, int n) {
        AggiungiCoordinata(db(), nome, {}, {"1000", "2000", "0"});
        for (int i = 1; i <= n; ++i) {
            AggiungiCoordinata(db(), nome, QStringLiteral("P%1").arg(i, 3, 10, QChar(u'0')),
                               {QString::number(1000 + i), QString::number(2000 + i)});
        }
    }

    CartellaProva cartella;
    StatoProgramma stato;
    InterazioneScritta ui;
};

// Station A with points in the four quadrants and on the four axes, station B with a negative
// correction, station C without points, a point of a station without a row of its own, a point
// with a Null name, Null X, and rows whose coordinates are missing or not numbers: those are
// left out and named at the end.
TEST_F(PolariTest, ListatoDelLavoroDiProva) {
    AggiungiCoordinata(db(), "A", {}, {"1000,000", "2000.000", "12.3456"});
    const std::pair<const char*, QStringList> punti[] = {
        {"1", {"1030.500", "2040.250"}}, {"2", {"969.500", "2040.250"}},
        {"3", {"969.500", "1959.750"}},  {"4", {"1030.500", "1959.750"}},
        {"N", {"1100", "2000"}},         {"S", {"900", "2000"}},
        {"E", {"1000", "2100"}},         {"O", {"1000", "1900"}},
        {"Q", {"1000", "2000"}},         {"R", {"", "2010"}},
        {"T", {"1010", "abc"}}};
    for (const auto& [nome, xy] : punti) {
        AggiungiCoordinata(db(), "A", QString::fromLatin1(nome), xy);
    }
    AggiungiCoordinata(db(), "B", {}, {"5000", "-300", "-50"});
    AggiungiCoordinata(db(), "B", "10", {"5020", "-300.001"});
    {
        db::Recordset rs = db().OpenRecordset(QStringLiteral("Coordinate_punti"));
        rs.AddNew();
        rs.Fields(0).SetValue(ChiavePunto(QStringLiteral("B"), QStringLiteral("11")));
        rs.Fields(3).SetValue(QStringLiteral("4980"));
        rs.Fields(4).SetValue(QStringLiteral("-320"));
        rs.Update();
        rs.Close();
    }
    AggiungiCoordinata(db(), "C", {}, {"1", "2", "3"});
    AggiungiCoordinata(db(), "D", "1", {"1", "2"});
    AggiungiCoordinata(db(), "E", {}, {"", "7"});
    AggiungiCoordinata(db(), "E", "1", {"1", "2"});

    const auto percorso = ScriviListatoPolari(stato, ui, cartella.percorso());
    ASSERT_TRUE(percorso.has_value());
    EXPECT_EQ(*percorso, cartella.file("stampa"));
    EXPECT_TRUE(ui.errori().isEmpty());
    EXPECT_EQ(ui.stati(), (QStringList{"Calcolo punti battuti", "Pronto"}));
    QStringList righe;
    for (const RigaTesto& r : LeggiFileTesto(*percorso)) {
        righe << r.testo;
    }
    EXPECT_TRUE(cartella.leggi("stampa").endsWith("\r\n"));
    ConfrontaConAtteso(righe, QStringLiteral("compute/polari.txt"));

    // The expected file's point lines against atan2 from the coordinates they show.
    const std::map<QString, std::pair<double, double>> stazioni = {
        {QStringLiteral("A"), {1000, 2000}}, {QStringLiteral("B"), {5000, -300}}};
    const std::map<QString, double> correzioni = {{QStringLiteral("A"), 12.3456},
                                                  {QStringLiteral("B"), -50}};
    QString stazione;
    int controllati = 0;
    for (const QString& riga : righe) {
        if (riga.startsWith(QStringLiteral(" VERTICE - "))) {
            stazione = riga.section(u' ', 3, 3);
            continue;
        }
        const QStringList campi = riga.mid(18).split(u' ', Qt::SkipEmptyParts);
        if (riga.size() != 76 || campi.size() != 5) {
            continue; // not a point line
        }
        const auto [x0, y0] = stazioni.at(stazione);
        const Polari atteso = Riferimento(campi[0].toDouble() - x0, campi[1].toDouble() - y0);
        EXPECT_NEAR(campi[2].toDouble(), atteso.distanza, 5e-4 + 1e-9) << riga.toStdString();
        double campagna = atteso.azimut + correzioni.at(stazione);
        campagna += campagna < 0 ? 400 : campagna > 400 ? -400 : 0;
        if (atteso.distanza > 0) {
            EXPECT_NEAR(campi[3].toDouble(), atteso.azimut, MezzoDecimo) << riga.toStdString();
            EXPECT_NEAR(campi[4].toDouble(), campagna, MezzoDecimo) << riga.toStdString();
        }
        ++controllati;
    }
    EXPECT_EQ(controllati, 11);
}

// 61 points make one block, the 62nd opens a second: ten heading lines again in the listing,
// a new page with the next number in print, its first point on row 13.
TEST_F(PolariTest, BlocchiDiSessantunoPunti) {
    stazioneConPunti(QStringLiteral("S61"), 61);
    stazioneConPunti(QStringLiteral("S62"), 62);
    const LetturePolari letture = RaccogliPolari(db());
    const QStringList righe = RighePolari(letture);
    EXPECT_EQ(righe.filter(QStringLiteral("VERTICE - S61 -")).size(), 1);
    EXPECT_EQ(righe.filter(QStringLiteral("VERTICE - S62 -")).size(), 2);
    EXPECT_EQ(righe.size(), 3 * 10 + 61 + 62 + 2);
    const qsizetype seconda = righe.lastIndexOf(QStringLiteral(" VERTICE - S62 -   PUNTI BATTUTI"));
    EXPECT_TRUE(righe[seconda - 3].startsWith(QStringLiteral(" P061 "))) << "61 on the first";
    EXPECT_TRUE(righe[seconda + 8].startsWith(QStringLiteral(" P062 ")));

    PagineRegistrate r;
    ASSERT_TRUE(RegistraPolari(stato, ui, r.lavoro));
    const auto pagine = r.pagine();
    ASSERT_EQ(pagine.size(), 3u);
    EXPECT_EQ(stato.NumPagina, 3);
    EXPECT_TRUE(pagine[2].contains(QStringLiteral("sinistra(4|113|0|Pag. n. 3)")));
    EXPECT_TRUE(pagine[2].contains(QStringLiteral("sinistra(13|4|0|P062)")));
    EXPECT_TRUE(pagine[1].contains(QStringLiteral("sinistra(73|4|0|P061)")));
}

// The page of a block: heading, frame and a point row, as the preview gets them.
TEST_F(PolariTest, PaginaStampata) {
    AggiungiCoordinata(db(), "A", {}, {"1000", "2000", "-50"});
    AggiungiCoordinata(db(), "A", "1", {"1000", "2100"});
    PagineRegistrate r;
    ASSERT_TRUE(RegistraPolari(stato, ui, r.lavoro));
    ConfrontaConAtteso(TrascrizionePagine(r.pagine()), QStringLiteral("compute/polari_pagine.txt"));
    EXPECT_EQ(ui.stati().last(), QStringLiteral("Pronto"));
}

// Rows left out are named on a last page of the print as in the listing: a point without X,
// a station whose Y is no number, and that station's point. Point 1 of A is computed as usual.
// A report printed before (7 pages) does not move the numbers: this print counts from 1, and
// its first page is not preceded by an empty one.
TEST_F(PolariTest, RigheNonCalcolateInUltimaPagina) {
    stato.NumPagina = 7;
    AggiungiCoordinata(db(), "A", {}, {"1000", "2000", "0"});
    AggiungiCoordinata(db(), "A", "1", {"1000", "2100"});
    AggiungiCoordinata(db(), "A", "2", {"", "2100"});
    AggiungiCoordinata(db(), "B", {}, {"1000", "abc", "0"});
    AggiungiCoordinata(db(), "B", "3", {"1000", "2100"});
    PagineRegistrate r;
    ASSERT_TRUE(RegistraPolari(stato, ui, r.lavoro));
    const auto pagine = r.pagine();
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(stato.NumPagina, 2);
    EXPECT_TRUE(TestiPagina(pagine[0]).contains(QStringLiteral("Pag. n. 1")));
    const QStringList ultima = TestiPagina(pagine[1]);
    EXPECT_TRUE(ultima.contains(QStringLiteral("Pag. n. 2")));
    const qsizetype titolo =
        ultima.indexOf(QStringLiteral("RIGHE NON CALCOLATE (coordinata X o Y mancante o non "
                                      "numerica):"));
    ASSERT_GE(titolo, 0) << ultima.join('|').toStdString();
    EXPECT_EQ(ultima.mid(titolo + 1),
              (QStringList{"vertice A, punto 2", "vertice B (con tutti i suoi punti)",
                           "vertice B, punto 3"}));
}

// No station rows: the listing is two empty lines, and no page is recorded for the preview.
TEST_F(PolariTest, SenzaStazioni) {
    AggiungiCoordinata(db(), "A", "1", {"1", "2"});
    const auto percorso = ScriviListatoPolari(stato, ui, cartella.percorso());
    ASSERT_TRUE(percorso.has_value());
    EXPECT_EQ(cartella.leggi("stampa"), "\r\n\r\n");
    PagineRegistrate r;
    EXPECT_FALSE(RegistraPolari(stato, ui, r.lavoro));
    EXPECT_EQ(stato.NumPagina, 0);
    EXPECT_EQ(ui.stati().last(), QStringLiteral("Pronto"));
}

} // namespace
} // namespace gravo
