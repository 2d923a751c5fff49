#include "terrain/core/curve_livello.h"

#include "app/ui/processo_figlio.h"
#include "dxf/core/converti_dxf.h"
#include "platform/errore.h"
#include "platform/file/insieme_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/turno_file.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"
#include "support/registro_strace.h"
#include "support/strumento_ezdxf.h"
#include "terrain/core/modello_terreno.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <numbers>
#include <optional>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

using namespace prova;

Equidistanza E(const char* testo) {
    const std::optional<Equidistanza> e = LeggiEquidistanza(QString::fromLatin1(testo));
    EXPECT_TRUE(e.has_value()) << testo;
    return e.value_or(Equidistanza{1, 0});
}

// Levels are whole multiples of the interval, computed exactly before the one rounding: the
// level 1503 × 0.1 is the number a corner typed at 150.3 holds (1503 * 0.1 in doubles is not
// always so: 3 * 0.1 is 0.30000000000000004).
TEST(LeggiEquidistanza, MultipliEsatti) {
    EXPECT_EQ(E("3").Livello(50), 150.0);
    EXPECT_EQ(E("0.1").Livello(1503), 150.3);
    EXPECT_EQ(E("0.1").Livello(3), 0.3);
    EXPECT_EQ(E("0.25").Livello(-3), -0.75);
    EXPECT_EQ(E("001.50").Livello(7), 10.5);
    EXPECT_EQ(E(".5").Valore(), 0.5);
    EXPECT_EQ(E("2.").Valore(), 2.0);
    EXPECT_EQ(E("0.000000001").Livello(1000000000), 1.0);
    for (const char* rifiutata :
         {"", "0", "0.000", ".", "-1", "-0.5", "1.2.3", "1,5", "abc", "1234567890"})
        EXPECT_FALSE(LeggiEquidistanza(QString::fromLatin1(rifiutata)).has_value()) << rifiutata;
}

TEST(ChiaveDecimillesimi, ComeChiaveVertice) {
    const struct {
        std::int64_t x, y, z;
    } casi[] = {{0, 0, 0},
                {12345, -5, 1503000},
                {15200001234, 50300009999, -12345},
                {999999999999, -99999999999, 1}};
    for (const auto& c : casi)
        EXPECT_EQ(ChiaveDecimillesimi(c.x, c.y, c.z),
                  ChiaveVertice(static_cast<double>(c.x) / 1e4, static_cast<double>(c.y) / 1e4,
                                static_cast<double>(c.z) / 1e4));
    EXPECT_THROW(ChiaveDecimillesimi(1000000000000, 0, 0), Errore);
    EXPECT_THROW(ChiaveDecimillesimi(0, -100000000000, 0), Errore);
}

PuntoCurva P(double x, double y) {
    return {std::llround(x * 1e4), std::llround(y * 1e4)};
}

TEST(TagliaTriangolo, CasiDelTaglio) {
    struct Caso {
        const char* nome;
        VerticiTriangolo v;
        double livello;
        std::optional<std::pair<PuntoCurva, PuntoCurva>> atteso;
    } casi[] = {
        {"da lato a lato",
         {{{0, 0, 0}, {10, 0, 10}, {0, 10, 10}}},
         2.5,
         std::pair{P(2.5, 0), P(0, 2.5)}},
        // The corner on the level is met from its two sides; the repeat is skipped.
        {"vertice sul livello",
         {{{0, 0, 0}, {10, 0, 10}, {0, 10, 5}}},
         5,
         std::pair{P(5, 0), P(0, 10)}},
        // Reached through side 0-1 the corner's x is 13.436400000000006, through side 1-2
        // exactly 13.4364: one point all the same, and the segment reaches the far side.
        {"vertice con resto di calcolo",
         {{{84.7434, 0, 0}, {13.4364, 0, 5}, {50, 20, 10}}},
         5,
         std::pair{P(13.4364, 0), P(67.3717, 10)}},
        {"lato sul livello",
         {{{0, 0, 5}, {10, 0, 5}, {0, 10, 0}}},
         5,
         std::pair{P(0, 0), P(10, 0)}},
        {"tocca solo un vertice", {{{0, 0, 0}, {10, 0, 5}, {0, 10, 5}}}, 0, std::nullopt},
        {"triangolo piano sul livello", {{{0, 0, 5}, {10, 0, 5}, {0, 10, 5}}}, 5, std::nullopt},
        {"sotto", {{{0, 0, 1}, {10, 0, 2}, {0, 10, 3}}}, 0.5, std::nullopt},
        {"sopra", {{{0, 0, 1}, {10, 0, 2}, {0, 10, 3}}}, 3.5, std::nullopt},
        // Ends kept in ten-thousandths, halves to the even one: 1/3 of 0.0003 is 0.0001.
        {"arrotondamento",
         {{{0, 0, 0}, {0.0003, 0, 3}, {0, 0.0003, 3}}},
         1,
         std::pair{P(0.0001, 0), P(0, 0.0001)}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const TaglioTriangolo t = TagliaTriangolo(caso.v, caso.livello);
        EXPECT_FALSE(t.anomalo);
        ASSERT_EQ(t.segmento, caso.atteso.has_value());
        if (caso.atteso) {
            EXPECT_EQ(t.inizio, caso.atteso->first);
            EXPECT_EQ(t.fine, caso.atteso->second);
        }
    }
}

// A triangle list as the model holds it: each triangle's corners as keys, in key order.
std::vector<QString> Triangoli(const std::vector<VerticiTriangolo>& triangoli) {
    std::vector<QString> chiavi;
    for (const VerticiTriangolo& t : triangoli) {
        std::array<QString, 3> k;
        for (std::size_t v = 0; v < 3; ++v)
            k[v] = ChiaveVertice(t[v][0], t[v][1], t[v][2]);
        std::sort(k.begin(), k.end());
        chiavi.push_back(k[0] + k[1] + k[2]);
    }
    return chiavi;
}

// A square 10 x 10 tilted so that z = x, in two triangles.
std::vector<QString> Piano() {
    return Triangoli(
        {{{{0, 0, 0}, {10, 0, 10}, {10, 10, 10}}}, {{{0, 0, 0}, {10, 10, 10}, {0, 10, 0}}}});
}

// A cone of height 10 over an octagon of radius 10 at 0, centred on (1000, 2000).
std::vector<QString> Cono() {
    std::vector<VerticiTriangolo> t;
    auto base = [](int k) {
        const double a = k * std::numbers::pi / 4;
        return std::array<double, 3>{1000 + std::round(10 * std::cos(a) * 1e4) / 1e4,
                                     2000 + std::round(10 * std::sin(a) * 1e4) / 1e4, 0};
    };
    for (int k = 0; k < 8; ++k)
        t.push_back({{{1000, 2000, 10}, base(k), base((k + 1) % 8)}});
    return Triangoli(t);
}

class CurveLivelloTest : public ::testing::Test {
protected:
    EsitoCurve Elabora(const std::vector<QString>& triangoli, const char* equidistanza) {
        QDir().mkpath(cartella.cartellaProgramma());
        return ElaboraCurveLivello(triangoli, E(equidistanza), Percorsi(), ui);
    }
    PercorsiCurve Percorsi() const {
        return PercorsiCurveLivello(cartella.percorso(), cartella.cartellaProgramma());
    }
    QStringList Righe(const QString& percorso) const {
        QStringList righe;
        for (const RigaTesto& riga : LeggiFileTesto(percorso))
            righe.append(riga.testo);
        return righe;
    }
    // curve.dxf read by ezdxf: its audit, then per POLYLINE "layer closed elevation n" and
    // the vertices' x y z, one polyline a line.
    QStringList Polilinee() const {
        QString uscita;
        EXPECT_TRUE(EseguiEzdxf(R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
a = d.audit()
assert not a.has_errors, [str(e) for e in a.errors]
assert "CURVE" in d.layers
for p in d.modelspace():
    assert p.dxftype() == "POLYLINE", p.dxftype()
    v = " ".join(f"{x:.4f} {y:.4f} {z:.4f}" for x, y, z in p.points())
    print(p.dxf.layer, int(p.is_closed), f"{p.dxf.elevation.z:.4f}", len(p), v)
)",
                                {Percorsi().curveDxf}, &uscita));
        return uscita.split(u'\n', Qt::SkipEmptyParts);
    }

    CartellaProva cartella;
    InterazioneScritta ui;
};

// The plane z = x every 2.5: four open lines at x = 2.5, 5, 7.5 and 10 (the last along the
// square's edge at the top, which lies on the level); 0, the lowest corner, is no level.
TEST_F(CurveLivelloTest, PianoInclinato) {
    const EsitoCurve esito = Elabora(Piano(), "2.5");
    EXPECT_EQ(esito.curve, 4);
    EXPECT_EQ(esito.livelli, 4);
    const QStringList polilinee = Polilinee();
    ASSERT_EQ(polilinee.size(), 4);
    const double livelli[] = {2.5, 5, 7.5, 10};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(polilinee[i].toStdString());
        const QStringList campi = polilinee[i].split(u' ');
        EXPECT_EQ(campi[0], QStringLiteral("CURVE"));
        EXPECT_EQ(campi[1], QStringLiteral("0"));
        EXPECT_EQ(campi[2].toDouble(), livelli[i]);
        const int vertici = campi[3].toInt();
        EXPECT_EQ(vertici, i == 3 ? 2 : 3);
        for (int v = 0; v < vertici; ++v) {
            EXPECT_EQ(campi[4 + 3 * v].toDouble(), livelli[i]);
            EXPECT_EQ(campi[6 + 3 * v].toDouble(), livelli[i]);
        }
    }
    // The status bar names each line with its level.
    EXPECT_EQ(ui.stati().first(),
              QStringLiteral("Curv. liv. n.           2.500, Prego attendere..."));
    EXPECT_EQ(ui.stati().last(),
              QStringLiteral("Curv. liv. n.     3    10.000, Prego attendere..."));
    EXPECT_EQ(ui.contaBeep(), 0);
}

// A kerb: the edge A(0,0)-B(10,0) lies at 150, between a triangle rising to C(5,5) at 160 and
// one falling to D(5,-5) at 140. Both triangles cut the level along AB; the contour at 150 is
// the one open line A-B, not a closed loop of two points. 160 meets C alone: no line.
TEST_F(CurveLivelloTest, LatoSulLivelloUnaSolaVolta) {
    const EsitoCurve esito = Elabora(Triangoli({{{{0, 0, 150}, {10, 0, 150}, {5, 5, 160}}},
                                                {{{0, 0, 150}, {10, 0, 150}, {5, -5, 140}}}}),
                                     "10");
    EXPECT_EQ(esito.curve, 1);
    const QStringList polilinee = Polilinee();
    ASSERT_EQ(polilinee.size(), 1);
    const QStringList campi = polilinee[0].split(u' ');
    EXPECT_EQ(campi.mid(1, 3), QStringList({"0", "150.0000", "2"}));
    std::set<std::pair<double, double>> estremi = {{campi[4].toDouble(), campi[5].toDouble()},
                                                   {campi[7].toDouble(), campi[8].toDouble()}};
    EXPECT_EQ(estremi, (std::set<std::pair<double, double>>{{0, 0}, {10, 0}}));
}

// Around the cone every 3: three closed octagons at 3, 6 and 9, their corners on the spokes
// at 10 − level from the apex. CATENA repeats the first point at the end, curve.dxf does not;
// each script picks the line by its first point.
TEST_F(CurveLivelloTest, ConoCurveChiuse) {
    // An exchange file is the same under another letter case.
    QDir().mkpath(cartella.cartellaProgramma());
    cartella.scrivi(QStringLiteral("programma/Catena"), "vecchia\r\n");
    const EsitoCurve esito = Elabora(Cono(), "3");
    EXPECT_EQ(esito.curve, 3);
    const QStringList polilinee = Polilinee();
    ASSERT_EQ(polilinee.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(polilinee[i].toStdString());
        const QStringList campi = polilinee[i].split(u' ');
        EXPECT_EQ(campi[1], QStringLiteral("1"));
        EXPECT_EQ(campi[2].toDouble(), 3.0 * (i + 1));
        ASSERT_EQ(campi[3].toInt(), 8);
        for (int v = 0; v < 8; ++v) {
            const double r =
                std::hypot(campi[4 + 3 * v].toDouble() - 1000, campi[5 + 3 * v].toDouble() - 2000);
            EXPECT_NEAR(r, 10 - 3.0 * (i + 1), 2e-4);
        }
    }

    const QString percorsoCatena = cartella.file(QStringLiteral("programma/Catena"));
    EXPECT_FALSE(QFileInfo::exists(cartella.file(QStringLiteral("programma/CATENA"))));
    const QStringList catene = Righe(percorsoCatena);
    ASSERT_EQ(catene.size(), 3);
    const QStringList fit = Righe(Percorsi().fit);
    ASSERT_EQ(fit.size(), 12);
    for (int i = 0; i < 3; ++i) {
        const QString& catena = catene[i];
        ASSERT_EQ(catena.size(), 9 * LunghezzaChiaveVertice);
        EXPECT_EQ(catena.left(LunghezzaChiaveVertice), catena.right(LunghezzaChiaveVertice));
        EXPECT_EQ(CoordinataChiave(catena, 4, 2), 3.0 * (i + 1));
        QStringList primo;
        for (int c = 0; c < 3; ++c)
            primo.append(catena.mid(c * LunghezzaCampoChiave, LunghezzaCampoChiave).trimmed());
        EXPECT_EQ(fit.mid(4 * i, 4), QStringList({"_PEDIT", primo.join(u','), "_F", ""}));
    }
    EXPECT_EQ(Righe(Percorsi().spline)[2], QStringLiteral("_S"));
    EXPECT_EQ(Righe(Percorsi().decurve)[6], QStringLiteral("_D"));
    EXPECT_TRUE(cartella.leggi(QStringLiteral("fit.scr")).endsWith("_F\r\n\r\n"));

    // The drawing's layer is declared, so the program's own reader takes its contours.
    std::int32_t entita = 0;
    ConvertiDXF(Percorsi().curveDxf, cartella.file(QStringLiteral("elenco.tmp")),
                QStringLiteral(";POLYLINE;"), QStringLiteral(";CURVE;"), entita);
    EXPECT_EQ(entita, 3);
}

// An interval above the model's height gives no level: the files are written empty and the
// message says so. Too many levels are refused before any file is touched; 25 000 are drawn.
TEST_F(CurveLivelloTest, NessunaCurvaETroppiLivelli) {
    EsitoCurve esito = Elabora(Cono(), "50");
    EXPECT_EQ(esito.curve, 0);
    EXPECT_TRUE(Polilinee().isEmpty());
    EXPECT_TRUE(Righe(Percorsi().fit).isEmpty());
    EXPECT_EQ(TestoCurveCreate(esito, E("50")),
              QStringLiteral("Creati file di interscambio curve.dxf, fit.scr, spline.scr e "
                             "decurve.scr senza curve di livello: nessuna quota multipla di 50 m "
                             "taglia i triangoli tra le quote 0.000 e 10.000."));
    esito = Elabora(Cono(), "3");
    EXPECT_EQ(TestoCurveCreate(esito, E("3")),
              QStringLiteral("Creati file di interscambio curve.dxf, fit.scr, spline.scr e "
                             "decurve.scr: 3 curve di livello su 3 quote."));

    QFile::remove(Percorsi().curveDxf);
    esito = Elabora(Cono(), "0.0003");
    EXPECT_EQ(esito.livelli, 33333);
    EXPECT_EQ(esito.curve, 0);
    EXPECT_FALSE(QFileInfo::exists(Percorsi().curveDxf));
    EXPECT_EQ(TestoTroppiLivelli(esito, E("0.0003")),
              QStringLiteral("Con equidistanza 0.0003 m tra le quote 0.000 e 10.000 le curve di "
                             "livello sarebbero su 33333 quote, oltre le 32767 ammesse: indicare "
                             "un'equidistanza maggiore."));
    EXPECT_EQ(Elabora(Cono(), "0.0004").livelli, 25000);
}

// curve.dxf and its scripts go in place within one turn, the one of curve.dxf. While another
// copy holds it, a run whose wait is over is refused and leaves the earlier set whole; a run
// that waits until the turn is let go finds the earlier set whole when it takes the turn, and
// has put its whole set in place by the time it lets the turn go.
TEST_F(CurveLivelloTest, FileMessiAlPostoInUnTurno) {
    const PercorsiCurve p = Percorsi();
    const QStringList insieme = {p.curveDxf, p.fit, p.spline, p.decurve};
    const auto contenuti = [&] {
        QStringList testi;
        for (const QString& percorso : insieme) {
            QFile file(percorso);
            testi << (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll())
                                                     : QStringLiteral("(assente)"));
        }
        return testi;
    };
    for (const QString& percorso : insieme)
        cartella.scrivi(QFileInfo(percorso).fileName(), "vecchio");
    const QStringList vecchi(4, QStringLiteral("vecchio"));
    std::optional<TurnoFile> altro;
    altro.emplace(p.curveDxf, QStringLiteral("occupato %1"));

    prova::AttesaTurno(std::chrono::milliseconds(0));
    try {
        Elabora(Cono(), "3");
        ADD_FAILURE() << "put in place without the turn";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 75);
        EXPECT_EQ(e.descrizione(), QString::fromUtf8(testi_curve::CurveOccupate)
                                       .arg(QDir::toNativeSeparators(p.curveDxf)));
    }
    EXPECT_EQ(contenuti(), vecchi);

    std::vector<QStringList> nelTurno;
    prova::AttesaTurno(std::chrono::milliseconds(-1));
    prova::SeguiAttesaTurno([&] {
        altro.reset();
        prova::SeguiTurno([&](bool) { nelTurno.push_back(contenuti()); });
    });
    const EsitoCurve esito = Elabora(Cono(), "3");
    prova::SeguiAttesaTurno({});
    prova::SeguiTurno({});
    EXPECT_EQ(esito.curve, 3);
    const QStringList nuovi = contenuti();
    for (const QString& testo : nuovi)
        EXPECT_NE(testo, QStringLiteral("vecchio"));
    EXPECT_EQ(nelTurno, (std::vector<QStringList>{vecchi, nuovi}));
    EXPECT_EQ(Polilinee().size(), 3);
    EXPECT_FALSE(QFileInfo::exists(TurnoFile::PercorsoTurno(p.curveDxf)));
}

// The child's part of the next test: the contour lines of the plane every
// GRAVO_CURVE_EQUIDISTANZA into the job folder GRAVO_CURVE_FIGLIO.
TEST(CurveLivelloFiglio, Elabora) {
    const QString cartella = qEnvironmentVariable("GRAVO_CURVE_FIGLIO");
    if (cartella.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di CurveLivelloTest.UccisaTraLeRinomine...";
    InterazioneScritta ui;
    const QString programma = QDir(cartella).filePath(QStringLiteral("programma"));
    ElaboraCurveLivello(Piano(), E(qgetenv("GRAVO_CURVE_EQUIDISTANZA").constData()),
                        PercorsiCurveLivello(cartella, programma), ui);
}

// A run (two lines, every 5) over the files of an earlier one (four lines, every 2.5), killed at
// each call that changes a name of the job folder's set, each kill checked to fall on the call
// it was aimed at; then what the next run does first within the set's turn. curve.dxf (its
// polylines read by ezdxf) and fit.scr, spline.scr and decurve.scr (a _PEDIT each line) are
// then all of the earlier run or all of the new one, and nothing of the replacement is left.
TEST_F(CurveLivelloTest, UccisaTraLeRinomineLasciaUnInsiemeIntero) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace assente: installare il pacchetto strace "
                                      "(scripts/install-deps.sh)";
    const QString registro = cartella.file(QStringLiteral("strace.log"));
    const PercorsiCurve p = Percorsi();
    const QStringList insieme{p.curveDxf, p.fit, p.spline, p.decurve};
    const auto Esegui = [&](const QString& colpo, QProcess& figlio) {
        QFile::remove(registro);
        const QStringList davanti = prova::StraceNomi(strace, registro, colpo);
        prova::AvviaFiglio(figlio, "CurveLivelloFiglio.Elabora",
                           {{"GRAVO_CURVE_FIGLIO", cartella.percorso()},
                            {"GRAVO_CURVE_EQUIDISTANZA", QStringLiteral("5")}},
                           davanti);
        EXPECT_TRUE(figlio.waitForFinished(120000));
        QFile log(registro);
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        static const QRegularExpression casuale(QStringLiteral("\\.[0-9a-f]{6}\\.(tmp|riserva)"));
        return prova::ChiamateStrace(log.readAll(), casuale, QStringLiteral(".X"));
    };
    // The calls of a clean run that name a file of the set, each with its number among the
    // calls of its name.
    EXPECT_EQ(Elabora(Piano(), "2.5").curve, 4);
    std::vector<prova::ChiamataStrace> mirate;
    std::vector<int> numeri;
    {
        QProcess figlio;
        const auto chiamate = Esegui({}, figlio);
        EXPECT_EQ(figlio.exitCode(), 0) << figlio.readAll().toStdString();
        static const QRegularExpression delInsieme(
            QStringLiteral("/(curve\\.dxf|fit\\.scr|spline\\.scr|decurve\\.scr)"));
        QHash<QString, int> contati;
        for (const prova::ChiamataStrace& chiamata : chiamate) {
            const int numero = ++contati[chiamata.nome];
            if (chiamata.testo.contains(delInsieme)) {
                mirate.push_back(chiamata);
                numeri.push_back(numero);
            }
        }
    }
    EXPECT_EQ(Polilinee().size(), 2);
    ASSERT_GE(mirate.size(), 4u);
    std::cout << mirate.size() << " chiamate sui file dell'insieme" << std::endl;

    int nuovi = 0;
    for (std::size_t i = 0; i < mirate.size(); ++i) {
        SCOPED_TRACE(mirate[i].testo.toStdString());
        Elabora(Piano(), "2.5");
        QProcess figlio;
        const auto fatte = Esegui(
            QStringLiteral("%1:signal=KILL:when=%2").arg(mirate[i].nome).arg(numeri[i]), figlio);
        EXPECT_EQ(figlio.exitStatus(), QProcess::CrashExit) << figlio.readAll().toStdString();
        ASSERT_FALSE(fatte.empty());
        EXPECT_TRUE(fatte.back().testo.startsWith(
            mirate[i].testo.left(mirate[i].testo.lastIndexOf(QStringLiteral(") = ")))))
            << fatte.back().testo.toStdString();
        EXPECT_TRUE(fatte.back().testo.endsWith(QStringLiteral(" = ?")))
            << fatte.back().testo.toStdString();
        // The next run's files are begun before it takes the turn, its writers removing what
        // the killed one left of them (every other round: the killed run's files then are
        // gone, and its replacement can only be undone).
        {
            std::vector<std::unique_ptr<ScritturaFile>> prossima;
            if (i % 2 == 1)
                for (const QString& file : insieme)
                    prossima.push_back(std::make_unique<ScritturaFile>(file));
            const TurnoFile turno(p.curveDxf, QStringLiteral("occupato"));
            RiprendiInsieme(p.curveDxf, NomiInsiemeCurve(), insieme);
        }
        const auto linee = Polilinee().size();
        EXPECT_TRUE(linee == 4 || linee == 2) << linee;
        for (const QString& script : {p.fit, p.spline, p.decurve})
            EXPECT_EQ(Righe(script).count(QStringLiteral("_PEDIT")), linee) << script.toStdString();
        EXPECT_EQ(QDir(cartella.percorso())
                      .entryList({"*.tmp", "*.riserva", "*.insieme"}, QDir::Files | QDir::Hidden),
                  QStringList());
        nuovi += linee == 2 ? 1 : 0;
    }
    // Both ways were taken: the earlier set put back, and the new one finished.
    EXPECT_GE(nuovi, 1);
    EXPECT_LT(nuovi, static_cast<int>(mirate.size()));
}

// What another account leaves at a name of the set in a shared folder (0777, where this
// account could replace it), each case in a folder of its own: a link to this account's
// private file, a link to an endless device, a FIFO, a link to a FIFO. `voce` is the name taken.
struct VoceAltrui {
    const char* cartella;
    const char* voce;
};
const VoceAltrui VociAltrui[] = {
    {"privato_collegato", "curve.dxf"},
    {"fifo", "fit.scr"},
    {"fifo_collegata", "spline.scr"},
    {"zero", "curve.dxf"},
};
constexpr auto SegretoDiDaemon = "contenuto riservato di daemon";

// The child's part of the next test, as daemon: each run is refused within seconds, naming
// the entry and nobody, and no file of the shared folders ever holds daemon's private content.
TEST(CurveLivelloFiglio, VociAltrui) {
    const QString base = qEnvironmentVariable("GRAVO_CURVE_ALTRUI");
    if (base.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di CurveLivelloTest.VociAltruiRifiutate";
    prova::DiventaUtente(prova::UtenteDaemon);
    bool letto = false;
    // Only regular files are looked at: a FIFO of the folders would hold the look itself.
    prova::SeguiPassi([&] {
        for (const VoceAltrui& caso : VociAltrui)
            for (QDirIterator file(QDir(base).filePath(QString::fromLatin1(caso.cartella)),
                                   QDir::Files | QDir::Hidden | QDir::System);
                 file.hasNext();) {
                const QString percorso = file.next();
                struct stat voce {};
                QFile f(percorso);
                if (::lstat(QFile::encodeName(percorso).constData(), &voce) == 0 &&
                    S_ISREG(voce.st_mode) && f.open(QIODevice::ReadOnly) &&
                    f.read(1 << 20).contains(SegretoDiDaemon))
                    letto = true;
            }
    });
    InterazioneScritta ui;
    for (const VoceAltrui& caso : VociAltrui) {
        SCOPED_TRACE(caso.cartella);
        const QString cartella = QDir(base).filePath(QString::fromLatin1(caso.cartella));
        const QString voce = QDir(cartella).filePath(QString::fromLatin1(caso.voce));
        const QString meta = QFile::symLinkTarget(voce);
        const QString parole =
            meta.isEmpty()
                ? QStringLiteral("una FIFO (pipe con nome) dell'utente \"nobody\"")
                : QStringLiteral("un collegamento simbolico dell'utente \"nobody\" che porta a "
                                 "\"%1\"")
                      .arg(meta);
        QElapsedTimer tempo;
        tempo.start();
        try {
            ElaboraCurveLivello(Piano(), E("2.5"),
                                PercorsiCurveLivello(cartella, QDir(base).filePath("programma")),
                                ui);
            ADD_FAILURE() << "run over nobody's entry";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 75);
            EXPECT_TRUE(e.descrizione().startsWith(
                QStringLiteral("Al posto del file \"%1\" c'è %2").arg(voce, parole)))
                << e.descrizione().toStdString();
        }
        EXPECT_LT(tempo.elapsed(), 10000);
        EXPECT_FALSE(letto);
    }
    prova::SeguiPassi({});
}

// nobody's entries at the names of the contour set in shared folders: daemon's runs are
// refused at once in words that name them; each entry is kept as it was, nothing of daemon's
// private file reaches the shared folder, and the runs leave nothing behind.
TEST_F(CurveLivelloTest, VociAltruiRifiutate) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    const QString base = cartella.percorso();
    const QString riservata = prova::CartellaComune(base, "riservata", 0700);
    cartella.scrivi("riservata/segreto.txt", SegretoDiDaemon);
    prova::Cedi(riservata + "/segreto.txt", prova::UtenteDaemon, 0600);
    prova::Cedi(riservata, prova::UtenteDaemon, 0700);
    const QString programma = prova::CartellaComune(base, "programma", 0700);
    prova::Cedi(programma, prova::UtenteDaemon, 0700);
    std::vector<std::pair<QString, ino_t>> voci;
    for (const VoceAltrui& caso : VociAltrui) {
        const QString comune = prova::CartellaComune(base, caso.cartella, 0777);
        const QString voce = comune + u'/' + QString::fromLatin1(caso.voce);
        const QString tubo = comune + QStringLiteral("/tubo");
        const QString nome(QString::fromLatin1(caso.cartella));
        if (nome == QStringLiteral("privato_collegato")) {
            ASSERT_TRUE(QFile::link(riservata + "/segreto.txt", voce));
        } else if (nome == QStringLiteral("zero")) {
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), voce));
        } else if (nome == QStringLiteral("fifo")) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(voce).constData(), 0644), 0);
        }
        if (nome == QStringLiteral("fifo_collegata")) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0644), 0);
            ASSERT_TRUE(QFile::link(tubo, voce));
            prova::Cedi(tubo, prova::UtenteNobody, 0644);
        }
        prova::Cedi(voce, prova::UtenteNobody, 0644);
        struct stat visto {};
        ASSERT_EQ(::lstat(QFile::encodeName(voce).constData(), &visto), 0);
        voci.emplace_back(voce, visto.st_ino);
    }

    QProcess figlio;
    figlio.setWorkingDirectory(QStringLiteral("/"));
    prova::AvviaFiglio(figlio, "CurveLivelloFiglio.VociAltrui", {{"GRAVO_CURVE_ALTRUI", base}});
    // A run waiting on a FIFO, or copying an endless device, is stopped here.
    if (!figlio.waitForFinished(120000)) {
        figlio.kill();
        figlio.waitForFinished();
        ADD_FAILURE() << "the runs did not end";
    }
    const QByteArray uscita = figlio.readAll();
    EXPECT_EQ(figlio.exitCode(), 0) << uscita.toStdString();
    EXPECT_TRUE(uscita.contains("[  PASSED  ] 1 test")) << uscita.toStdString();

    for (std::size_t i = 0; i < voci.size(); ++i) {
        SCOPED_TRACE(VociAltrui[i].cartella);
        struct stat visto {};
        ASSERT_EQ(::lstat(QFile::encodeName(voci[i].first).constData(), &visto), 0);
        EXPECT_EQ(visto.st_ino, voci[i].second);
        EXPECT_EQ(visto.st_uid, prova::UtenteNobody);
        QStringList attese{QString::fromLatin1(VociAltrui[i].voce)};
        if (QFileInfo::exists(QFileInfo(voci[i].first).dir().filePath("tubo")))
            attese.append(QStringLiteral("tubo"));
        attese.sort();
        EXPECT_EQ(
            QFileInfo(voci[i].first)
                .dir()
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name),
            attese);
    }
    EXPECT_EQ(cartella.leggi("riservata/segreto.txt"), SegretoDiDaemon);
}

} // namespace
} // namespace gravo
