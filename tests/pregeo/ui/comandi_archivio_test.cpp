// The workspace's book commands driven through its toolbar: the book rebuilt from the job's
// readings, saved into a PREGEO archive of the test folder, listed and opened again; a
// field-book file written and read back; the refusals that leave the grids as they were.
#include "pregeo/ui/comandi_archivio.h"

#include "app/core/mostra_errore.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/mappa/mappa.h"
#include "pregeo/core/archivio_pregeo.h"
#include "pregeo/core/archivio_pregeo_prova.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/core/comandi_libretto.h"
#include "pregeo/core/file_libretto.h"
#include "pregeo/core/griglia_libretto.h"
#include "pregeo/core/letture_coordinate.h"
#include "pregeo/core/libretto_da_letture.h"
#include "pregeo/core/punti_navig.h"
#include "pregeo/core/stato_pregeo.h"
#include "pregeo/ui/elenco_libretti.h"
#include "pregeo/ui/griglia_punti.h"
#include "pregeo/ui/pregeo8.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// A text as an SQL literal, its line ends as char(13,10).
QString Letterale(const QString& testo) {
    QString sql = U("'") + testo + U("'");
    return sql.replace(U("\r\n"), U("' || char(13,10) || '"));
}

// An archived book as Archiviati() shows it: its id, then the lines of `dat` and of `agg`
// joined by " / ".
std::string Voce(int id, QString dat, const std::optional<QString>& agg) {
    const QString linee = U(" / ");
    return U("%1: %2 + agg: %3\n")
        .arg(id)
        .arg(dat.replace(U("\r\n"), linee),
             agg ? QString(*agg).replace(U("\r\n"), linee) : U("NULL"))
        .toStdString();
}

void Riempi(ModelloGriglia& griglia, const QList<QStringList>& righe) {
    griglia.setRows(1 + static_cast<int>(righe.size()));
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < righe[r].size(); ++c)
            griglia.setTextMatrix(r + 1, c, righe[r][c]);
}

class ComandiArchivioTest : public ::testing::Test {
protected:
    ComandiArchivioTest() : lavoro(QStringLiteral("I")) {
        stato().CartellaProgramma = lavoro.cartella.cartellaProgramma();
        QDir().mkpath(stato().CartellaProgramma);
        const QString pregeo = lavoro.cartella.file(U("PREGEO"));
        QDir().mkpath(pregeo + U("/arch"));
        stato().PercorsiPregeo[0] = pregeo;
        stato().PercorsiPregeo[1] = pregeo;
        prova::CreaArchivioPregeo(archivio());
        db::Database& db = *stato().DbLavoro;
        prova::AggiungiLettura(db, U("S1"), {}, {}, {U("1.550")});
        prova::AggiungiLettura(db, U("S1"), U("1"), U("SPIGOLO"),
                               {U("1.500"), U("45.679"), U("99.8765"), U("123.4568")});
        prova::AggiungiLettura(db, U("S1"), U("2"), {}, {U("1.300"), U("20.000"), {}, U("10")});
    }
    void TearDown() override {
        if (finestra && finestra->isVisible()) {
            interazione.attendiDomanda(U(DomandaSalvaAreaLavoro), false);
            finestra->close();
        }
        finestra.reset();
        EXPECT_EQ(interazione.errori(), QStringList());
    }

    StatoProgramma& stato() { return lavoro.stato; }
    QString archivio() { return PercorsoArchivioPregeo(stato().PercorsiPregeo[1]); }
    // A book of 2024 (book 1, protocol 123456 unless said) as PREGEO stores it: its records in
    // `dat`, those it keeps itself in `agg` (none: NULL).
    void ArchiviaLibretto(const QString& dat, const std::optional<QString>& agg, int id = 1,
                          const char* protocollo = "123456") {
        prova::ConnessioneSqlite(archivio())
            .Esegui(U("INSERT INTO arch2 (IDLibretto, Anno, Protocollo, Stato, dat, agg) VALUES "
                      "(%1, 2024, '%2', 'I', ")
                        .arg(id)
                        .arg(U(protocollo)) +
                    Letterale(dat) + U(", ") + (agg ? Letterale(*agg) : U("NULL")) + U(");"));
    }
    // The book of that row of the list of archived books opened through "Apri"; `domanda`: the
    // question that replacing the book in the grid asks, answered Yes.
    void ApriArchiviato(int riga = 1, const char* domanda = nullptr) {
        auto lista = prova::QuandoModale<ElencoLibretti>([riga](ElencoLibretti* elenco) {
            elenco->Lavori()->modello().setRow(riga);
            QTest::keyClick(elenco->Lavori(), Qt::Key_Return);
        });
        if (domanda)
            interazione.attendiDomanda(U(domanda), true);
        Premi("Apri");
    }
    // "Salva", the book not of small extent; `presente`: the archive holds a book of its year
    // and protocol, which is overwritten.
    void Salva(bool presente) {
        interazione.attendiDomanda(U(DomandaModestaEntita), false);
        if (presente)
            interazione.attendiDomanda(U(DomandaSovrascriviLibretto), true);
        interazione.attendiMessaggio(U(LibrettoSalvatoInArchivio));
        Premi("Salva");
    }
    // Every archived book, as sqlite3 reads it, in the form of Voce().
    std::string Archiviati() {
        return prova::Sqlite3(archivio(),
                              U("SELECT IDLibretto || ': ' || replace(dat, char(13,10), ' / ') || "
                                "' + agg: ' || coalesce(replace(agg, char(13,10), ' / '), 'NULL') "
                                "FROM arch2 ORDER BY IDLibretto;"))
            .value_or(QString())
            .toStdString();
    }
    void Clic(int riga, Qt::KeyboardModifiers tasti = {}) {
        QTest::mouseClick(finestra->Lavori()->viewport(), Qt::LeftButton, tasti,
                          finestra->Lavori()->visualRect(Libro().index(riga, 1)).center());
    }
    // The column "Origine" of the book's rows.
    QStringList Origine() {
        QStringList origine;
        for (int r = 1; r < Libro().Rows(); ++r)
            origine.append(Libro().TextMatrix(r, ColonnaOrigine));
        return origine;
    }
    void Apri() {
        finestra = std::make_unique<Pregeo8>(stato(), interazione, nullptr, nullptr);
        finestra->show();
        prova::Riattiva(finestra.get());
    }
    ModelloGriglia& Libro() { return finestra->Lavori()->modello(); }
    // The book rows as record lines.
    QStringList Righe() {
        QStringList righe;
        for (const RigaLibretto& riga : RigheDelLibretto(Libro()))
            righe.append(LineaRecord(riga));
        return righe;
    }
    void Premi(const char* chiave) { finestra->Pulsante(U(chiave))->trigger(); }
    void Letture() {
        interazione.attendiDomanda(U(DomandaAcquisizioneLetture), true);
        LibrettoDaLetture incompleto;
        incompleto.incomplete = {U("S1 - 2")};
        interazione.attendiMessaggio(MessaggioLibrettoDaLetture(incompleto));
        Premi("Letture");
    }

    prova::LavoroProva lavoro;
    InterazioneScritta interazione;
    std::unique_ptr<Pregeo8> finestra;
};

TEST_F(ComandiArchivioTest, RebuiltBookEditedSavedListedAndOpenedAgain) {
    Apri();
    Letture();
    EXPECT_EQ(Righe(), (QStringList{U("0|"), U("9|"), U("1|S1|1.550|CHIODO|"),
                                    U("2|1|123.4568|99.8765|45.679|1.500|SPIGOLO|"),
                                    U("2|2|10.0000||20.000|1.300||")}));

    // The header and the parameters still empty: refused before the archive is opened, and
    // before the question on the book's nature.
    interazione.attendiMessaggio(TestoErrore(
        13, U("Manca la data del rilievo nel record di intestazione: il libretto non è stato "
              "memorizzato.")));
    Premi("Salva");
    EXPECT_EQ(prova::Sqlite3(archivio(), U("SELECT count(*) FROM arch2;")), U("0\n"));

    Libro().setTextMatrix(1, 1, U("15032024|123456|A123|0120|12|ROSSI|GEOMETRA|PD|"));
    Libro().setTextMatrix(2, 1, U("25|||1725000|9.00-G,Stda 3.13|FR||"));
    const QStringList salvato = Righe();
    interazione.attendiDomanda(U(DomandaModestaEntita), false);
    interazione.attendiMessaggio(U(LibrettoSalvatoInArchivio));
    Premi("Salva");
    EXPECT_EQ(prova::Sqlite3(archivio(), U("SELECT IDLibretto, Natura, NomeDat FROM arch2;")),
              U("1|S|24123456\n"));

    // The book changed in the grid: opening asks first; No keeps it.
    finestra->Lavori()->modello().setRow(3);
    finestra->EseguiVoceLibretto(VoceInserisci6);
    const QStringList cambiato = Righe();
    bool elencato = false;
    const auto scegli = [&](ElencoLibretti* elenco) {
        elencato = true;
        const ModelloGriglia& m = elenco->Lavori()->modello();
        EXPECT_EQ(m.Rows(), 2);
        QStringList riga;
        for (int c = 0; c < m.Cols(); ++c)
            riga.append(m.TextMatrix(1, c));
        EXPECT_EQ(riga, (QStringList{U("1"), U("123456"), U("24"), U("A123"), U("0120"), U("ROSSI"),
                                     U("I")}));
        QTest::keyClick(elenco->Lavori(), Qt::Key_Return);
    };
    interazione.attendiDomanda(U(DomandaSostituisciLibretto), false);
    auto lista = prova::QuandoModale<ElencoLibretti>(scegli);
    Premi("Apri");
    EXPECT_TRUE(elencato);
    EXPECT_EQ(Righe(), cambiato);

    interazione.attendiDomanda(U(DomandaSostituisciLibretto), true);
    lista = prova::QuandoModale<ElencoLibretti>(scegli);
    Premi("Apri");
    EXPECT_EQ(Righe(), salvato);
    EXPECT_FALSE(finestra->LibrettoModificato());
    EXPECT_EQ(finestra->CoordPreg()->modello().Rows(), 2); // no points: one empty row
}

// A book whose records PREGEO keeps partly in `agg`, opened and saved three times through the
// toolbar: the grid shows the records of `agg` once, after the book's own, marked "agg" in the
// column "Origine"; PREGEO's archive keeps `dat` and `agg` as they were. Their editor does not
// open: a save would not write them.
TEST_F(ComandiArchivioTest, RecordsOfAggStandOnceAfterThreeOpeningsAndSavings) {
    const QString dat = U("0|15032024|123456|A123|0120|12|ROSSI|GEOMETRA|PD|\r\n"
                          "9|25||20|1725000|9.00-G,Stda 3.13|FR||\r\n1|S1|1.550|CHIODO|\r\n");
    const QString agg = U("8|Q1|101.25|02|\r\n6|nota di PREGEO|\r\n");
    ArchiviaLibretto(dat, agg);
    Apri();
    for (int ciclo = 0; ciclo < 3; ++ciclo) {
        SCOPED_TRACE(ciclo);
        auto lista = prova::QuandoModale<ElencoLibretti>(
            [](ElencoLibretti* elenco) { QTest::keyClick(elenco->Lavori(), Qt::Key_Return); });
        // The book saved by the cycle before is still in the grid: replacing it is asked.
        if (ciclo > 0)
            interazione.attendiDomanda(U(DomandaSostituisciLibrettoPresente), true);
        Premi("Apri");
        EXPECT_EQ(Righe(),
                  (QStringList{U("0|15032024|123456|A123|0120|12|ROSSI|GEOMETRA|PD|"),
                               U("9|25||20|1725000|9.00-G,Stda 3.13|FR||"), U("1|S1|1.550|CHIODO|"),
                               U("8|Q1|101.25|02|"), U("6|nota di PREGEO|")}));
        QStringList origine;
        for (int r = 0; r < Libro().Rows(); ++r)
            origine.append(Libro().TextMatrix(r, 2));
        EXPECT_EQ(origine, (QStringList{U("Origine"), {}, {}, {}, U("agg"), U("agg")}));
        interazione.attendiDomanda(U(DomandaModestaEntita), true);
        interazione.attendiDomanda(U(DomandaSovrascriviLibretto), true);
        interazione.attendiMessaggio(U(LibrettoSalvatoInArchivio));
        Premi("Salva");
    }
    EXPECT_EQ(prova::Sqlite3(archivio(), U("SELECT count(*), dat = ") + Letterale(dat) +
                                             U(", agg = ") + Letterale(agg) + U(" FROM arch2;")),
              U("1|1|1\n"));

    Libro().setRow(5);
    interazione.attendiMessaggio(U(AvvisoRigaAggiunta));
    emit finestra->Lavori()->doppioClic();
    EXPECT_EQ(Libro().TextMatrix(5, 1), U("6|nota di PREGEO|").mid(2));
}

// The reading-form buttons leave the readings of `agg` as they were, since a save would not
// write them, and say so in the one message of the rows left: on a selection of the book's
// own reading and PREGEO's, only the own one is converted (four fields to five: a horizontal
// sight, zenith 100, whose slope distance is the reduced one), and no question on lost values
// comes from PREGEO's six-field reading. The save writes the conversion, `agg` stays.
TEST_F(ComandiArchivioTest, FormButtonsLeaveTheReadingsOfAggAsTheyWere) {
    const QString testa = U("0|15032024|123456|A123|0120|12|ROSSI|GEOMETRA|PD|\r\n"
                            "9|25||20|1725000|9.00-G,Stda 3.13|FR||\r\n1|S1|1.550|CHIODO|\r\n");
    const QString agg = U("1|S2|1.600||\r\n2|2|10.0000|99.0000|20.000|1.300||\r\n");
    ArchiviaLibretto(testa + U("2|1|123.4568|45.679|SPIGOLO|\r\n"), agg);
    Apri();
    auto lista = prova::QuandoModale<ElencoLibretti>(
        [](ElencoLibretti* elenco) { QTest::keyClick(elenco->Lavori(), Qt::Key_Return); });
    Premi("Apri");
    ASSERT_EQ(Righe().size(), 6);
    const QStringList daPregeo = Righe().mid(4);
    const auto clic = [this](int riga, Qt::KeyboardModifiers tasti = {}) {
        QTest::mouseClick(finestra->Lavori()->viewport(), Qt::LeftButton, tasti,
                          finestra->Lavori()->visualRect(Libro().index(riga, 1)).center());
    };

    // PREGEO's reading alone: six fields to four would lose its zenith, but nothing is asked.
    clic(6);
    ASSERT_TRUE(finestra->Pulsante(U("due"))->isEnabled());
    interazione.attendiMessaggio(U(AvvisoRigheAggiunte) + U("\nriga 6 (punto 2)"));
    Premi("due");
    EXPECT_EQ(Righe().mid(4), daPregeo);
    EXPECT_FALSE(finestra->LibrettoModificato());
    EXPECT_TRUE(finestra->Pulsante(U("quattro"))->isChecked());

    clic(3);
    clic(6, Qt::ShiftModifier);
    interazione.attendiMessaggio(U(AvvisoRigheAggiunte) + U("\nriga 6 (punto 2)"));
    Premi("tre");
    EXPECT_EQ(Righe().at(3), U("2|1|123.4568|100.0000|45.679|SPIGOLO|"));
    EXPECT_EQ(Righe().mid(4), daPregeo);
    EXPECT_TRUE(finestra->LibrettoModificato());

    interazione.attendiDomanda(U(DomandaModestaEntita), false);
    interazione.attendiDomanda(U(DomandaSovrascriviLibretto), true);
    interazione.attendiMessaggio(U(LibrettoSalvatoInArchivio));
    Premi("Salva");
    EXPECT_EQ(prova::Sqlite3(archivio(),
                             U("SELECT dat = ") +
                                 Letterale(testa + U("2|1|123.4568|100.0000|45.679|SPIGOLO|\r\n")) +
                                 U(", agg = ") + Letterale(agg) + U(" FROM arch2;")),
              U("1|1\n"));
}

// Two fiducial points that PREGEO keeps in `agg` of an archived book, and the book's own records.
const QString Testa = U("0|15032024|123456|A123|0120|12|ROSSI|GEOMETRA|PD|\r\n");
const QString Resto = U("9|25||20|1725000|9.00-G,Stda 3.13|FR||\r\n1|S1|1.550|CHIODO|\r\n");
const QString Fiduciali = U("8|PF01|5000.123|1234.567|08|\r\n8|PF02|5100.456|1300.789|08|\r\n");
// The header of the practice made from it: the same but the protocol.
const QString TestaNuova = U("0|15032024|654321|A123|0120|12|ROSSI|GEOMETRA|PD|\r\n");

// A practice made from an archived one: its protocol changed, the book goes to a new row,
// where the records PREGEO kept in `agg` of the row it was opened from are its own, written
// into `dat` after the others, once however often it is saved; the first row stays as it was.
// The book knows the row it came from across the workspace stored and restored: saved back
// under its first protocol, it leaves those records to that row's `agg` again.
TEST_F(ComandiArchivioTest, RecordsOfAggGoIntoTheDatOfABookSavedUnderANewProtocol) {
    ArchiviaLibretto(Testa + Resto, Fiduciali);
    Apri();
    ApriArchiviato();
    interazione.attendiDomanda(U(DomandaSalvaAreaLavoro), true);
    finestra->close();
    Apri();
    ASSERT_EQ(Origine(), (QStringList{{}, {}, {}, U("agg"), U("agg")}));
    Libro().setTextMatrix(1, 1, TestaNuova.mid(2).chopped(2));
    const std::string attesi =
        Voce(1, Testa + Resto, Fiduciali) + Voce(2, TestaNuova + Resto + Fiduciali, {});
    Salva(false);
    EXPECT_EQ(Archiviati(), attesi);
    Salva(true);
    EXPECT_EQ(Archiviati(), attesi);

    Libro().setTextMatrix(1, 1, Testa.mid(2).chopped(2));
    Salva(true);
    EXPECT_EQ(Archiviati(), attesi);
}

// The book saved over another archived book, of the protocol it now carries: that row keeps
// its own `agg`, and gets in its `dat` the records of the opened book's `agg` after the
// others; the row opened from stays as it was.
TEST_F(ComandiArchivioTest, RecordsOfAggGoIntoTheDatOfTheBookOverwritten) {
    const QString nota = U("6|nota di PREGEO|\r\n");
    ArchiviaLibretto(Testa + Resto, Fiduciali);
    ArchiviaLibretto(TestaNuova + U("9|30||20|1726000||FR||\r\n"), nota, 2, "654321");
    Apri();
    ApriArchiviato();
    Libro().setTextMatrix(1, 1, TestaNuova.mid(2).chopped(2));
    const std::string attesi =
        Voce(1, Testa + Resto, Fiduciali) + Voce(2, TestaNuova + Resto + Fiduciali, nota);
    Salva(true);
    EXPECT_EQ(Archiviati(), attesi);
    Salva(true);
    EXPECT_EQ(Archiviati(), attesi);
}

// Records of `agg` copied ("Copia") and pasted ("Incolla") into another book are that book's
// own: no mark, and its saves write them into its `dat`.
TEST_F(ComandiArchivioTest, PastedRecordsOfAggAreTheBooksOwn) {
    const QString altro = TestaNuova + U("9|30||20|1726000||FR||\r\n");
    const QString stazione = U("1|S9|1.400|CHIODO|\r\n");
    ArchiviaLibretto(Testa + Resto, Fiduciali);
    ArchiviaLibretto(altro + stazione, {}, 2, "654321");
    Apri();
    ApriArchiviato();
    Clic(4);
    Clic(5, Qt::ShiftModifier);
    finestra->EseguiVoceLibretto(VoceCopia);
    ApriArchiviato(2, DomandaSostituisciLibrettoPresente);
    Libro().setRow(3);
    finestra->EseguiVoceLibretto(VoceIncolla);
    EXPECT_EQ(Origine(), QStringList(5));
    const std::string attesi =
        Voce(1, Testa + Resto, Fiduciali) + Voce(2, altro + Fiduciali + stazione, std::nullopt);
    Salva(true);
    EXPECT_EQ(Archiviati(), attesi);
    Salva(true);
    EXPECT_EQ(Archiviati(), attesi);
}

// The two fiducial points of `agg` swapped through "Taglia" and "Incolla" in the book of their
// own row stay PREGEO's: the saves back to that row write neither into `dat`, which PREGEO
// would then read twice, and `agg` keeps both; the book opened again shows both marked.
TEST_F(ComandiArchivioTest, RecordsOfAggMovedInTheirOwnBookStayInAgg) {
    ArchiviaLibretto(Testa + Resto, Fiduciali);
    Apri();
    ApriArchiviato();
    Clic(5);
    finestra->EseguiVoceLibretto(VoceTaglia);
    Clic(4);
    finestra->EseguiVoceLibretto(VoceIncolla);
    ASSERT_EQ(Righe().mid(3),
              (QStringList{U("8|PF02|5100.456|1300.789|08|"), U("8|PF01|5000.123|1234.567|08|")}));
    EXPECT_EQ(Origine(), (QStringList{{}, {}, {}, U("agg"), U("agg")}));
    const std::string attesi = Voce(1, Testa + Resto, Fiduciali);
    Salva(true);
    EXPECT_EQ(Archiviati(), attesi);
    Salva(true);
    EXPECT_EQ(Archiviati(), attesi);

    ApriArchiviato(1, DomandaSostituisciLibretto);
    EXPECT_EQ(Righe(), (Testa + Resto + Fiduciali).split(U("\r\n"), Qt::SkipEmptyParts));
    EXPECT_EQ(Origine(), (QStringList{{}, {}, {}, U("agg"), U("agg")}));
}

// "Calcola letture" adds no reading under a station of `agg`, which PREGEO would read under the
// last station of `dat`: that station is named in the one message before the question. The
// reading of the book's own station goes right after it, into `dat`; `agg` stays.
TEST_F(ComandiArchivioTest, NoReadingIsAddedUnderAStationOfAgg) {
    const QString proprio = Testa + U("9|25||20|1725000|9.00-G,Stda 3.13|FR||\r\n"
                                      "1|S|1.500|CHIODO|\r\n");
    const QString lettura = U("2|O|50.0000|100.0000|100.000||\r\n");
    const QString agg = U("1|T|1.600||\r\n2|O|150.0000|100.0000|100.000||\r\n");
    ArchiviaLibretto(proprio + lettura, agg);
    Apri();
    ApriArchiviato();
    // S oriented on O, due north, read 50.0000; T, 100 m east of O, on it read 150.0000. P from S
    // is the worked example: direction 150.0000, 100.499 m at zenith 93.6549.
    Riempi(finestra->CoordPreg()->modello(),
           {{U("1"), U("S"), U("1000.000"), U("2000.000"), U("100.000")},
            {U("2"), U("O"), U("1000.000"), U("2100.000"), U("100.000")},
            {U("3"), U("T"), U("1100.000"), U("2100.000"), U("100.000")}});
    Riempi(finestra->Navig()->modello(),
           {{U("1"), U("S"), U("P"), U("1100"), U("2000"), U("110"), {}, {}, {}, {}},
            {U("2"), U("T"), U("P"), U("1100"), U("2000"), U("110"), {}, {}, {}, {}}});
    interazione.attendiMessaggio(U("Letture non calcolate:\nRiga 2: la stazione \"T\" viene "
                                   "dalla colonna agg dell'archivio di PREGEO: le sue letture si "
                                   "aggiungono in PREGEO"));
    interazione.attendiDomanda(U(DomandaAggiuntaLetture), true);
    EseguiVoceNavig(*finestra, stato(), interazione, VoceCalcolaLetture);
    const std::string attesi =
        Voce(1, proprio + U("2|P|150.0000|93.6549|100.499||\r\n") + lettura, agg);
    Salva(true);
    EXPECT_EQ(Archiviati(), attesi);
    Salva(true);
    EXPECT_EQ(Archiviati(), attesi);
}

// An archive whose `Punti` cannot be read still opens its book, and says so.
TEST_F(ComandiArchivioTest, BookOpensWhenItsPointsCannotBeRead) {
    prova::ConnessioneSqlite(archivio())
        .Esegui(U("DROP TABLE Punti; INSERT INTO arch2 (IDLibretto, Anno, Protocollo, dat) VALUES "
                  "(1, 2024, '77', '0|01012024|77|A123|0120||ROSSI|||' || char(13,10) || "
                  "'8|PF01|5000.123|1234.567|08|' || char(13,10));"));
    Apri();
    auto lista = prova::QuandoModale<ElencoLibretti>(
        [](ElencoLibretti* elenco) { QTest::keyClick(elenco->Lavori(), Qt::Key_Return); });
    interazione.attendiMessaggio(MessaggioPuntiNonLetti(U("manca la tabella 'Punti'")));
    Premi("Apri");
    EXPECT_EQ(Righe(), (QStringList{U("0|01012024|77|A123|0120||ROSSI|||"),
                                    U("8|PF01|5000.123|1234.567|08|")}));
}

// A book pasted into a new job's workspace, under which the new grid keeps its empty row, is
// saved without that row: no line "|" in what PREGEO reads.
TEST_F(ComandiArchivioTest, EmptyRowIsNotSaved) {
    Apri();
    PregeoDi(stato()).RigheCopiate = U(
        "0\t15032024|123456|A123|0120||ROSSI|||\r\n9\t25|||1725000|||\r\n1\tS1|1.550|CHIODO|\r\n");
    Libro().setRow(1);
    finestra->EseguiVoceLibretto(VoceIncolla);
    ASSERT_EQ(Righe().constLast(), U("|"));
    interazione.attendiDomanda(U(DomandaModestaEntita), false);
    interazione.attendiMessaggio(U(LibrettoSalvatoInArchivio));
    Premi("Salva");
    EXPECT_EQ(prova::Sqlite3(archivio(), U("SELECT dat = '0|15032024|123456|A123|0120||ROSSI|||' "
                                           "|| char(13,10) || '9|25|||1725000|||' || char(13,10) "
                                           "|| '1|S1|1.550|CHIODO|' || char(13,10) FROM arch2;")),
              U("1\n"));
}

// PREGEO holds its archive: after the wait the error box naming the archive and the write,
// no success message, and the archive as it was.
TEST_F(ComandiArchivioTest, LockedArchiveGivesTheErrorBoxAndStaysAsItWas) {
    Apri();
    Letture();
    Libro().setTextMatrix(1, 1, U("15032024|123456|A123|0120||ROSSI|||"));
    Libro().setTextMatrix(2, 1, U("25|||1725000|||"));
    const QString prima = prova::Sqlite3(archivio(), U(".dump")).value_or(QString());
    prova::ConnessioneSqlite pregeo(archivio());
    pregeo.Esegui(U("BEGIN EXCLUSIVE"));
    interazione.attendiDomanda(U(DomandaModestaEntita), true);
    interazione.attendiMessaggio(
        TestoErrore(3260, U("Impossibile scrivere nell'archivio di PREGEO \"") +
                              QDir::toNativeSeparators(archivio()) +
                              U("\": l'archivio è bloccato da un altro programma, forse PREGEO: "
                                "riprovare quando lo avrà rilasciato.")));
    Premi("Salva");
    pregeo.Esegui(U("ROLLBACK"));
    EXPECT_EQ(prova::Sqlite3(archivio(), U(".dump")), prima);
}

TEST_F(ComandiArchivioTest, BookWrittenToAFileReadsBackByteForByte) {
    Apri();
    Letture();
    const QString file = lavoro.cartella.file(U("libretto.dat"));
    interazione.attendiFile(file);
    EXPECT_EQ(SalvaLibretto(RigheDelLibretto(Libro()), interazione, stato().CartellaLavoro), file);
    QFile scritto(file);
    ASSERT_TRUE(scritto.open(QIODevice::ReadOnly));
    const QByteArray byte = scritto.readAll();
    EXPECT_EQ(byte, QByteArray("0|\r\n9|\r\n1|S1|1.550|CHIODO|\r\n"
                               "2|1|123.4568|99.8765|45.679|1.500|SPIGOLO|\r\n"
                               "2|2|10.0000||20.000|1.300||\r\n"));

    // Read back through the list's "&File ...", then written again: the same bytes.
    Libro().setRows(2);
    Libro().setTextMatrix(1, 0, U("6"));
    auto lista = prova::QuandoModale<ElencoLibretti>(
        [](ElencoLibretti* elenco) { elenco->Command1()->click(); });
    interazione.attendiFile(file);
    interazione.attendiDomanda(DomandaSostituisciConFile(false, file, 5, 0), true);
    // The empty header and parameters of a book rebuilt from the readings: kept, and named.
    interazione.attendiMessaggio(MessaggioRecordFuoriForma(
        file, {U("Riga 1: record di tipo 0 con 0 campi, ne vuole 8: 0|"),
               U("Riga 2: record di tipo 9 con 0 campi, ne vuole 7: 9|")}));
    Premi("Apri");
    const QString copia = lavoro.cartella.file(U("copia.dat"));
    interazione.attendiFile(copia);
    SalvaLibretto(RigheDelLibretto(Libro()), interazione, stato().CartellaLavoro);
    QFile riscritto(copia);
    ASSERT_TRUE(riscritto.open(QIODevice::ReadOnly));
    EXPECT_EQ(riscritto.readAll(), byte);

    // A file with lines that are no record: the records taken, the others named.
    const QString altro = lavoro.cartella.file(U("altro.dat"));
    QFile guasto(altro);
    ASSERT_TRUE(guasto.open(QIODevice::WriteOnly));
    guasto.write("0|x|\r\n\r\nriga\r\n6|nota|\r\n");
    guasto.close();
    lista = prova::QuandoModale<ElencoLibretti>(
        [](ElencoLibretti* elenco) { elenco->Command1()->click(); });
    interazione.attendiFile(altro);
    interazione.attendiDomanda(DomandaSostituisciConFile(false, altro, 2, 2), true);
    interazione.attendiMessaggio(MessaggioRigheScartate(
        altro, {U("Riga 2: riga vuota, ignorata"),
                U("Riga 3: manca \"|\" dopo il tipo di record, riga ignorata: riga")}));
    interazione.attendiMessaggio(MessaggioRecordFuoriForma(
        altro, {U("Riga 1: record di tipo 0 con 1 campi, ne vuole 8: 0|x|")}));
    Premi("Apri");
    EXPECT_EQ(Righe(), (QStringList{U("0|x|"), U("6|nota|")}));
}

// Two books of the same protocol whose years end alike (1924, 2024): each row opens its own,
// with PREGEO's listing and the book's points.
TEST_F(ComandiArchivioTest, EachListedRowOpensItsOwnBook) {
    prova::ConnessioneSqlite(archivio())
        .Esegui(U("INSERT INTO arch2 (IDLibretto, Anno, Protocollo, dat, Diagnostici) VALUES "
                  "(2, 1924, '77', '0|01011924|77|A1|0010||VECCHIO||' || char(13,10), NULL),"
                  "(5, 2024, '77', '0|01012024|77|A1|0010||NUOVO||' || char(13,10) || "
                  "'8|P9|5000.5|1500.25|||' || char(13,10), 'uno~due');"
                  "INSERT INTO Punti VALUES (5, 0, 'Q', 1.5, 2.5, NULL);"));
    Apri();
    auto lista = prova::QuandoModale<ElencoLibretti>([](ElencoLibretti* elenco) {
        ModelloGriglia& m = elenco->Lavori()->modello();
        EXPECT_EQ(m.Rows(), 3);
        EXPECT_EQ(m.TextMatrix(1, 5), U("VECCHIO"));
        EXPECT_EQ(m.TextMatrix(2, 2), U("24"));
        m.setRow(2);
        QTest::keyClick(elenco->Lavori(), Qt::Key_Return);
    });
    Premi("Apri");
    EXPECT_EQ(Righe(),
              (QStringList{U("0|01012024|77|A1|0010||NUOVO||"), U("8|P9|5000.5|1500.25|||")}));
    EXPECT_EQ(finestra->DatiElab()->toPlainText(), U("uno\ndue\n"));
    const ModelloGriglia& punti = finestra->CoordPreg()->modello();
    ASSERT_EQ(punti.Rows(), 3);
    QStringList celle;
    for (int r = 1; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            celle.append(punti.TextMatrix(r, c));
    EXPECT_EQ(celle, (QStringList{U("1"), U("Q"), U("1.500"), U("2.500"), U(""), U("2"), U("P9"),
                                  U("1500.25"), U("5000.5"), U("")}));
    // The opened book's sketch is drawn and shown: its points in millimetres, four themes.
    EXPECT_EQ(prova::Sqlite3(stato().PercorsoLavoro,
                             U("SELECT trim(Punto), X, Y FROM Pregeo8_ORD ORDER BY rowid;")),
              U("Q|1500.0|2500.0\nP9|1500250.0|5000500.0\n"));
    EXPECT_EQ(finestra->Map1()->NumeroLayer(), 4);
}

// Without PREGEO's archive the list says so, shows no book, and "&File ..." still works.
TEST_F(ComandiArchivioTest, ListWithoutTheArchiveSaysSo) {
    stato().PercorsiPregeo[0].clear();
    Apri();
    const QString nonDisponibile =
        MessaggioPregeoNonDisponibile(stato().PercorsiPregeo[1], stato().FileIni());
    interazione.attendiMessaggio(nonDisponibile);
    interazione.attendiMessaggio(nonDisponibile);
    interazione.attendiFile(QString()); // the file chooser cancelled: nothing changes
    auto lista = prova::QuandoModale<ElencoLibretti>([](ElencoLibretti* elenco) {
        EXPECT_EQ(elenco->Lavori()->modello().Rows(), 2);
        QTest::keyClick(elenco->Lavori(), Qt::Key_Return);
        EXPECT_TRUE(elenco->isVisible());
        elenco->Command1()->click();
    });
    Premi("Apri");
    EXPECT_EQ(Righe(), QStringList{U("|")});

    // "Salva" says the same before it asks anything.
    interazione.attendiMessaggio(nonDisponibile);
    Premi("Salva");
}

// A file that holds no record (an empty one, 4 KB of bytes that are no book) never replaces
// the book restored from the job, and "Sì" at the closing then stores that book again; a
// valid file replaces a book the grid holds only after the question, changed or not.
TEST_F(ComandiArchivioTest, FileWithoutRecordsNeverReplacesTheRestoredBook) {
    Apri();
    Letture();
    interazione.attendiDomanda(U(DomandaSalvaAreaLavoro), true);
    finestra->close();
    const std::optional<AreaLavoro> salvata = LetturaAreaLavoro(*stato().DbLavoro);
    ASSERT_TRUE(salvata && salvata->libretto);
    Apri();
    const QStringList restaurato = Righe();
    ASSERT_EQ(restaurato.size(), 5);
    ASSERT_FALSE(finestra->LibrettoModificato());

    const QString vuoto = lavoro.cartella.file(U("vuoto.dat"));
    lavoro.cartella.scrivi(U("vuoto.dat"), {});
    // Printable bytes of no line end, "|" nowhere: one line of 4 KB.
    QByteArray casuale(4096, ' ');
    std::uint32_t seme = 12345;
    for (char& byte : casuale) {
        seme = seme * 1103515245u + 12345u;
        byte = static_cast<char>(0x21 + (seme >> 16) % 0x5b); // '!' to '{'
    }
    const QString binario = lavoro.cartella.file(U("casuale.dat"));
    lavoro.cartella.scrivi(U("casuale.dat"), casuale);
    const struct {
        QString file;
        QString messaggio;
    } casi[] = {
        {vuoto, U("Il file ") + vuoto +
                    U(" non contiene alcun record del libretto: il libretto in griglia non è "
                      "stato cambiato.")},
        {binario, U("Il file ") + binario +
                      U(" non contiene alcun record del libretto: il libretto in griglia non è "
                        "stato cambiato.\nRiga 1: manca \"|\" dopo il tipo di record, riga "
                        "ignorata: ") +
                      QString::fromLatin1(casuale.left(60)) + U("... (4096 caratteri)")},
    };
    const auto file = [](ElencoLibretti* elenco) { elenco->Command1()->click(); };
    for (const auto& caso : casi) {
        auto lista = prova::QuandoModale<ElencoLibretti>(file);
        interazione.attendiFile(caso.file);
        interazione.attendiMessaggio(caso.messaggio);
        Premi("Apri");
        EXPECT_EQ(Righe(), restaurato);
    }

    // A book file: the restored book, not changed, is replaced only on Yes.
    const QString valido = lavoro.cartella.file(U("valido.dat"));
    lavoro.cartella.scrivi(U("valido.dat"), "6|nota|\r\n");
    auto lista = prova::QuandoModale<ElencoLibretti>(file);
    interazione.attendiFile(valido);
    interazione.attendiDomanda(DomandaSostituisciConFile(false, valido, 1, 0), false);
    Premi("Apri");
    EXPECT_EQ(Righe(), restaurato);

    interazione.attendiDomanda(U(DomandaSalvaAreaLavoro), true);
    finestra->close();
    EXPECT_EQ(LetturaAreaLavoro(*stato().DbLavoro), salvata);
}

// A job of an older version, which stored its numbers as they were typed, commas and all (the
// rows below are put as its editors wrote them): every number field of the rebuilt book has
// ".", the instrument heights of the traverse (before its own row's 1.550), of an isolated
// vertex and of a station's own row too; a height that is no number is left empty and named,
// never written with its commas.
TEST_F(ComandiArchivioTest, BookFromAJobStoredWithCommasHasDecimalPoints) {
    db::Database& db = *stato().DbLavoro;
    prova::AggiungiStazione(db, U("S1"), {U("1,575")});
    prova::AggiungiVerticeIsolato(db, U("S1"), {}, U("V1"), U("1,45"), {});
    prova::AggiungiLettura(db, U("V1"), U("3"), {}, {U("1,45"), U("12,5"), U("99,5"), U("7,25")});
    prova::AggiungiLettura(db, U("T1"), {}, {}, {U("-0,5")});
    prova::AggiungiLettura(db, U("T1"), U("4"), {}, {U("1.3"), U("10"), U("100"), U("0")});
    prova::AggiungiLettura(db, U("T2"), {}, {}, {U("1,2,3")});
    prova::AggiungiLettura(db, U("T2"), U("5"), {}, {U("1.3"), U("10"), U("100"), U("0")});
    const auto tabelle = [this] {
        return prova::Sqlite3(stato().PercorsoLavoro,
                              U("SELECT * FROM Poligonale; SELECT * FROM Vertici_isolati; "
                                "SELECT * FROM Punti_battuti ORDER BY Chiave;"));
    };
    const auto prima = tabelle();
    ASSERT_TRUE(prima.has_value());
    Apri();
    interazione.attendiDomanda(U(DomandaAcquisizioneLetture), true);
    interazione.attendiMessaggio(
        U("Letture senza azimut, zenit (dislivello nel modo R) o distanza (campi lasciati vuoti "
          "nel libretto):\nS1 - 2\n\n"
          "Altezze strumentali che non sono numeri (campo lasciato vuoto nel libretto):\n"
          "T2: \"1,2,3\""));
    Premi("Letture");
    EXPECT_EQ(Righe(), (QStringList{U("0|"), U("9|"), U("1|S1|1.575|CHIODO|"),
                                    U("2|1|123.4568|99.8765|45.679|1.500|SPIGOLO|"),
                                    U("2|2|10.0000||20.000|1.300||"), U("1|V1|1.45|CHIODO|"),
                                    U("2|3|7.2500|99.5000|12.500|1.450||"), U("1|T1|-0.5|CHIODO|"),
                                    U("2|4|0.0000|100.0000|10.000|1.300||"), U("1|T2||CHIODO|"),
                                    U("2|5|0.0000|100.0000|10.000|1.300||")}));
    EXPECT_EQ(tabelle(), prima) << "the job is only read";
}

// A line far longer than any record (50 MB of stations repeated, no line end) is named by its
// length and left out at once, never split into its millions of fields: alone in its file it
// leaves the book as it was; after a record, the question names the file, the record and the
// line left out, and "Sì" takes the record alone.
TEST_F(ComandiArchivioTest, LineFarBeyondAnyRecordIsLeftOutAtOnceAndTheQuestionNamesTheFile) {
    Apri();
    Letture();
    const QStringList costruito = Righe();
    constexpr qsizetype Ripetizioni = 2912712; // 18 characters each: just over 50 MB
    const QByteArray stazione("1|S1|1.500|CHIODO|");
    const QByteArray riga = stazione.repeated(Ripetizioni);
    const QString lunghezza = QString::number(Ripetizioni * stazione.size());
    const QString scarto = U("una riga di ") + lunghezza +
                           U(" caratteri, più dei 16384 che un record ammette, ignorata: ") +
                           QString::fromLatin1(riga.left(60)) + U("...");
    const QString sola = lavoro.cartella.file(U("una_riga.dat"));
    lavoro.cartella.scrivi(U("una_riga.dat"), riga);
    const QString dopo = lavoro.cartella.file(U("dopo_un_record.dat"));
    lavoro.cartella.scrivi(U("dopo_un_record.dat"), "6|nota|\r\n" + riga + "\r\n");
    const auto file = [](ElencoLibretti* elenco) { elenco->Command1()->click(); };

    auto lista = prova::QuandoModale<ElencoLibretti>(file);
    interazione.attendiFile(sola);
    interazione.attendiMessaggio(U("Il file ") + sola +
                                 U(" non contiene alcun record del libretto: il libretto in "
                                   "griglia non è stato cambiato.\nRiga 1: ") +
                                 scarto);
    Premi("Apri");
    EXPECT_EQ(Righe(), costruito);

    lista = prova::QuandoModale<ElencoLibretti>(file);
    interazione.attendiFile(dopo);
    interazione.attendiDomanda(U("Sostituire il libretto in griglia con quello del file ") + dopo +
                                   U("?\nRecord letti: 1; righe non lette, che non sono record "
                                     "del libretto: 1."),
                               true);
    interazione.attendiMessaggio(
        U("%1: righe non lette, che non sono record del libretto:\nRiga 2: %2").arg(dopo, scarto));
    Premi("Apri");
    EXPECT_EQ(Righe(), QStringList{U("6|nota|")});
}

TEST_F(ComandiArchivioTest, JobOfTooManyStationsLeavesTheBookAsItWas) {
    // 205 traverse stations and S1 of the readings: one too many.
    for (int i = 1; i <= 205; ++i)
        prova::AggiungiStazione(*stato().DbLavoro, QStringLiteral("P%1").arg(i), {U("1.5")});
    Apri();
    Libro().setTextMatrix(1, 0, U("6"));
    Libro().setTextMatrix(1, 1, U("da tenere|"));
    interazione.attendiDomanda(U(DomandaAcquisizioneLetture), true);
    interazione.attendiMessaggio(
        TestoErrore(9, U("Il lavoro ha 206 stazioni: il libretto ne accoglie al più 205.")));
    Premi("Letture");
    EXPECT_EQ(Righe(), QStringList{U("6|da tenere|")});
}

} // namespace
} // namespace gravo
