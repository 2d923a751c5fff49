#include "app/core/stato_programma.h"
#include "compute/core/calcolo_indipendente.h"
#include "compute/core/esporta_listato.h"
#include "compute/core/lavoro_poligonale_prova.h"
#include "compute/core/listato_poligonale.h"
#include "compute/core/righe_listato.h"
#include "compute/core/testi_poligonale.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;
namespace T = testi_poligonale;

QStringList Righe(const QString& percorso) {
    QStringList righe;
    for (const RigaTesto& r : LeggiFileTesto(percorso)) {
        righe.append(r.testo);
    }
    return righe;
}

// The two files line by line, each difference shown with its line number.
void Uguali(const QStringList& ottenute, const QStringList& attese) {
    for (qsizetype i = 0; i < std::max(ottenute.size(), attese.size()); ++i) {
        EXPECT_EQ(ottenute.value(i).toStdString(), attese.value(i).toStdString())
            << "riga " << i + 1;
    }
}

class ListatoPoligonaleTest : public ::testing::Test {
protected:
    ListatoPoligonaleTest() {
        QDir().mkpath(cartella.cartellaProgramma());
        stato.CartellaProgramma = cartella.cartellaProgramma();
        stato.CartellaLavoro = cartella.percorso();
        stato.NomeLavoro = QStringLiteral("rilievo");
        stato.PercorsoLavoro = cartella.file("rilievo.mdb");
        stato.DbLavoro = CreaLavoroProva(stato.PercorsoLavoro);
        stato.ModoCalcolo = QStringLiteral("I");
        stato.Tolleranza = 0.03f;
        stato.Separatori = {u',', u'.'};
    }

    CartellaProva cartella;
    StatoProgramma stato;
    InterazioneScritta ui;
};

// The whole listing of the fixture job, equal line by line to the golden listing in either
// locale, with the status texts of the command and the file PUNTI.
TEST_F(ListatoPoligonaleTest, ListatoDelLavoroDiProva) {
    ScriviLavoroPoligonale(*stato.DbLavoro);
    const QStringList attese = Righe(fixture("compute/poligonale.out"));
    for (const SeparatoriDecimali separatori :
         {SeparatoriDecimali{u',', u'.'}, SeparatoriDecimali{u'.', u','}}) {
        stato.Separatori = separatori;
        const auto percorso = ScriviListatoPoligonale(stato, ui);
        ASSERT_EQ(percorso, cartella.file("rilievo.out"));
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
        Uguali(Righe(*percorso), attese);
        EXPECT_FALSE(cartella.leggi("rilievo.out").replace("\r\n", "").contains('\n'));
    }
    EXPECT_EQ(ui.stati().mid(0, 3),
              (QStringList{"Elaborazione poligonale", "Calcolo punti battuti", "Pronto"}));
    EXPECT_EQ(cartella.leggi("programma/PUNTI"), "2                960.3015      2071.3981\r\n"
                                                 "6               1195.4965      2101.2451\r\n");
}

// The numbers of a closure line, wherever a gross value has pushed them.
std::vector<double> NumeriDellaRiga(const QString& riga) {
    static const QRegularExpression numero(QStringLiteral("-?[0-9]+\\.[0-9]+"));
    std::vector<double> numeri;
    for (const QRegularExpressionMatch& m : numero.globalMatch(riga)) {
        numeri.push_back(m.captured().toDouble());
    }
    return numeri;
}

// A listing read back at the columns the exports read (the closure lines, which no export
// reads, by their numbers), against an independent computation of the same traverse.
void ControllaConCalcoloIndipendente(const QStringList& righe, const indipendente::Risultati& r) {
    const auto numero = [&](qsizetype riga, int da, int a) {
        return righe.value(riga).mid(da - 1, a - da + 1).trimmed().toDouble();
    };
    // Half a unit of the last printed decimal, and a hair for the rounding of the independent
    // computation's own last bits.
    const auto vicino = [](double letto, double calcolato, int decimali, const char* cosa) {
        EXPECT_NEAR(letto, calcolato, 0.5 * std::pow(10.0, -decimali) + 1e-7) << cosa;
    };
    ASSERT_GE(righe.size(), 30);
    EXPECT_EQ(righe[0], QStringLiteral("POLIGONALE COMPENSATA"));
    qsizetype i = righe.indexOf(QStringLiteral("  AZIMUT E DISTANZE LETTE"));
    ASSERT_GT(i, 0);
    for (size_t lato = 0; lato < r.azimutLati.size(); ++lato) {
        ++i;
        vicino(numero(i, 3, 4), lato + 1.0, 0, "numero del lato");
        vicino(numero(i, 7, 15), r.azimutLati[lato], 4, "azimut del lato");
        vicino(numero(i, 17, 25), r.lunghezze[lato], 2, "lunghezza del lato");
    }
    i += 2;
    const auto chiusura = [&](qsizetype riga, const char* etichetta, double primo, double secondo,
                              const char* cosa) {
        ASSERT_TRUE(righe.value(riga).startsWith(QString::fromUtf8(etichetta))) << cosa;
        const std::vector<double> letti = NumeriDellaRiga(righe.value(riga));
        ASSERT_EQ(letti.size(), 2u) << cosa;
        vicino(letti[0], primo, 4, cosa);
        vicino(letti[1], secondo, 4, cosa);
    };
    chiusura(i, "  Errore Angolare ", r.erroreAngolare, r.tolleranzaAngolare, "chiusura angolare");
    i += 3;
    chiusura(i, "  Differenza X ", r.erroreX, r.erroreY, "differenze X e Y");
    chiusura(i + 1, "  Errore Lineare ", r.erroreLineare, r.tolleranzaLineare, "chiusura lineare");
    i = righe.indexOf(QString::fromUtf8(righe_listato::TitoloStazioni));
    ASSERT_GT(i, 0);
    for (const indipendente::StazioneCalcolata& s : r.stazioni) {
        ++i;
        EXPECT_EQ(righe[i].mid(1, 16).trimmed(), s.nome.trimmed());
        vicino(numero(i, 21, 31), s.p.x, 3, "X della stazione");
        vicino(numero(i, 33, 43), s.p.y, 3, "Y della stazione");
        vicino(numero(i, 45, 55), s.p.z, 3, "quota della stazione");
    }
    i += 1;
    for (const indipendente::StazioneCalcolata& v : r.vertici) {
        ++i;
        EXPECT_EQ(righe[i].mid(22, 16).trimmed(), v.nome);
        vicino(numero(i, 41, 51), v.p.x, 3, "X del vertice");
        vicino(numero(i, 53, 63), v.p.y, 3, "Y del vertice");
        vicino(numero(i, 65, 75), v.p.z, 3, "quota del vertice");
    }
    // Every radiated-points block: the station's data, then its points.
    std::vector<indipendente::StazioneCalcolata> basi(r.stazioni.begin(), r.stazioni.end() - 1);
    basi.insert(basi.end(), r.vertici.begin(), r.vertici.end());
    size_t punto = 0;
    for (const indipendente::StazioneCalcolata& s : basi) {
        i = righe.indexOf(QStringLiteral("VERTICE - %1 -   PUNTI BATTUTI").arg(s.nome), i);
        ASSERT_GT(i, 0) << s.nome.toStdString();
        vicino(numero(i + 2, 15, 25), s.p.x, 3, "X nel blocco");
        vicino(numero(i + 2, 40, 50), s.p.y, 3, "Y nel blocco");
        vicino(std::remainder(numero(i + 2, 67, 75) - s.orientamento, 400.0), 0, 4,
               "correzione del blocco");
        vicino(numero(i + 4, 12, 20), s.p.z, 3, "quota nel blocco");
        vicino(numero(i + 4, 36, 41), s.hs, 3, "altezza strumentale nel blocco");
        for (i += 9; i + 1 < righe.size() && righe[i + 1].mid(17, 1) == u'-'; ++i) {
            ASSERT_LT(punto, r.punti.size());
            const indipendente::PuntoCalcolato& p = r.punti[punto++];
            EXPECT_EQ(righe[i + 1].mid(1, 16).trimmed(), p.nome);
            vicino(numero(i + 1, 33, 40), p.distanza, 2, "distanza del punto");
            vicino(numero(i + 1, 43, 51), p.azimut, 4, "azimut del punto");
            vicino(numero(i + 1, 53, 63), p.p.x, 3, "X del punto");
            vicino(numero(i + 1, 65, 75), p.p.y, 3, "Y del punto");
            vicino(numero(i + 1, 77, 84), p.p.z, 3, "quota del punto");
        }
    }
    EXPECT_EQ(punto, r.punti.size());
    EXPECT_EQ(righe.mid(righe.size() - 2), (QStringList{"", ""}));
}

// The golden listing against the independent computation.
TEST_F(ListatoPoligonaleTest, ListatoDiProvaControllatoDaUnCalcoloIndipendente) {
    ScriviLavoroPoligonale(*stato.DbLavoro);
    ControllaConCalcoloIndipendente(Righe(fixture("compute/poligonale.out")),
                                    indipendente::Calcola(*stato.DbLavoro));
}

// Every message and beep, without a script: the digits of a gross closure come from the scene.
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

// A gross closure never costs the listing: the closing tie-in read with the circle turned
// (an angular error of about -150 gon) or its PF and trig taken from another sheet (linear
// errors past 1000 m, X and Y differences below -10000). Both tolerance messages carry the
// errors whole, the closure lines grow to hold them, and the whole listing still agrees with
// the independent computation.
TEST_F(ListatoPoligonaleTest, UnaChiusuraGrossolanaNonFermaIlListato) {
    const struct {
        const char* nome;
        double giro;        // gon added to both circle readings of the closing tie-in
        double spostamento; // metres added to the X and Y of the closing PF and trig
    } scene[] = {
        {"angolare e lineare", -150.0, 1500.0},
        {"differenze oltre -10000", 0.0, 12000.0},
    };
    const auto angolo = [](double gon) {
        return QString::number(std::fmod(gon + 400.0, 400.0), 'f', 4);
    };
    const auto metri = [](double m) { return QString::number(m, 'f', 3); };
    for (const auto& scena : scene) {
        SCOPED_TRACE(scena.nome);
        CartellaProva altra;
        stato.CartellaLavoro = altra.percorso();
        stato.PercorsoLavoro = altra.file("rilievo.mdb");
        stato.DbLavoro = CreaLavoroProva(stato.PercorsoLavoro);
        ScriviLavoroPoligonale(*stato.DbLavoro);
        const double d = scena.spostamento;
        ScriviFuoriCentro(*stato.DbLavoro, 2, "PF02/0010/A123", "T13",
                          {metri(1500.0 + d), metri(1301.2 + d), metri(3400.0 + d),
                           metri(2448.1 + d), angolo(83.4207 + scena.giro),
                           angolo(236.6785 + scena.giro), "4.887"});
        const indipendente::Risultati r = indipendente::Calcola(*stato.DbLavoro);
        ASSERT_GE(r.erroreLineare, 1000.0);
        if (scena.giro != 0) {
            ASSERT_LT(r.erroreAngolare, -100.0);
        } else {
            ASSERT_LE(std::max(r.erroreX, r.erroreY), -10000.0);
        }

        Raccolta raccolta;
        const auto percorso = ScriviListatoPoligonale(stato, raccolta);
        ASSERT_TRUE(percorso.has_value()) << raccolta.messaggi.join('\n').toStdString();
        // The tolerance messages, each after its beep, with the error in full.
        QStringList attesi;
        std::vector<double> errori;
        if (scena.giro != 0) {
            attesi << QString::fromUtf8(T::FuoriTolleranzaAngolare);
            errori.push_back(std::fabs(r.erroreAngolare));
        }
        attesi << QString::fromUtf8(T::FuoriTolleranzaLineare);
        errori.push_back(r.erroreLineare);
        ASSERT_EQ(raccolta.messaggi.size(), attesi.size())
            << raccolta.messaggi.join('\n').toStdString();
        EXPECT_EQ(raccolta.beepFatti, attesi.size());
        for (qsizetype k = 0; k < attesi.size(); ++k) {
            const QStringList parti = raccolta.messaggi[k].split(QStringLiteral("\r\n"));
            ASSERT_EQ(parti.size(), 2);
            EXPECT_EQ(parti[0], attesi[k]);
            const std::vector<double> numeri = NumeriDellaRiga(parti[1]);
            ASSERT_EQ(numeri.size(), 2u) << parti[1].toStdString();
            EXPECT_NEAR(numeri[1], errori[k], 0.5e-4 + 1e-7) << parti[1].toStdString();
        }
        ControllaConCalcoloIndipendente(Righe(*percorso), r);
    }
}

// Without readings there is no radiated-points block at all, and PUNTI is emptied.
TEST_F(ListatoPoligonaleTest, SenzaLettureNessunBlocco) {
    ScriviLavoroPoligonale(*stato.DbLavoro);
    stato.DbLavoro->Execute(QStringLiteral("DELETE FROM Punti_battuti"));
    cartella.scrivi(QStringLiteral("programma/PUNTI"), "di un calcolo precedente\r\n");
    ui.attendiMessaggio(QString::fromUtf8(T::CaposaldoNonTrovato));
    const auto percorso = ScriviListatoPoligonale(stato, ui);
    ASSERT_TRUE(percorso.has_value());
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    const QStringList righe = Righe(*percorso);
    EXPECT_TRUE(righe.filter(QStringLiteral("VERTICE")).isEmpty());
    EXPECT_TRUE(righe[righe.size() - 3].startsWith(QStringLiteral("Da V1")));
    EXPECT_EQ(cartella.leggi("programma/PUNTI"), QByteArray());
}

TEST_F(ListatoPoligonaleTest, SenzaStazioniDueRigheVuote) {
    ui.attendiMessaggio(QString::fromUtf8(T::VerificareApertura));
    ui.attendiMessaggio(QString::fromUtf8(T::StazioniInsufficienti));
    EXPECT_FALSE(ScriviListatoPoligonale(stato, ui).has_value());
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(cartella.leggi("rilievo.out"), "\r\n\r\n");
    EXPECT_EQ(ui.ultimoStato(), QStringLiteral("Pronto"));
}

// A radiated point that cannot be computed stops the command with the error box naming it and
// saying how a reading of direction only is left out: no listing is shown, and the file holds
// only the lines written before. Marked as the message says, the reading is left out and the
// listing is complete.
TEST_F(ListatoPoligonaleTest, PuntoNonCalcolabileFermaIlComando) {
    ScriviLavoroPoligonale(*stato.DbLavoro);
    AggiungiLettura(*stato.DbLavoro, "S2", "99", "", {"1.3", "10", "0", "0"});
    const QString errore = QStringLiteral(
        "Punto 99 della stazione S2 non calcolabile: angolo zenitale nullo. Una lettura di sola "
        "direzione (per esempio di orientamento) si esclude dal calcolo scrivendo # nella sua "
        "descrizione");
    ui.attendiMessaggio("The following Error occurred:\r\n\r\n" + errore + "\r\nNumber: 11");
    EXPECT_FALSE(ScriviListatoPoligonale(stato, ui).has_value());
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(ui.ultimoStato(), QStringLiteral("Pronto"));
    const QStringList righe = Righe(cartella.file("rilievo.out"));
    ASSERT_FALSE(righe.isEmpty());
    EXPECT_EQ(righe.first(), QStringLiteral("POLIGONALE COMPENSATA"));
    EXPECT_FALSE(righe.join('\n').contains(QStringLiteral("PUNTI BATTUTI")));
    // The listing says where it stops, and no export takes the stations it holds.
    EXPECT_EQ(righe.last(), "*** CALCOLO INTERROTTO: " + errore + " ***");
    EXPECT_THROW(RigheGSI(righe, "rilievo.out"), RifiutoEsportazione);
    EXPECT_THROW(RigheGeosoft(righe, "rilievo.out"), RifiutoEsportazione);

    stato.DbLavoro->Execute(
        QStringLiteral("UPDATE Punti_battuti SET Descrizione = 'orient. # campanile' WHERE "
                       "Punto = '99'"));
    ASSERT_TRUE(ScriviListatoPoligonale(stato, ui).has_value());
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    const QString listato = Righe(cartella.file("rilievo.out")).join('\n');
    EXPECT_TRUE(listato.contains(QStringLiteral("PUNTI BATTUTI")));
    EXPECT_FALSE(listato.contains(QStringLiteral("CALCOLO INTERROTTO")));
    EXPECT_FALSE(listato.contains(QStringLiteral("\n 99 "))) << "the marked reading left out";
}

// The closure lines hold a gross error whole: the line grows by what the number needs and the
// rest of it moves right, where a value that fits keeps its column.
TEST(RigheListato, ChiusureGrossolaneScritteIntere) {
    namespace R = righe_listato;
    const std::pair<QString, const char*> casi[] = {
        {R::ChiusuraAngolare(-150.1234, 0.098),
         "  Errore Angolare -150.1234  -  Tolleranza    0.0980"},
        {R::ChiusuraAngolare(-99.5, 0.098), "  Errore Angolare -99.5000  -  Tolleranza    0.0980"},
        {R::DifferenzeCoordinate(-12000.5, -11999.25),
         "  Differenza X  -12000.5000  -  Diff.  Y  -11999.2500"},
        {R::ChiusuraLineare(1500.25, 1.5), "  Errore Lineare  1500.2500  -  Tolleranza    1.5000"},
    };
    for (const auto& [riga, attesa] : casi) {
        EXPECT_EQ(riga.toStdString(), attesa);
    }
}

// A number keeps its place in the point line (a negative X ends in column 63); a national-grid
// X or Y fills its column and a blank still parts it from the value before (X 53-63, Y 65-75,
// where the readers take them), so a person reads three numbers; one too wide for its column
// is refused by name rather than written without its leading digits.
TEST(RigheListato, NumeriInColonna) {
    const QString riga = righe_listato::PuntoBattuto("12", "MURO", 10, 50, -1234.5, 20, 100);
    EXPECT_EQ(riga.mid(52, 11), QStringLiteral("  -1234.500"));
    EXPECT_EQ(riga.size(), 84);
    const QString nazionale =
        righe_listato::PuntoBattuto("12", "MURO", 10, 399.99996, 1500000.1234, 5000000.4567, 100);
    EXPECT_EQ(nazionale.toStdString(), " 12              -MURO             10.00   400.0000"
                                       " 1500000.123 5000000.457  100.000");
    const QStringList numeri = nazionale.mid(32).split(u' ', Qt::SkipEmptyParts);
    EXPECT_EQ(numeri, (QStringList{"10.00", "400.0000", "1500000.123", "5000000.457", "100.000"}));
    const righe_listato::ColonneBattuto c = righe_listato::ColonneDelBattuto(nazionale);
    EXPECT_EQ(nazionale.mid(c.xDa - 1, c.xA - c.xDa + 1), QStringLiteral("1500000.123"));
    EXPECT_EQ(nazionale.mid(c.yDa - 1, c.yA - c.yDa + 1), QStringLiteral("5000000.457"));
    EXPECT_EQ(nazionale.mid(c.quotaDa - 1, c.quotaA - c.quotaDa + 1), QStringLiteral(" 100.000"));
    // A leg's number past 99 keeps its last two digits: a traverse may have up to 205 stations.
    EXPECT_EQ(righe_listato::Lato(105, 12.5, 30), QStringLiteral("  05    12.5000     30.00"));
    // The message says how wide the column is: X "#####0.000" has 6 places before the point,
    // the elevation "###0.000" 4.
    try {
        righe_listato::PuntoBattuto("12", "MURO", 10, 50, 100, 20, -1234.5);
        FAIL() << "a number wider than its column must be refused";
    } catch (const Errore& e) {
        EXPECT_TRUE(e.descrizione().contains("(quota del punto 12) non entra nella sua colonna "
                                             "del listato, che ha posto per 4 caratteri"))
            << e.descrizione().toStdString();
    }
    try {
        righe_listato::PuntoBattuto("12", "MURO", 10, 50, 12345678.9, 20, 100);
        FAIL() << "a number wider than its column must be refused";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 6);
        EXPECT_EQ(e.descrizione(),
                  QString::fromUtf8("Il valore 12345678.9 (X del punto 12) non entra nella sua "
                                    "colonna del listato, che ha posto per 7 caratteri prima "
                                    "del punto decimale, segno compreso: il listato non \u00E8 "
                                    "stato completato"));
    }
}

// Every message of the command, with the files of the job's folder at that moment: what the
// command keeps there while it waits on the user.
struct Osservatore : Raccolta {
    QString cartella;
    QList<QStringList> visti;
    void messaggio(const QString& testo) override {
        Raccolta::messaggio(testo);
        visti << QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

// A traverse with no opening tie-in and one station, which gives no side to adjust: the
// command warns, then stops with its error. Neither while it waits at its messages nor once it
// has returned does the job's folder hold a file of the command's but the listing itself.
TEST_F(ListatoPoligonaleTest, UnCalcoloFallitoNonLasciaTemporanei) {
    AggiungiStazione(*stato.DbLavoro, "S1",
                     {"1.550", "", "", "", "", "1.300", "187.786", "99.3042", "333.5984"});
    cartella.scrivi("rilievo.out", "di un calcolo precedente\r\n");
    Osservatore osservatore;
    osservatore.cartella = cartella.percorso();
    EXPECT_FALSE(ScriviListatoPoligonale(stato, osservatore).has_value());
    ASSERT_GE(osservatore.messaggi.size(), 2);
    EXPECT_EQ(osservatore.messaggi.first(), QString::fromUtf8(T::VerificareApertura));
    EXPECT_TRUE(osservatore.messaggi.last().startsWith("The following Error occurred"))
        << osservatore.messaggi.last().toStdString();
    for (const QStringList& visti : osservatore.visti)
        EXPECT_EQ(visti, (QStringList{"rilievo.mdb", "rilievo.out"}))
            << visti.join(' ').toStdString();
    EXPECT_EQ(QDir(cartella.percorso()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"rilievo.mdb", "rilievo.out"}));
    EXPECT_TRUE(Righe(cartella.file("rilievo.out")).last().startsWith("*** CALCOLO INTERROTTO"));
}

} // namespace
} // namespace gravo
