// The import command over a job database: file choice, question, busy state, one transaction,
// and the messages at its end.
#include "transfer/core/leggi_registratore.h"

#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/lavoro_prova.h"
#include "tabella_punti_memoria.h"
#include "lettura_prova.h"
#include "support/strumento_sqlite3.h"
#include "transfer/core/errori_importazione.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::LavoroProva;

using prova::FixtureTrasferimento;

const QString StatoOccupato =
    QString::fromUtf8(TestoStatoRegistratore) + QString::fromUtf8(SuffissoAttesa);

// Chooses `percorso`, answers Yes, runs the command and checks the busy state around it.
void Importa(LavoroProva& lavoro, int codice, const QString& percorso,
             const QStringList& messaggi = {}) {
    InterazioneScritta interazione;
    interazione.attendiFile(percorso);
    interazione.attendiDomanda(DomandaRegistratore(percorso, lavoro.stato.PercorsoLavoro), true);
    for (const QString& messaggio : messaggi)
        interazione.attendiMessaggio(messaggio);
    LeggiRegistratore(lavoro.stato, interazione, codice);
    EXPECT_EQ(interazione.errori(), QStringList());
    EXPECT_EQ(interazione.stati(), QStringList({StatoOccupato, QString::fromUtf8(TestoPronto)}));
    EXPECT_EQ(interazione.attesePendenti(), 0);
    ASSERT_EQ(interazione.richiesteFile().size(), 1);
    const RichiestaFile& richiesta = interazione.richiesteFile().front();
    EXPECT_EQ(richiesta.titolo, QString::fromUtf8(TitoloSceltaRegistratore));
    EXPECT_EQ(richiesta.filtro, Lettore(codice).filtro);
    EXPECT_EQ(richiesta.cartella, lavoro.stato.CartellaLavoro);
}

TEST(LeggiRegistratore, EachCodeAddsTheFileToTheJobInBothModes) {
    const struct {
        int codice;
        const char* file;
        const char* filtro;
        std::size_t righe;
    } casi[] = {
        {1, "rilievo_fc2.scr", "Formato FC-2 o FC-2C (*.SCR)|*.scr|Tutti i file (*.*)|*.*", 4},
        {2, "listato.mmt", "Formato MEMOTOP (*.MMT;*.MM2)|*.mmt;*.mm2|Tutti i file (*.*)|*.*", 5},
        {4, "rilievo.pre", "Formato HP1000CX (*.PCP;*.PRE)|*.pcp;*.pre|Tutti i file (*.*)|*.*", 5},
        {5, "rilievo.gsi", "Formato Leica (*.WLD;*.GSI)|*.wld;*.gsi|Tutti i file (*.*)|*.*", 6},
        {6, "SDR001.sdr", "Formato SET4C (SDR*.*)|sdr*.*|Tutti i file (*.*)|*.*", 5},
        {10, "rilievo.scr", "Formato SCR (*.SCR)|*.scr|Tutti i file (*.*)|*.*", 7},
        {3, "rilievo_psion.txt", "Tutti i file (*.*)|*.*", 6},
        {7, "rilievo.trc", "Formato GeoNIK (*.TRC)|*.trc|Tutti i file (*.*)|*.*", 5},
        {8, "rilievo.500", "Formato NIKON DTM 520 (*.500)|*.500|Tutti i file (*.*)|*.*", 5},
        {9, "rilievo.geo", "Formato GEO (*.GEO)|*.geo|Tutti i file (*.*)|*.*", 5},
        {11, "rilievo.rec", "Formato Trimble Geotronics (*.REC)|*.rec|Tutti i file (*.*)|*.*", 5},
        {12, "rilievo.gt7", "Formato GTS-600 (*.GT7)|*.gt7|Tutti i file (*.*)|*.*", 7},
        {13, "rilievo.odb", "Formato Pentax serie R300 (*.ODB)|*.odb|Tutti i file (*.*)|*.*", 5},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(Lettore(caso.codice).filtro, QString::fromUtf8(caso.filtro));
        for (const char* modo : {"I", "R"}) {
            SCOPED_TRACE(std::string(caso.file) + " " + modo);
            LavoroProva lavoro(QString::fromLatin1(modo));
            const QString percorso = FixtureTrasferimento(caso.file);
            // The store's own tests check every value; here the rows must reach the job as
            // the store in memory makes them.
            const auto attese =
                prova::Leggi(Lettore(caso.codice).leggi, percorso, QString::fromLatin1(modo));
            const QStringList messaggi =
                attese.conteggi.nonRidotte > 0
                    ? QStringList{TestoLettureNonRidotte(attese.conteggi.nonRidotte)}
                    : QStringList{};
            Importa(lavoro, caso.codice, percorso, messaggi);
            EXPECT_EQ(lavoro.Righe().size(), caso.righe);
            EXPECT_EQ(lavoro.Righe(), attese.tabella.Righe());
        }
    }
}

TEST(LeggiRegistratore, EveryCodeHasItsReader) {
    for (int codice = PrimoCodiceRegistratore; codice <= UltimoCodiceRegistratore; ++codice)
        EXPECT_TRUE(RegistratoreDisponibile(codice)) << codice;
}

TEST(LeggiRegistratore, ASecondImportKeepsRepeatsUnderAStar) {
    LavoroProva lavoro(QStringLiteral("I"));
    Importa(lavoro, 10, FixtureTrasferimento("rilievo.scr"));
    Importa(lavoro, 10, FixtureTrasferimento("rilievo.scr"));
    const auto righe = lavoro.Righe();
    const QString chiave = ChiavePunto(QStringLiteral("S1"), QStringLiteral("*P1"));
    ASSERT_EQ(righe.count(chiave), 1u);
    EXPECT_EQ(righe.at(chiave).Punto, QStringLiteral("*P1"));
    EXPECT_EQ(righe.at(ChiavePunto(QStringLiteral("S1"), QStringLiteral("P1"))).Distanza,
              QStringLiteral("123.456"));
}

TEST(LeggiRegistratore, CancelOrNoChangesNothing) {
    LavoroProva lavoro(QStringLiteral("I"));
    InterazioneScritta annulla;
    annulla.attendiFile(QString());
    LeggiRegistratore(lavoro.stato, annulla, 5);
    EXPECT_EQ(annulla.errori(), QStringList());

    InterazioneScritta no;
    const QString percorso = FixtureTrasferimento("rilievo.gsi");
    no.attendiFile(percorso);
    no.attendiDomanda(DomandaRegistratore(percorso, lavoro.stato.PercorsoLavoro), false);
    LeggiRegistratore(lavoro.stato, no, 5);
    EXPECT_EQ(no.errori(), QStringList());
    EXPECT_TRUE(no.stati().isEmpty());
    EXPECT_TRUE(lavoro.Righe().empty());
}

TEST(LeggiRegistratore, TheQuestionShowsTheFileInUpperCaseAndTheFileIsReadByItsOwnName) {
    LavoroProva lavoro(QStringLiteral("I"));
    const QString percorso =
        prova::FileProva(lavoro.cartella, QStringLiteral("Rilievo.gsi"),
                         {QStringLiteral("110001+00000S01 84..10+00012345 88..10+00001600 ")});
    EXPECT_TRUE(DomandaRegistratore(percorso, QStringLiteral("C:\\Lavori\\a.mdb"))
                    .endsWith(QStringLiteral("RILIEVO.GSI nel lavoro C:\\Lavori\\a.mdb?")));
    Importa(lavoro, 5, percorso);
    EXPECT_EQ(lavoro.Righe().size(), 1u);
}

// The readings table as the sqlite3 tool dumps it.
QString Dump(const QString& sqlite3, const QString& percorso) {
    QProcess processo;
    processo.start(sqlite3,
                   {QStringLiteral("-readonly"), percorso, QStringLiteral(".dump Punti_battuti")});
    EXPECT_TRUE(processo.waitForFinished(30000));
    return QString::fromUtf8(processo.readAllStandardOutput());
}

TEST(LeggiRegistratore, AFailureInTheMiddleLeavesTheTableAsItWas) {
    const QString sqlite3 = prova::ProgrammaSqlite3();
    if (sqlite3.isEmpty())
        return;

    LavoroProva lavoro(QStringLiteral("R"));
    Importa(lavoro, 5, FixtureTrasferimento("rilievo.gsi"));
    const QString prima = Dump(sqlite3, lavoro.stato.PercorsoLavoro);
    ASSERT_TRUE(prima.contains(QStringLiteral("INSERT INTO")));

    // Station 101 again and a new point come before the line in degrees.
    const QString percorso = prova::FileProva(
        lavoro.cartella, QStringLiteral("gradi.gsi"),
        {QStringLiteral("110001+00000101 84..10+00012345 88..10+00001700 "),
         QStringLiteral("110002+00000P09 21.322+12345678 22.322+09876540 31..00+00045678 "),
         QStringLiteral("110003+00000P10 21.324+12345678 ")});
    InterazioneScritta interazione;
    interazione.attendiFile(percorso);
    interazione.attendiDomanda(DomandaRegistratore(percorso, lavoro.stato.PercorsoLavoro), true);
    interazione.attendiMessaggio(TestoErrore(
        ErroreFormatoRifiutato,
        QStringLiteral("Riga 3: la parola 21 ha gli angoli in gradi sessagesimali (unità 4); il "
                       "programma legge solo angoli in gon\r\n") +
            QString::fromUtf8(TestoNienteImportato)));
    LeggiRegistratore(lavoro.stato, interazione, 5);
    EXPECT_EQ(interazione.errori(), QStringList());
    EXPECT_EQ(interazione.ultimoStato(), QString::fromUtf8(TestoPronto));
    EXPECT_EQ(interazione.attesePendenti(), 0);
    EXPECT_EQ(interazione.contaBeep(), 1);
    EXPECT_EQ(Dump(sqlite3, lavoro.stato.PercorsoLavoro), prima);
}

// The strict formats stop at a line out of place with their own message; what the file wrote
// before that line is undone like any failure.
TEST(LeggiRegistratore, AStopOfTheFormatKeepsNothingOfTheFile) {
    const struct {
        int codice;
        const char* nome;
        QStringList righe;
        const char* testo;
    } casi[] = {
        {12,
         "stop.gt7",
         {QStringLiteral("STN     S9,1.500"), QStringLiteral("SS      1,1.3"),
          QStringLiteral("SD      10,100,5"), QStringLiteral("STN     ,1.0"),
          QStringLiteral("SD      10,100,5")},
         "Riferimento stazione mancante - 5"},
        {9,
         "stop.geo",
         {QStringLiteral("ST,S9"), QStringLiteral("HI,1.5"), QStringLiteral("X"),
          QStringLiteral("PT,1"), QStringLiteral("HP,1.3"), QStringLiteral("HZ,10"),
          QStringLiteral("V,100"), QStringLiteral("SD,5"), QStringLiteral("CD,X"),
          QStringLiteral("PT1")},
         "Riga punto non corretta - 10"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        LavoroProva lavoro(QStringLiteral("I"));
        Importa(lavoro, 13, FixtureTrasferimento("rilievo.odb"));
        const auto prima = lavoro.Righe();
        const QString percorso =
            prova::FileProva(lavoro.cartella, QString::fromUtf8(caso.nome), caso.righe);
        InterazioneScritta interazione;
        interazione.attendiFile(percorso);
        interazione.attendiDomanda(DomandaRegistratore(percorso, lavoro.stato.PercorsoLavoro),
                                   true);
        interazione.attendiMessaggio(QString::fromUtf8(caso.testo) + QStringLiteral("\r\n") +
                                     QString::fromUtf8(TestoNienteImportato));
        LeggiRegistratore(lavoro.stato, interazione, caso.codice);
        EXPECT_EQ(interazione.errori(), QStringList());
        EXPECT_EQ(interazione.ultimoStato(), QString::fromUtf8(TestoPronto));
        EXPECT_EQ(interazione.attesePendenti(), 0);
        EXPECT_EQ(interazione.contaBeep(), 0);
        EXPECT_EQ(lavoro.Righe(), prima);
    }
}

TEST(LeggiRegistratore, AFileWithNothingOfItsFormatIsReported) {
    LavoroProva lavoro(QStringLiteral("I"));
    const QString percorso = prova::FileProva(
        lavoro.cartella, QStringLiteral("SDR1.csv"),
        {QStringLiteral("STN,1,1.550"), QStringLiteral("SS,23,1.500,123.456,98.7654,123.4567")});
    Importa(lavoro, 6, percorso, {TestoFileSenzaLetture(percorso, QStringLiteral("SET4C SDR"))});
    EXPECT_TRUE(lavoro.Righe().empty());
    EXPECT_TRUE(TestoFileSenzaLetture(percorso, QStringLiteral("SET4C SDR"))
                    .contains(QStringLiteral("SDR1.CSV")));
}

TEST(LeggiRegistratore, StationRowsKeepTheUsersKnownCoordinates) {
    LavoroProva lavoro(QStringLiteral("I"));
    Importa(lavoro, 5, FixtureTrasferimento("rilievo.gsi"));
    {
        db::Recordset rs = lavoro.stato.DbLavoro->OpenRecordset(QStringLiteral("Punti_battuti"));
        rs.SetIndex(QStringLiteral("PrimaryKey"));
        rs.Seek(QStringLiteral("="), ChiavePunto(QStringLiteral("101"), QString()));
        ASSERT_FALSE(rs.NoMatch());
        rs.Edit();
        rs.Fields(5).SetValue(QStringLiteral("1000.000"));
        rs.Fields(6).SetValue(QStringLiteral("2000.000"));
        rs.Fields(7).SetValue(QStringLiteral("12.3456"));
        rs.Update();
    }
    Importa(lavoro, 5, FixtureTrasferimento("rilievo.gsi"));
    EXPECT_EQ(lavoro.Righe().at(ChiavePunto(QStringLiteral("101"), QString())),
              (RigaPuntiBattuti{ChiavePunto(QStringLiteral("101"), QString()),
                                QStringLiteral("101"),
                                {},
                                {},
                                QStringLiteral("1.550"),
                                QStringLiteral("1000.000"),
                                QStringLiteral("2000.000"),
                                QStringLiteral("12.3456")}));
}

} // namespace
} // namespace gravo
