// The three calculator windows as the user drives them: boxes typed key by key, the compute
// button clicked, the result box read, under the Italian "," and the "." decimal separator.
#include "app/core/stato_programma.h"
#include "calculators/core/conversione_gauss.h"
#include "calculators/core/risolvi_pothenot.h"
#include "calculators/ui/gauss.h"
#include "calculators/ui/pothenot.h"
#include "calculators/ui/risoluzione_triangoli.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/finestra_attiva.h"
#include "support/stampa_qt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace gravo {
namespace {

const SeparatoriDecimali Virgola{u',', u'.'};
const SeparatoriDecimali Punto{u'.', u','};

QString ErroreAtteso(long numero, const QString& descrizione) {
    return QStringLiteral("The following Error occurred:\r\n\r\n") + descrizione +
           QStringLiteral("\r\nNumber: ") + QString::number(numero);
}

constexpr double Rho = 63.66197724;

// Readings at P(5034000, 1650000) towards A, B, C, its circle's zero at azimuth 123.4567.
QString Lettura(double nord, double est) {
    double az = std::atan2(est - 1650000.0, nord - 5034000.0) * Rho - 123.4567;
    while (az < 0.0)
        az += 400.0;
    return QString::number(az, 'f', 10);
}

class CalcolatoriTest : public ::testing::Test {
protected:
    CalcolatoriTest() {
        stato.LimiteDestro = 800 * 15;
        stato.LimiteBasso = 600 * 15;
        stato.Separatori = Virgola;
    }
    void TearDown() override { EXPECT_EQ(ui.errori(), QStringList()); }

    void Mostra(ModuloCalcolatore& finestra) {
        finestra.show();
        prova::Riattiva(&finestra);
    }
    // Empties the box, types the text key by key, then leaves the box with Tab.
    void Scrivi(ModuloCalcolatore& finestra, int casella, const QString& testo) {
        QWidget* dati = finestra.Dati(casella);
        dati->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        qobject_cast<QLineEdit*>(dati)->selectAll();
        QTest::keyClick(dati, Qt::Key_Backspace);
        QTest::keyClicks(dati, testo);
        QTest::keyClick(dati, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // The three known points of the resection and the readings towards them.
    void ScriviPunti(Pothenot& f) {
        const double punti[3][2] = {
            {5034420.5, 1649710.2}, {5034610.3, 1650230.8}, {5033880.1, 1650540.6}};
        for (int p = 0; p < 3; ++p) {
            Scrivi(f, 3 * p, QString::number(punti[p][0], 'f', 1));
            Scrivi(f, 3 * p + 1, QString::number(punti[p][1], 'f', 1));
            Scrivi(f, 3 * p + 2, Lettura(punti[p][0], punti[p][1]));
        }
    }
    // Origin and point typed as the user would; orientation "g" and zone "e".
    void ScriviGauss(Gauss& f) {
        const char* testi[] = {
            "Centro di prova", "41", "55", "24.3990", "3",          "31",         "51.131",
            "Comune di prova", "g",  "e",  "PF01",    "4643245.12", "2288456.789"};
        for (int i = 0; i < 13; ++i)
            Scrivi(f, i, QString::fromUtf8(testi[i]));
    }
    static QStringList Righe(const ModuloCalcolatore& finestra) {
        return finestra.Risultato()->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    }

    StatoProgramma stato;
    InterazioneScritta ui;
};

TEST_F(CalcolatoriTest, PothenotRitrovaLaStazioneConIlSeparatoreDelSistema) {
    for (const SeparatoriDecimali separatori : {Virgola, Punto}) {
        stato.Separatori = separatori;
        Pothenot f(stato, ui, nullptr);
        Mostra(f);
        EXPECT_EQ(f.windowTitle(), "POTHENOT");
        ScriviPunti(f);
        QTest::mouseClick(f.BtMem(), Qt::LeftButton);
        const QStringList righe = Righe(f);
        ASSERT_EQ(righe.size(), 15) << f.Risultato()->toPlainText().toStdString();
        const QChar s = separatori.decimale;
        EXPECT_EQ(righe[13], QStringLiteral(" [Est P] = 1650000,000000").replace(u',', s));
        EXPECT_EQ(righe[14], QStringLiteral(" [Nord P] = 5034000,000000").replace(u',', s));
        EXPECT_EQ(righe[0], QStringLiteral(" [AB] = 554,119482").replace(u',', s));
        EXPECT_EQ(ui.ultimoStato(), "Pronto");
        // A second run gives the same lines.
        QTest::mouseClick(f.BtMem(), Qt::LeftButton);
        EXPECT_EQ(Righe(f), righe);
    }
}

TEST_F(CalcolatoriTest, PothenotRifiutaCaselleVuoteEPassiImpossibili) {
    Pothenot f(stato, ui, nullptr);
    Mostra(f);
    ScriviPunti(f);
    QTest::mouseClick(f.BtMem(), Qt::LeftButton);
    ASSERT_EQ(Righe(f).size(), 15);

    // An emptied box is refused before anything is computed, and the old result goes.
    Scrivi(f, 4, QString());
    const int beep = ui.contaBeep();
    QTest::mouseClick(f.BtMem(), Qt::LeftButton);
    EXPECT_EQ(ui.contaBeep(), beep + 1);
    EXPECT_EQ(ui.ultimoStato(), "Punto B - Coord. Est: inserire un numero");
    EXPECT_TRUE(f.Dati(4)->hasFocus());
    EXPECT_TRUE(f.Risultato()->toPlainText().isEmpty());

    // B typed on A: the first azimuth cannot be worked out; the error box, no result lines.
    Scrivi(f, 3, QStringLiteral("5034420.5"));
    Scrivi(f, 4, QStringLiteral("1649710.2"));
    ui.attendiMessaggio(ErroreAtteso(
        11, QStringLiteral("Calcolo impossibile al passo [arco BA]: i punti A e B coincidono")));
    QTest::mouseClick(f.BtMem(), Qt::LeftButton);
    EXPECT_TRUE(f.Risultato()->toPlainText().isEmpty());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(CalcolatoriTest, PothenotAvvisaVicinoAlCerchioPericoloso) {
    Pothenot f(stato, ui, nullptr);
    Mostra(f);
    // A north, B east, C south of the origin on a circle of 100 m; the station just outside it
    // to the west.
    const QString valori[] = {"100", "0", "50.9407", "0", "100", "100", "-100", "0", "149.0593"};
    for (int i = 0; i < 9; ++i)
        Scrivi(f, i, valori[i]);
    ui.attendiMessaggio(QString::fromUtf8(AvvisoCerchioPericoloso));
    QTest::mouseClick(f.BtMem(), Qt::LeftButton);
    const QStringList righe = Righe(f);
    ASSERT_EQ(righe.size(), 16);
    EXPECT_EQ(righe.last(), QString::fromUtf8(AvvisoCerchioPericoloso));
}

// ---- Risoluzione triangoli

TEST_F(CalcolatoriTest, TriangoloTreLatiConIlSeparatoreDelSistema) {
    for (const SeparatoriDecimali separatori : {Virgola, Punto}) {
        stato.Separatori = separatori;
        RisoluzioneTriangoli f(stato, ui, nullptr);
        Mostra(f);
        f.Scheda(5)->click();
        EXPECT_TRUE(f.Dati(3)->isHidden());
        EXPECT_TRUE(f.Dati(5)->isHidden());
        EXPECT_EQ(f.Deslbl(2)->text(), " Lunghezza lato AB");
        Scrivi(f, 0, QStringLiteral("3"));
        Scrivi(f, 1, QStringLiteral("4"));
        Scrivi(f, 2, QStringLiteral("5"));
        QTest::mouseClick(f.BtMem(), Qt::LeftButton);
        const QChar s = separatori.decimale;
        EXPECT_EQ(f.Risultato()->toPlainText(),
                  QStringLiteral(" [LATO BC] = 3,0000\n [LATO AC] = 4,0000\n"
                                 " [LATO AB] = 5,0000\n\n [ALFA] = 40,966553\n"
                                 " [BETA] = 59,033447\n [GAMMA] = 100,000000\n")
                      .replace(u',', s));
    }
}

TEST_F(CalcolatoriTest, TriangoloCaselleNumericheEScelteDelCaso) {
    RisoluzioneTriangoli f(stato, ui, nullptr);
    Mostra(f);
    EXPECT_EQ(f.SchedaScelta(), 1);
    EXPECT_EQ(f.Deslbl(4)->text(), " Direzione da C ad A");
    Scrivi(f, 0, QStringLiteral("1234.5"));
    EXPECT_EQ(f.Testo(0), "1 234.5");
    Scrivi(f, 1, QStringLiteral("12.34567"));
    EXPECT_EQ(f.Testo(1), "12.3457");
    Scrivi(f, 2, QStringLiteral("0"));
    EXPECT_EQ(f.Testo(2), "0") << "a reading of zero stays a number";
    f.Dati(0)->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Testo(0), "1234.5") << "the plain number while it is edited";

    // Readings: beta 12.3457 at B, gamma 80 at C; the computation reads the boxes as shown.
    Scrivi(f, 3, QStringLiteral("80"));
    Scrivi(f, 4, QStringLiteral("0"));
    QTest::mouseClick(f.BtMem(), Qt::LeftButton);
    const QStringList righe = Righe(f);
    ASSERT_EQ(righe.size(), 6);
    EXPECT_EQ(righe[4], " [BETA] = 12,345700");
    EXPECT_EQ(righe[5], " [GAMMA] = 80,000000");

    // Another case empties its boxes and the result, also those typed on the first case.
    f.Scheda(3)->click();
    EXPECT_TRUE(f.Risultato()->toPlainText().isEmpty());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(f.Testo(i).isEmpty()) << i;
    EXPECT_FALSE(f.Dati(5)->isHidden());
    EXPECT_EQ(f.Deslbl(5)->text(), " Angolo BETA > 100 gradi");
    EXPECT_TRUE(f.Dati(4)->isHidden());

    // Two triangles fit BC 20, AC 30, alfa 30: the answer picks the one.
    Scrivi(f, 0, QStringLiteral("20"));
    Scrivi(f, 1, QStringLiteral("30"));
    Scrivi(f, 2, QStringLiteral("130"));
    Scrivi(f, 3, QStringLiteral("100"));
    QString beta[2];
    for (const int risposta : {0, 1}) {
        Scrivi(f, 5, risposta ? QStringLiteral("s") : QStringLiteral("N"));
        QTest::mouseClick(f.BtMem(), Qt::LeftButton);
        ASSERT_EQ(Righe(f).size(), 6);
        beta[risposta] = Righe(f)[4];
    }
    EXPECT_TRUE(beta[0].startsWith(" [BETA] = 47,")) << beta[0].toStdString();
    EXPECT_TRUE(beta[1].startsWith(" [BETA] = 152,")) << beta[1].toStdString();

    // The yes/no box takes only s or n.
    const int beep = ui.contaBeep();
    Scrivi(f, 5, QStringLiteral("x"));
    EXPECT_EQ(ui.contaBeep(), beep + 1);
    EXPECT_TRUE(f.Dati(5)->hasFocus());
}

TEST_F(CalcolatoriTest, TriangoloImpossibileOCasellaVuota) {
    RisoluzioneTriangoli f(stato, ui, nullptr);
    Mostra(f);
    f.Scheda(5)->click();
    Scrivi(f, 0, QStringLiteral("3"));
    Scrivi(f, 1, QStringLiteral("4"));
    QTest::mouseClick(f.BtMem(), Qt::LeftButton);
    EXPECT_EQ(ui.ultimoStato(), "Lunghezza lato AB: inserire un numero");
    EXPECT_TRUE(f.Dati(2)->hasFocus());
    EXPECT_TRUE(f.Risultato()->toPlainText().isEmpty());

    Scrivi(f, 2, QStringLiteral("8"));
    ui.attendiMessaggio(ErroreAtteso(
        5, QStringLiteral("Triangolo impossibile: il lato più lungo non è più corto della "
                          "somma degli altri due")));
    QTest::mouseClick(f.BtMem(), Qt::LeftButton);
    EXPECT_TRUE(f.Risultato()->toPlainText().isEmpty());
}

// A window's action that runs out of memory (a huge drawing, a pasted huge number) or fails
// in any other way shows the error box, and the program goes on.
TEST_F(CalcolatoriTest, OgniEccezioneNellaFinestraMostraIlRiquadro) {
    struct Finestra : ModuloCampi {
        using ModuloCampi::ModuloCampi;
        using ModuloCampi::Protetto;
    };
    Finestra f(stato, ui, nullptr);
    ui.attendiMessaggio(
        ErroreAtteso(7, QStringLiteral("Memoria insufficiente: l'operazione è stata interrotta")));
    f.Protetto([] { throw std::bad_alloc(); });
    ui.attendiMessaggio(ErroreAtteso(0, QStringLiteral("vector::_M_range_check")));
    f.Protetto([] { throw std::out_of_range("vector::_M_range_check"); });
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join(u'\n').toStdString();
}

// ---- Gauss

DatiGauss DatiScritti(DirezioneGauss direzione, double prima, double seconda) {
    DatiGauss d;
    d.direzione = direzione;
    d.origine = QStringLiteral("Centro di prova");
    d.latitudineOrigine = {41, 55, 24.399f};
    d.longitudineOrigine = {3, 31, 51.131f};
    d.comune = QStringLiteral("Comune di prova");
    d.orientamento = proiezione::Orientamento::Ge;
    d.fuso = proiezione::Fuso::Est;
    d.nomePunto = QStringLiteral("PF01");
    d.primaCoordinata = prima;
    d.secondaCoordinata = seconda;
    return d;
}

QString RelazioneAttesa(DirezioneGauss direzione, double prima, double seconda) {
    const DatiGauss d = DatiScritti(direzione, prima, seconda);
    return RelazioneGauss(d, ConvertiCoordinate(d)).replace(QStringLiteral("\r\n"), "\n");
}

// The report's numbers always carry "." whatever the system's separator.
TEST_F(CalcolatoriTest, GaussRelazioneNelleDueDirezioni) {
    for (const SeparatoriDecimali separatori : {Virgola, Punto}) {
        stato.Separatori = separatori;
        Gauss f(stato, ui, nullptr);
        Mostra(f);
        EXPECT_EQ(f.TabStrip1()->currentIndex(), 0);
        ScriviGauss(f);
        QTest::mouseClick(f.BtMem(), Qt::LeftButton);
        EXPECT_EQ(f.Risultato()->toPlainText(),
                  RelazioneAttesa(DirezioneGauss::GaussCatastali, 4643245.12, 2288456.789));
        const QStringList righe = Righe(f);
        ASSERT_EQ(righe.size(), 8);
        EXPECT_EQ(righe[2], "COORDINATE DEL CENTRO DEL SISTEMA : LAT.= 41°55'24.399'' "
                            "LONG.=  3°31'51.131''");
        EXPECT_EQ(righe[5], "           COORDINATE GAUSS-BOAGA :   N =   4643245.12      "
                            "E =  2288456.789");
        EXPECT_TRUE(righe[6].contains(QRegularExpression("X = +-?\\d+\\.\\d+ +Y = +-?\\d+\\.\\d+")))
            << righe[6].toStdString();

        // The other tab empties the report; the boxes now hold X and Y.
        f.TabStrip1()->setCurrentIndex(1);
        EXPECT_TRUE(f.Risultato()->toPlainText().isEmpty());
        Scrivi(f, 11, QStringLiteral("-1888.198"));
        Scrivi(f, 12, QStringLiteral("-20231.316"));
        QTest::mouseClick(f.BtMem(), Qt::LeftButton);
        EXPECT_EQ(f.Risultato()->toPlainText(),
                  RelazioneAttesa(DirezioneGauss::CatastaliGauss, -1888.198, -20231.316));
        EXPECT_EQ(Righe(f)[5], "             COORDINATE CATASTALI :   X =    -1888.198      "
                               "Y =   -20231.316");
    }
}

// Minus 0°15'30" is typed with every part negative, the minutes box taking "-15"; seconds of
// the other sign would make 0°14'30" west while the report printed 15'30": refused.
TEST_F(CalcolatoriTest, GaussAngoloNegativoConTutteLePartiNegative) {
    Gauss f(stato, ui, nullptr);
    Mostra(f);
    ScriviGauss(f);
    Scrivi(f, 4, QStringLiteral("-0"));
    Scrivi(f, 5, QStringLiteral("-15"));
    Scrivi(f, 6, QStringLiteral("-30"));
    EXPECT_EQ(f.Testo(5), "-15");
    QTest::mouseClick(f.BtMem(), Qt::LeftButton);
    const QStringList righe = Righe(f);
    ASSERT_EQ(righe.size(), 8);
    EXPECT_TRUE(righe[2].endsWith("LONG.= -0°15'   30.''")) << righe[2].toStdString();

    Scrivi(f, 6, QStringLiteral("30"));
    ui.attendiMessaggio(ErroreAtteso(
        5, QStringLiteral("Longitudine dell'origine: gradi, primi e secondi hanno segni diversi. "
                          "Un angolo negativo si scrive con tutte le parti negative (-3 -31 -51 "
                          "per meno 3°31'51\")")));
    QTest::mouseClick(f.BtMem(), Qt::LeftButton);
    EXPECT_TRUE(f.Risultato()->toPlainText().isEmpty());
}

TEST_F(CalcolatoriTest, GaussControllaOgniCasellaPrimaDiConvertire) {
    Gauss f(stato, ui, nullptr);
    Mostra(f);
    // Nothing typed: the first number box is refused rather than read as 0.
    QTest::mouseClick(f.BtMem(), Qt::LeftButton);
    EXPECT_EQ(ui.ultimoStato(), "Latitudine, gradi: inserire un numero");
    EXPECT_TRUE(f.Dati(1)->hasFocus());
    EXPECT_TRUE(f.Risultato()->toPlainText().isEmpty());

    ScriviGauss(f);
    const int beep = ui.contaBeep();
    Scrivi(f, 8, QStringLiteral("x"));
    EXPECT_EQ(ui.contaBeep(), beep + 1) << "only G or C";
    EXPECT_TRUE(f.Dati(8)->hasFocus());
    Scrivi(f, 8, QStringLiteral("C"));
    Scrivi(f, 12, QStringLiteral("."));
    QTest::mouseClick(f.BtMem(), Qt::LeftButton);
    EXPECT_EQ(ui.ultimoStato(), "Coordinata Est: inserire un numero");
    EXPECT_TRUE(f.Risultato()->toPlainText().isEmpty());

    // A northing too wide for its place in the report: the error box, no report.
    Scrivi(f, 12, QStringLiteral("2288456.789"));
    Scrivi(f, 11, QStringLiteral("1E300"));
    EXPECT_EQ(f.Testo(11), "1300") << "the box takes digits, one sign and one point only";
    Scrivi(f, 11, QStringLiteral("99999999999999"));
    ui.attendiMessaggio(ErroreAtteso(
        6, QStringLiteral("Overflow: il numero 99999999999999 non entra nel resoconto")));
    QTest::mouseClick(f.BtMem(), Qt::LeftButton);
    EXPECT_TRUE(f.Risultato()->toPlainText().isEmpty());
}

} // namespace
} // namespace gravo
