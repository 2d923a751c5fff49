// The survey sketch's DXF drawing: its parameters, the title's reference, and a fixture book
// drawn and read back by ezdxf.
#include "pregeo/core/schema_rilievo.h"

#include "dxf/core/disegno_prova.h"
#include "dxf/core/globali_dxf.h"
#include "dxf/core/stato_dxf.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/core/memorizza_grafica.h"
#include "support/cartella_bloccata.h"
#include "support/cartella_prova.h"
#include "support/disco_simulato.h"
#include "support/lavoro_prova.h"
#include "support/stampa_qt.h"
#include "support/strumento_esterno.h"
#include "support/strumento_ezdxf.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;
namespace T = testi_schema_dxf;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

std::vector<RigaLibretto> Libro(const std::vector<const char*>& linee) {
    std::vector<RigaLibretto> righe;
    for (const char* linea : linee)
        righe.push_back(RigaDaLinea(U(linea)));
    return righe;
}

QStringList Testi(std::initializer_list<const char*> testi) {
    QStringList elenco;
    for (const char* t : testi)
        elenco << U(t);
    return elenco;
}

TEST(SchemaRilievoParametri, BoxesAsTheDrawingTakesThem) {
    const struct {
        QStringList dati;
        ParametriSchema attesi;
    } casi[] = {
        // The tab's initial texts.
        {Testi({"2000", "", "0.4", "0.7", "3", "3"}), {2000, "", 0.4f, 0.7f, 3, 3}},
        // No scale, or 0, is 1:1000; "," reads as "."; three decimals, a half away from zero.
        {Testi({"", "Roma", "0,4", "1.2345", "2,0004", "abc"}), {1000, "Roma", 0.4f, 1.235f, 2, 0}},
        {Testi({"0", " San Donà ", "", "", "", ""}), {1000, " San Donà ", 0, 0, 0, 0}},
        {Testi({"500x", "", "10", "0.0005", "123456.5", "-1,5"}),
         {500, "", 10, 0.001f, 123456.5f, -1.5f}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(LeggiParametriSchema(c.dati), c.attesi) << c.dati.join('|').toStdString();
}

TEST(SchemaRilievoParametri, ReferenceOfTheHeader) {
    // Protocol 123456 with blanks about it, dated the 15th of March 2024.
    EXPECT_EQ(AllegatoSchema(Libro({"9|1|2|", "0|15032024| 123456 |H501|0120|"})), U("123456/24"));
    EXPECT_EQ(AllegatoSchema(Libro({"0||||"})), U("/"));
    try {
        AllegatoSchema(Libro({"9|1|2|", "1|100|1.5||"}));
        ADD_FAILURE();
    } catch (const Errore& e) {
        EXPECT_EQ(e.descrizione(), U(T::SenzaIntestazione));
    }
}

// A book with two stations sighting each other and the two fiducial points, a third station
// that is not among the points, and line-list records of every kind of code.
const std::vector<const char*> LibroProva = {
    "0|15032024| 123456 |H501|0120|",
    "9|2|1|",
    "1|100|1.500||",
    "2|200|0.0000|100.0000|50.000||",
    "2|PF12/0034/A123|50.0000|100.0000|44.721||",
    "2|10|60.0000|100.0000|14.142||",
    "1|200|1.500||",
    "2|100|200.0000|100.0000|50.000||",
    "2|PF15/0034/A123|20.0000|100.0000|60.000||",
    "1|300|1.500||",
    "2|PF12/0034/A123|10.0000|100.0000|10.000||",
    "8|PF12/0034/A123|1020.000|2040.000||",
    "8|PF15/0034/A123|1060.000|2060.000||",
    "7|2|10|11|RD|",
    "7|0|12|VP|",
    "7|2|12|13|N|",
    "7|2|13|14|",
    "7|1|15|PV|",
    "7|1|16|PD|",
    "7|2|14|99|V|",
};

// Points and their heights (0: none).
const std::vector<std::pair<PuntoSchizzo, double>> PuntiProva = {
    {{U("100"), 1000, 2000}, 100.5},
    {{U("200"), 1050, 2000}, 0},
    {{U("PF12/0034/A123"), 1020, 2040}, 12.5},
    {{U("PF15/0034/A123"), 1060, 2060}, 0.5},
    {{U("10"), 1010, 2010}, 0},
    {{U("11"), 1011, 2011}, 0},
    {{U("12"), 1012, 2012}, 0},
    {{U("13"), 1013, 2013}, 0},
    {{U("14"), 1014, 2014}, 0},
    {{U("15"), 1015, 2015}, 0},
    {{U("16"), 1016, 2016}, 3.25},
};

// What ezdxf finds: the audit's errors, the entities by kind and layer, and the texts, lines,
// circles and dots with their places, sizes, colours and line types.
QJsonObject LettoDaEzdxf(const QString& percorso) {
    const QString script = QStringLiteral(R"(
import ezdxf, sys, json
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
m = doc.modelspace()
conta = {}
for e in m:
    k = e.dxftype() + "/" + e.dxf.layer
    conta[k] = conta.get(k, 0) + 1
r = lambda v: round(v, 6)
print(json.dumps({
    "errori": len(audit.errors),
    "conta": conta,
    "ltscale": doc.header["$LTSCALE"],
    "testi": [[e.dxf.layer, e.dxf.text, r(e.dxf.insert[0]), r(e.dxf.insert[1]), r(e.dxf.height),
               e.dxf.color, r(e.dxf.width), e.dxf.style]
              for e in m.query("TEXT")
              if not (e.dxf.layer == "TESTO" and e.dxf.text.strip().lstrip("-").isdigit())],
    "linee": [[r(e.dxf.start[0]), r(e.dxf.start[1]), r(e.dxf.end[0]), r(e.dxf.end[1]),
               e.dxf.color, e.dxf.linetype] for e in m.query('LINE[layer=="LINEE"]')],
    "cerchi": [[e.dxf.layer, r(e.dxf.center[0]), r(e.dxf.center[1]), r(e.dxf.radius), e.dxf.color]
               for e in m.query("CIRCLE")],
    "pallini": [[e.dxf.color, r(e.dxf.default_start_width)] + [r(c) for v in e.vertices
                for c in list(v.dxf.location)[:2]] for e in m.query("POLYLINE")],
}))
)");
    QString uscita;
    EXPECT_TRUE(EseguiEzdxf(script, {percorso}, &uscita));
    return QJsonDocument::fromJson(uscita.toUtf8()).object();
}

QJsonArray Riga(std::initializer_list<QJsonValue> valori) {
    return QJsonArray(valori);
}

// The lines of the drawing's LAYER table, from its "  0" "TABLE" to its "ENDTAB".
QStringList TabellaLayer(const QStringList& righe) {
    for (qsizetype i = 1; i + 2 < righe.size(); ++i)
        if (righe[i] == QLatin1String("TABLE") && righe[i + 2] == QLatin1String("LAYER"))
            return righe.mid(i - 1, righe.indexOf(QStringLiteral("ENDTAB"), i) - i + 2);
    return {};
}

class SchemaRilievoDisegno : public ::testing::Test {
protected:
    SchemaRisolto Scrivi(QChar separatore, const QStringList& dati = Testi({"2000", "Roma", "0.4",
                                                                            "0.7", "3", "3"})) {
        DisegnoSchema d;
        d.parametri = LeggiParametriSchema(dati);
        d.allegato = AllegatoSchema(Libro(LibroProva));
        d.schema = EstraiColleg(Libro(LibroProva));
        for (const auto& [punto, quota] : PuntiProva) {
            d.punti.push_back(punto);
            d.quote.push_back(quota);
        }
        // East 1000 to 1060, north 2000 to 2060: the frame 1000-1100 by 2000-2100.
        GlobaliDxf g{1000, 1100, 2000, 2100, 3, 3, 15};
        SchemaRisolto risolto;
        ScriviDisegno(disegno, [&](ScritturaTesto& canale) {
            risolto = SchemaRilievo8(d, g, QStringLiteral("ROMANS"), separatore, canale);
        });
        return risolto;
    }

    CartellaProva cartella;
    QString disegno = cartella.file("LAVORO.dxf");
};

TEST_F(SchemaRilievoDisegno, FixtureBookReadByEzdxf) {
    const SchemaRisolto risolto = Scrivi(u',');
    const QJsonObject d = LettoDaEzdxf(disegno);
    EXPECT_EQ(d["errori"].toInt(), 0);
    EXPECT_EQ(d["ltscale"].toDouble(), 15.0);

    // Eleven points; circles for the two stations among them and the two fiducial points;
    // heights for the four points whose height is not 0; the two fiducial points give the same
    // side twice, three connections, four boundary lines, a dot and a circle.
    const QJsonObject conta = d["conta"].toObject();
    const std::pair<const char*, int> attesi[] = {
        {"POINT/PT", 11}, {"CIRCLE/PT", 4},  {"TEXT/DSST", 4},      {"TEXT/DSPT", 7},
        {"TEXT/DSQT", 4}, {"LINE/LINEE", 9}, {"POLYLINE/LINEE", 1}, {"CIRCLE/LINEE", 1},
    };
    for (const auto& [chiave, numero] : attesi)
        EXPECT_EQ(conta[U(chiave)].toInt(), numero) << chiave;
    EXPECT_GT(conta["LINE/PARAM"].toInt(), 0);
    EXPECT_EQ(conta.size(), std::size(attesi) + 2) << "only the frame and titles besides";

    // Titles at x = 1000 and y = 2000 - 7h, -10h, -13h, -16h, -19h with h = 3; then the
    // station 100 at (1000, 2000): name at (1003, 2000.75), height at (1003, 1996.25); a point
    // of height 0 has no height label; fiducial points in green (3), the others in red (1).
    const QJsonArray testi = d["testi"].toArray();
    const QJsonArray titoli = {
        Riga({"TESTO", "SCHEMA DEL RILIEVO", 1000, 1979, 6.6, 256, 1, "TESTO"}),
        Riga({"TESTO", "Comune di Roma", 1000, 1970, 4.5, 256, 1, "TESTO"}),
        Riga({"TESTO", "Foglio n. 12", 1000, 1961, 4.5, 256, 1, "TESTO"}),
        Riga({"TESTO", "Disegno scala 1:2000", 1000, 1952, 4.5, 256, 1, "TESTO"}),
        Riga({"TESTO", "Allegato al tipo pr. n. 123456/24", 1000, 1943, 4.5, 256, 1, "TESTO"}),
    };
    QJsonArray titoliLetti;
    QJsonArray etichette;
    for (const QJsonValue& t : testi)
        (t.toArray()[0] == QJsonValue("TESTO") ? titoliLetti : etichette).append(t);
    ASSERT_EQ(titoliLetti.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QJsonArray letto = titoliLetti[i].toArray();
        EXPECT_EQ(letto[1], titoli[i].toArray()[1]);
        EXPECT_EQ(letto[2], titoli[i].toArray()[2]);
        EXPECT_EQ(letto[3], titoli[i].toArray()[3]);
        EXPECT_NEAR(letto[4].toDouble(), titoli[i].toArray()[4].toDouble(), 1e-6);
        EXPECT_EQ(letto[5], titoli[i].toArray()[5]);
    }
    const QJsonArray attese[] = {
        Riga({"DSST", "100", 1003, 2000.75, 3, 1, 0.8, "TESTO"}),
        Riga({"DSQT", "100,50", 1003, 1996.25, 3, 1, 0.8, "TESTO"}),
        Riga({"DSST", "200", 1053, 2000.75, 3, 1, 0.8, "TESTO"}),
        Riga({"DSST", "PF12/0034/A123", 1023, 2040.75, 3, 3, 0.8, "TESTO"}),
        Riga({"DSQT", "12,50", 1023, 2036.25, 3, 3, 0.8, "TESTO"}),
        Riga({"DSST", "PF15/0034/A123", 1063, 2060.75, 3, 3, 0.8, "TESTO"}),
        Riga({"DSQT", ",50", 1063, 2056.25, 3, 3, 0.8, "TESTO"}),
        Riga({"DSPT", "10", 1013, 2010.75, 3, 1, 0.8, "TESTO"}),
    };
    ASSERT_GE(etichette.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(etichette[i].toArray(), attese[i]) << i;
    EXPECT_EQ(etichette.last().toArray(),
              Riga({"DSQT", "3,25", 1019, 2012.25, 3, 1, 0.8, "TESTO"}));

    // The fiducial side both ways in green, no line type; connections red and dashed; the
    // boundaries RD, VP, N and the code of two blanks.
    EXPECT_EQ(d["linee"].toArray(), QJsonArray({
                                        Riga({1020, 2040, 1060, 2060, 3, "BYLAYER"}),
                                        Riga({1060, 2060, 1020, 2040, 3, "BYLAYER"}),
                                        Riga({1000, 2000, 1050, 2000, 1, "DASHED"}),
                                        Riga({1000, 2000, 1020, 2040, 1, "DASHED"}),
                                        Riga({1050, 2000, 1060, 2060, 1, "DASHED"}),
                                        Riga({1010, 2010, 1011, 2011, 1, "DASHED"}),
                                        Riga({1011, 2011, 1012, 2012, 3, "DOT"}),
                                        Riga({1012, 2012, 1013, 2013, 7, "BYLAYER"}),
                                        Riga({1013, 2013, 1014, 2014, 256, "BYLAYER"}),
                                    }));
    // Station circles of radius 0.4, fiducial ones of 0.7 (single precision as written), the
    // "PD" circle at its point; the "PV" dot of width 0.7 centred on its point.
    const QJsonArray cerchi = d["cerchi"].toArray();
    ASSERT_EQ(cerchi.size(), 5);
    EXPECT_EQ(cerchi[0].toArray(), Riga({"PT", 1000, 2000, 0.4, 1}));
    EXPECT_EQ(cerchi[2].toArray(), Riga({"PT", 1020, 2040, 0.7, 3}));
    EXPECT_EQ(cerchi[4].toArray(), Riga({"LINEE", 1016, 2016, 0.7, 5}));
    EXPECT_EQ(d["pallini"].toArray(), QJsonArray({Riga({5, 0.7, 1014.65, 2015, 1015.35, 2015})}));

    // What could not be drawn: the connection of the station missing from the points and the
    // boundary to a missing point.
    EXPECT_EQ(risolto.collegamentiAlterati, Testi({"300 PF12/0034/A123"}));
    EXPECT_EQ(risolto.confiniMancanti, Testi({"14 99 V"}));
    EXPECT_TRUE(risolto.fiducialiMancanti.isEmpty());
}

// Radii of 0 mark stations and fiducial points with the point entity alone, as the tab's note
// promises, and leave the boundary symbols out: nothing of no size is drawn.
TEST_F(SchemaRilievoDisegno, RadiiOfZeroDrawNoCircles) {
    Scrivi(u'.', Testi({"2000", "Roma", "0", "0", "3", "3"}));
    const QJsonObject conta = LettoDaEzdxf(disegno)["conta"].toObject();
    EXPECT_EQ(conta["POINT/PT"].toInt(), 11);
    EXPECT_EQ(conta["LINE/LINEE"].toInt(), 9);
    for (const char* chiave : {"CIRCLE/PT", "CIRCLE/LINEE", "POLYLINE/LINEE"})
        EXPECT_FALSE(conta.contains(U(chiave))) << chiave;
}

// A drawing of thousands of points is made in parts: ezdxf finds every point once, with its
// name and height after it, in the order of the points, across the parts' seams.
TEST_F(SchemaRilievoDisegno, ManyPointsInTheirOrder) {
    constexpr int Punti = 9001;
    DisegnoSchema d;
    d.parametri = LeggiParametriSchema(Testi({"2000", "Roma", "0.4", "0.7", "3", "3"}));
    for (int i = 1; i <= Punti; ++i) {
        d.punti.push_back({QString::number(i), 1000.0 + i % 100, 2000.0 + i / 100});
        d.quote.push_back(i + 0.25);
    }
    GlobaliDxf g{1000, 1100, 2000, 2100, 3, 3, 15};
    ScriviDisegno(disegno, [&](ScritturaTesto& canale) {
        SchemaRilievo8(d, g, QStringLiteral("ROMANS"), u'.', canale);
    });
    // Each point's entities as "name/height", with the point entity's place checked against
    // the name's.
    const QString script = QStringLiteral(R"(
import ezdxf, sys
m = ezdxf.readfile(sys.argv[1]).modelspace()
voci, punto, nome = [], None, None
for e in m:
    if e.dxftype() == "POINT":
        punto = (e.dxf.location[0], e.dxf.location[1])
    elif e.dxf.layer == "DSPT":
        nome = e.dxf.text
        assert punto == (1000 + int(nome) % 100, 2000 + int(nome) // 100), nome
    elif e.dxf.layer == "DSQT":
        voci.append(nome + "/" + e.dxf.text)
print(",".join(voci))
)");
    QString uscita;
    ASSERT_TRUE(EseguiEzdxf(script, {disegno}, &uscita));
    QStringList attese;
    for (int i = 1; i <= Punti; ++i)
        attese << U("%1/%1.25").arg(i);
    EXPECT_EQ(uscita.trimmed(), attese.join(u','));
}

// A disk that fills while the points' entities, made on several threads, are being written:
// the error goes on once every thread is done, and the folder is left without a drawing.
TEST_F(SchemaRilievoDisegno, ADiskFullAmongThePointsLeavesNoDrawing) {
    DisegnoSchema d;
    d.parametri = LeggiParametriSchema(Testi({"2000", "Roma", "0.4", "0.7", "3", "3"}));
    for (int i = 1; i <= 9001; ++i) {
        d.punti.push_back({QString::number(i), 1000.0 + i % 100, 2000.0 + i / 100});
        d.quote.push_back(i + 0.25);
    }
    const GlobaliDxf g{1000, 1100, 2000, 2100, 3, 3, 15};
    // Some 250 bytes a point: the disk fills about the thousandth.
    for (const qint64 liberi : {qint64{4096}, qint64{300000}}) {
        SCOPED_TRACE(liberi);
        {
            DiscoSimulato disco(liberi);
            ScritturaTesto canale(disegno);
            try {
                SchemaRilievo8(d, g, QStringLiteral("ROMANS"), u'.', canale);
                canale.conferma();
                ADD_FAILURE();
            } catch (const Errore& e) {
                EXPECT_EQ(e.numero(), ErroreDiscoPieno);
            }
        }
        EXPECT_EQ(QDir(QFileInfo(disegno).absolutePath()).entryList(QDir::Files), QStringList());
    }
}

// The heights' labels: two decimals rounded halves away from zero, no integer digits below a
// metre, a sign only where a digit is left, every integer digit kept beyond the pattern's five.
// Worked by hand from the decimal value of each height.
TEST_F(SchemaRilievoDisegno, HeightLabels) {
    const std::vector<std::pair<double, const char*>> casi = {
        {100.5, "100,50"},
        {0.005, ",01"},
        {0.004, ",00"},
        {-0.004, ",00"},
        {-0.005, "-,01"},
        {-12.345, "-12,35"},
        {12.344, "12,34"},
        {0.999, "1,00"},
        {99999.995, "100000,00"},
        {2147483.647, "2147483,65"},
        {-2147483.648, "-2147483,65"},
        // Not whole millimetres: a value that a grid does not give.
        {12.3456, "12,35"},
        {0.0049999, ",00"},
        {1.2345e9, "1234500000,00"},
    };
    DisegnoSchema d;
    d.parametri = LeggiParametriSchema(Testi({"2000", "Roma", "0.4", "0.7", "3", "3"}));
    for (const auto& [quota, testo] : casi) {
        d.punti.push_back({U(testo), 1000, 2000});
        d.quote.push_back(quota);
    }
    GlobaliDxf g{1000, 1100, 2000, 2100, 3, 3, 15};
    ScriviDisegno(disegno, [&](ScritturaTesto& canale) {
        SchemaRilievo8(d, g, QStringLiteral("ROMANS"), u',', canale);
    });
    // Each height's text follows its layer's line by eight lines: x, y and height pairs, then
    // "  1".
    const QStringList righe = RigheDisegno(disegno);
    QStringList lette;
    for (qsizetype i = 0; i + 8 < righe.size(); ++i)
        if (righe[i] == QLatin1String("DSQT") && righe[i + 7] == QLatin1String("  1"))
            lette << righe[i + 8];
    QStringList attese;
    for (const auto& caso : casi)
        attese << U(caso.second);
    EXPECT_EQ(lette, attese);
}

// The layer table as the drawing writes it, line by line.
TEST_F(SchemaRilievoDisegno, LayerTableLineByLine) {
    Scrivi(u'.');
    QStringList attese = Testi({"  0", "TABLE", "  2", "LAYER", " 70", "     8"});
    const char* layer[][3] = {
        {"0", "     0", "     7"},     {"PT", "    64", "     1"},    {"DSPT", "    64", "     1"},
        {"DSST", "    64", "     1"},  {"DSQT", "    64", "     1"},  {"LINEE", "    64", "     1"},
        {"TESTO", "    64", "     5"}, {"PARAM", "    64", "     6"},
    };
    for (const auto& l : layer)
        attese << Testi(
            {"  0", "LAYER", "  2", l[0], " 70", l[1], " 62", l[2], "  6", "CONTINUOUS"});
    attese << Testi({"  0", "ENDTAB"});
    RigheUguali(TabellaLayer(RigheDisegno(disegno)), attese);
}

// The command on a job: the points grid as the workspace holds it (values right-aligned in
// their cells), the book of the fixture, the tab's texts.
struct LavoroSchema {
    LavoroSchema() {
        VerificaDBpregeo8(*lavoro.stato.DbLavoro);
        lavoro.stato.Separatori = {u'.', u','};
        griglia.setCols(5);
        griglia.setRows(1 + static_cast<int>(PuntiProva.size()));
        for (std::size_t i = 0; i < PuntiProva.size(); ++i) {
            const auto& [punto, quota] = PuntiProva[i];
            const int r = static_cast<int>(i) + 1;
            griglia.setTextMatrix(r, 1, punto.id);
            griglia.setTextMatrix(r, 2, QString::number(punto.est, 'f', 3).rightJustified(10));
            griglia.setTextMatrix(r, 3, QString::number(punto.nord, 'f', 3).rightJustified(10));
            griglia.setTextMatrix(r, 4, QString::number(quota, 'f', 3).rightJustified(10));
        }
    }
    // A run that draws: the one message of what is missing, then the success.
    void Disegna(const QStringList& dati) {
        ui.attendiMessaggio(U("Collegamento stazioni alterato: 300 PF12/0034/A123\n"
                              "Elenco confini non corretto: 14-99"));
        ui.attendiMessaggio(U(T::Creato) + QDir::toNativeSeparators(File(".dxf")));
        DisegnaSchemaRilievo(lavoro.stato, Libro(LibroProva), griglia, dati, ui);
    }
    QString File(const char* estensione) const {
        return lavoro.cartella.file(QStringLiteral("LAVORO") + U(estensione));
    }
    QString Ord() {
        return Sqlite3(lavoro.stato.PercorsoLavoro,
                       QStringLiteral("SELECT count(*), min(Punto), sum(X) FROM Pregeo8_ORD;"))
            .value_or(QString());
    }

    const QStringList Iniziali = Testi({"2000", "Roma", "0.4", "0.7", "3", "3"});
    LavoroProva lavoro{QStringLiteral("I")};
    ModelloGriglia griglia;
    InterazioneScritta ui;
};

class SchemaRilievoComando : public ::testing::Test, public LavoroSchema {
protected:
    void TearDown() override {
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    }
};

// The drawing replaces the user's, kept as .bak; the drawing values of the run stay; the table
// of sketch points holds the grid; what could not be drawn is said once, before the success.
TEST_F(SchemaRilievoComando, DrawsKeepsTheOldDrawingAndSaysWhatIsMissing) {
    lavoro.cartella.scrivi("LAVORO.dxf", "vecchio\r\n");
    Disegna(Iniziali);
    EXPECT_EQ(ui.contaBeep(), 0);
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.dxf.bak"), QByteArray("vecchio\r\n"));
    const GlobaliDxf& g = DxfDi(lavoro.stato);
    EXPECT_EQ((std::array{g.DxfXMin, g.DxfXMax, g.DxfYMin, g.DxfYMax}),
              (std::array{1000.0, 1100.0, 2000.0, 2100.0}));
    EXPECT_EQ(g.DxfScalaTipiLinea, 15.0f);
    EXPECT_EQ(g.DxfAltezzaTesto, 3.0f);
    // 11 points; the lowest id "10" padded to 20; east 1000 + 1050 + 1020 + 1060 + 1010 + 1011
    // + 1012 + 1013 + 1014 + 1015 + 1016 = 11221 m.
    EXPECT_EQ(Ord(), U("11|10                  |11221000.0\n"));
    const QJsonObject d = LettoDaEzdxf(File(".dxf"));
    EXPECT_EQ(d["errori"].toInt(), 0);
    EXPECT_EQ(d["conta"].toObject()["POINT/PT"].toInt(), 11);
    EXPECT_EQ(d["ltscale"].toDouble(), 15.0);
    // GDAL's reader finds every entity ezdxf finds, frame and titles included.
    int entita = 0;
    for (const QJsonValue& n : d["conta"].toObject())
        entita += n.toInt();
    const auto ogr = EseguiStrumento(U("ogrinfo"), "gdal-bin", {U("-al"), U("-so"), File(".dxf")});
    ASSERT_TRUE(ogr.has_value());
    EXPECT_TRUE(ogr->testo.contains(U("Feature Count: %1\n").arg(entita)))
        << ogr->testo.toStdString();

    // Again with no scale: 1:1000 and line-type scale 7.5; the second run draws the same
    // entities, not twice as many, keeps the user's drawing in its backup and says where the
    // drawing it replaced went instead.
    const QByteArray primo = lavoro.cartella.leggi("LAVORO.dxf");
    ui.attendiMessaggio(U("Collegamento stazioni alterato: 300 PF12/0034/A123\n"
                          "Elenco confini non corretto: 14-99"));
    ui.attendiMessaggio(U(T::Creato) + QDir::toNativeSeparators(File(".dxf")));
    ui.attendiMessaggio(U("Il disegno precedente \u00E8 stato conservato in %1, perch\u00E9 %2 "
                          "contiene un disegno che non \u00E8 stato creato dal programma.")
                            .arg(QDir::toNativeSeparators(File(".dxf.bak2")),
                                 QDir::toNativeSeparators(File(".dxf.bak"))));
    DisegnaSchemaRilievo(lavoro.stato, Libro(LibroProva), griglia,
                         Testi({"", "", "0.4", "0.7", "3", "3"}), ui);
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.dxf.bak2"), primo);
    EXPECT_EQ(DxfDi(lavoro.stato).DxfScalaTipiLinea, 7.5f);
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.dxf.bak"), QByteArray("vecchio\r\n"));
    const QJsonObject d2 = LettoDaEzdxf(File(".dxf"));
    EXPECT_EQ(d2["conta"].toObject(), d["conta"].toObject());
    EXPECT_EQ(d2["ltscale"].toDouble(), 7.5);
}

// The fixture's book in national-grid coordinates, every point moved 1 511 000 m east and
// 5 010 000 m north (east about 1 512 000 m, north about 5 012 000 m): the drawing is made,
// ezdxf finds no error in it and each label where the point was moved to, and the table holds
// the millimetres: east 11 221 m + 11 x 1 511 000 m = 16 632 221 m in all.
TEST_F(SchemaRilievoComando, NationalGridCoordinates) {
    for (int r = 1; r < griglia.Rows(); ++r) {
        const PuntoSchizzo& punto = PuntiProva[static_cast<std::size_t>(r - 1)].first;
        griglia.setTextMatrix(r, 2, QString::number(punto.est + 1511000, 'f', 3));
        griglia.setTextMatrix(r, 3, QString::number(punto.nord + 5010000, 'f', 3));
    }
    Disegna(Iniziali);
    EXPECT_EQ(Ord(), U("11|10                  |16632221000.0\n"));
    const GlobaliDxf& g = DxfDi(lavoro.stato);
    EXPECT_EQ((std::array{g.DxfXMin, g.DxfXMax, g.DxfYMin, g.DxfYMax}),
              (std::array{1512000.0, 1512100.0, 5012000.0, 5012100.0}));
    const QJsonObject d = LettoDaEzdxf(File(".dxf"));
    EXPECT_EQ(d["errori"].toInt(), 0);
    EXPECT_EQ(d["conta"].toObject()["POINT/PT"].toInt(), 11);
    // Point 100's name 3 m east of it and d/4 above, its height d/4 + h below.
    const QJsonArray testi = d["testi"].toArray();
    EXPECT_TRUE(testi.contains(Riga({"DSST", "100", 1512003, 5012000.75, 3, 1, 0.8, "TESTO"})));
    EXPECT_TRUE(testi.contains(Riga({"DSQT", "100.50", 1512003, 5011996.25, 3, 1, 0.8, "TESTO"})));
}

// A fiducial point missing from the grid: a beep, and its two sides and its station's connection
// named in the one message with the rest; the drawing is made all the same.
TEST_F(SchemaRilievoComando, MissingFiducialPointBeepsAndIsNamedOnce) {
    griglia.setTextMatrix(4, 1, U("X15"));
    ui.attendiMessaggio(U("Punti fiduciali non trovati: PF12/0034/A123 PF15/0034/A123\n"
                          "Punti fiduciali non trovati: PF15/0034/A123 PF12/0034/A123\n"
                          "Collegamento stazioni alterato: 200 PF15/0034/A123\n"
                          "Collegamento stazioni alterato: 300 PF12/0034/A123\n"
                          "Elenco confini non corretto: 14-99"));
    ui.attendiMessaggio(U(T::Creato) + QDir::toNativeSeparators(File(".dxf")));
    DisegnaSchemaRilievo(lavoro.stato, Libro(LibroProva), griglia, Iniziali, ui);
    EXPECT_EQ(ui.contaBeep(), 1);
    const QJsonObject conta = LettoDaEzdxf(File(".dxf"))["conta"].toObject();
    EXPECT_EQ(conta["LINE/LINEE"].toInt(), 2 + 4); // two connections, four boundary lines
    EXPECT_EQ(conta["TEXT/DSST"].toInt(), 3);
}

// A grid without points: a message, nothing written, the table as it was.
TEST_F(SchemaRilievoComando, EmptyGridWritesNothing) {
    Disegna(Iniziali);
    const QByteArray prima = lavoro.cartella.leggi("LAVORO.dxf");
    const QString ord = Ord();
    ModelloGriglia vuota;
    vuota.setCols(5);
    ui.attendiMessaggio(U(T::SenzaPunti).arg(QDir::toNativeSeparators(File(".dxf"))));
    DisegnaSchemaRilievo(lavoro.stato, Libro(LibroProva), vuota, Iniziali, ui);
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.dxf"), prima);
    EXPECT_EQ(Ord(), ord);
}

// Every failure leaves the drawing, the user's backup and the table of sketch points as they
// were, whether it comes before the drawing is written, while it is, or after it is in place.
TEST(SchemaRilievoFallimento, LeavesDrawingAndTable) {
    const struct {
        const char* caso;
        std::function<void(LavoroSchema&, std::vector<RigaLibretto>&)> prepara;
        const char* messaggio; // a part of the error's text
        bool tabella = true;   // whether the table can still be read
        qint64 disco = -1;     // bytes the disk takes before it is full
    } casi[] = {
        {"no header record",
         [](LavoroSchema&, std::vector<RigaLibretto>& libro) { libro.erase(libro.begin()); },
         T::SenzaIntestazione},
        {"a height beyond the millimetres the sketch keeps",
         [](LavoroSchema& t, auto&) { t.griglia.setTextMatrix(3, 4, U("1E13")); },
         "PF12/0034/A123"},
        {"a frame wider than 500 ticks",
         [](LavoroSchema& t, auto&) { t.griglia.setTextMatrix(11, 2, U("51000")); }, ""},
        {"the disk fills while the drawing is written", [](LavoroSchema&, auto&) {}, "Disco pieno",
         true, 4096},
        {"the table of sketch points cannot be refilled",
         [](LavoroSchema& t, auto&) {
             t.lavoro.stato.DbLavoro->Execute(U("DROP TABLE Pregeo8_ORD"));
         },
         "", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        LavoroSchema t;
        t.lavoro.cartella.scrivi("LAVORO.dxf", "utente\r\n");
        t.Disegna(t.Iniziali);
        const QByteArray disegno = t.lavoro.cartella.leggi("LAVORO.dxf");
        const QString ord = c.tabella ? t.Ord() : QString();
        std::vector<RigaLibretto> libro = Libro(LibroProva);
        c.prepara(t, libro);
        {
            DiscoSimulato disco(c.disco);
            try {
                // Another scale: a drawing that differs from the one in place.
                DisegnaSchemaRilievo(t.lavoro.stato, libro, t.griglia,
                                     Testi({"500", "Roma", "0.4", "0.7", "3", "3"}), t.ui);
                ADD_FAILURE();
            } catch (const Errore& e) {
                EXPECT_TRUE(e.descrizione().contains(U(c.messaggio)))
                    << e.descrizione().toStdString();
            }
        }
        EXPECT_EQ(t.lavoro.cartella.leggi("LAVORO.dxf"), disegno);
        EXPECT_EQ(t.lavoro.cartella.leggi("LAVORO.dxf.bak"), QByteArray("utente\r\n"));
        if (c.tabella) {
            EXPECT_EQ(t.Ord(), ord);
        }
        EXPECT_EQ(t.ui.errori(), QStringList());
    }
}

// A job folder the program may not write into: the old drawing stays, with no backup.
TEST_F(SchemaRilievoComando, UnwritableFolderLeavesTheOldDrawing) {
    lavoro.cartella.scrivi("LAVORO.dxf", "utente\r\n");
    {
        const prova::CartellaBloccata bloccata(lavoro.cartella.percorso());
        if (bloccata.Scrivibile())
            GTEST_SKIP() << "la cartella non si pu\u00F2 bloccare su questa macchina";
        EXPECT_THROW(DisegnaSchemaRilievo(lavoro.stato, Libro(LibroProva), griglia, Iniziali, ui),
                     Errore);
    }
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.dxf"), QByteArray("utente\r\n"));
    EXPECT_FALSE(QFileInfo::exists(File(".dxf.bak")));
}

} // namespace
} // namespace gravo
