// The book saved into PREGEO's archive and read back, the archive checked by the sqlite3 tool:
// insert and rewrite, the columns PREGEO fills kept, a locked archive left as it was, the
// journal mode kept; the list of books and the opening of one.
#include "pregeo/core/archivio_pregeo.h"

#include "archivio_pregeo_prova.h"
#include "platform/db/errore_db.h"
#include "platform/interazione/interazione_scritta.h"
#include "pregeo/core/libretto_da_letture.h"
#include "support/cartella_prova.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"
#include "transfer/core/importa_letture_pregeo.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

QString Sql(const QString& file, const char* comandi) {
    return prova::Sqlite3(file, U(comandi)).value_or(QString());
}

std::vector<RigaLibretto> Libretto(const char* data, const char* protocollo) {
    return {
        {U("0"), U(data) + U("|") + U(protocollo) + U("|A123|0120|12,13|ROSSI MARIO|GEOMETRA|PD|")},
        {U("9"), U("25||20|1725000|9.00-G,Stda 3.13|FR||")},
        {U("1"), U("S1|1.550|CHIODO|")},
        {U("2"), U("1|123.4568|99.8765|45.679|1.500|SPIGOLO|")}};
}

const QDateTime Adesso(QDate(2024, 3, 5), QTime(9, 7, 3));

struct ArchivioProva {
    explicit ArchivioProva(const QString& righe = {}) {
        prova::CreaArchivioPregeo(percorso(), righe);
    }
    QString percorso() const { return cartella.file(U("arch2.db")); }
    // `origine`: the archived book the rows marked as from `agg` were read from.
    EsitoSalvataggio Salva(const std::vector<RigaLibretto>& righe, bool sovrascrivi = true,
                           int* domande = nullptr, std::optional<qint64> origine = std::nullopt) {
        return SalvaLibrettoInArchivio(percorso(), PreparaLibrettoDaSalvare(righe, origine), U("M"),
                                       Adesso, [&] {
                                           if (domande)
                                               ++*domande;
                                           return sovrascrivi;
                                       });
    }

    prova::CartellaProva cartella;
};

TEST(ArchivioPregeo, SavedAsNewBookThenRewrittenKeepingWhatPregeoFilled) {
    ArchivioProva a;
    ASSERT_EQ(a.Salva(Libretto("15032024", "123456")), EsitoSalvataggio::Salvato);
    // The first book of an empty table gets id 1; Datae on 5 March 2024 at 9:07:03.
    EXPECT_EQ(Sql(a.percorso(),
                  "SELECT IDLibretto, Anno, Protocollo, Stato, Natura, EstMedia, Versw, Datae, "
                  "QuotaMedia, NomeDat, typeof(Anno), typeof(EstMedia), quote(Diagnostici) "
                  "FROM arch2;"),
              U("1|2024|123456|I|M|1725000|1000|05/03/2024 9.7.3|25|24123456|integer|integer|"
                "NULL\n"));
    EXPECT_EQ(Sql(a.percorso(), "SELECT hex(dat) FROM arch2;"),
              QString::fromLatin1(
                  QByteArray("0|15032024|123456|A123|0120|12,13|ROSSI MARIO|GEOMETRA|PD|\r\n"
                             "9|25||20|1725000|9.00-G,Stda 3.13|FR||\r\n1|S1|1.550|CHIODO|\r\n"
                             "2|1|123.4568|99.8765|45.679|1.500|SPIGOLO|\r\n")
                      .toHex()
                      .toUpper()) +
                  U("\n"));

    // PREGEO fills its columns; the same book saved again rewrites only the program's ones.
    prova::ConnessioneSqlite(a.percorso())
        .Esegui(U("UPDATE arch2 SET Diagnostici = 'riga 1~riga 2', agg = '6|nota|', "
                  "Riservato = 'x'"));
    std::vector<RigaLibretto> cambiato = Libretto("15032024", "123456");
    cambiato[2].campi = U("S1|1.600|CHIODO|");
    int domande = 0;
    ASSERT_EQ(a.Salva(cambiato, true, &domande), EsitoSalvataggio::Salvato);
    EXPECT_EQ(domande, 1);
    EXPECT_EQ(Sql(a.percorso(), "SELECT count(*), IDLibretto, Diagnostici, agg, Riservato, "
                                "instr(dat, '1.600') > 0 FROM arch2;"),
              U("1|1|riga 1~riga 2|6|nota||x|1\n"));
    // PREGEO's file as it was: its rollback journal, no log left beside it.
    EXPECT_EQ(Sql(a.percorso(), "PRAGMA journal_mode;"), U("delete\n"));
    EXPECT_FALSE(QFile::exists(a.percorso() + U("-wal")));
}

TEST(ArchivioPregeo, BooksMatchedByYearAndTrimmedProtocol) {
    // An archived protocol with blanks around it is the same book; another year is another.
    ArchivioProva a(
        U("INSERT INTO arch2 (IDLibretto, Anno, Protocollo) VALUES (7, 2024, ' 1234 ');"
          "INSERT INTO arch2 (IDLibretto, Anno, Protocollo) VALUES (3, 2023, '1234');"));
    int domande = 0;
    ASSERT_EQ(a.Salva(Libretto("01012024", " 1234"), true, &domande), EsitoSalvataggio::Salvato);
    ASSERT_EQ(a.Salva(Libretto("01012025", "1234"), true, &domande), EsitoSalvataggio::Salvato);
    EXPECT_EQ(domande, 1);
    EXPECT_EQ(Sql(a.percorso(), "SELECT IDLibretto, Anno, Protocollo, NomeDat FROM arch2 "
                                "ORDER BY IDLibretto;"),
              U("3|2023|1234|\n7|2024|1234|241234\n8|2025|1234|251234\n"));
}

TEST(ArchivioPregeo, DeclinedOrLockedSaveLeavesTheArchiveAsItWas) {
    ArchivioProva a(U("INSERT INTO arch2 (IDLibretto, Anno, Protocollo, dat) "
                      "VALUES (1, 2024, '55', 'vecchio');"));
    const QString prima = Sql(a.percorso(), ".dump");
    EXPECT_EQ(a.Salva(Libretto("01012024", "55"), false), EsitoSalvataggio::Rinunciato);
    EXPECT_EQ(Sql(a.percorso(), ".dump"), prima);

    // PREGEO holds the archive: after the wait, SQLite's own words and nothing written.
    prova::ConnessioneSqlite pregeo(a.percorso());
    pregeo.Esegui(U("BEGIN EXCLUSIVE"));
    try {
        a.Salva(Libretto("01012030", "56"));
        FAIL() << "saved into a locked archive";
    } catch (const db::ErroreDb& errore) {
        EXPECT_EQ(errore.numero(), db::ErroreDb::Bloccato);
        EXPECT_TRUE(errore.testoSqlite().contains(U("locked")))
            << errore.testoSqlite().toStdString();
    }
    pregeo.Esegui(U("ROLLBACK"));
    EXPECT_EQ(Sql(a.percorso(), ".dump"), prima);
}

TEST(ArchivioPregeo, BookThatCannotBeSavedIsRefusedNamingTheField) {
    struct Caso {
        std::vector<RigaLibretto> righe;
        const char* parola;
    };
    const auto con = [](int riga, const char* campi) {
        std::vector<RigaLibretto> r = Libretto("15032024", "123456");
        r[static_cast<std::size_t>(riga)].campi = U(campi);
        return r;
    };
    const Caso casi[] = {
        // The book just rebuilt from the readings: empty header and parameters.
        {{{U("0"), {}}, {U("9"), {}}}, "data"},
        {{{U("9"), U("25|||1725000|||")}}, "intestazione"},
        {{{U("0"), U("15032024|1|A|0010|||||")}}, "parametri"},
        {con(0, "150324|1|A|0010|||||"), "150324"},
        {con(0, "15032024|  |A|0010|||||"), "protocollo"},
        {con(1, "25,5|||1725000|||"), "quota media"},
        {con(1, "25||||||"), "est medio"},
    };
    for (const Caso& caso : casi) {
        try {
            (void)PreparaLibrettoDaSalvare(caso.righe);
            ADD_FAILURE() << "accepted, expected a refusal naming " << caso.parola;
        } catch (const Errore& errore) {
            EXPECT_TRUE(errore.descrizione().contains(U(caso.parola)))
                << errore.descrizione().toStdString();
        }
    }
}

TEST(ArchivioPregeo, ListShowsEveryBookWithAWholeHeader) {
    ArchivioProva a(U("INSERT INTO arch2 (IDLibretto, Anno, Protocollo, Stato, dat) VALUES "
                      "(5, 2024, '77', 'I', '0|01012024|77|A123|0120|x|BIANCHI|GEOMETRA|PD|' || "
                      "char(13,10) || '1|S|'),"
                      "(2, 1924, '77', NULL, '0|01011924| 77 |B1|0010||VERDI||'),"
                      "(3, 2000, '1', 'I', '0|01012000|1|' || char(13) || '1|S1|1.5|CHIODO|'),"
                      "(4, 2000, '2', 'I', NULL);"));
    const std::vector<VoceArchivio> voci = LeggiLibretti(a.percorso());
    // Books 3 (short header) and 4 (no text) left out, the list going on; cells untrimmed.
    ASSERT_EQ(voci.size(), 2u);
    EXPECT_EQ(voci[0].id, 2);
    EXPECT_EQ(voci[0].protocollo, U(" 77 "));
    EXPECT_EQ(voci[0].anno, U("24"));
    EXPECT_EQ(voci[0].tecnico, U("VERDI"));
    EXPECT_EQ(voci[0].stato, QString());
    EXPECT_EQ(voci[1].id, 5);
    EXPECT_EQ((QStringList{voci[1].protocollo, voci[1].anno, voci[1].codice, voci[1].foglio,
                           voci[1].tecnico, voci[1].stato}),
              (QStringList{U("77"), U("24"), U("A123"), U("0120"), U("BIANCHI"), U("I")}));
}

TEST(ArchivioPregeo, OpenedBookGivesItsRecordsListingAndPoints) {
    ArchivioProva a(
        U("INSERT INTO arch2 (IDLibretto, Anno, Protocollo, dat, Diagnostici, agg) VALUES "
          "(4, 2024, '9', '0|01012024|9|A|0010|||||' || char(13,10) || "
          "'8|PF01|5000.123|1234.567|08|' || char(13,10), 'prima~seconda', "
          "'8|Q1|101.25|02|' || char(10) || '8|P2|10.5|20.25||' || char(13));"
          "INSERT INTO Punti VALUES (4, 2, 'B', NULL, 2.5, 3), (4, 1, 'A', 1500000.1234, "
          "5000000.5, -1.25), (5, 1, 'Z', 0, 0, 0);"));
    const std::optional<LibrettoArchiviato> libro = LeggiLibrettoArchiviato(a.percorso(), 4);
    ASSERT_TRUE(libro);
    EXPECT_EQ(libro->righe, (std::vector<RigaLibretto>{{U("0"), U("01012024|9|A|0010|||||")},
                                                       {U("8"), U("PF01|5000.123|1234.567|08|")},
                                                       {U("8"), U("Q1|101.25|02|"), true},
                                                       {U("8"), U("P2|10.5|20.25||"), true}}));
    EXPECT_TRUE(libro->scarti.isEmpty()); // lines ended by a lone LF or CR read as well
    EXPECT_EQ(libro->elaborazione, (QStringList{U("prima"), U("seconda")}));
    // NPunto + 1, three decimals, a null coordinate empty; then the planimetric point records
    // (east from field 3, north from field 2) numbered by their grid row; Q1 is altimetric.
    EXPECT_EQ(PuntiDelLibretto(*libro),
              (std::vector<PuntoArchiviato>{
                  {U("2"), U("A"), U("1500000.123"), U("5000000.500"), U("-1.250")},
                  {U("3"), U("B"), {}, U("2.500"), U("3.000")},
                  {U("3"), U("PF01"), U("1234.567"), U("5000.123"), {}},
                  {U("4"), U("P2"), U("20.25"), U("10.5"), {}}}));
    EXPECT_FALSE(LeggiLibrettoArchiviato(a.percorso(), 99));
}

// The records PREGEO keeps in `agg` open after the book's own, marked, and a save back to
// their row writes only the book's own into `dat`: after three openings and savings every record
// stands once in what PREGEO reads. A `dat` that earlier saves left with copies of the `agg` block
// at its end is cleaned by the first save; an empty row is never written.
TEST(ArchivioPregeo, OpenedAndSavedAgainEveryRecordStandsOnce) {
    const QString proprio =
        U("0|15032024|123456|A123|0120|12|ROSSI|GEOMETRA|PD|\r\n"
          "9|25||20|1725000|9.00-G,Stda 3.13|FR||\r\n"
          "1|S1|1.550|CHIODO|\r\n2|1|123.4568|99.8765|45.679|1.500|SPIGOLO|\r\n");
    const QString agg = U("8|PF01|5000.123|1234.567|08|\r\n6|nota di PREGEO|\r\n");
    struct Caso {
        const char* nome;
        QString dat;
    };
    const Caso casi[] = {
        {"book as PREGEO left it", proprio},
        {"book that earlier saves doubled", proprio + agg + agg},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ArchivioProva a;
        prova::ConnessioneSqlite(a.percorso())
            .Esegui(U("INSERT INTO arch2 (IDLibretto, Anno, Protocollo, dat, agg) VALUES "
                      "(1, 2024, '123456', '") +
                    caso.dat + U("', '") + agg + U("');"));
        for (int ciclo = 0; ciclo < 3; ++ciclo) {
            std::optional<LibrettoArchiviato> libro = LeggiLibrettoArchiviato(a.percorso(), 1);
            ASSERT_TRUE(libro);
            ASSERT_EQ(libro->righe.size(), 6u);
            EXPECT_EQ(libro->righe[4],
                      (RigaLibretto{U("8"), U("PF01|5000.123|1234.567|08|"), true}));
            EXPECT_FALSE(libro->righe[3].aggiunta);
            // Rows left empty in the grid: between the records and after the last.
            libro->righe.insert(libro->righe.begin() + 3, RigaLibretto{});
            libro->righe.push_back(RigaLibretto{U(" "), {}});
            ASSERT_EQ(a.Salva(libro->righe, true, nullptr, 1), EsitoSalvataggio::Salvato);
        }
        const auto hex = [](const QString& testo) {
            return QString::fromLatin1(testo.toUtf8().toHex().toUpper());
        };
        EXPECT_EQ(Sql(a.percorso(), "SELECT count(*), hex(dat), hex(agg) FROM arch2;"),
                  U("1|") + hex(proprio) + U("|") + hex(agg) + U("\n"));
        EXPECT_EQ(Sql(a.percorso(), "SELECT (length(dat || agg) - "
                                    "length(replace(dat || agg, 'PF01', ''))) / 4 FROM arch2;"),
                  U("1\n"));
    }
}

// The points are read by the place of `Punti`'s columns, whatever their names; a `Punti` that
// cannot be read leaves the book whole, without points, and says why.
TEST(ArchivioPregeo, PointsReadByTheirColumnsPlaceOrTheBookOpensWithoutThem) {
    struct Caso {
        const char* nome;
        const char* punti; // the table, then its rows
        bool letti;
        const char* motivo;
    };
    const Caso casi[] = {
        {"other names",
         "CREATE TABLE Punti (IDLibretto INTEGER, NPunto INTEGER, Nome TEXT, "
         "Est REAL, Nord REAL, Quota REAL, Extra TEXT);"
         "INSERT INTO Punti VALUES (1, 0, 'A', 1500000.25, 5000000.5, 12, 'x');",
         true, nullptr},
        {"no table", "", false, "manca la tabella 'Punti'"},
        {"no column NPunto",
         "CREATE TABLE Punti (IDLibretto INTEGER, name TEXT, E REAL, N REAL, H REAL, X TEXT);",
         false, "manca la colonna 'NPunto' nella tabella 'Punti'"},
        {"too few columns",
         "CREATE TABLE Punti (IDLibretto INTEGER, NPunto INTEGER, name TEXT);"
         "INSERT INTO Punti VALUES (1, 0, 'A');",
         false, "colonne"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        prova::CartellaProva cartella;
        const QString archivio = cartella.file(U("arch2.db"));
        {
            prova::ConnessioneSqlite pregeo(archivio, true);
            pregeo.Esegui(U("CREATE TABLE arch2 (IDLibretto INTEGER PRIMARY KEY, Anno INTEGER, "
                            "Protocollo TEXT, dat TEXT, Diagnostici TEXT, agg TEXT);"
                            "INSERT INTO arch2 (IDLibretto, dat) VALUES "
                            "(1, '0|01012024|9|A|0010|||||' || char(13,10));") +
                          U(caso.punti));
        }
        const std::optional<LibrettoArchiviato> libro = LeggiLibrettoArchiviato(archivio, 1);
        ASSERT_TRUE(libro);
        EXPECT_EQ(libro->righe, (std::vector<RigaLibretto>{{U("0"), U("01012024|9|A|0010|||||")}}));
        if (caso.letti) {
            EXPECT_FALSE(libro->puntiNonLetti);
            EXPECT_EQ(libro->punti,
                      (std::vector<PuntoArchiviato>{
                          {U("1"), U("A"), U("1500000.250"), U("5000000.500"), U("12.000")}}));
        } else {
            EXPECT_TRUE(libro->punti.empty());
            ASSERT_TRUE(libro->puntiNonLetti);
            EXPECT_TRUE(libro->puntiNonLetti->contains(U(caso.motivo)))
                << libro->puntiNonLetti->toStdString();
        }
    }
}

// The question of the book already in the archive waits with the archive free: PREGEO writes
// meanwhile. The book is looked up again before it is written: one that PREGEO removed is
// stored as a new book, one that PREGEO put in its place is asked about again.
TEST(ArchivioPregeo, QuestionWaitsWithTheArchiveFreeAndTheBookIsCheckedAgain) {
    struct Caso {
        const char* nome;
        const char* pregeo; // what PREGEO does while the first question waits
        int domande;
        const char* atteso; // IDLibretto, Diagnostici, whether the row holds the saved book
    };
    const Caso casi[] = {
        {"PREGEO writes", "UPDATE arch2 SET Diagnostici = 'elaborato' WHERE IDLibretto = 1", 1,
         "1|elaborato|1\n3||0\n"},
        {"PREGEO removes the book", "DELETE FROM arch2 WHERE IDLibretto = 1", 1, "3||0\n4||1\n"},
        {"PREGEO puts another in its place",
         "DELETE FROM arch2 WHERE IDLibretto = 1; INSERT INTO arch2 (IDLibretto, Anno, "
         "Protocollo, Diagnostici, dat) VALUES (5, 2024, '55', 'nuovo', 'vecchio')",
         2, "3||0\n5|nuovo|1\n"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ArchivioProva a(U("INSERT INTO arch2 (IDLibretto, Anno, Protocollo, dat) "
                          "VALUES (1, 2024, '55', 'vecchio'), (3, 2023, '55', 'altro');"));
        int domande = 0;
        const EsitoSalvataggio esito = SalvaLibrettoInArchivio(
            a.percorso(), PreparaLibrettoDaSalvare(Libretto("01012024", "55")), U("S"), Adesso,
            [&] {
                // PREGEO's own connection, which does not wait for a lock.
                if (++domande == 1)
                    prova::ConnessioneSqlite(a.percorso()).Esegui(U(caso.pregeo));
                return true;
            });
        EXPECT_EQ(esito, EsitoSalvataggio::Salvato);
        EXPECT_EQ(domande, caso.domande);
        EXPECT_EQ(Sql(a.percorso(), "SELECT IDLibretto, Diagnostici, instr(dat, 'SPIGOLO') > 0 "
                                    "FROM arch2 ORDER BY IDLibretto;"),
                  U(caso.atteso));
    }
}

// PREGEO's NPunto at either end of 64 bits: the number shown is one more, never an overflow.
TEST(ArchivioPregeo, PointNumbersAtTheEndsOf64BitsAreShownOneMore) {
    ArchivioProva a(U("INSERT INTO arch2 (IDLibretto, dat) VALUES (1, '6|nota|');"
                      "INSERT INTO Punti VALUES (1, 9223372036854775807, 'M', 1, 2, 3), "
                      "(1, -9223372036854775808, 'N', 1, 2, 3);"));
    const std::optional<LibrettoArchiviato> libro = LeggiLibrettoArchiviato(a.percorso(), 1);
    ASSERT_TRUE(libro);
    ASSERT_EQ(libro->punti.size(), 2u);
    EXPECT_EQ(libro->punti[0].id, U("-9223372036854775807"));
    EXPECT_EQ(libro->punti[1].id, U("9223372036854775808"));
}

TEST(ArchivioPregeo, SavedBookListedAndOpenedGivesTheSameRows) {
    ArchivioProva a;
    const std::vector<RigaLibretto> righe = Libretto("15032024", "123456");
    a.Salva(righe);
    const std::vector<VoceArchivio> voci = LeggiLibretti(a.percorso());
    ASSERT_EQ(voci.size(), 1u);
    const std::optional<LibrettoArchiviato> libro =
        LeggiLibrettoArchiviato(a.percorso(), voci[0].id);
    ASSERT_TRUE(libro);
    EXPECT_EQ(libro->righe, righe);
}

// The book rebuilt from a job, saved, taken out of the archive by sqlite3 and read by the
// PREGEO 8 import into a new job: the readings come back as the source job holds them.
TEST(ArchivioPregeo, SavedBookImportedIntoANewJobGivesBackTheReadings) {
    prova::LavoroProva sorgente(U("I"));
    db::Database& db = *sorgente.stato.DbLavoro;
    prova::AggiungiStazione(db, U("S2"), {U("1.480")});
    prova::AggiungiLettura(db, U("S1"), {}, {}, {U("1.550")});
    prova::AggiungiLettura(db, U("S1"), U("1"), U("SPIGOLO"),
                           {U("1.500"), U("45.679"), U("99.8765"), U("123.4568")});
    prova::AggiungiLettura(db, U("S1"), U("*1"), U("ripetuta"),
                           {U("1.300"), U("45.681"), U("99.8760"), U("123.4570")});
    prova::AggiungiLettura(db, U("S2"), U("2"), U("PALO"),
                           {U("1.600"), U("20.000"), U("100.2500"), U("10.0000")});
    std::vector<RigaLibretto> righe = CostruisciLibrettoDaLetture(db, U("I")).righe;
    righe[0].campi = U("15032024|77|A123|0120||ROSSI|GEOMETRA|PD|");
    righe[1].campi = U("25|||1725000|||");
    ArchivioProva a;
    a.Salva(righe);
    const QString file = a.cartella.file(U("estratto.dat"));
    prova::Sqlite3(a.percorso(), U("SELECT writefile('") + file + U("', dat) FROM arch2;"));

    prova::LavoroProva nuovo(U("I"));
    InterazioneScritta ui;
    ui.attendiDomanda(DomandaPregeo(nuovo.stato.PercorsoLavoro), true);
    ImportaLetturePregeo8(nuovo.stato, ui, file);
    EXPECT_EQ(ui.errori(), QStringList());
    const auto letture = [](const std::map<QString, RigaPuntiBattuti>& tutte) {
        std::map<QString, RigaPuntiBattuti> soloLetture;
        for (const auto& [chiave, riga] : tutte)
            if (!riga.Punto.isEmpty())
                soloLetture.emplace(chiave, riga);
        return soloLetture;
    };
    EXPECT_EQ(letture(nuovo.Righe()), letture(sorgente.Righe()));
    EXPECT_EQ(letture(nuovo.Righe()).size(), 3u);
}

// A failing archive is said naming its path, whether it was being read or written, and what is
// wrong, in Italian: a file that is no database, a missing table or column (with its table),
// an archive that PREGEO holds while the list is read. (A `Punti` that cannot be read does not
// stop the book: PointsReadByTheirColumnsPlaceOrTheBookOpensWithoutThem.)
TEST(ArchivioPregeo, FailuresNameTheArchiveTheAccessAndWhatIsMissing) {
    prova::CartellaProva cartella;
    const QString percorso = cartella.file(U("arch2.db"));
    const QString leggere = U("Impossibile leggere l'archivio di PREGEO \"") +
                            QDir::toNativeSeparators(percorso) + U("\": ");
    const QString scrivere = U("Impossibile scrivere nell'archivio di PREGEO \"") +
                             QDir::toNativeSeparators(percorso) + U("\": ");
    const QString senzaDat =
        U("CREATE TABLE arch2 (IDLibretto INTEGER PRIMARY KEY, Anno INTEGER, Stato TEXT);");
    const QString senzaNatura =
        U("CREATE TABLE arch2 (IDLibretto INTEGER PRIMARY KEY, Anno INTEGER, Protocollo TEXT, "
          "Stato TEXT, dat TEXT, EstMedia INTEGER, Versw INTEGER, Datae TEXT, QuotaMedia INTEGER, "
          "NomeDat TEXT);");
    const auto elenca = [&] { LeggiLibretti(percorso); };
    const auto salva = [&] {
        SalvaLibrettoInArchivio(percorso, PreparaLibrettoDaSalvare(Libretto("15032024", "1")),
                                U("S"), Adesso, [] { return true; });
    };
    const QString nonDatabase = U("il file non è un database, non è un archivio di PREGEO.");
    const struct Caso {
        const char* nome;
        QString schema; // empty: 4 KB that are no database
        std::function<void()> comando;
        long numero;
        QString descrizione;
    } casi[] = {
        {"no database, list", {}, elenca, 3343, leggere + nonDatabase},
        {"no database, save", {}, salva, 3343, scrivere + nonDatabase},
        {"no table arch2", U("CREATE TABLE Punti (IDLibretto INTEGER);"), elenca, 3078,
         leggere + U("manca la tabella 'arch2'.")},
        {"no column dat", senzaDat, elenca, 3265,
         leggere + U("manca la colonna 'dat' nella tabella 'arch2'.")},
        {"no column Natura", senzaNatura, salva, 3265,
         scrivere + U("manca la colonna 'Natura' nella tabella 'arch2'.")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(percorso);
        if (caso.schema.isEmpty()) {
            QByteArray casuale(4096, '\0');
            for (int i = 0; i < casuale.size(); ++i)
                casuale[i] = static_cast<char>((i * 7919 + 13) % 251);
            cartella.scrivi(U("arch2.db"), casuale);
        } else {
            prova::ConnessioneSqlite(percorso, true).Esegui(caso.schema);
        }
        const QByteArray prima = cartella.leggi(U("arch2.db"));
        try {
            caso.comando();
            ADD_FAILURE() << "no failure";
        } catch (const db::ErroreDb& errore) {
            EXPECT_EQ(errore.numero(), caso.numero);
            EXPECT_EQ(errore.descrizione(), caso.descrizione);
        }
        EXPECT_EQ(cartella.leggi(U("arch2.db")), prima);
    }

    // PREGEO writing its archive while the list is read: after the wait, the reading is what
    // failed, not an update.
    QFile::remove(percorso);
    prova::CreaArchivioPregeo(percorso);
    prova::ConnessioneSqlite pregeo(percorso);
    pregeo.Esegui(U("BEGIN EXCLUSIVE"));
    try {
        LeggiLibretti(percorso);
        ADD_FAILURE() << "list read from a locked archive";
    } catch (const db::ErroreDb& errore) {
        EXPECT_EQ(errore.numero(), db::ErroreDb::Bloccato);
        EXPECT_EQ(errore.descrizione(),
                  leggere + U("l'archivio è bloccato da un altro programma, forse PREGEO: "
                              "riprovare quando lo avrà rilasciato."));
    }
    pregeo.Esegui(U("ROLLBACK"));
}

// Without PREGEO's archive the message says where it was looked for and which settings name
// PREGEO's folders.
TEST(ArchivioPregeo, UnavailableArchiveNamesTheSettingsAndTheFile) {
    EXPECT_EQ(MessaggioPregeoNonDisponibile(U("/dati/pregeo"), U("/home/u/gravo/GRAVO.INI")),
              QDir::toNativeSeparators(
                  U("Funzioni PREGEO non disponibili: manca l'archivio di PREGEO "
                    "\"/dati/pregeo/arch/arch2.db\".\n\nLe cartelle di PREGEO sono le voci "
                    "PREGEO0 ... PREGEO4 della sezione [Parametri] di "
                    "\"/home/u/gravo/GRAVO.INI\" (C:\\PREGEO quando mancano); l'archivio è il "
                    "file arch/arch2.db della cartella indicata da PREGEO1. Correggere la voce "
                    "PREGEO1 e riavviare il programma.")));
}

TEST(ArchivioPregeo, MissingArchiveIsNotCreated) {
    prova::CartellaProva cartella;
    const QString assente = cartella.file(U("arch2.db"));
    EXPECT_THROW(LeggiLibretti(assente), db::ErroreDb);
    EXPECT_FALSE(QFile::exists(assente));
}

} // namespace
} // namespace gravo
