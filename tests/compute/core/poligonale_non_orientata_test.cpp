#include "compute/core/listato_risultati.h"
#include "compute/core/poligonale_non_orientata.h"
#include "compute/core/poligonale_non_orientata_prova.h"
#include "compute/core/testi_non_orientata.h"
#include "compute/core/testi_poligonale.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"

#include <cmath>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;
namespace T = testi_poligonale;
namespace N = testi_non_orientata;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

class PoligonaleNonOrientataTest : public ::testing::Test {
protected:
    PoligonaleNonOrientataTest() : lavoro(CreaLavoroProva(cartella.file("lavoro.mdb"))) {}

    std::optional<StatoPoligonale> Calcola(bool modoI, ListatoRisultati* listato = nullptr) {
        return CalcolaPoligonaleNonOrientata(
            {lavoro, modoI ? U("I") : U("R"), 0.03f, u',', ui, listato});
    }

    void NessunAltroMessaggio() {
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    }

    // A station of the hand-made traverses below: height 1.5, prism 1.5, level readings (mode
    // "R", height difference 0), backward and forward distance and circle reading.
    void Stazione(const char* nome, const char* indietro, const char* iAzimut, const char* avanti,
                  const char* aAzimut) {
        const auto lettura = [](const char* d, const char* az) {
            return *d ? QStringList{"1.500", U(d), "0", U(az)} : QStringList{"", "", "", ""};
        };
        AggiungiStazione(lavoro, U(nome),
                         QStringList{"1.500"} + lettura(indietro, iAzimut) +
                             lettura(avanti, aAzimut));
    }

    CartellaProva cartella;
    db::Database lavoro;
    InterazioneScritta ui;
};

// Readings made from the true positions give the true positions back, in both calculation
// modes, once the figure is oriented by S2's correction and moved onto S3's known coordinates:
// stations, isolated vertices (one launched from the other), elevations referred to the
// benchmark and every station's circle correction.
TEST_F(PoligonaleNonOrientataTest, LettureEsatteDannoLePosizioniVere) {
    for (bool modoI : {true, false}) {
        CartellaProva altra;
        lavoro = CreaLavoroProva(altra.file("lavoro.mdb"));
        const ScenaNonOrientata s;
        ScriviLavoroNonOrientato(lavoro, s, modoI);
        const auto p = Calcola(modoI);
        ASSERT_TRUE(p.has_value());
        NessunAltroMessaggio();
        ASSERT_EQ(p->NumStazioni(), 4);
        for (int i = 1; i <= 4; ++i) {
            const StazioneVera& vera = s.stazioni[i - 1];
            const std::string nome = vera.punto.nome.toStdString();
            EXPECT_NEAR(p->Stazioni[i].CoordX, vera.punto.x, 0.0015) << nome << modoI;
            EXPECT_NEAR(p->Stazioni[i].CoordY, vera.punto.y, 0.0015) << nome << modoI;
            EXPECT_NEAR(p->Stazioni[i].QuotaAssoluta, vera.punto.z, 0.0015) << nome << modoI;
            EXPECT_NEAR(std::remainder(p->Stazioni[i].CorrezioneCerchio - vera.orientamento, 400),
                        0, 0.0005)
                << nome;
            EXPECT_EQ(p->Stazioni[i].CorrezioneAngolareCumulata, 0);
        }
        // The reference lands exactly on its known coordinates.
        EXPECT_EQ(p->Stazioni[3].CoordX, 5205.6);
        EXPECT_EQ(p->Stazioni[3].CoordY, 2310.2);
        ASSERT_EQ(p->NumIsolati(), 2);
        for (int j = 0; j < 2; ++j) {
            const StazioneVera& vero = s.isolati[j];
            EXPECT_NEAR(p->Isolati[j].CoordX, vero.punto.x, 0.0015) << j << modoI;
            EXPECT_NEAR(p->Isolati[j].CoordY, vero.punto.y, 0.0015) << j << modoI;
            EXPECT_NEAR(p->Isolati[j].QuotaAssoluta, vero.punto.z, 0.0015) << j << modoI;
            EXPECT_NEAR(p->Isolati[j].CorrezioneCerchio, vero.orientamento, 0.0005) << j;
        }
    }
}

// The hand-worked traverses: where the orientation comes from, how the azimuth is carried, and
// the station laid out from (1000, 1000) when no coordinates are known.
TEST_F(PoligonaleNonOrientataTest, OrientamentoEAzimut) {
    struct RigaStazione {
        const char* stazione;
        const char* correzione;
    };
    struct Caso {
        const char* nome;
        const char* seconda; // S1 forward reading 100, then this station: backward 50, leg 100 m
        std::vector<RigaStazione> righe;
        std::vector<QString> messaggi;
        double correzione1, correzione2, azimut1, azimut2;
        double x2, y2;
        const char* vertice = nullptr; // an isolated vertex launched from S1, 50 m
    } casi[] = {
        {"correzione di S1", "S2", {{"S1", "10"}}, {}, 10, -140, 210, 110, 984.357, 1098.769},
        {"correzione 350 ripiegata", nullptr, {{"S1", "350"}}, {}, -50, 0, 150, 0, 0, 0},
        {"nessuna correzione", nullptr, {{"S1", ""}}, {}, 0, 0, 200, 0, 0, 0},
        {"solo stazione estranea",
         nullptr,
         {{"A1", "12.5"}, {"S1", ""}},
         {U(N::CorrezioneEstranea).arg("A1")},
         0,
         0,
         200,
         0,
         0,
         0},
        {"estranea prima, poi della poligonale",
         nullptr,
         {{"A1", "12.5"}, {"S1", "30"}},
         {},
         30,
         0,
         230,
         0,
         0,
         0},
        // Given on S2 only: S2 keeps it, and S1 follows by the angles measured.
        {"correzione di S2", "S2", {{"S2", "-140"}}, {}, 10, -140, 210, 110, 984.357, 1098.769},
        {"stazione s2 scritta in minuscolo",
         "s2",
         {{"S2", "260"}},
         {},
         10,
         -140,
         210,
         110,
         984.357,
         1098.769},
        // A vertex's own row is no station of the traverse: its correction orients nothing,
        // and it is said when no station gives one.
        {"correzione su un vertice isolato",
         nullptr,
         {{"V1", "25"}, {"S1", ""}},
         {U(N::CorrezioneEstranea).arg("V1")},
         0,
         0,
         200,
         0,
         0,
         0,
         "V1"},
        {"vertice prima, poi stazione",
         nullptr,
         {{"A9", "25"}, {"S1", "30"}},
         {},
         30,
         0,
         230,
         0,
         0,
         0,
         "A9"},
    };
    for (const Caso& c : casi) {
        CartellaProva altra;
        lavoro = CreaLavoroProva(altra.file("lavoro.mdb"));
        Stazione("S1", "", "", "100", "100");
        if (c.seconda) {
            Stazione(c.seconda, "100", "50", "", "");
        }
        if (c.vertice) {
            AggiungiVerticeIsolato(lavoro, "S1", {"1.500", "50", "0", "0"}, U(c.vertice), "1.500",
                                   {"1.500", "50", "0", "200"});
        }
        for (const RigaStazione& r : c.righe) {
            AggiungiLettura(lavoro, U(r.stazione), "", "", {"1.500", "", "", U(r.correzione)});
        }
        InterazioneScritta script;
        for (const QString& m : c.messaggi) {
            script.attendiMessaggio(m);
        }
        script.attendiMessaggio(U(T::CaposaldoNonTrovato));
        const auto p = CalcolaPoligonaleNonOrientata({lavoro, U("R"), 0.03f, u',', script});
        ASSERT_TRUE(p.has_value()) << c.nome;
        EXPECT_TRUE(script.errori().isEmpty())
            << c.nome << ": " << script.errori().join('\n').toStdString();
        EXPECT_NEAR(p->Stazioni[1].CorrezioneCerchio, c.correzione1, 1e-9) << c.nome;
        EXPECT_NEAR(p->Stazioni[1].AzimutLato, c.azimut1, 1e-9) << c.nome;
        EXPECT_EQ(p->Stazioni[1].CoordX, 1000) << c.nome;
        EXPECT_EQ(p->Stazioni[1].CoordY, 1000) << c.nome;
        if (c.seconda) {
            EXPECT_NEAR(p->Stazioni[2].CorrezioneCerchio, c.correzione2, 1e-9) << c.nome;
            EXPECT_NEAR(p->Stazioni[2].AzimutLato, c.azimut2, 1e-9) << c.nome;
            EXPECT_NEAR(p->Stazioni[2].CoordX, c.x2, 0.0005) << c.nome;
            EXPECT_NEAR(p->Stazioni[2].CoordY, c.y2, 0.0005) << c.nome;
            EXPECT_EQ(p->Stazioni[2].LatoMedio, 100) << c.nome;
        }
        EXPECT_EQ(p->Stazioni[p->NumStazioni() + 1].Vertice, U(" P.F. chiusura"));
    }
}

// The reciprocal readings of the leg S1 - S2 in mode "R" (instrument and prism 1.5, so a
// height difference is the reading itself): each finding is announced after a beep, with the
// locale's separator, and the computation goes on with the readings as they are. The height
// check compares |dhF + dhB|, so a sign error at one end is caught.
TEST_F(PoligonaleNonOrientataTest, LettureReciproche) {
    struct Caso {
        const char* nome;
        const char *avantiDistanza, *avantiDislivello, *indietroDistanza, *indietroDislivello;
        std::vector<QString> messaggi;
        double lato, quota2;
    } casi[] = {
        {"dislivelli opposti", "100.000", "1.250", "100.000", "-1.250", {}, 100, 1.25},
        {"stesso segno",
         "100.000",
         "1.250",
         "100.000",
         "1.250",
         {U(T::ErroreDislivello) + "S1 e S2  diff. = 2,500"},
         100,
         0},
        {"distanza pari alla tolleranza", "100.000", "0", "100.030", "0", {}, 100.015, 0},
        {"distanza oltre la tolleranza",
         "100.000",
         "0",
         "100.031",
         "0",
         {U(T::ErroreDistanza) + "S1 e S2  diff. = 0,031"},
         100.0155,
         0},
    };
    for (const Caso& c : casi) {
        CartellaProva altra;
        lavoro = CreaLavoroProva(altra.file("lavoro.mdb"));
        AggiungiStazione(
            lavoro, "S1",
            {"1.500", "", "", "", "", "1.500", U(c.avantiDistanza), U(c.avantiDislivello), "100"});
        AggiungiStazione(lavoro, "S2",
                         {"1.500", "1.500", U(c.indietroDistanza), U(c.indietroDislivello), "50",
                          "", "", "", ""});
        InterazioneScritta script;
        for (const QString& m : c.messaggi) {
            script.attendiMessaggio(m);
        }
        script.attendiMessaggio(U(T::CaposaldoNonTrovato));
        const auto p = CalcolaPoligonaleNonOrientata({lavoro, U("R"), 0.03f, u',', script});
        ASSERT_TRUE(p.has_value()) << c.nome;
        EXPECT_TRUE(script.errori().isEmpty())
            << c.nome << ": " << script.errori().join('\n').toStdString();
        EXPECT_EQ(script.contaBeep(), static_cast<int>(c.messaggi.size()) + 1) << c.nome;
        EXPECT_NEAR(p->Stazioni[2].LatoMedio, c.lato, 1e-6) << c.nome;
        EXPECT_NEAR(p->Stazioni[2].QuotaRelativa - p->Stazioni[1].QuotaRelativa, c.quota2, 1e-6)
            << c.nome;
    }
}

TEST_F(PoligonaleNonOrientataTest, SenzaStazioniNonCalcola) {
    ui.attendiMessaggio(U(T::StazioniInsufficienti));
    EXPECT_FALSE(Calcola(true).has_value());
    NessunAltroMessaggio();
    EXPECT_EQ(ui.contaBeep(), 1);
}

TEST_F(PoligonaleNonOrientataTest, ZenitaleNulloFermaIlCalcolo) {
    ScriviLavoroNonOrientato(lavoro, ScenaNonOrientata{}, true);
    ModificaCampo(lavoro, "Poligonale", 3, "I_Zh/Disl", "0");
    try {
        Calcola(true);
        FAIL() << "a zenith angle of 0 must stop the computation";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 11);
        EXPECT_EQ(e.descrizione(), U("Poligonale non calcolabile: angolo zenitale nullo nelle "
                                     "letture tra le stazioni S2 e S3"));
    }
    NessunAltroMessaggio();
}

} // namespace
} // namespace gravo
