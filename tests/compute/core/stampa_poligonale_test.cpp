// The traverse report: the option string and first page, the register's rows, page break and
// closure, the isolated-vertex sheets, and the whole report of the fixture job recorded for the
// preview, page by page.
#include "app/core/stato_programma.h"
#include "compute/core/fuori_centro.h"
#include "compute/core/lavoro_poligonale_prova.h"
#include "compute/core/pagine_registrate.h"
#include "compute/core/stampa_poligonale.h"
#include "compute/core/stampa_punti_battuti.h"
#include "compute/core/stampa_risultati_poligonale.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/stampa_qt.h"

#include <QDir>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

TEST(StampaPoligonale, OpzioniEPrimaPagina) {
    EXPECT_EQ(OpzioniStampa({true, true, true, true, true, true}), QStringLiteral("XXXXXX"));
    EXPECT_EQ(OpzioniStampa({false, true, false, true, false, false}), QStringLiteral(" X X  "));
    EXPECT_EQ(OpzioniStampa({false, false, true}), QStringLiteral("  X"));
    EXPECT_TRUE(NessunaScelta(QStringLiteral("      ")));
    EXPECT_FALSE(NessunaScelta(QStringLiteral("  X")));
    const std::pair<const char*, int> casi[] = {{"1", 0},   {"", -1},  {"12", 11},
                                                {"-5", -6}, {"7-", 6}, {"abc", -1}};
    for (const auto& [testo, numero] : casi) {
        EXPECT_EQ(NumPaginaIniziale(QString::fromLatin1(testo)), numero) << testo;
    }
}

// A traverse of n stations laid out by hand: every leg 100 m, partials alternately negative,
// zero and positive.
StatoPoligonale Traversa(int n) {
    StatoPoligonale p;
    for (int k = 0; k < 2; ++k) {
        EstremoFuoriCentro& e = p.FuoriCentro[k];
        e.PF = k == 0 ? QStringLiteral("PF01/0010/A123") : QStringLiteral("PF02/0010/A123");
        e.XPF = 1000 + 500 * k;
        e.YPF = 2000 + 300 * k;
        e.HzPF = k == 0 ? 150 : 250;
        e.Beta = 310.5 + k;
        e.AzimutPFTrig = 123.4567 + k;
        e.CorrezioneOrientamento = 12.3456;
    }
    p.Stazioni.resize(n + 2);
    for (int i = 1; i <= n + 1; ++i) {
        StazionePoligonale& s = p.Stazioni[i];
        s.Vertice = i <= n ? QStringLiteral("S%1").arg(i) : QStringLiteral(" P.F. chiusura");
        s.A_Azimut = QStringLiteral("%1.0000").arg(10 + i);
        s.I_Azimut = QStringLiteral("%1.0000").arg(200 + i);
        s.AzimutLato = 50;
        s.LatoMedio = 100;
        s.ParzialeX = (i % 3 - 1) * 70.0; // -70, 0, 70
        s.ParzialeY = -s.ParzialeX;
        s.CompensazioneX = 0.002;
        s.CompensazioneY = -0.003;
        s.CorrezioneCerchio = 1.5;
        s.CoordX = 1000 + 10 * i;
        s.CoordY = 2000 + 10 * i;
    }
    p.CorrezioneAngolare = 0.001;
    p.SommaLati = 100.0 * (n + 1);
    p.ErroreX = 0.012;
    p.ErroreY = -0.034;
    p.ErroreLineare = 0.036;
    p.TolleranzaLineare = 0.5;
    return p;
}

std::vector<QStringList> Registra(const StatoPoligonale& p, const char* opzioni, int& numPagina) {
    PagineRegistrate r;
    InterazioneScritta ui;
    PagineRapporto pagine{QStringLiteral("123456"), QStringLiteral("Geom. Rossi"), numPagina};
    StampaRisultatiPoligonale(p, QString::fromLatin1(opzioni), DatiRisultati{}, r.lavoro, pagine,
                              ui);
    numPagina = pagine.NumPagina;
    return r.fine();
}

// The register: page top, headings, opening rows, the leg rows at their places (partials in
// their sign halves, a zero partial under the plus sign), the closure rows and the closing
// line; a traverse passing row 70 goes on over a new page, but never for its last leg.
TEST(StampaRisultatiPoligonale, RegistroEInterruzioneDiPagina) {
    int numero = 4;
    const auto sette = Registra(Traversa(7), "   X  ", numero);
    ASSERT_EQ(sette.size(), 1u);
    EXPECT_EQ(numero, 5);
    const QStringList& p = sette[0];
    for (const char* atteso :
         {"sinistra(2|6|0| POLIGONALE)", "sinistra(3|39|0|TRA I PUNTI :)",
          "sinistra(4|113|0|Pag. n. 5)", "sinistra(5|39|0|PF01/0010/A123)",
          "destra(5|90.5|0|   1000.000)", "sinistra(7|39|0|PF02/0010/A123)",
          "destra(9|90.5|0|   -500.000)", "sinistra(10|110|0|pr. n. 1234/56)",
          "sinistra(11|7|0|Geom. Rossi)", "sinistra(13|8|0|NOME O)", "sinistra(15|8|0|VERTICI)",
          "verticale(6|12.5|16.5|3)", "sinistra(17|7|0|TRIG. d. e.)", "destra(17|44|0| 123.4567)",
          "sinistra(19|7|0|TRIG.)", "destra(19|33|0| 310.5000)", "sinistra(21|7|0|P.F. apertura)",
          "destra(21|90|0|   1000.000)",
          // Leg 1: angular correction, corrections and partials (ParzialeX 0: right half).
          "orizzontale(22.5|6|34|3)", "destra(22|44|0|-0.0010)", "destra(22|77|0| 0.002)",
          "destra(22|112|0|-0.003)", "destra(23|33|0| 350.0000)", "destra(24|44|0|  50.0000)",
          "destra(24|55|0|  100.000)", "destra(24|77|0|    0.000)", "destra(24|112|0|    0.000)",
          "destra(25|33|0| 150.0000)", "sinistra(27|7|0|S1)", "destra(27|33|0|   1.5000)",
          // Leg 2: ParzialeX 70 on the plus side, ParzialeY -70 on the minus side.
          "destra(30|77|0|   70.000)", "destra(30|101|0|   70.000)", "destra(29|33|0|  11.0000)",
          "destra(31|33|0| 202.0000)",
          // Leg 8, the closing PF, then the closure rows and the closing line.
          "sinistra(69|7|0| P.F. chiusura)", "destra(70|44|0|-0.0090)", "destra(71|33|0| 311.5000)",
          "sinistra(75|7|0|TRIG.)", "sinistra(77|7|0|TRIG. d. e.)", "destra(78|44|0| 124.4567)",
          "destra(80|55|0|  800.000)", "verticale(126|16.5|82.5|3)",
          "sinistra(84|6|0| Differenza X =  0.012   Differenza Y = -0.034   Errore lineare =  "
          "0.036  Tolleranza =  0.500)"}) {
        EXPECT_TRUE(p.contains(QString::fromUtf8(atteso))) << atteso;
    }
    // The closing PF's circle correction and the carried azimuth T of the closure rows.
    const ChiusuraCerchio c = CorrezioneCerchioChiusura(Traversa(7));
    EXPECT_NEAR(c.azimut, 311.5 - 50 + 50 - 200, 1e-9); // F = 250 - 200
    EXPECT_NEAR(c.correzione, c.azimut - 311.5, 1e-9);

    numero = 0;
    const auto otto = Registra(Traversa(8), "   X  ", numero);
    ASSERT_EQ(otto.size(), 2u);
    EXPECT_EQ(numero, 2);
    EXPECT_TRUE(otto[0].contains(QStringLiteral("sinistra(69|7|0|S8)")));
    EXPECT_TRUE(otto[0].contains(QStringLiteral("orizzontale(70.5|6|34|3)")));
    EXPECT_TRUE(otto[0].contains(QStringLiteral("verticale(102|16.5|71.5|3)")));
    EXPECT_TRUE(otto[1].contains(QStringLiteral("sinistra(4|113|0|Pag. n. 2)")));
    EXPECT_TRUE(otto[1].contains(QStringLiteral("sinistra(15|8|0|VERTICI)")));
    EXPECT_TRUE(otto[1].contains(QStringLiteral("sinistra(22|7|0| P.F. chiusura)")));
}

// The two tie-in sheets of one page: every number of both reductions at its row and column.
// Opening: PF (1000, 1000), trig (1100, 1100), PF read at 50, trig at 10, PF 5 m away:
// Dx = Dy = 100, d. e. = 50 gon, D = 100 / sin 50 = 141.421; V = 50 - 10 = 40;
// sin eps = -5 sin 40 / 141.421 = -0.0207813, eps = -1.3231 gon; beta = 10 - 1.3231 = 8.6769.
// Closing: PF (2000, 1000), trig (1900, 1100), PF read at 390, trig at 10: Dx = -100, Dy = 100,
// d. e. = atan(100 / -100) + 200 = 150, D = 141.421; V = 380 - 400 = -20;
// sin eps = -5 sin(-20) / 141.421 = 0.0109254, eps = 0.6955; beta = 10.6955.
// Rows: the opening block starts at row 0 (x TRIG. on row 9 ... V on row 29, the user's name
// on 31), the closing one at row 32, so its rows are the opening's plus 32.
TEST(StampaRisultatiPoligonale, SchedeFuoriCentroNumeriAlLoroPosto) {
    StatoPoligonale p;
    p.Stazioni.resize(3);
    const struct {
        double xTrig, yTrig, xPF, yPF, hzPF;
    } dati[] = {{1100, 1100, 1000, 1000, 50}, {1900, 1100, 2000, 1000, 390}};
    for (int k = 0; k < 2; ++k) {
        EstremoFuoriCentro& e = p.FuoriCentro[k];
        e.Trig = QStringLiteral("T%1").arg(k + 1);
        e.PF = QStringLiteral("PF%1").arg(k + 1);
        e.XTrig = dati[k].xTrig;
        e.YTrig = dati[k].yTrig;
        e.XPF = dati[k].xPF;
        e.YPF = dati[k].yPF;
        e.HzPF = dati[k].hzPF;
        e.HzTrig = 10;
        e.DistanzaPF = 5;
    }
    CalcolaFuoriCentro(p.FuoriCentro);
    int numero = 0;
    const auto pagine = Registra(p, "  X   ", numero);
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(numero, 1);
    const auto attesi = [](int r, const char* xTrig, const char* xPF, const char* dx,
                           const char* dy, const char* de, const char* deLungo, const char* yTrig,
                           const char* yPF, const char* hzPF, const char* v, const char* vLungo,
                           const char* eps, const char* beta) {
        const auto d = [&](int riga, int colonna, const char* testo) {
            return QStringLiteral("destra(%1|%2|0|%3)").arg(r + riga).arg(colonna).arg(testo);
        };
        return QStringList{d(9, 25, xTrig),
                           d(9, 51, dy),
                           d(10, 25, xPF),
                           d(11, 51, dx),
                           d(12, 25, dx),
                           d(13, 51, de),
                           d(16, 25, yTrig),
                           d(16, 58, dy),
                           d(17, 25, yPF),
                           d(18, 58, deLungo),
                           d(19, 25, dy),
                           d(20, 51, "  141.421"),
                           d(25, 122, "    10.0000"),
                           d(26, 20, hzPF),
                           d(26, 122, eps),
                           d(27, 20, "     10.0000"),
                           d(27, 44, "     5.000"),
                           d(27, 71, "     5.000"),
                           d(27, 89, v),
                           d(28, 103, eps),
                           d(28, 122, beta),
                           d(29, 20, vLungo),
                           d(29, 71, "   141.421")};
    };
    QStringList elementi =
        attesi(0, "    1100.000", "    1000.000", "     100.000", "     100.000", "   50.0000",
               "      50.0000", "    1100.000", "    1000.000", "     50.0000", "    40.0000",
               "     40.0000", "    -1.3231", "     8.6769");
    elementi += attesi(32, "    1900.000", "    2000.000", "    -100.000", "     100.000",
                       "  150.0000", "     150.0000", "    1100.000", "    1000.000",
                       "    390.0000", "   -20.0000", "    -20.0000", "     0.6955", "    10.6955");
    for (const QString& elemento : elementi) {
        EXPECT_TRUE(pagine[0].contains(elemento)) << elemento.toStdString();
    }
}

// Isolated vertices: one sheet for a vertex launched from a station, the vertex launched from
// the one just before continuing its table without a launching row, and a vertex launched from
// an earlier vertex on a sheet of its own with that vertex's row.
TEST(StampaRisultatiPoligonale, SchedeDeiVerticiIsolati) {
    StatoPoligonale p = Traversa(3);
    const auto vertice = [](const char* da, const char* nome, double x) {
        VerticeIsolato v;
        v.Lanciato_da = QString::fromLatin1(da);
        v.Vertice = QString::fromLatin1(nome);
        v.A_Azimut = QStringLiteral("10.5");
        v.I_Azimut = QStringLiteral("210.5");
        v.AzimutLato = 0; // partial X 50, Y 0
        v.LatoMedio = 50;
        v.CorrezioneCerchio = 2.25;
        v.CoordX = x;
        v.CoordY = 5000;
        return v;
    };
    p.Isolati = {vertice("S2", "V1", 3001), vertice("V1", "V2", 3002), vertice("V1", "V3", 3003)};
    p.Lanci = {{false, 2}, {true, 0}, {true, 0}};
    int numero = 10;
    const auto pagine = Registra(p, "    X ", numero);
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(numero, 12);
    const QStringList& prima = pagine[0];
    for (const char* atteso :
         {"sinistra(3|6|0| VERTICE ISOLATO)", "sinistra(5|113|0|Pag. n. 11)",
          "sinistra(7|110|0|pr. n. 1234/56)", "sinistra(8|7|0|Geom. Rossi)",
          "verticale(6|9.5|13.5|3)", "sinistra(14|7|0|S2)", "destra(14|90|0|   1020.000)",
          "destra(16|33|0|  10.5000)", "destra(17|44|0|   0.0000)", "destra(17|55|0|  50.000)",
          "destra(17|77|0|   50.000)", "destra(17|112|0|    0.000)", "destra(18|33|0| 210.5000)",
          "sinistra(20|7|0|V1)", "sinistra(26|7|0|V2)", "destra(26|90|0|   3002.000)",
          "verticale(126|13.5|28.5|3)"}) {
        EXPECT_TRUE(prima.contains(QString::fromUtf8(atteso))) << atteso;
    }
    EXPECT_EQ(TestiPagina(prima).count(QStringLiteral("V1")), 1); // V2 has no launching row
    const QStringList& seconda = pagine[1];
    EXPECT_TRUE(seconda.contains(QStringLiteral("sinistra(5|113|0|Pag. n. 12)")));
    EXPECT_TRUE(seconda.contains(QStringLiteral("sinistra(14|7|0|V1)")));
    EXPECT_TRUE(seconda.contains(QStringLiteral("destra(14|33|0|   2.2500)")));
    EXPECT_TRUE(seconda.contains(QStringLiteral("destra(14|90|0|   3001.000)")));
    EXPECT_TRUE(seconda.contains(QStringLiteral("sinistra(20|7|0|V3)")));

    // No isolated vertex: no page and no page number.
    numero = 3;
    EXPECT_TRUE(Registra(Traversa(3), "    X ", numero).empty());
    EXPECT_EQ(numero, 3);
}

class StampaPoligonaleTest : public ::testing::Test {
protected:
    StampaPoligonaleTest() {
        QDir().mkpath(cartella.cartellaProgramma());
        stato.CartellaProgramma = cartella.cartellaProgramma();
        stato.CartellaLavoro = cartella.percorso();
        stato.NomeLavoro = QStringLiteral("123456");
        stato.PercorsoLavoro = cartella.file("123456.mdb");
        stato.DbLavoro = CreaLavoroProva(stato.PercorsoLavoro);
        stato.ModoCalcolo = QStringLiteral("I");
        stato.Tolleranza = 0.03f;
        stato.Separatori = {u',', u'.'};
        stato.NomeUtente[0] = QStringLiteral("Geom. Mario Rossi");
        ScriviLavoroPoligonale(*stato.DbLavoro);
        db::Recordset rs = stato.DbLavoro->OpenRecordset(QStringLiteral("Dati_generali"));
        rs.Edit();
        rs.Fields(QStringLiteral("Descrizione")).SetValue(QStringLiteral("Frazionamento"));
        rs.Fields(QStringLiteral("Relazione")).SetValue(QStringLiteral("Relazione del rilievo."));
        rs.Update();
        rs.Close();
    }

    // Every page's texts.
    std::vector<QStringList> Testi(const std::vector<QStringList>& pagine) {
        std::vector<QStringList> testi;
        for (const QStringList& p : pagine) {
            testi.push_back(TestiPagina(p));
        }
        return testi;
    }

    CartellaProva cartella;
    StatoProgramma stato;
    InterazioneScritta ui;
};

// The fixture job with every section: cover, report, the two tie-in sheets on one page with
// the monograph picture that exists, the register, the isolated vertices V1 and V2 (launched
// from V1) on one sheet, then one page for each station or vertex with radiated points.
TEST_F(StampaPoligonaleTest, AnteprimaConTutteLeSezioni) {
    cartella.scrivi("123456_apertura.bmp", "BM");
    PagineRegistrate r;
    ASSERT_TRUE(RegistraStampaPoligonale(stato, ui, r.lavoro, TipoStampaPoligonale::TraFuoriCentro,
                                         QStringLiteral("XXXXXX"), 0));
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    const auto pagine = r.pagine();
    ASSERT_EQ(pagine.size(), 10u);
    const auto testi = Testi(pagine);
    EXPECT_TRUE(testi[0].contains(QStringLiteral("RILIEVO")));
    EXPECT_TRUE(testi[0].contains(QStringLiteral("Frazionamento")));
    EXPECT_TRUE(testi[1].contains(QStringLiteral("Pag. n. 1")));
    EXPECT_TRUE(testi[1].contains(QStringLiteral("Relazione del rilievo.")));
    // The tie-in sheets: the opening block above the closing one, the user's name between.
    const QStringList& fuori = testi[2];
    const qsizetype apertura = fuori.indexOf(QStringLiteral("APERTURA A TERRA"));
    const qsizetype nome = fuori.indexOf(QStringLiteral("Geom. Mario Rossi"));
    const qsizetype chiusura = fuori.indexOf(QStringLiteral("CHIUSURA A TERRA"));
    EXPECT_TRUE(apertura >= 0 && apertura < nome && nome < chiusura);
    EXPECT_TRUE(fuori.contains(QStringLiteral("Allegato al tipo pr. n. 1234/56")));
    EXPECT_TRUE(fuori.contains(QStringLiteral("MONOGRAFIA : stralcio planimetria fg. n.   12")));
    EXPECT_TRUE(fuori.contains(QStringLiteral("Comune di Comune di prova")));
    EXPECT_TRUE(fuori.contains(QStringLiteral("TRIG. T12")));
    EXPECT_TRUE(fuori.contains(QStringLiteral("P.F.  PF02/0010/A123")));
    EXPECT_EQ(pagine[2].filter(QStringLiteral("immagine(")),
              QStringList{QStringLiteral("immagine(5.5|70.5|56|15.25|%1)")
                              .arg(cartella.file("123456_apertura.bmp"))});
    EXPECT_EQ(pagine[2].filter(QStringLiteral("riquadro(")).size(), 2);
    // The register: page 3, the stations and the closing PF, the closure line.
    const QStringList& registro = testi[3];
    EXPECT_TRUE(registro.contains(QStringLiteral("Pag. n. 3")));
    for (const char* nomeStazione : {"S1", "S2", "s3", "S4", "P.F. chiusura"}) {
        EXPECT_TRUE(registro.contains(QString::fromLatin1(nomeStazione))) << nomeStazione;
    }
    EXPECT_TRUE(registro.last().startsWith(QStringLiteral("Differenza X =")));
    // Isolated vertices: one sheet, launched from S2, V2 going on below V1.
    const QStringList& vertici = testi[4];
    EXPECT_TRUE(vertici.contains(QStringLiteral("VERTICE ISOLATO")));
    EXPECT_TRUE(vertici.contains(QStringLiteral("Pag. n. 4")));
    EXPECT_LT(vertici.indexOf(QStringLiteral("S2")), vertici.indexOf(QStringLiteral("V1")));
    EXPECT_LT(vertici.indexOf(QStringLiteral("V1")), vertici.indexOf(QStringLiteral("V2")));
    // Radiated points: S1, S2, s3, V1, V2 (S4 has none), numbered on.
    const char* stazioni[] = {"S1", "S2", "s3", "V1", "V2"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(testi[5 + k].value(0),
                  QStringLiteral("VERTICE - %1 -   PUNTI BATTUTI").arg(stazioni[k]));
        EXPECT_EQ(testi[5 + k].value(1), QStringLiteral("Pag. n. %1").arg(5 + k));
    }
    // The print rewrites PUNTI as the listing does.
    EXPECT_EQ(cartella.leggi("programma/PUNTI"), "2                960.3015      2071.3981\r\n"
                                                 "6               1195.4965      2101.2451\r\n");
    QStringList sezioni;
    for (const QString& s : ui.stati()) {
        if (s.endsWith(QStringLiteral(", Prego attendere..."))) {
            sezioni << s.chopped(20);
        }
    }
    EXPECT_EQ(sezioni, (QStringList{"Stampa copertina", "Stampa relazione tecnica",
                                    "Stampa apertura e chiusura a terra", "Stampa poligonale",
                                    "Stampa vertici isolati", "Stampa punti battuti"}));
    EXPECT_EQ(ui.stati().last(), QStringLiteral("Pronto"));
}

// Only the cover: the traverse is still computed, but only the cover page is recorded; the
// unoriented print without its stations gives cover and report only.
TEST_F(StampaPoligonaleTest, SoloCopertinaESenzaVertici) {
    PagineRegistrate r;
    ASSERT_TRUE(RegistraStampaPoligonale(stato, ui, r.lavoro, TipoStampaPoligonale::TraFuoriCentro,
                                         QStringLiteral("X     "), 0));
    EXPECT_EQ(r.pagine().size(), 1u);
    PagineRegistrate n;
    ASSERT_TRUE(RegistraStampaPoligonale(stato, ui, n.lavoro, TipoStampaPoligonale::NonOrientata,
                                         QStringLiteral("XX "), 11));
    const auto testi = Testi(n.pagine());
    ASSERT_EQ(testi.size(), 2u);
    EXPECT_TRUE(testi[1].contains(QStringLiteral("Pag. n. 12")));
    EXPECT_EQ(stato.NumPagina, 12) << "the field book numbers on from the last page printed";
    EXPECT_FALSE(
        ui.stati().contains(QStringLiteral("Stampa vertici di poligonale, Prego attendere...")));
    // With its stations: the radiated points of the unoriented traverse, one page a station.
    PagineRegistrate v;
    ASSERT_TRUE(RegistraStampaPoligonale(stato, ui, v.lavoro, TipoStampaPoligonale::NonOrientata,
                                         QStringLiteral("  X"), 0));
    const auto vertici = Testi(v.pagine());
    ASSERT_EQ(vertici.size(), 5u);
    EXPECT_EQ(vertici[0].value(0), QStringLiteral("VERTICE - S1 -   PUNTI BATTUTI"));
    EXPECT_EQ(vertici[0].value(1), QStringLiteral("Pag. n. 1"));
    EXPECT_TRUE(
        ui.stati().contains(QStringLiteral("Stampa vertici di poligonale, Prego attendere...")));
}

// A failure while printing straight on the printer leaves nothing printed: the document is
// thrown away before anything was drawn.
TEST_F(StampaPoligonaleTest, StampaDirettaFallitaNonStampaNulla) {
    ModificaCampo(*stato.DbLavoro, "Poligonale", 2, "I_Zh/Disl", "0");
    SuperficieFinta stampante;
    LavoroStampa lavoro(stampante, stato.Separatori);
    StampaDirettaPoligonale(stato, ui, lavoro, TipoStampaPoligonale::TraFuoriCentro,
                            QStringLiteral("XXXXXX"), 0);
    EXPECT_EQ(ui.errori().size(), 1);
    EXPECT_EQ(stampante.testi(), QStringList());
    EXPECT_EQ(stampante.chiamate.filter(QStringLiteral("fine")), QStringList());
    EXPECT_EQ(ui.stati().last(), QStringLiteral("Pronto"));
}

// Nothing chosen: nothing recorded, no preview.
TEST_F(StampaPoligonaleTest, NessunaSceltaNessunaPagina) {
    PagineRegistrate r;
    EXPECT_FALSE(RegistraStampaPoligonale(stato, ui, r.lavoro, TipoStampaPoligonale::TraFuoriCentro,
                                          QStringLiteral("      "), 0));
    EXPECT_EQ(r.lavoro.FileSpool, 0);
    EXPECT_TRUE(QDir(r.lavoro.CartellaTemp()).entryList({"~GRV*.Tmp"}, QDir::Files).isEmpty());
}

// A computation that fails stops the print: the error box, status "Pronto", no page file left.
TEST_F(StampaPoligonaleTest, CalcoloFallitoNonStampaNulla) {
    ModificaCampo(*stato.DbLavoro, "Poligonale", 2, "I_Zh/Disl", "0");
    PagineRegistrate r;
    EXPECT_FALSE(RegistraStampaPoligonale(stato, ui, r.lavoro, TipoStampaPoligonale::TraFuoriCentro,
                                          QStringLiteral("XXXXXX"), 0));
    ASSERT_EQ(ui.errori().size(), 1);
    EXPECT_EQ(r.lavoro.FileSpool, 0);
    EXPECT_EQ(ui.stati().last(), QStringLiteral("Pronto"));
    EXPECT_TRUE(QDir(r.lavoro.CartellaTemp()).entryList({"~GRV*.Tmp"}, QDir::Files).isEmpty());
}

} // namespace
} // namespace gravo
