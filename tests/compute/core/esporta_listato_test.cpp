#include "app/core/stato_programma.h"
#include "compute/core/esporta_listato.h"
#include "compute/core/righe_listato.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/come_utente.h"
#include "support/due_account.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

using namespace prova;
namespace E = testi_esportazione;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

QStringList Righe(const QString& percorso) {
    QStringList righe;
    for (const RigaTesto& r : LeggiFileTesto(percorso)) {
        righe.append(r.testo);
    }
    return righe;
}

void Uguali(const QStringList& ottenute, const QStringList& attese) {
    EXPECT_EQ(ottenute.size(), attese.size());
    for (qsizetype i = 0; i < std::max(ottenute.size(), attese.size()); ++i) {
        EXPECT_EQ(ottenute.value(i).toStdString(), attese.value(i).toStdString())
            << "riga " << i + 1;
    }
}

// The two exports of both listing layouts, each against its file built by hand from the
// listing's columns.
TEST(EsportaListato, FileDaiDueTipiDiListato) {
    struct Caso {
        const char *listato, *gsi, *geosoft;
    } casi[] = {
        {"compute/poligonale.out", "compute/poligonale.gsi", "compute/poligonale.geo"},
        {"compute/poligonale_non_orientata.out", "compute/poligonale_non_orientata.gsi",
         "compute/poligonale_non_orientata.geo"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.listato);
        CartellaProva cartella;
        EsportaGSI(fixture(U(c.listato)), cartella.file("uscita.gsi"));
        EsportaGeosoft(fixture(U(c.listato)), cartella.file("uscita.geo"));
        Uguali(Righe(cartella.file("uscita.gsi")), Righe(fixture(U(c.gsi))));
        Uguali(Righe(cartella.file("uscita.geo")), Righe(fixture(U(c.geosoft))));
        EXPECT_FALSE(cartella.leggi("uscita.gsi").replace("\r\n", "").contains('\n'));
    }
}

// A GSI-8 file read as an instrument reads it, from the word layout alone: 16-character words
// of a two-digit word index, four information characters, a sign and eight data characters.
struct RecordLetto {
    std::map<int, QString> testi; // data characters by word index
    std::map<int, double> valori; // signed data, in the word's unit
};

std::vector<RecordLetto> LeggiGSI(const QStringList& righe) {
    std::vector<RecordLetto> record;
    for (const QString& riga : righe) {
        EXPECT_EQ(riga.size() % 16, 0) << riga.toStdString();
        RecordLetto r;
        for (qsizetype p = 0; p + 16 <= riga.size(); p += 16) {
            const QString parola = riga.mid(p, 16);
            const int indice = parola.left(2).toInt();
            const QString dati = parola.mid(7, 8);
            r.testi[indice] = dati;
            const double segno = parola[6] == u'-' ? -1 : 1;
            bool numero = false;
            const double valore = dati.toDouble(&numero);
            if (numero) {
                // Angles in 0.00001 gon (word 21, 22), lengths in millimetres.
                const double unita = indice == 21 || indice == 22 ? 1e-5 : 1e-3;
                r.valori[indice] = segno * valore * unita;
            }
        }
        record.push_back(r);
    }
    return record;
}

QString SenzaZeri(const QString& nome) {
    qsizetype k = 0;
    while (k + 1 < nome.size() && nome[k] == u'0') {
        ++k;
    }
    return nome.mid(k);
}

// The GSI file of the oriented fixture listing read back by the reader above: every station
// with a radiated-points block and every radiated point, with the listing's own values.
TEST(EsportaListato, LetturaIndipendenteDelGSI) {
    CartellaProva cartella;
    const QString listato = fixture("compute/poligonale.out");
    EsportaGSI(listato, cartella.file("uscita.gsi"));
    const std::vector<RecordLetto> record = LeggiGSI(Righe(cartella.file("uscita.gsi")));
    const QStringList righe = Righe(listato);
    const auto numero = [&](qsizetype riga, int da, int a) {
        return righe[riga].mid(da - 1, a - da + 1).trimmed().toDouble();
    };
    size_t k = 0;
    double altezza = 0;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        if (righe[i].startsWith(QStringLiteral("VERTICE - "))) {
            ASSERT_LT(k, record.size());
            const RecordLetto& r = record[k++];
            EXPECT_EQ(SenzaZeri(r.testi.at(11)), righe[i].mid(10).section(u' ', 0, 0));
            EXPECT_NEAR(r.valori.at(85), numero(i + 2, 15, 25), 1e-9); // X: northing
            EXPECT_NEAR(r.valori.at(84), numero(i + 2, 40, 50), 1e-9); // Y: easting
            EXPECT_NEAR(r.valori.at(86), numero(i + 4, 12, 20), 1e-9);
            altezza = numero(i + 4, 36, 41);
            EXPECT_NEAR(r.valori.at(88), altezza, 1e-9);
            EXPECT_EQ(r.testi.at(71), QStringLiteral("stazione"));
        } else if (i > 0 && righe[i].mid(17, 1) == u'-' && !righe[i].startsWith(u'V') &&
                   righe[i - 1].startsWith(QStringLiteral("--"))) {
            for (; i < righe.size() && righe[i].mid(17, 1) == u'-'; ++i) {
                ASSERT_LT(k, record.size());
                const RecordLetto& r = record[k++];
                EXPECT_EQ(SenzaZeri(r.testi.at(11)), righe[i].mid(1, 16).trimmed());
                EXPECT_NEAR(r.valori.at(21), numero(i, 43, 51), 1e-9);
                EXPECT_NEAR(r.valori.at(22), 100, 1e-9);
                EXPECT_NEAR(r.valori.at(31), numero(i, 33, 40), 1e-9);
                EXPECT_NEAR(r.valori.at(87), altezza, 1e-9);
                EXPECT_NEAR(r.valori.at(82), numero(i, 53, 63), 1e-9);
                EXPECT_NEAR(r.valori.at(81), numero(i, 65, 75), 1e-9);
                EXPECT_NEAR(r.valori.at(83), numero(i, 77, 84), 1e-9);
            }
        }
    }
    EXPECT_EQ(k, record.size());
    EXPECT_EQ(k, 14u);
}

// One station block and one point line of an unoriented listing, made by the listing's own
// line writers, exported to GSI and GEOSOFT: signs, columns, and the values refused.
TEST(EsportaListato, SegniColonneERifiuti) {
    namespace R = righe_listato;
    struct Caso {
        const char* nome;
        const char* stazione;
        double xs, ys, quota, altezza;
        const char* punto;
        double x, y, z, azimut;
        std::vector<std::pair<int, const char*>> colonne; // shot record: column from 1, text
        QString rifiuto;                                  // empty: exported
        std::vector<std::pair<int, const char*>> colonneStazione = {}; // station record, as above
    } casi[] = {
        {"X negativa del punto",
         "S1",
         10,
         20,
         30,
         1.5,
         "P1",
         -12.345,
         5,
         1,
         123.4567,
         {{119, "-00012345"}, {103, "+00005000"}, {24, "12345670"}, {8, "000000P1"}},
         {}},
        {"tra -1 e 0 resta negativo",
         "S1",
         10,
         20,
         30,
         1.5,
         "P1",
         1,
         -0.5,
         -0.25,
         0.0001,
         {{103, "-00000500"}, {135, "-00000250"}, {24, "00000010"}},
         {}},
        {"otto cifre",
         "S1",
         10,
         20,
         30,
         1.5,
         "A2345678",
         99999.999,
         1,
         1,
         0,
         {{119, "+99999999"}, {8, "A2345678"}},
         {}},
        {"nove cifre",
         "S1",
         10,
         20,
         30,
         1.5,
         "P1",
         123456.789,
         1,
         1,
         0,
         {},
         U(E::FuoriCampo).arg("la coordinata X", "P1", "123456.789", "GSI")},
        {"nome del punto oltre otto caratteri",
         "S1",
         10,
         20,
         30,
         1.5,
         "PUNTO1234",
         1,
         1,
         1,
         0,
         {},
         U(E::NomeLungo).arg("PUNTO1234")},
        {"nome della stazione oltre otto caratteri",
         "STAZIONE9",
         10,
         20,
         30,
         1.5,
         "P1",
         1,
         1,
         1,
         0,
         {},
         U(E::NomeLungo).arg("STAZIONE9")},
        {"quota della stazione negativa", "S1", 10, 20, -3.25, 1.5, "P1", 1, 1, 1, 0, {}, {}},
        // Easting (word 84) before northing (85), each with its own sign.
        {"X e Y della stazione negative",
         "S1",
         -10.5,
         -20.25,
         30,
         1.5,
         "P1",
         1,
         1,
         1,
         0,
         {},
         {},
         {{23, "-00020250"}, {39, "-00010500"}, {55, "+00030000"}, {72, "00001500"}}},
        // A national-grid point is listed whole and read whole: GEOSOFT writes it, GSI-8
        // cannot hold its ten digits of millimetres and names the value it read.
        {"coordinate nazionali del punto",
         "S1",
         10,
         20,
         30,
         1.5,
         "P1",
         1500000.123,
         5000000.456,
         1,
         0,
         {},
         U(E::FuoriCampo).arg("la coordinata X", "P1", "1500000.123", "GSI")},
        {"altezza strumentale negativa",
         "S1",
         10,
         20,
         30,
         -1.5,
         "P1",
         1,
         1,
         1,
         0,
         {},
         U(E::FuoriCampo).arg("l'altezza strumentale", "S1", "-1.500", "GSI")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QStringList listato{
            U("POLIGONALE NON ORIENTATA"),
            "",
            "",
            "",
            R::TitoloPuntiBattuti(U(c.stazione)),
            "",
            R::CoordinateStazione(c.xs, c.ys, 0),
            "",
            R::QuotaStazione(c.quota, c.altezza),
            "",
            R::Regola(),
            U(R::IntestazioneColonne1),
            U(R::IntestazioneColonne2),
            R::Regola(),
            R::PuntoBattuto(U(c.punto), "MURO", 12.5, c.azimut, c.x, c.y, c.z),
            "",
            ""};
        // GEOSOFT: the station from its block, then the point, five decimals at fixed columns.
        const QStringList geosoft = RigheGeosoft(listato, "rilievo.out");
        ASSERT_EQ(geosoft.size(), 4);
        EXPECT_EQ(geosoft[0], U("P") + c.stazione);
        EXPECT_EQ(geosoft[1], QString::asprintf(" %16.5f %16.5f %16.5f", c.xs, c.ys, c.quota));
        EXPECT_EQ(geosoft[2], U("D") + c.punto);
        EXPECT_EQ(geosoft[3], QString::asprintf(" %16.5f %16.5f %16.5f", c.x, c.y, c.z));
        if (!c.rifiuto.isEmpty()) {
            try {
                RigheGSI(listato, "rilievo.out");
                ADD_FAILURE() << "the export must be refused";
            } catch (const RifiutoEsportazione& r) {
                EXPECT_EQ(r.descrizione(), c.rifiuto);
            }
            continue;
        }
        const QStringList gsi = RigheGSI(listato, "rilievo.out");
        ASSERT_EQ(gsi.size(), 2);
        EXPECT_EQ(gsi[0].mid(54, 9), c.quota < 0 ? U("-00003250") : U("+00030000"));
        for (const auto& [colonna, testo] : c.colonne) {
            EXPECT_EQ(gsi[1].mid(colonna - 1, QString::fromUtf8(testo).size()), U(testo))
                << colonna;
        }
        for (const auto& [colonna, testo] : c.colonneStazione) {
            EXPECT_EQ(gsi[0].mid(colonna - 1, QString::fromUtf8(testo).size()), U(testo))
                << colonna;
        }
    }
}

// A listing that ends inside a station block, or holds a text where a number belongs, is
// refused naming its line.
TEST(EsportaListato, ListatoRovinato) {
    const QStringList tronco{"POLIGONALE NON ORIENTATA", "", "VERTICE - S1 -   PUNTI BATTUTI", ""};
    for (const auto esporta : {&RigheGSI, &RigheGeosoft}) {
        try {
            esporta(tronco, "rilievo.out");
            ADD_FAILURE() << "a cut listing must be refused";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 62);
            EXPECT_EQ(e.descrizione(), U(E::ListatoIncompleto).arg("rilievo.out").arg(4));
        }
    }
    QStringList storto = tronco;
    storto << "    Coord. X =   1OO3.121 -  Coord. Y =   2004.151 -  Corr. ang. =   0.0000"
           << ""
           << "    Quota =  100.000  - H. strum. = 1.500";
    try {
        RigheGeosoft(storto, "rilievo.out");
        ADD_FAILURE() << "a letter in a number must be refused";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 13);
        EXPECT_EQ(e.descrizione(), U(E::NonNumero).arg("rilievo.out").arg(5).arg("1OO3.121"));
    }
}

// A listing whose computation stopped half-way, or one with no station and no point, exports
// nothing and says why.
TEST(EsportaListato, ListatoInterrottoOVuoto) {
    QStringList interrotto = Righe(fixture("compute/poligonale.out"));
    interrotto << "*** CALCOLO INTERROTTO: Punto 99 della stazione S2 non calcolabile ***";
    const QStringList vuoto{"POLIGONALE NON ORIENTATA", "", ""};
    for (const auto esporta : {&RigheGSI, &RigheGeosoft}) {
        try {
            esporta(interrotto, "rilievo.out");
            ADD_FAILURE() << "an interrupted listing must be refused";
        } catch (const RifiutoEsportazione& e) {
            EXPECT_EQ(e.descrizione(), U(E::ListatoInterrotto).arg("rilievo.out"));
        }
        try {
            esporta(vuoto, "rilievo.out");
            ADD_FAILURE() << "an export of nothing must be said";
        } catch (const RifiutoEsportazione& e) {
            EXPECT_EQ(e.descrizione(), U(E::NessunRecord).arg("rilievo.out"));
        }
    }
}

class EsportaComandoTest : public ::testing::Test {
protected:
    EsportaComandoTest() {
        stato.CartellaLavoro = cartella.percorso();
        stato.NomeLavoro = QStringLiteral("rilievo");
    }

    CartellaProva cartella;
    StatoProgramma stato;
    InterazioneScritta ui;
};

// Without a listing: "Visualizzazione non effettuata", and no output file.
TEST_F(EsportaComandoTest, SenzaListatoNienteScritto) {
    for (int voce : {0, 1}) {
        ui.attendiFile(cartella.file("uscita"));
        ui.attendiMessaggio(U(E::ListatoMancante));
        EsportaListato(stato, ui, voce);
    }
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(cartella.file("uscita")));
    ASSERT_EQ(ui.richiesteFile().size(), 2);
    EXPECT_EQ(ui.richiesteFile()[0].titolo, U(E::TitoloScelta));
    EXPECT_EQ(ui.richiesteFile()[0].filtro, U(E::FiltroGeosoft));
    EXPECT_EQ(ui.richiesteFile()[1].filtro, U(E::FiltroGSI));
    EXPECT_EQ(ui.richiesteFile()[1].cartella, cartella.percorso());
}

// A name typed without an extension gets the format's, and the status bar says how many points
// went to which file: the fixture listing's six stations and vertices and eight radiated
// points, one GSI record or one GEOSOFT point each. A name with an extension is kept.
TEST_F(EsportaComandoTest, EstensioneDelFormatoEPuntiNellaBarraDiStato) {
    ScriviFileTesto(cartella.file("rilievo.out"), Righe(fixture("compute/poligonale.out")));
    const struct {
        int voce;
        const char* scelto;
        const char* scritto;
    } casi[] = {
        {1, "uscita", "uscita.gsi"},
        {0, "uscita", "uscita.geo"},
        {0, "uscita.", "uscita.geo"},
        {1, "tps.txt", "tps.txt"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.scelto);
        ui.attendiFile(cartella.file(c.scelto));
        EsportaListato(stato, ui, c.voce);
        EXPECT_TRUE(QFileInfo::exists(cartella.file(c.scritto)));
        EXPECT_EQ(ui.ultimoStato(), "14 punti esportati nel file " + cartella.file(c.scritto));
    }
    EXPECT_FALSE(QFileInfo::exists(cartella.file("uscita")));
    EXPECT_EQ(Righe(cartella.file("uscita.gsi")), Righe(fixture("compute/poligonale.gsi")));
    EXPECT_EQ(Righe(cartella.file("uscita.geo")), Righe(fixture("compute/poligonale.geo")));
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
}

// A refused export leaves the earlier file as it was, and the status bar no longer names the
// export made before it (GEOSOFT takes the long name); a cancelled choice exports nothing.
TEST_F(EsportaComandoTest, RifiutoLasciaIlFilePrecedente) {
    QStringList listato = Righe(fixture("compute/poligonale.out"));
    listato.replaceInStrings(QStringLiteral(" 8               -MURO"),
                             QStringLiteral(" 8LUNGOPIU       -MURO"));
    ScriviFileTesto(cartella.file("rilievo.out"), listato);
    ui.attendiFile(cartella.file("uscita.geo"));
    EsportaListato(stato, ui, 0);
    EXPECT_TRUE(ui.ultimoStato().startsWith("14 punti esportati"))
        << ui.ultimoStato().toStdString();
    cartella.scrivi("uscita.gsi", "esportazione precedente\r\n");
    ui.attendiFile(cartella.file("uscita.gsi"));
    ui.attendiMessaggio(U(E::NomeLungo).arg("8LUNGOPIU"));
    EsportaListato(stato, ui, 1);
    EXPECT_EQ(ui.ultimoStato(), QStringLiteral("Pronto"));
    ui.attendiFile(QString());
    EsportaListato(stato, ui, 1);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(ui.contaBeep(), 1);
    EXPECT_EQ(cartella.leggi("uscita.gsi"), "esportazione precedente\r\n");
    EXPECT_EQ(QDir(cartella.percorso()).entryList(QDir::Files).size(), 3);
}

// The job's listing in a folder shared with another account (open to all, or the office's
// group with the set-group-ID bit) is the other account's link to this user's own listing in a
// folder nobody else may enter: the export reads no listing through it, says what stands
// there, and writes nothing into the shared folder for the other account to read.
TEST_F(EsportaComandoTest, ListatoCollegamentoAltruiNonSeguito) {
    if (!Amministratore())
        GTEST_SKIP() << "two accounts need the administrator";
    const QString privata = cartella.file("privata");
    ASSERT_TRUE(QDir().mkdir(privata));
    ScriviFileTesto(cartella.file("privata/rilievo.out"), Righe(fixture("compute/poligonale.out")));
    Cedi(cartella.file("privata/rilievo.out"), UtenteDaemon, 0600);
    Cedi(privata, UtenteDaemon, 0700);
    for (const mode_t modo : {mode_t{0777}, mode_t{02775}}) {
        SCOPED_TRACE(modo == 0777 ? "0777" : "2775");
        const QString nome = modo == 0777 ? QStringLiteral("aperta") : QStringLiteral("gruppo");
        const QString comune = CartellaComune(cartella.percorso(), nome, modo);
        Cedi(comune, UtenteDaemon, modo);
        const QString listato = QDir(comune).filePath("rilievo.out");
        ASSERT_EQ(::symlink(QFile::encodeName(cartella.file("privata/rilievo.out")).constData(),
                            QFile::encodeName(listato).constData()),
                  0);
        Cedi(listato, UtenteNobody, 0);
        stato.CartellaLavoro = comune;
        const QString uscita = QDir(comune).filePath("rilievo.gsi");
        {
            const ComeUtente utente(UtenteDaemon);
            ui.attendiFile(uscita);
            try {
                EsportaListato(stato, ui, 1);
                ADD_FAILURE() << "il listato altrui \u00E8 stato letto";
            } catch (const Errore& e) {
                EXPECT_EQ(e.numero(), 75);
                EXPECT_TRUE(e.descrizione().contains(
                    QStringLiteral("collegamento simbolico dell'utente \"nobody\"")))
                    << e.descrizione().toStdString();
            }
        }
        EXPECT_FALSE(QFileInfo::exists(uscita));
        EXPECT_EQ(QDir(comune).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"rilievo.out"});
    }
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
}

} // namespace
} // namespace gravo
