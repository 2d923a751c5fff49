#include "app/core/stato_programma.h"
#include "compute/core/esporta_listato.h"
#include "compute/core/listato_non_orientata.h"
#include "compute/core/poligonale_non_orientata_prova.h"
#include "compute/core/testi_non_orientata.h"
#include "compute/core/testi_poligonale.h"
#include "dxf/core/punti_listato.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>

namespace gravo {
namespace {

using namespace prova;
namespace T = testi_poligonale;
namespace N = testi_non_orientata;

QStringList Righe(const QString& percorso) {
    QStringList righe;
    for (const RigaTesto& r : LeggiFileTesto(percorso)) {
        righe.append(r.testo);
    }
    return righe;
}

void Uguali(const QStringList& ottenute, const QStringList& attese) {
    for (qsizetype i = 0; i < std::max(ottenute.size(), attese.size()); ++i) {
        EXPECT_EQ(ottenute.value(i).toStdString(), attese.value(i).toStdString())
            << "riga " << i + 1;
    }
}

class ListatoNonOrientataTest : public ::testing::Test {
protected:
    ListatoNonOrientataTest() {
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

    void NessunAltroMessaggio() {
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    }

    CartellaProva cartella;
    StatoProgramma stato;
    InterazioneScritta ui;
};

// The listing of the job built from a known geometry, read back at the columns its readers
// use: every station, vertex and radiated point printed at its true position, to the printed
// millimetre; and the whole file equal line by line to the golden listing.
TEST_F(ListatoNonOrientataTest, ListatoDelLavoroDaGeometriaNota) {
    const ScenaNonOrientata s;
    ScriviLavoroNonOrientato(*stato.DbLavoro, s, true);
    const auto percorso = ScriviListatoPoligonaleNonOrientata(stato, ui);
    ASSERT_EQ(percorso, cartella.file("rilievo.out"));
    NessunAltroMessaggio();
    EXPECT_EQ(ui.stati(), (QStringList{"Elaborazione poligonale", "Pronto"}));
    const QStringList righe = Righe(*percorso);
    const auto numero = [&](qsizetype riga, int da, int a) {
        return righe.value(riga).mid(da - 1, a - da + 1).trimmed().toDouble();
    };
    const auto alMillimetro = [](double stampato, double vero, const QString& cosa) {
        EXPECT_NEAR(stampato, vero, 0.001) << cosa.toStdString();
    };
    ASSERT_GT(righe.size(), 12);
    EXPECT_EQ(righe.mid(0, 3),
              (QStringList{N::MarcaListato, "", "  COORDINATE CALCOLATE PER LE STAZIONI "}));
    for (int i = 0; i < 4; ++i) {
        const PuntoVero& p = s.stazioni[i].punto;
        EXPECT_EQ(righe[3 + i].mid(1, 16).trimmed(), p.nome);
        alMillimetro(numero(3 + i, 21, 31), p.x, p.nome + " X");
        alMillimetro(numero(3 + i, 33, 43), p.y, p.nome + " Y");
        alMillimetro(numero(3 + i, 45, 55), p.z, p.nome + " quota");
    }
    EXPECT_EQ(righe[7], QString());
    for (int j = 0; j < 2; ++j) {
        const PuntoVero& p = s.isolati[j].punto;
        EXPECT_EQ(righe[8 + j].left(2), QStringLiteral("Da"));
        EXPECT_EQ(righe[8 + j].mid(22, 16).trimmed(), p.nome);
        alMillimetro(numero(8 + j, 41, 51), p.x, p.nome + " X");
        alMillimetro(numero(8 + j, 53, 63), p.y, p.nome + " Y");
        alMillimetro(numero(8 + j, 65, 75), p.z, p.nome + " quota");
    }
    // The radiated points, found by name in their point lines.
    for (const PuntoVero& p : {s.caposaldo, s.spigolo, s.fiduciale, s.muro}) {
        const auto riga = std::find_if(righe.begin(), righe.end(), [&](const QString& r) {
            return r.mid(17, 1) == u'-' && r.mid(1, 16).trimmed() == p.nome;
        });
        ASSERT_NE(riga, righe.end()) << p.nome.toStdString();
        const qsizetype i = riga - righe.begin();
        alMillimetro(numero(i, 53, 63), p.x, p.nome + " X");
        alMillimetro(numero(i, 65, 75), p.y, p.nome + " Y");
        alMillimetro(numero(i, 77, 84), p.z, p.nome + " quota");
    }
    EXPECT_EQ(righe.filter(QStringLiteral("-   PUNTI BATTUTI")).size(), 6);
    Uguali(righe, Righe(fixture("compute/poligonale_non_orientata.out")));
    EXPECT_EQ(cartella.leggi("programma/PUNTI").left(1), "2");
}

// Two stations of the traverse carry a circle correction: the listing says which one oriented
// it (the first in key order), before the block of station coordinates.
TEST_F(ListatoNonOrientataTest, NotaDellaCorrezioneUsata) {
    AggiungiStazione(*stato.DbLavoro, "S1", {"1.5", "", "", "", "", "1.5", "100", "100", "100"});
    AggiungiStazione(*stato.DbLavoro, "S2", {"1.5", "1.5", "100", "100", "50", "", "", "", ""});
    AggiungiLettura(*stato.DbLavoro, "S1", "", "", {"1.5", "", "", "10"});
    AggiungiLettura(*stato.DbLavoro, "S2", "", "", {"1.5", "", "", "75"});
    ui.attendiMessaggio(QString::fromUtf8(T::CaposaldoNonTrovato));
    const auto percorso = ScriviListatoPoligonaleNonOrientata(stato, ui);
    ASSERT_TRUE(percorso.has_value());
    NessunAltroMessaggio();
    const QStringList righe = Righe(*percorso);
    EXPECT_EQ(righe.mid(0, 5), (QStringList{N::MarcaListato, "",
                                            "  Orientamento dalla correzione angolare della "
                                            "stazione S1",
                                            "", "  COORDINATE CALCOLATE PER LE STAZIONI "}));
}

// The same traverse on the national grid (every true position moved by 1 495 000 m north and
// 4 998 000 m east, so X about 1 500 000 and Y about 5 000 000): the listing holds every
// coordinate whole, and what its readers take back (the drawing's reader, the GEOSOFT export)
// is each true position to the millimetre. The GSI-8 words hold eight digits of millimetres,
// so that export refuses by name rather than cutting the coordinate.
TEST_F(ListatoNonOrientataTest, CoordinateNazionaliLetteDaiLettoriDelListato) {
    ScenaNonOrientata s;
    const auto sposta = [](PuntoVero& p) {
        p.x += 1495000.0;
        p.y += 4998000.0;
    };
    for (auto* gruppo : {&s.stazioni, &s.isolati})
        for (StazioneVera& st : *gruppo)
            sposta(st.punto);
    for (PuntoVero* p : {&s.caposaldo, &s.spigolo, &s.fiduciale, &s.muro})
        sposta(*p);
    ScriviLavoroNonOrientato(*stato.DbLavoro, s, true);
    const auto percorso = ScriviListatoPoligonaleNonOrientata(stato, ui);
    ASSERT_TRUE(percorso.has_value());
    NessunAltroMessaggio();
    const QStringList righe = Righe(*percorso);

    std::map<QString, PuntoVero> veri;
    for (const auto* gruppo : {&s.stazioni, &s.isolati})
        for (const StazioneVera& st : *gruppo)
            veri[st.punto.nome] = st.punto;
    for (const PuntoVero& p : {s.caposaldo, s.spigolo, s.fiduciale, s.muro})
        veri[p.nome] = p;
    const auto alMillimetro = [&](const QString& nome, double x, double y, double z) {
        ASSERT_EQ(veri.count(nome), 1u) << nome.toStdString();
        const PuntoVero& p = veri[nome];
        EXPECT_NEAR(x, p.x, 0.001) << nome.toStdString() << " X";
        EXPECT_NEAR(y, p.y, 0.001) << nome.toStdString() << " Y";
        EXPECT_NEAR(z, p.z, 0.001) << nome.toStdString() << " quota";
    };

    // The drawing's reader: each station of its block, then its radiated points but the
    // benchmark, whose "*cq" description makes it a remark.
    const std::vector<PuntoListato> disegno =
        LeggiPuntiListato(righe, EtichettaPunto::Codice, *percorso);
    ASSERT_EQ(disegno.size(), 9u);
    for (const PuntoListato& p : disegno)
        alMillimetro(p.etichetta, p.nord.toDouble(), p.est.toDouble(), p.quota.toDouble());

    // GEOSOFT: a name line ("P" station, "D" radiated point), then X, Y and elevation.
    const QStringList geosoft = RigheGeosoft(righe, *percorso);
    ASSERT_EQ(geosoft.size(), 20);
    for (qsizetype i = 0; i < geosoft.size(); i += 2) {
        const QStringList numeri = geosoft[i + 1].split(u' ', Qt::SkipEmptyParts);
        ASSERT_EQ(numeri.size(), 3);
        alMillimetro(geosoft[i].mid(1), numeri[0].toDouble(), numeri[1].toDouble(),
                     numeri[2].toDouble());
    }

    try {
        RigheGSI(righe, *percorso);
        FAIL() << "a GSI-8 word cannot hold a national-grid coordinate in millimetres";
    } catch (const RifiutoEsportazione& rifiuto) {
        const QString testo = rifiuto.descrizione();
        const QString inizio = QStringLiteral("Esportazione non eseguita: la coordinata X del "
                                              "punto S1 (");
        ASSERT_TRUE(testo.startsWith(inizio)) << testo.toStdString();
        EXPECT_NEAR(testo.mid(inizio.size()).section(u')', 0, 0).toDouble(), veri["S1"].x, 0.001);
    }
}

TEST_F(ListatoNonOrientataTest, SenzaStazioniMarcaETreRigheVuote) {
    ui.attendiMessaggio(QString::fromUtf8(T::StazioniInsufficienti));
    EXPECT_FALSE(ScriviListatoPoligonaleNonOrientata(stato, ui).has_value());
    NessunAltroMessaggio();
    EXPECT_EQ(cartella.leggi("rilievo.out"), "POLIGONALE NON ORIENTATA\r\n\r\n\r\n\r\n");
    EXPECT_EQ(ui.ultimoStato(), QStringLiteral("Pronto"));
}

// A leg that cannot be reduced stops the command with the error box: nothing is shown, the
// listing holds the lines written before the failure and then the line saying it stops there,
// the status is back to "Pronto".
TEST_F(ListatoNonOrientataTest, LatoNonCalcolabileFermaIlComando) {
    ScriviLavoroNonOrientato(*stato.DbLavoro, ScenaNonOrientata{}, true);
    ModificaCampo(*stato.DbLavoro, "Poligonale", 2, "I_Zh/Disl", "0");
    ui.attendiMessaggio("The following Error occurred:\r\n\r\nPoligonale non calcolabile: angolo "
                        "zenitale nullo nelle letture tra le stazioni S1 e S2\r\nNumber: 11");
    EXPECT_FALSE(ScriviListatoPoligonaleNonOrientata(stato, ui).has_value());
    NessunAltroMessaggio();
    EXPECT_EQ(ui.ultimoStato(), QStringLiteral("Pronto"));
    EXPECT_EQ(cartella.leggi("rilievo.out"),
              "POLIGONALE NON ORIENTATA\r\n\r\n*** CALCOLO INTERROTTO: Poligonale non calcolabile: "
              "angolo zenitale nullo nelle letture tra le stazioni S1 e S2 ***\r\n");
}

} // namespace
} // namespace gravo
