// The commands "Pregeo 7" and "Pregeo 8" over a job: file choice, question, one transaction.
#include "transfer/core/importa_letture_pregeo.h"

#include "app/core/mostra_errore.h"
#include "lettura_prova.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "support/lavoro_prova.h"
#include "tabella_punti_memoria.h"
#include "transfer/core/errori_importazione.h"
#include "transfer/core/leggi_registratore.h"

#include <QDir>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Attese;
using prova::LavoroProva;

using prova::FixtureTrasferimento;

using Comando = void (*)(StatoProgramma&, Interazione&);

// Chooses `percorso`, answers `si`, runs the command; no status text and no hourglass.
void Esegui(LavoroProva& lavoro, Comando comando, const QString& percorso, bool si = true,
            const QStringList& messaggi = {}) {
    InterazioneScritta interazione;
    interazione.attendiFile(percorso);
    if (!percorso.isEmpty())
        interazione.attendiDomanda(DomandaPregeo(lavoro.stato.PercorsoLavoro), si);
    for (const QString& messaggio : messaggi)
        interazione.attendiMessaggio(messaggio);
    comando(lavoro.stato, interazione);
    EXPECT_EQ(interazione.errori(), QStringList());
    EXPECT_TRUE(interazione.stati().isEmpty());
    ASSERT_EQ(interazione.richiesteFile().size(), 1);
    const RichiestaFile& richiesta = interazione.richiesteFile().front();
    EXPECT_EQ(richiesta.titolo, QStringLiteral("Indicare il nome di file di PREGEO"));
    EXPECT_EQ(richiesta.filtro, QStringLiteral("Tutti i file (*.*)|*.*"));
    EXPECT_EQ(richiesta.cartella, QStringLiteral("C:\\PREGEO\\DATI"));
}

TEST(DatiPreg8, AHandWrittenBookGivesItsStationsAndReadings) {
    const auto righe = [](bool r) {
        return Attese({
            {"S1", nullptr, "", "1.550", "", "", ""},
            // The later reading of 101 replaces the first.
            {"S1", "101", "ripetuto", "1.650", r ? "45.671" : "45.680", r ? "0.885" : "98.7660",
             "123.4570"},
            {"S1", "102", "spigolo", "", "45.678", r ? "" : "100.0000", "200.0000"},
            {"S1", "103", "palo", "", r ? "19.998" : "20.000", r ? "0.314" : "99.0000", "300.0000"},
            {"S2", nullptr, "", "", "", "", ""},
            {"S2", "0", "", "", "10.000", r ? "0.000" : "100.0000", "50.0000"},
        });
    };
    for (const char* modo : {"I", "R"}) {
        SCOPED_TRACE(modo);
        LavoroProva lavoro(QString::fromLatin1(modo));
        Esegui(lavoro, DatiPreg8, FixtureTrasferimento("letture8.dat"));
        EXPECT_EQ(lavoro.Righe(), righe(QString::fromLatin1(modo) == QStringLiteral("R")));
    }
}

TEST(DatiPreg7, ABookOfHorizontalDistances) {
    LavoroProva lavoro(QStringLiteral("I"));
    Esegui(lavoro, DatiPreg7, FixtureTrasferimento("libretto7.dat"));
    EXPECT_EQ(lavoro.Righe(), Attese({
                                  {"S1", nullptr, "", "", "", "", ""},
                                  {"S1", "101", "confine", "", "45.678", "100.0000", "123.4560"},
                                  {"S1", "102", "palo", "", "10.000", "100.0000", "200.0000"},
                              }));
}

// A PREGEO 7 station or reading takes its fields whatever the line holds after them, and a
// reading lacks those it does not hold; text after the last "|" is not read, and where it
// stands in the place of a distance or a note the line is named once the readings are in. A
// reading before the first station, of whatever shape, is passed over in either book.
TEST(DatiPreg7, ExtraFieldsAreReadAndAReadingBeforeTheFirstStationIsSkipped) {
    LavoroProva lavoro(QStringLiteral("I"));
    const QString libretto = prova::FileProva(
        lavoro.cartella, QStringLiteral("campi.dat"),
        {QStringLiteral("2|98|10.0"), QStringLiteral("2|99|10.0000|nota|"),
         QStringLiteral("1|S1|1.550|CHIODO|x|"),
         QStringLiteral("2|101|123.4560|45.678|confine|1.600|x|y|"),
         QStringLiteral("2|102|200.0000|"), QStringLiteral("2|103|300.0000|12.5"),
         QStringLiteral("2|104|350.0000|8.000|pozzetto|dopo"), QStringLiteral("1| S2 |")});
    Esegui(lavoro, DatiPreg7, libretto, true, {TestoNonLettoPregeo(libretto, {6})});
    EXPECT_EQ(lavoro.Righe(), Attese({
                                  {"S1", nullptr, "", "", "", "", ""},
                                  {"S1", "101", "confine", "", "45.678", "100.0000", "123.4560"},
                                  {"S1", "102", "", "", "", "100.0000", "200.0000"},
                                  {"S1", "103", "", "", "", "100.0000", "300.0000"},
                                  {"S1", "104", "pozzetto", "", "8.000", "100.0000", "350.0000"},
                                  {"S2", nullptr, "", "", "", "", ""},
                              }));
    EXPECT_EQ(TestoNonLettoPregeo(libretto, {6}),
              QStringLiteral("Nel file ") + QDir::toNativeSeparators(libretto) +
                  QStringLiteral(" il testo dopo l'ultimo \"|\" non è stato letto alla riga 6: "
                                 "una distanza o una nota scritta lì senza il suo \"|\" manca "
                                 "nelle letture importate."));
    EXPECT_EQ(TestoNonLettoPregeo(libretto, {6, 9}),
              QStringLiteral("Nel file ") + QDir::toNativeSeparators(libretto) +
                  QStringLiteral(" il testo dopo l'ultimo \"|\" non è stato letto alle righe "
                                 "6, 9: una distanza o una nota scritta lì senza il suo \"|\" "
                                 "manca nelle letture importate."));

    const QString prima = prova::FileProva(
        lavoro.cartella, QStringLiteral("prima.dat"),
        {QStringLiteral("2|98|10.0"), QStringLiteral("2|99|10.0000|nota|"),
         QStringLiteral("1|S3|1.550|CHIODO|"), QStringLiteral("2|101|123.4560|45.678|confine|")});
    LavoroProva lavoro8(QStringLiteral("I"));
    Esegui(lavoro8, DatiPreg8, prima);
    EXPECT_EQ(lavoro8.Righe(), Attese({
                                   {"S3", nullptr, "", "1.550", "", "", ""},
                                   {"S3", "101", "confine", "", "45.678", "100.0000", "123.4560"},
                               }));
}

// The end of the message on the stations whose identifier was not read.
const char* const FineStazioniNonLette =
    ": stava dopo l'ultimo \"|\", senza il suo \"|\", e %1 è rimasta senza nome; le letture che "
    "la seguono, fino alla stazione successiva, non sono state importate.";

// A PREGEO 7 station whose identifier has no "|" after it is not read: the station goes in
// without a name and the readings after it, up to the next station, are passed over whatever
// their shape. One message names each such line with the readings it lost; a reading that
// lost its last "|" under a named station keeps its own message.
TEST(DatiPreg7, AStationIdentifierWithoutItsSeparatorIsNamedWithTheReadingsLost) {
    LavoroProva lavoro(QStringLiteral("I"));
    const QString sola =
        prova::FileProva(lavoro.cartella, QStringLiteral("sola.dat"),
                         {QStringLiteral("1|S1"), QStringLiteral("2|101|123.4560|45.678|confine|"),
                          QStringLiteral("2|102|200.0000|10.000|")});
    Esegui(lavoro, DatiPreg7, sola, true,
           {QStringLiteral("Nel file ") + QDir::toNativeSeparators(sola) +
            QStringLiteral(" l'identificativo della stazione non è stato letto alla riga 1 (2 "
                           "letture non importate)") +
            QString::fromUtf8(FineStazioniNonLette).arg(QStringLiteral("la stazione"))});
    EXPECT_EQ(lavoro.Righe(), Attese({{"", nullptr, "", "", "", "", ""}}));

    LavoroProva misto(QStringLiteral("I"));
    const QString libretto =
        prova::FileProva(misto.cartella, QStringLiteral("misto.dat"),
                         {QStringLiteral("1|S1"), QStringLiteral("2|101|123.4560|45.678|confine|"),
                          QStringLiteral("0|x|"), QStringLiteral("2|102|200.0000|10.0"),
                          QStringLiteral("1| S2 "), QStringLiteral("2|201|10.0000|5.000|"),
                          QStringLiteral("1|S3|"), QStringLiteral("2|301|50.0000|7.500|pozzetto|"),
                          QStringLiteral("2|302|60.0000|8.5"), QStringLiteral("1|S4")});
    const QString nativo = QDir::toNativeSeparators(libretto);
    Esegui(misto, DatiPreg7, libretto, true,
           {QStringLiteral("Nel file ") + nativo +
                QStringLiteral(" l'identificativo della stazione non è stato letto alle righe 1 "
                               "(2 letture non importate), 5 (1 lettura non importata), 10 "
                               "(nessuna lettura)") +
                QString::fromUtf8(FineStazioniNonLette).arg(QStringLiteral("ogni stazione")),
            QStringLiteral("Nel file ") + nativo +
                QStringLiteral(" il testo dopo l'ultimo \"|\" non è stato letto alla riga 9: "
                               "una distanza o una nota scritta lì senza il suo \"|\" manca "
                               "nelle letture importate.")});
    EXPECT_EQ(misto.Righe(), Attese({
                                 {"", nullptr, "", "", "", "", ""},
                                 {"S3", nullptr, "", "", "", "", ""},
                                 {"S3", "301", "pozzetto", "", "7.500", "100.0000", "50.0000"},
                                 {"S3", "302", "", "", "", "100.0000", "60.0000"},
                             }));
}

// Both messages name at most 20 lines and count the others; the stations count the readings
// lost under those not named as well.
TEST(DatiPreg7, TheLinesNamedAfterAnImportAreBounded) {
    LavoroProva lavoro(QStringLiteral("I"));
    QStringList righe;
    // Stations on lines 1, 3, ..., 41 with one reading each, the 22nd on line 43 with two.
    for (int k = 1; k <= 22; ++k) {
        righe.append(QStringLiteral("1|S%1").arg(k));
        righe.append(QStringLiteral("2|%1|1.0000|2.000|").arg(k));
    }
    righe.append(QStringLiteral("2|99|1.0000|2.000|"));
    // A named station on line 46, then 21 readings without their last "|", lines 47 to 67.
    righe.append(QStringLiteral("1|S|"));
    for (int k = 1; k <= 21; ++k)
        righe.append(QStringLiteral("2|P%1|1.0000|2.5").arg(k));
    const QString libretto = prova::FileProva(lavoro.cartella, QStringLiteral("lungo.dat"), righe);

    QStringList stazioni;
    for (int riga = 1; riga <= 39; riga += 2)
        stazioni.append(QStringLiteral("%1 (1 lettura non importata)").arg(riga));
    QStringList letture;
    for (int riga = 47; riga <= 66; ++riga)
        letture.append(QString::number(riga));
    const QString nativo = QDir::toNativeSeparators(libretto);
    Esegui(lavoro, DatiPreg7, libretto, true,
           {QStringLiteral("Nel file ") + nativo +
                QStringLiteral(" l'identificativo della stazione non è stato letto alle righe ") +
                stazioni.join(QStringLiteral(", ")) +
                QStringLiteral(" e altre 2 (3 letture non importate)") +
                QString::fromUtf8(FineStazioniNonLette).arg(QStringLiteral("ogni stazione")),
            QStringLiteral("Nel file ") + nativo +
                QStringLiteral(" il testo dopo l'ultimo \"|\" non è stato letto alle righe ") +
                letture.join(QStringLiteral(", ")) +
                QStringLiteral(" e un'altra: una distanza o una nota scritta lì senza il suo \"|\" "
                               "manca nelle letture importate.")});
    EXPECT_EQ(lavoro.Righe().size(), 2u + 21u);
}

// A reading cut inside its distance, and a book that holds a reading of three fields, are
// refused in the error box that names the file and the line; the readings a first import
// stored stay as they were.
TEST(DatiPreg8, ARecordOfAnotherShapeNamesFileAndLineAndKeepsTheJob) {
    LavoroProva lavoro(QStringLiteral("I"));
    Esegui(lavoro, DatiPreg8, FixtureTrasferimento("letture8.dat"));
    const auto prima = lavoro.Righe();
    ASSERT_EQ(prima.size(), 6u);
    const QString tagliato =
        prova::FileProva(lavoro.cartella, QStringLiteral("tagliato.dat"),
                         {QStringLiteral("1|S1|1.600|CHIODO|"),
                          QStringLiteral("2|101|1.0000|99.0000|10.000|1.500|nuova|"),
                          QStringLiteral("2|901|123.4560|98.7650|45.6")});
    const QString libretto = FixtureTrasferimento("libretto8.dat");
    const struct {
        QString file;
        QString testo;
    } casi[] = {
        {tagliato, QStringLiteral(", riga 3: la lettura ha 3 campi e \"45.6\" dopo l'ultimo "
                                  "\"|\": le letture del libretto ne hanno 4, 5 o 6, ciascuno "
                                  "seguito da \"|\"")},
        {libretto, QStringLiteral(", riga 12: la lettura ha 3 campi: le letture del libretto ne "
                                  "hanno 4, 5 o 6, ciascuno seguito da \"|\"")},
    };
    for (const auto& caso : casi) {
        Esegui(lavoro, DatiPreg8, caso.file, true,
               {TestoErrore(ErroreStruttura, QStringLiteral("File ") +
                                                 QDir::toNativeSeparators(caso.file) + caso.testo +
                                                 QStringLiteral("\r\n") +
                                                 QString::fromUtf8(TestoNienteImportato))});
        EXPECT_EQ(lavoro.Righe(), prima);
    }
}

TEST(DatiPreg8, CancelNoAndFailuresLeaveTheJobAsItWas) {
    LavoroProva lavoro(QStringLiteral("I"));
    Esegui(lavoro, DatiPreg8, QString());
    Esegui(lavoro, DatiPreg8, FixtureTrasferimento("libretto8.dat"), false);
    EXPECT_TRUE(lavoro.Righe().empty());

    const QString manca = lavoro.cartella.file(QStringLiteral("manca.dat"));
    Esegui(
        lavoro, DatiPreg8, manca, true,
        {TestoErrore(53, QString::fromUtf8(TestoFileNonTrovato) + QDir::toNativeSeparators(manca) +
                             QStringLiteral("\r\n") + QString::fromUtf8(TestoNienteImportato))});
    EXPECT_TRUE(lavoro.Righe().empty());

    const QString vuoto = prova::FileProva(lavoro.cartella, QStringLiteral("vuoto.dat"),
                                           {QStringLiteral("0|||||||||"), QStringLiteral("6|x|")});
    Esegui(lavoro, DatiPreg7, vuoto, true,
           {TestoFileSenzaLetture(vuoto, QStringLiteral("PREGEO 7"))});
    EXPECT_TRUE(lavoro.Righe().empty());
}

} // namespace
} // namespace gravo
