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
