// The points of the survey sketch: the grid read into metres and whole millimetres (halves to
// the even neighbour, values beyond 2^53 millimetres refused before anything is written), the table
// of sketch points refilled all or nothing (read back by sqlite3), the point list the lines are
// matched against, and the extent and frame from the first point.
#include "pregeo/core/punti_schizzo.h"

#include "app/core/schema_tabella.h"
#include "platform/errore.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/core/griglia_punti_prova.h"
#include "support/cartella_prova.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"

#include <chrono>
#include <gtest/gtest.h>
#include <numeric>
#include <thread>
#include <vector>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

using Righe = prova::RighePunti;

// The points grid, read as the sketch reads it.
std::vector<RigaPuntoSchizzo> Leggi(const Righe& righe) {
    ModelloGriglia g;
    prova::RiempiGrigliaPunti(g, righe);
    return LeggiPuntiSchizzo(g);
}

TEST(PuntiSchizzo, ValuesReadAsMetresAndWholeMillimetres) {
    struct Caso {
        const char* testo;
        double metri;
        std::int64_t mm;
    } casi[] = {
        {"1234.5", 1234.5, 1234500},
        {"abc", 0, 0},
        {"", 0, 0},
        {"12,3", 12, 12000},     // "," ends the number (the height reads it: below)
        {"  7.25", 7.25, 7250},  // leading blanks skipped
        {"0.0625", 0.0625, 62},  // 62.5 mm exactly (1/16 m): to the even 62
        {"0.1875", 0.1875, 188}, // 187.5 mm (3/16 m): to the even 188
        {"-0.0625", -0.0625, -62},
        {"2147483.648", 2147483.648, 2147483648LL}, // 2^31 mm, beyond 32 bits
        {"-2147483.649", -2147483.649, -2147483649LL},
        // National-grid coordinates: east 1 500 000 to 2 700 000 m, north 4 000 000 to
        // 5 200 000 m, to the millimetre.
        {"1512345.678", 1512345.678, 1512345678LL},
        {"5012345.6786", 5012345.6786, 5012345679LL}, // 0.6 mm: up
        {"5199999.999", 5199999.999, 5199999999LL},
        {"9007199254740.992", 9007199254740.992, 9007199254740992LL}, // 2^53 mm, the largest
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        const auto punti = Leggi({{"P", c.testo, c.testo, c.testo}});
        ASSERT_EQ(punti.size(), 1u);
        EXPECT_EQ(punti[0].est, c.metri);
        EXPECT_EQ(punti[0].nord, c.metri);
        EXPECT_EQ(punti[0].estMm, c.mm);
        EXPECT_EQ(punti[0].nordMm, c.mm);
        if (QString::fromUtf8(c.testo).contains(u',')) {
            EXPECT_EQ(punti[0].quota, 12.3);
            EXPECT_EQ(punti[0].quotaMm, 12300);
        } else {
            EXPECT_EQ(punti[0].quota, c.metri);
            EXPECT_EQ(punti[0].quotaMm, c.mm);
        }
    }
}

TEST(PuntiSchizzo, AValueBeyondTheKeptMillimetresIsRefusedNamingThePoint) {
    // 2^53 mm and 2 mm more (the next double), either sign, and a text beyond the doubles.
    for (const char* fuori : {"9007199254740.994", "-9007199254740.994", "1E400"}) {
        SCOPED_TRACE(fuori);
        try {
            Leggi({{"A1", "10", "20", "30"}, {"B22", "10", fuori, "0"}});
            ADD_FAILURE() << "accepted";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 6);
            EXPECT_TRUE(e.descrizione().contains(U("\"B22\" (riga 2)")))
                << e.descrizione().toStdString();
            EXPECT_TRUE(e.descrizione().contains(U("Nord"))) << e.descrizione().toStdString();
        }
    }
}

// A grid of thousands of rows is read in parts: the points still come in grid order, a blank
// row in the middle is passed over, and of two rows beyond the kept millimetres the one higher in
// the grid is named, whichever part it falls in.
TEST(PuntiSchizzo, ALargeGridReadInGridOrderNamingTheFirstRowInError) {
    constexpr int NumeroRighe = 9000;
    ModelloGriglia g;
    g.setCols(5);
    g.setRows(NumeroRighe + 1);
    for (int r = 1; r <= NumeroRighe; ++r) {
        if (r == 5000)
            continue;
        g.setTextMatrix(r, 1, U("P%1").arg(r));
        g.setTextMatrix(r, 2, QString::number(r));
        g.setTextMatrix(r, 3, QString::number(2 * r));
    }
    const auto primoInErrore = [&g] {
        try {
            LeggiPuntiSchizzo(g);
            return QString();
        } catch (const Errore& e) {
            return e.descrizione().section(u' ', 2, 4);
        }
    };
    g.setTextMatrix(7001, 4, U("1E13"));
    g.setTextMatrix(3001, 2, U("-1E13"));
    EXPECT_EQ(primoInErrore(), U("\"P3001\" (riga 3001)"));
    g.setTextMatrix(3001, 2, U("3001"));
    EXPECT_EQ(primoInErrore(), U("\"P7001\" (riga 7001)"));
    g.setTextMatrix(7001, 4, U("0"));

    const std::vector<RigaPuntoSchizzo> punti = LeggiPuntiSchizzo(g);
    ASSERT_EQ(punti.size(), std::size_t(NumeroRighe - 1));
    for (std::size_t i = 0; i < punti.size(); ++i) {
        const int riga = static_cast<int>(i) + (i < 4999 ? 1 : 2);
        ASSERT_EQ(punti[i].riga, riga);
        ASSERT_EQ(punti[i].id, U("P%1").arg(riga));
        ASSERT_EQ(punti[i].nordMm, 2000 * riga);
    }
}

// Slices made by threads at uneven speeds are used in their order, and the first slice in order
// that fails is the error, after every slice before it was used; a later failure is not seen.
TEST(PuntiSchizzo, SlicesUsedInOrderUpToTheFirstThatFails) {
    for (const std::size_t fili : {std::size_t{1}, std::size_t{4}}) {
        SCOPED_TRACE(fili);
        std::vector<std::size_t> usate;
        try {
            FetteInOrdine(
                40, fili,
                [](std::size_t k) {
                    // Later slices are quicker, so they are done before earlier ones.
                    std::this_thread::sleep_for(std::chrono::microseconds(50 * (40 - k)));
                    if (k == 17 || k == 30)
                        throw Errore(static_cast<long>(k), QString());
                    return k;
                },
                [&usate](std::size_t&& k) { usate.push_back(k); });
            ADD_FAILURE();
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 17);
        }
        std::vector<std::size_t> attese(17);
        std::iota(attese.begin(), attese.end(), std::size_t{0});
        EXPECT_EQ(usate, attese);
    }
}

struct LavoroSchizzo {
    LavoroSchizzo() : lavoro(prova::CreaLavoroProva(percorso())) { VerificaDBpregeo8(lavoro); }
    QString percorso() const { return cartella.file(U("LAVORO.mdb")); }
    QString Sql(const char* comandi) const {
        return prova::Sqlite3(percorso(), U(comandi)).value_or(QString());
    }

    prova::CartellaProva cartella;
    db::Database lavoro;
};

TEST(PuntiSchizzo, TableRefilledInGridOrderWithIdsOfTwentyCharacters) {
    LavoroSchizzo p;
    p.lavoro.Execute(U("INSERT INTO Pregeo8_ORD (Punto, X, Y, Z) VALUES ('OLD', 1, 2, 3);"));
    RiempiPuntiSchizzo(p.lavoro, Leggi({
                                     {"200", "1234.5", "5678.25", "12,5"},
                                     {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "-1.25", "0", "0"},
                                     {"", "3", "", ""},
                                     {"", "", "", ""},
                                 }));
    // The height "12,5" reads 12.5; an empty id is stored as 20 blanks; a blank row is no point.
    EXPECT_EQ(p.Sql("SELECT '[' || Punto || ']', X, Y, Z FROM Pregeo8_ORD ORDER BY rowid;"),
              U("[200                 ]|1234500.0|5678250.0|12500.0\n"
                "[ABCDEFGHIJKLMNOPQRST]|-1250.0|0.0|0.0\n"
                "[                    ]|3000.0|0.0|0.0\n"));
}

TEST(PuntiSchizzo, AFailedRefillKeepsTheEarlierRows) {
    LavoroSchizzo p;
    p.lavoro.Execute(U("INSERT INTO Pregeo8_ORD (Punto, X, Y, Z) VALUES ('OLD', 1, 2, 3);"));
    // A table of that name whose X is 16-bit, as an old job may have: the second point does
    // not fit, after the table was emptied and the first point added.
    db::Database& db = p.lavoro;
    db.Execute(U("DROP TABLE Pregeo8_ORD;"));
    constexpr CampoSchema campi[] = {
        CampoSchema::Testo("Punto", 20), CampoSchema::Numero("X", db::dbInteger),
        CampoSchema::Numero("Y", db::dbLong), CampoSchema::Numero("Z", db::dbLong)};
    CreaTabellaSchema(db, {"Pregeo8_ORD", campi, false});
    db.Execute(U("INSERT INTO Pregeo8_ORD (Punto, X, Y, Z) VALUES ('OLD', 1, 2, 3);"));
    const auto punti = Leggi({{"1", "1", "0", "0"}, {"2", "100", "0", "0"}});
    EXPECT_THROW(RiempiPuntiSchizzo(db, punti), Errore);
    EXPECT_EQ(p.Sql("SELECT Punto, X FROM Pregeo8_ORD;"), U("OLD|1\n"));
}

// A refill that is handed no points (those of the grid were refused while the table was being
// emptied) adds nothing and keeps the rows it had emptied.
TEST(PuntiSchizzo, ARefillHandedNoPointsKeepsTheEarlierRows) {
    LavoroSchizzo p;
    p.lavoro.Execute(U("INSERT INTO Pregeo8_ORD (Punto, X, Y, Z) VALUES ('OLD', 1, 2, 3);"));
    int chieste = 0;
    RiempiPuntiSchizzo(p.lavoro, [&chieste]() -> const std::vector<RigaPuntoSchizzo>* {
        ++chieste;
        return nullptr;
    });
    EXPECT_EQ(chieste, 1);
    EXPECT_EQ(p.Sql("SELECT Punto, X FROM Pregeo8_ORD;"), U("OLD|1.0\n"));
}

// A refill of many points, written many rows to a statement, into the table as the program
// makes it (doubles) and into an old job's whose X alone is a double: every point once, in
// grid order, with the type of the job's own field; and an old job's 16-bit Z that refuses a point
// after whole statements of rows were written keeps the earlier rows alone.
TEST(PuntiSchizzo, ARefillOfManyPointsWritesEachOnceInGridOrder) {
    constexpr int Punti = 123; // more than two statements' worth, and some over
    constexpr int Alto = 120;  // the point whose height, 40 m, is beyond 16 bits of millimetres
    std::vector<std::array<QByteArray, 4>> testi;
    for (int i = 1; i <= Punti; ++i)
        testi.push_back({"P" + QByteArray::number(i), QByteArray::number(i) + ".5",
                         "-" + QByteArray::number(i),
                         i == Alto ? QByteArray("40") : "0.00" + QByteArray::number(i % 10)});
    Righe righe;
    for (const auto& t : testi)
        righe.push_back({t[0].constData(), t[1].constData(), t[2].constData(), t[3].constData()});
    const auto punti = Leggi(righe);
    // Each row worked by hand from its texts: P<i>, i + 0.5 m, -i m, (i mod 10) mm or 40 m.
    // A double field shows its whole millimetres with ".0", an integer one without.
    const auto Attese = [](const char* formaX, const char* formaYZ) {
        QString attese;
        for (int i = 1; i <= Punti; ++i)
            attese += U("P%1|").arg(i) + U(formaX).arg(i * 1000 + 500) + u'|' +
                      U(formaYZ).arg(-i * 1000) + u'|' +
                      U(formaYZ).arg(i == Alto ? 40000 : i % 10) + u'\n';
        return attese;
    };
    const char* const Elenco = "SELECT trim(Punto), X, Y, Z FROM Pregeo8_ORD ORDER BY rowid;";
    const auto TabellaVecchia = [](db::Database& db, db::TipoCampo tipoX, db::TipoCampo tipoZ) {
        db.Execute(U("DROP TABLE Pregeo8_ORD;"));
        const CampoSchema campi[] = {
            CampoSchema::Testo("Punto", 20), CampoSchema::Numero("X", tipoX),
            CampoSchema::Numero("Y", db::dbLong), CampoSchema::Numero("Z", tipoZ)};
        CreaTabellaSchema(db, {"Pregeo8_ORD", campi, false});
        db.Execute(U("INSERT INTO Pregeo8_ORD (Punto, X, Y, Z) VALUES ('OLD', 1, 2, 3);"));
    };

    LavoroSchizzo nuovo;
    RiempiPuntiSchizzo(nuovo.lavoro, punti);
    EXPECT_EQ(nuovo.Sql(Elenco), Attese("%1.0", "%1.0"));

    LavoroSchizzo doppio;
    TabellaVecchia(doppio.lavoro, db::dbDouble, db::dbLong);
    RiempiPuntiSchizzo(doppio.lavoro, punti);
    EXPECT_EQ(doppio.Sql(Elenco), Attese("%1.0", "%1"));

    LavoroSchizzo vecchio;
    TabellaVecchia(vecchio.lavoro, db::dbLong, db::dbInteger);
    EXPECT_THROW(RiempiPuntiSchizzo(vecchio.lavoro, punti), Errore);
    EXPECT_EQ(vecchio.Sql("SELECT Punto, X FROM Pregeo8_ORD;"), U("OLD|1\n"));
}

TEST(PuntiSchizzo, ListOfTrimmedIdsAtTheStoredMillimetres) {
    const auto punti = Leggi({
        {" 12 ", "100.0004", "200.0006", "5"},
        {"ABCDEFGHIJKLMNOPQRS T", "1", "2", "0"}, // cut to 20 leaves a blank at the end
    });
    const std::vector<PuntoSchizzo> lista = ListaPuntiSchizzo(punti);
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].id, U("12"));
    EXPECT_EQ(lista[0].est, 100.0);
    EXPECT_EQ(lista[0].nord, 200.001);
    EXPECT_EQ(lista[1].id, U("ABCDEFGHIJKLMNOPQRS"));
}

TEST(PuntiSchizzo, ExtentAndFrameFromTheFirstPoint) {
    struct Caso {
        Righe righe;
        TelaioPF telaio;
    } casi[] = {
        // 1234.5..1399.9 east: 1200-1400; north 50..50: 0-100.
        {{{"a", "1234.5", "50", "0"}, {"b", "1399.9", "50", "0"}}, {1200, 1400, 0, 100}},
        // A maximum of exactly 1400 still has the frame above it; -150 rounds down to -200.
        {{{"a", "1400", "-150", "0"}, {"b", "1300", "-100", "0"}}, {1300, 1500, -200, 0}},
        // All beyond 1 000 000: the extent is theirs, not ±1 000 000.
        {{{"a", "1000250", "2000050", "0"}, {"b", "1000150", "2000010", "0"}},
         {1000100, 1000300, 2000000, 2000100}},
        // A row left blank between points is no point at (0, 0): 1234.5..1300 east and
        // 2010..2050 north give 1200-1400 and 2000-2100.
        {{{"a", "1234.5", "2050", "0"}, {"", "", " ", ""}, {"b", "1300", "2010", "0"}},
         {1200, 1400, 2000, 2100}},
    };
    for (const Caso& c : casi) {
        const EstremiPunti estremi = EstremiPuntiSchizzo(Leggi(c.righe));
        ASSERT_FALSE(estremi.vuoti);
        const TelaioPF t = TelaioDegliEstremi(estremi);
        EXPECT_EQ(t.e0, c.telaio.e0);
        EXPECT_EQ(t.e1, c.telaio.e1);
        EXPECT_EQ(t.n0, c.telaio.n0);
        EXPECT_EQ(t.n1, c.telaio.n1);
    }
    EXPECT_TRUE(EstremiPuntiSchizzo({}).vuoti);
    // A new grid's single empty row holds no point.
    EXPECT_TRUE(Leggi({{"", "", "", ""}}).empty());
}

} // namespace
} // namespace gravo
