#include "compute/core/calcola_poligonale.h"
#include "compute/core/poligonale_sintetica.h"
#include "compute/core/punti_battuti.h"
#include "compute/core/testi_poligonale.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/lavoro_prova.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;
namespace T = testi_poligonale;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// A traverse of four stations between two ground tie-ins, with two isolated vertices (the
// second launched from the first) and a benchmark read from station 1.
struct Scena {
    FuoriCentroVero apertura{{"PF01/0010/A123", 1000.0, 2000.0, 0}, {"T12", 1850.0, 2400.0, 0}};
    FuoriCentroVero chiusura{{"PF02/0010/A123", 1301.2, 2448.1, 0}, {"T13", 1500.0, 3400.0, 0}};
    std::vector<StazioneVera> stazioni{{{"S1", 1003.12, 2004.15, 100.0}, 123.4567, 1.55},
                                       {{"S2", 1120.4, 2150.8, 102.3}, 17.891, 1.48},
                                       {{"S3", 1205.6, 2310.2, 104.1}, 302.55, 1.62},
                                       {{"S4", 1298.75, 2452.33, 103.2}, 250.0, 1.50}};
    std::vector<StazioneVera> isolati{{{"V1", 1180.0, 2050.0, 101.0}, 45.0, 1.45},
                                      {{"V2", 1250.0, 2000.0, 99.5}, 10.0, 1.52}};
    PuntoVero caposaldo{"CQ1", 1010.0, 1990.0, 101.234};
};

class CalcolaPoligonaleTest : public ::testing::Test {
protected:
    CalcolaPoligonaleTest() : lavoro(CreaLavoroProva(cartella.file("lavoro.mdb"))) {}

    void Scrivi(const Scena& s, bool modoI) {
        ScriviPoligonale(lavoro, s.apertura, s.chiusura, s.stazioni, modoI);
        const StazioneVera& s2 = s.stazioni[1];
        AggiungiVerticeIsolato(lavoro, "s2", Letture(s2, s.isolati[0].punto, 1.3, modoI), "V1",
                               Metri(s.isolati[0].altezza),
                               Letture(s.isolati[0], s2.punto, 1.3, modoI));
        AggiungiVerticeIsolato(lavoro, "V1", Letture(s.isolati[0], s.isolati[1].punto, 1.3, modoI),
                               "V2", Metri(s.isolati[1].altezza),
                               Letture(s.isolati[1], s.isolati[0].punto, 1.3, modoI));
        AggiungiLettura(lavoro, "S1", "", "", {Metri(s.stazioni[0].altezza)});
        AggiungiLettura(lavoro, "S1", "CQ1", "*cq 101,234",
                        Letture(s.stazioni[0], s.caposaldo, 1.3, modoI));
    }

    std::optional<StatoPoligonale> Calcola(bool modoI) {
        const ContestoCalcolo c{lavoro, modoI ? U("I") : U("R"), 0.03f, u',', ui};
        return CalcolaPoligonale(c);
    }

    void NessunAltroMessaggio() {
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    }

    CartellaProva cartella;
    db::Database lavoro;
    InterazioneScritta ui;
};

// Readings made from the true positions give the true positions back, in both calculation
// modes: stations, isolated vertices (one launched from the other) and elevations referred to
// the benchmark, with closures within the readings' rounding.
TEST_F(CalcolaPoligonaleTest, LettureEsatteDannoLePosizioniVere) {
    for (bool modoI : {true, false}) {
        CartellaProva altra;
        lavoro = CreaLavoroProva(altra.file("lavoro.mdb"));
        const Scena s;
        Scrivi(s, modoI);
        const auto p = Calcola(modoI);
        ASSERT_TRUE(p.has_value());
        NessunAltroMessaggio();
        ASSERT_EQ(p->NumStazioni(), 4);
        EXPECT_NEAR(p->ErroreAngolare, 0, 0.0005) << modoI;
        EXPECT_NEAR(p->ErroreLineare, 0, 0.003) << modoI;
        for (int i = 1; i <= 4; ++i) {
            const PuntoVero& vero = s.stazioni[i - 1].punto;
            EXPECT_NEAR(p->Stazioni[i].CoordX, vero.x, 0.002) << vero.nome.toStdString();
            EXPECT_NEAR(p->Stazioni[i].CoordY, vero.y, 0.002) << vero.nome.toStdString();
            EXPECT_NEAR(p->Stazioni[i].QuotaAssoluta, vero.z, 0.002) << vero.nome.toStdString();
        }
        EXPECT_NEAR(p->Stazioni[5].CoordX, s.chiusura.pf.x, 1e-9); // compensated onto the PF
        EXPECT_NEAR(p->Stazioni[5].CoordY, s.chiusura.pf.y, 1e-9);
        EXPECT_EQ(p->Stazioni[5].Vertice, U(" P.F. chiusura"));
        ASSERT_EQ(p->NumIsolati(), 2);
        for (int j = 0; j < 2; ++j) {
            const PuntoVero& vero = s.isolati[j].punto;
            EXPECT_NEAR(p->Isolati[j].CoordX, vero.x, 0.003) << vero.nome.toStdString();
            EXPECT_NEAR(p->Isolati[j].CoordY, vero.y, 0.003) << vero.nome.toStdString();
            EXPECT_NEAR(p->Isolati[j].QuotaAssoluta, vero.z, 0.003) << vero.nome.toStdString();
            // The vertex's circle correction orients its own readings.
            EXPECT_NEAR(p->Isolati[j].CorrezioneCerchio, s.isolati[j].orientamento, 0.002);
        }
        // Each station's corrected circle correction is its true orientation.
        for (int i = 1; i <= 4; ++i) {
            const double c =
                p->Stazioni[i].CorrezioneCerchio - p->Stazioni[i].CorrezioneAngolareCumulata;
            EXPECT_NEAR(std::remainder(c - s.stazioni[i - 1].orientamento, 400.0), 0, 0.001);
        }
    }
}

// Radiated points below their station as well as above it, read from a traverse station and
// from an isolated vertex: in mode "R" the stored height difference is negative for the lower
// ones, and every point comes back at its true place and elevation in both modes.
TEST_F(CalcolaPoligonaleTest, PuntiBattutiSottoESopraLaStazione) {
    const Scena s;
    const StazioneVera& s2 = s.stazioni[1];
    const StazioneVera& v1 = s.isolati[0];
    const struct {
        const StazioneVera* da;
        PuntoVero punto;
        double prisma;
    } letture[] = {
        {&s2, {"BASSO", 1150.0, 2200.0, 95.25}, 1.3}, // 7 m below S2
        {&s2, {"ALTO", 1090.0, 2120.0, 104.8}, 2.0},  // above
        {&s2, {"PIEDE", 1125.0, 2148.0, 102.0}, 1.6}, // just below, less than the prism
        {&v1, {"FOSSO", 1200.0, 2040.0, 96.1}, 1.3},  // below the vertex
    };
    for (bool modoI : {true, false}) {
        SCOPED_TRACE(modoI ? "I" : "R");
        CartellaProva altra;
        lavoro = CreaLavoroProva(altra.file("lavoro.mdb"));
        Scrivi(s, modoI);
        for (const auto& l : letture) {
            const QStringList numeri = Letture(*l.da, l.punto, l.prisma, modoI);
            if (!modoI && l.punto.z + l.prisma < l.da->punto.z + l.da->altezza) {
                ASSERT_TRUE(numeri[2].startsWith(u'-')) << numeri[2].toStdString();
            }
            AggiungiLettura(lavoro, l.da->punto.nome, l.punto.nome, "", numeri);
        }
        const auto p = Calcola(modoI);
        ASSERT_TRUE(p.has_value());
        NessunAltroMessaggio();
        const ContestoCalcolo c{lavoro, modoI ? U("I") : U("R"), 0.03f, u',', ui};
        std::map<QString, PuntoBattuto> calcolati;
        for (const BloccoPuntiBattuti& blocco : RaccogliPuntiBattuti(*p, c)) {
            for (const PuntoBattuto& punto : blocco.punti) {
                calcolati[punto.Punto] = punto;
            }
        }
        for (const auto& l : letture) {
            SCOPED_TRACE(l.punto.nome.toStdString());
            ASSERT_EQ(calcolati.count(l.punto.nome), 1u);
            const PuntoBattuto& punto = calcolati.at(l.punto.nome);
            EXPECT_NEAR(punto.x, l.punto.x, 0.003);
            EXPECT_NEAR(punto.y, l.punto.y, 0.003);
            EXPECT_NEAR(punto.quota, l.punto.z, 0.003);
        }
    }
}

// The two readings of leg S1 - S2 disagree: the distance by 4 cm, the height difference by a
// sign error at S2 (both readings rise by 2.3 m, so their sizes agree). Both are announced with
// their exact texts and the locale's separator; the computation goes on.
TEST_F(CalcolaPoligonaleTest, LettureReciprocheFuoriTolleranza) {
    Scena s;
    for (StazioneVera& st : s.stazioni) {
        st.altezza = 1.3; // the prism's height: a back reading's sign alone sets its rise
    }
    Scrivi(s, false);
    const QString dislivello = U("2.300");
    ModificaCampo(lavoro, "Poligonale", 2, "I_Zh/Disl", dislivello); // stored -2.300
    ModificaCampo(lavoro, "Poligonale", 1, "A_Distanza",
                  Metri(Orizzontale(s.stazioni[0].punto, s.stazioni[1].punto) + 0.04));
    ui.attendiMessaggio(U(T::ErroreDislivello) + "S1 e S2  diff. = 4,600");
    ui.attendiMessaggio(U(T::ErroreDistanza) + "S1 e S2  diff. = 0,040");
    const auto p = Calcola(false);
    ASSERT_TRUE(p.has_value());
    NessunAltroMessaggio();
}

// Every message, with its beep, without a script: for closures whose exact digits depend on
// the readings' rounding.
struct Raccolta : Interazione {
    QStringList messaggi;
    int beepFatti = 0;
    void messaggio(const QString& testo) override { messaggi << testo; }
    bool domanda(const QString&) override { return false; }
    void beep() override { ++beepFatti; }
    void stato(const QString&) override {}
    void cursoreAttesa() override {}
    void cursoreNormale() override {}
    QString scegliFile(const RichiestaFile&) override { return {}; }
};

// Closures beyond tolerance are announced, with their tolerance and error, and the traverse is
// computed all the same: an angle off by 0.2 gon at S2, the leg S2 - s3 read 3 m long from
// both ends.
TEST_F(CalcolaPoligonaleTest, ChiusureFuoriTolleranza) {
    const Scena s;
    Scrivi(s, false);
    const double lettura = Lettura(s.stazioni[1], s.stazioni[2].punto);
    ModificaCampo(lavoro, "Poligonale", 2, "A_Azimut", Angolo(lettura + 0.2));
    const double lato = Orizzontale(s.stazioni[1].punto, s.stazioni[2].punto) + 3.0;
    ModificaCampo(lavoro, "Poligonale", 2, "A_Distanza", Metri(lato));
    ModificaCampo(lavoro, "Poligonale", 3, "I_Distanza", Metri(lato));
    Raccolta raccolta;
    const auto p = CalcolaPoligonale({lavoro, U("R"), 0.03f, u',', raccolta});
    ASSERT_TRUE(p.has_value());
    ASSERT_EQ(raccolta.messaggi.size(), 2);
    EXPECT_EQ(raccolta.beepFatti, 2);
    const QRegularExpression angolare(
        "^FUORI TOLLERANZA ANGOLARE\r\nTOLLERANZA ANGOLARE   0[.]0980  -  ERRORE ANGOLARE   "
        "(0[.][0-9]{4})$");
    const auto a = angolare.match(raccolta.messaggi[0]);
    ASSERT_TRUE(a.hasMatch()) << raccolta.messaggi[0].toStdString();
    EXPECT_NEAR(a.captured(1).toDouble(), 0.2, 0.001);
    EXPECT_NEAR(p->ErroreAngolare, 0.2, 0.001); // carried past the known azimuth
    const QRegularExpression lineare(
        "^FUORI TOLLERANZA LINEARE\r\nTOLLERANZA LINEARE    (1[.][0-9]{4})  -  ERRORE LINEARE    "
        "([0-9][.][0-9]{4})$");
    const auto l = lineare.match(raccolta.messaggi[1]);
    ASSERT_TRUE(l.hasMatch()) << raccolta.messaggi[1].toStdString();
    EXPECT_NEAR(l.captured(1).toDouble(), p->TolleranzaLineare, 0.00005);
    EXPECT_NEAR(l.captured(2).toDouble(), 3.0, 0.05);
    // Compensated all the same: the traverse ends on the closing PF.
    EXPECT_NEAR(p->Stazioni[5].CoordX, s.chiusura.pf.x, 1e-9);
    EXPECT_NEAR(p->Stazioni[5].CoordY, s.chiusura.pf.y, 1e-9);
}

// The closing trig lies just west of due north of its PF (azimuth 399.99994) and the traverse
// carries the azimuth past 0: the angular error is the 0.002 gon it is, neither announced nor
// spread as -399.998, and the stations keep their places.
TEST_F(CalcolaPoligonaleTest, ChiusuraAngolareAttraversoLoZero) {
    Scena s;
    s.chiusura.trig = {"T13", s.chiusura.pf.x + 1000.0, s.chiusura.pf.y - 0.0008, 0};
    Scrivi(s, true);
    const double hzTrig = Lettura(s.stazioni.back(), s.chiusura.trig) + 0.002;
    ModificaCampo(lavoro, "Fuori_centro", 2, "Hz Trig", Angolo(hzTrig));
    const auto p = Calcola(true);
    ASSERT_TRUE(p.has_value());
    NessunAltroMessaggio();
    EXPECT_NEAR(p->FuoriCentro[1].AzimutPFTrig, 399.99994, 0.00001);
    EXPECT_NEAR(p->ErroreAngolare, 0.002, 0.0005);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(p->Stazioni[i].CoordX, s.stazioni[i - 1].punto.x, 0.002);
        EXPECT_NEAR(p->Stazioni[i].CoordY, s.stazioni[i - 1].punto.y, 0.002);
    }
}

// The elevation benchmark on a one-station traverse (S1, instrument height 1.50, relative
// elevation 0) in mode "R": the first reading described "CQ" or "*CQ" (any case) followed by
// the known elevation; the station found by name whatever its case.
TEST(CercaCaposaldoQuota, RigheCQ) {
    struct Lettura {
        const char* stazione;
        const char* descrizione;
    };
    struct Caso {
        const char* nome;
        std::vector<Lettura> letture; // prism 1.30, height difference -0.20 each
        std::vector<const char*> messaggi;
        double quota; // of station 1
    } casi[] = {
        {"*cq e virgola", {{"S1", "*cq 152,30"}}, {}, 152.30},
        {"CQ senza numero", {{"S1", "CQ"}}, {}, 0.0000001},
        {"nome minuscolo", {{"s1", "cq 152.30"}}, {}, 152.30},
        {"nessun caposaldo", {{"S1", " CQ 152.30"}, {"S1", "PF"}}, {T::CaposaldoNonTrovato}, 100},
        {"stazione sconosciuta", {{"XX", "CQ 50"}}, {T::StazioneCaposaldoNonTrovata}, 51.5},
        {"prima sconosciuta, poi trovata",
         {{"AA", "CQ 50"}, {"S1", "CQ 152.3"}},
         {T::StazioneCaposaldoNonTrovata},
         152.30},
    };
    const Scena s;
    StazioneVera s1 = s.stazioni[0];
    s1.altezza = 1.50;
    for (const Caso& c : casi) {
        CartellaProva cartella;
        db::Database lavoro = CreaLavoroProva(cartella.file("lavoro.mdb"));
        ScriviPoligonale(lavoro, s.apertura, s.chiusura, {s1}, false);
        int n = 0;
        for (const Lettura& l : c.letture) {
            AggiungiLettura(lavoro, l.stazione, QString::number(++n), U(l.descrizione),
                            {"1.30", "10.000", "-0.20", "0"});
        }
        InterazioneScritta ui;
        for (const char* m : c.messaggi) {
            ui.attendiMessaggio(U(m));
        }
        const auto p = CalcolaPoligonale({lavoro, U("R"), 0.03f, u',', ui});
        ASSERT_TRUE(p.has_value()) << c.nome;
        EXPECT_TRUE(ui.errori().isEmpty()) << c.nome << ui.errori().join('\n').toStdString();
        EXPECT_EQ(ui.contaBeep(), static_cast<int>(c.messaggi.size())) << c.nome;
        EXPECT_NEAR(p->Stazioni[1].QuotaAssoluta, c.quota, 1e-9) << c.nome;
    }
}

TEST_F(CalcolaPoligonaleTest, SenzaStazioniNonCalcola) {
    ui.attendiMessaggio(U(T::VerificareApertura));
    ui.attendiMessaggio(U(T::StazioniInsufficienti));
    EXPECT_FALSE(Calcola(true).has_value());
    NessunAltroMessaggio();
    EXPECT_EQ(ui.contaBeep(), 2);
}

TEST_F(CalcolaPoligonaleTest, ZenitaleNulloFermaIlCalcolo) {
    Scrivi(Scena{}, true);
    ModificaCampo(lavoro, "Poligonale", 2, "I_Zh/Disl", "0");
    try {
        Calcola(true);
        FAIL() << "a zenith angle of 0 must stop the computation";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 11);
        EXPECT_EQ(e.descrizione(), U("Poligonale non calcolabile: angolo zenitale nullo nelle "
                                     "letture tra le stazioni S1 e S2"));
    }
    NessunAltroMessaggio();
}

// Isolated vertices listed before the vertex they hang from are computed after it; one
// launched from an unknown name, and one launched from itself, are named and left out. A name
// given to two vertices (the first, V1 from the unknown ZZ, cannot be computed) still
// launches V2 from the V1 that could.
TEST_F(CalcolaPoligonaleTest, OrdineEVerticiSenzaLancio) {
    const Scena s;
    ScriviPoligonale(lavoro, s.apertura, s.chiusura, s.stazioni, false);
    const StazioneVera &v1 = s.isolati[0], &v2 = s.isolati[1], &s2 = s.stazioni[1];
    AggiungiVerticeIsolato(lavoro, "ZZ", {"1.3", "10", "0", "0"}, "V9", "1.5",
                           {"1.3", "10", "0", "0"});
    AggiungiVerticeIsolato(lavoro, "ZZ", {"1.3", "10", "0", "0"}, "V1", "1.5",
                           {"1.3", "10", "0", "0"});
    AggiungiVerticeIsolato(lavoro, "V1", Letture(v1, v2.punto, 1.3, false), "V2", Metri(v2.altezza),
                           Letture(v2, v1.punto, 1.3, false));
    AggiungiVerticeIsolato(lavoro, "V3", {"1.3", "10", "0", "0"}, "V3", "1.5",
                           {"1.3", "10", "0", "0"});
    AggiungiVerticeIsolato(lavoro, "S2", Letture(s2, v1.punto, 1.3, false), "V1", Metri(v1.altezza),
                           Letture(v1, s2.punto, 1.3, false));
    AggiungiLettura(lavoro, "S1", "CQ1", "CQ 101.234",
                    Letture(s.stazioni[0], s.caposaldo, 1.3, false));
    const QString testo = U(T::VerticeSenzaLancio);
    ui.attendiMessaggio(testo.arg("V9", "ZZ"));
    ui.attendiMessaggio(testo.arg("V1", "ZZ"));
    ui.attendiMessaggio(testo.arg("V3", "V3"));
    const auto p = Calcola(false);
    ASSERT_TRUE(p.has_value());
    NessunAltroMessaggio();
    ASSERT_EQ(p->NumIsolati(), 2);
    EXPECT_EQ(p->Isolati[0].Vertice, U("V1"));
    EXPECT_EQ(p->Isolati[1].Vertice, U("V2"));
    EXPECT_NEAR(p->Isolati[1].CoordX, v2.punto.x, 0.003);
    EXPECT_NEAR(p->Isolati[1].CoordY, v2.punto.y, 0.003);
    EXPECT_NEAR(p->Isolati[1].QuotaAssoluta, v2.punto.z, 0.003);
}

} // namespace
} // namespace gravo
