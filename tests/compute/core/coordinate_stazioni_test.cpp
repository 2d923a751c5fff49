#include "compute/core/coordinate_stazioni.h"
#include "compute/core/listato_risultati.h"
#include "compute/core/testi_non_orientata.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/lavoro_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;
namespace N = testi_non_orientata;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// A traverse as the unoriented computation leaves it in its local frame: stations S1, S2, S3 and
// the isolated vertex V1 launched from S2.
StatoPoligonale Locale(const QString& terza = QStringLiteral("S3")) {
    StatoPoligonale p;
    const struct {
        QString nome;
        double x, y, quota;
    } stazioni[] = {
        {"S1", 1000, 1000, 100}, {"S2", 1005.25, 1002.5, 101.5}, {terza, 1010.5, 998.25, 99.25}};
    p.Stazioni.resize(5);
    for (int i = 0; i < 3; ++i) {
        p.Stazioni[i + 1].Vertice = stazioni[i].nome;
        p.Stazioni[i + 1].CoordX = stazioni[i].x;
        p.Stazioni[i + 1].CoordY = stazioni[i].y;
        p.Stazioni[i + 1].QuotaAssoluta = stazioni[i].quota;
    }
    p.Isolati.resize(1);
    p.Isolati[0].Lanciato_da = "S2";
    p.Isolati[0].Vertice = "V1";
    p.Isolati[0].CoordX = 1020;
    p.Isolati[0].CoordY = 1010;
    p.Isolati[0].QuotaAssoluta = 98;
    return p;
}

// The listing's lines at their columns, written here by C's own formatting.
QString RigaStazione(const char* nome, double x, double y, double quota) {
    return QString::asprintf(" %-16s   %11.3f %11.3f %11.3f", nome, x, y, quota);
}

QString RigaVertice(const char* da, const char* nome, double x, double y, double quota) {
    return QString::asprintf("Da %-16s a %-16s  %11.3f %11.3f %11.3f", da, nome, x, y, quota);
}

// Which station row gives the reference, and how far the whole figure moves.
TEST(CoordinateStazioni, RiferimentoESpostamento) {
    struct Riga {
        const char *stazione, *x, *y;
    };
    struct Caso {
        const char* nome;
        const char* terza; // the third station's name as typed in the traverse
        std::vector<Riga> righe;
        std::vector<QString> messaggi;
        double dX, dY;
    } casi[] = {
        {"nessuna riga", "S3", {}, {}, 0, 0},
        {"X e Y zero non contano", "S3", {{"S3", "0", "0"}}, {}, 0, 0},
        {"S3 su 5000, 2000", "S3", {{"S3", "5000", "2000"}}, {}, 3989.5, 1001.75},
        {"X 5000 con Y 0", "S3", {{"S3", "5000", ""}}, {}, 3989.5, -998.25},
        {"stazione minuscola nella poligonale",
         "s3",
         {{"S3", "5000", "2000"}},
         {},
         3989.5,
         1001.75},
        {"estranea prima, poi della poligonale",
         "S3",
         {{"A1", "7000", "7000"}, {"S3", "5000", "2000"}},
         {},
         3989.5,
         1001.75},
        {"solo estranea",
         "S3",
         {{"A1", "7000", "7000"}},
         {U(N::CoordinateEstranee).arg("A1")},
         0,
         0},
        {"vertice isolato", "S3", {{"V1", "3000", "4000"}}, {}, 1980, 2990},
    };
    for (const Caso& c : casi) {
        CartellaProva cartella;
        db::Database lavoro = CreaLavoroProva(cartella.file("lavoro.mdb"));
        for (const Riga& r : c.righe) {
            AggiungiLettura(lavoro, U(r.stazione), "", "", {"1.500", U(r.x), U(r.y), ""});
        }
        AggiungiLettura(lavoro, "S1", "1", "SPIGOLO", {"1.300", "5.000", "0", "0"});
        InterazioneScritta ui;
        for (const QString& m : c.messaggi) {
            ui.attendiMessaggio(m);
        }
        const StatoPoligonale prima = Locale(U(c.terza));
        StatoPoligonale p = prima;
        // Without a listing (a printed report): the coordinates move and nothing is written.
        CoordinateStazioni(p, {lavoro, U("R"), 0.03f, u',', ui});
        EXPECT_TRUE(ui.errori().isEmpty())
            << c.nome << ": " << ui.errori().join('\n').toStdString();
        EXPECT_EQ(ui.contaBeep(), static_cast<int>(c.messaggi.size())) << c.nome;
        for (int i = 1; i <= 3; ++i) {
            EXPECT_NEAR(p.Stazioni[i].CoordX, prima.Stazioni[i].CoordX + c.dX, 1e-9) << c.nome;
            EXPECT_NEAR(p.Stazioni[i].CoordY, prima.Stazioni[i].CoordY + c.dY, 1e-9) << c.nome;
            EXPECT_EQ(p.Stazioni[i].QuotaAssoluta, prima.Stazioni[i].QuotaAssoluta);
        }
        EXPECT_NEAR(p.Isolati[0].CoordX, prima.Isolati[0].CoordX + c.dX, 1e-9) << c.nome;
        EXPECT_NEAR(p.Isolati[0].CoordY, prima.Isolati[0].CoordY + c.dY, 1e-9) << c.nome;
    }
}

// The reference takes its known coordinates exactly, and a second call leaves the figure where
// the first put it.
TEST(CoordinateStazioni, RiferimentoEsattoESecondaChiamata) {
    CartellaProva cartella;
    db::Database lavoro = CreaLavoroProva(cartella.file("lavoro.mdb"));
    AggiungiLettura(lavoro, "S3", "", "", {"1.500", "5000.001", "2000.007", ""});
    InterazioneScritta ui;
    StatoPoligonale p = Locale();
    CoordinateStazioni(p, {lavoro, U("R"), 0.03f, u',', ui});
    EXPECT_EQ(p.Stazioni[3].CoordX, 5000.001);
    EXPECT_EQ(p.Stazioni[3].CoordY, 2000.007);
    const StatoPoligonale prima = p;
    CoordinateStazioni(p, {lavoro, U("R"), 0.03f, u',', ui});
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(p.Stazioni[i].CoordX, prima.Stazioni[i].CoordX);
        EXPECT_EQ(p.Stazioni[i].CoordY, prima.Stazioni[i].CoordY);
    }
    EXPECT_EQ(p.Isolati[0].CoordX, prima.Isolati[0].CoordX);
    EXPECT_TRUE(ui.errori().isEmpty());
}

// An isolated vertex named like a traverse station whose row holds the known coordinates: the
// vertex gives the offset and lands on them, as the vertices come last; the station of that
// name is another point and moves with the rest of the figure. Local V1 (now "S3") at
// (1020, 1010), known (5000, 2000): offset (3980, 990); station S3 from (1010.5, 998.25) to
// (4990.5, 1988.25).
TEST(CoordinateStazioni, VerticeConIlNomeDiUnaStazione) {
    CartellaProva cartella;
    db::Database lavoro = CreaLavoroProva(cartella.file("lavoro.mdb"));
    AggiungiLettura(lavoro, "S3", "", "", {"1.500", "5000", "2000", ""});
    InterazioneScritta ui;
    StatoPoligonale p = Locale();
    p.Isolati[0].Vertice = QStringLiteral("S3");
    CoordinateStazioni(p, {lavoro, U("R"), 0.03f, u',', ui});
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(p.Isolati[0].CoordX, 5000);
    EXPECT_EQ(p.Isolati[0].CoordY, 2000);
    EXPECT_NEAR(p.Stazioni[3].CoordX, 4990.5, 1e-9);
    EXPECT_NEAR(p.Stazioni[3].CoordY, 1988.25, 1e-9);
    EXPECT_NEAR(p.Stazioni[1].CoordX, 4980, 1e-9);
    EXPECT_NEAR(p.Stazioni[1].CoordY, 1990, 1e-9);
}

// The block of the listing, at the columns the readers of the listing use; with known
// coordinates on two stations of the traverse, a note says which one was the reference.
TEST(CoordinateStazioni, BloccoDelListato) {
    struct Caso {
        const char* nome;
        std::vector<const char*> stazioniNote; // each with X 5000, Y 2000
        QStringList attese;
    } casi[] = {
        {"una stazione nota",
         {"S3"},
         {"  COORDINATE CALCOLATE PER LE STAZIONI ", RigaStazione("S1", 4989.5, 2001.75, 100),
          RigaStazione("S2", 4994.75, 2004.25, 101.5), RigaStazione("S3", 5000, 2000, 99.25), "",
          RigaVertice("S2", "V1", 5009.5, 2011.75, 98)}},
        {"due stazioni note",
         {"S2", "S3"},
         {"  Coordinate riferite alla stazione S2", "", "  COORDINATE CALCOLATE PER LE STAZIONI ",
          RigaStazione("S1", 4994.75, 1997.5, 100), RigaStazione("S2", 5000, 2000, 101.5),
          RigaStazione("S3", 5005.25, 1995.75, 99.25), "",
          RigaVertice("S2", "V1", 5014.75, 2007.5, 98)}},
    };
    for (const Caso& c : casi) {
        CartellaProva cartella;
        db::Database lavoro = CreaLavoroProva(cartella.file("lavoro.mdb"));
        for (const char* nome : c.stazioniNote) {
            AggiungiLettura(lavoro, U(nome), "", "", {"1.500", "5000", "2000", ""});
        }
        InterazioneScritta ui;
        StatoPoligonale p = Locale();
        {
            ListatoRisultati listato(cartella.file("rilievo.out"));
            CoordinateStazioni(p, {lavoro, U("R"), 0.03f, u',', ui, &listato});
            listato.conferma();
        }
        QStringList righe;
        for (const RigaTesto& r : LeggiFileTesto(cartella.file("rilievo.out"))) {
            righe.append(r.testo);
        }
        EXPECT_EQ(righe, c.attese) << c.nome << "\n" << righe.join('\n').toStdString();
        EXPECT_TRUE(ui.errori().isEmpty());
    }
}

} // namespace
} // namespace gravo
