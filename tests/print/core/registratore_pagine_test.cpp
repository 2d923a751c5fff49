// The page file: exact records in both decimal separators, and recording, replaying and
// recording again without loss.
#include "platform/errore.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/primitive_stampa.h"
#include "print/core/registratore_pagine.h"
#include "print/core/riproduci_pagina.h"
#include "superficie_finta.h"
#include "support/cartella_prova.h"
#include "support/stampa_qt.h"

#include <QFile>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::BersaglioFinto;
using prova::CartellaProva;
using prova::SuperficieFinta;

// Checks the text format of a page file in both directions. RegistratorePagine writes a record for
// each call it receives, a line of fields separated by TAB and led by a numeric code;
// RiproduciFile and RiproduciRecord read such lines and make the same calls on a target. Because
// the recorder is itself a target, a replay can be recorded again and the two files compared byte
// by byte. The parameterised tests run with a comma and with a point as decimal separator, which
// must be the same for writing and reading.
const SeparatoriDecimali Virgola{u',', u'.'};
// The same pair with the roles exchanged: the point is now the decimal separator.
const SeparatoriDecimali Punto{u'.', u','};

QByteArray Leggi(const QString& percorso) {
    // Opened without text mode so that the carriage returns of the records stay in the bytes
    // compared.
    QFile file(percorso);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << percorso.toStdString();
    return file.readAll();
}

class SeparatoreTest : public ::testing::TestWithParam<SeparatoriDecimali> {
protected:
    // The bytes expected, with "#" for the locale's decimal separator.
    QByteArray atteso(const char* testo) const {
        return QByteArray(testo).replace('#', GetParam().decimale.toLatin1());
    }
};

TEST_P(SeparatoreTest, RecordDiUnLavoroRegistrato) {
    SuperficieFinta stampante;
    LavoroStampa lavoro(stampante, GetParam());
    lavoro.FileSpool = 1;
    IniziaStampa(lavoro);
    // Changes made before the header are recorded too, so records 10, 11 and 12 come ahead of
    // record 0 in the first file.
    ImpostaCarattere(lavoro, "Arial");
    ImpostaDimensione(lavoro, 10);
    ImpostaGrassetto(lavoro, -1);
    lavoro.AltezzaRiga = 240;
    lavoro.LarghezzaColonna = 144;
    IntestazionePagina(lavoro);
    StampaTestoSinistra(lavoro, 3.5f, 55, 0, "testo");
    // A number that is not negative has a space where the sign would be, and no zero is written
    // before the separator: 0.5 becomes " #5 " and -2.5 becomes "-2#5 ". The empty text leaves an
    // empty last field.
    StampaTestoDestra(lavoro, 0.5f, -2.5f, 0, "");
    // The number is recorded as the text received, so its comma stays a comma even when the locale
    // uses a point.
    StampaNumero(lavoro, 0.35f, 1, "1234,5");
    ImpostaColori(lavoro, 16777215, 255);
    // Changed just before the break, the font is recorded at the end of this page and also appears
    // in the header that NuovaPagina writes on the next.
    ImpostaCarattere(lavoro, "Courier New");
    NuovaPagina(lavoro);
    StampaLineaOrizzontale(lavoro, 1, 2, 30, 3);
    FineStampa(lavoro);
    lavoro.FileSpool = 0;

    ASSERT_EQ(lavoro.PaginaCorrente, 1);
    const QByteArray intestazione = " 0 \t 240 \t 144 \tArial\t 10 \t-1 \t 0 \t 0 \r\n";
    EXPECT_EQ(intestazione.size(), 40);
    EXPECT_EQ(Leggi(lavoro.FilePagina(0)).toStdString(), (atteso(" 10 \tArial\r\n"
                                                                 " 11 \t 10 \r\n"
                                                                 " 12 \t-1 \r\n") +
                                                          intestazione +
                                                          atteso(" 21 \t 3#5 \t 55 \t 0 \ttesto\r\n"
                                                                 " 22 \t #5 \t-2#5 \t 0 \t\r\n"
                                                                 " 24 \t #35 \t 1 \t1234,5\r\n"
                                                                 " 14 \t 16777215 \t 255 \r\n"
                                                                 " 10 \tCourier New\r\n"))
                                                             .toStdString());
    const QByteArray seconda = Leggi(lavoro.FilePagina(1));
    // The colours in force carry over to the new page, after its header.
    EXPECT_EQ(seconda.toStdString(), " 0 \t 240 \t 144 \tCourier New\t 10 \t-1 \t 0 \t 0 \r\n"
                                     " 14 \t 16777215 \t 255 \r\n"
                                     " 31 \t 1 \t 2 \t 30 \t 3 \r\n");
    // The position of the first line end plus its two bytes is the length of the header: 40 with
    // "Arial", 46 with "Courier New", which is six letters longer.
    EXPECT_EQ(seconda.indexOf("\r\n") + 2, 46);
}

// Every record kind with awkward values: fractions, negatives, a TAB and the character 27 in
// texts, an empty text, an empty font name.
void OgniRecord(BersaglioStampa& b) {
    b.intestazionePagina({180.5f, 84, "", 0, 0, 0, 0});
    b.intestazionePagina({240, 144, "Times New Roman", 8.25f, -1, 1, -1});
    b.impostaCarattere("Arial");
    b.impostaDimensione(10.5f);
    b.impostaGrassetto(-1);
    b.impostaSottolineato(0);
    b.impostaCorsivo(-1);
    b.impostaColori(0, 16711935);
    b.stampaTestoStile(3.7f, 10, 0, 14, 1, "100", "Grassetto\tcon tab");
    b.stampaTestoSinistra(0.25f, -1.5f, 12, QString("a") + QChar(27) + "b");
    b.stampaTestoDestra(4, 60, 50, "");
    b.stampaTestoCentro(5, 40, 0, QString::fromUtf8("Città àèì"));
    b.stampaNumero(6, 70, " -1234,567");
    b.stampaRiquadro(1, 2, 30.5f, 70, 6, 1);
    // A very small and a seven-digit value in one record; 1234567 is exact in single precision, so
    // a difference after the replay would come from the written form.
    b.stampaLineaOrizzontale(7.1f, 0.001f, 1234567, 3);
    b.stampaLineaVerticale(15, 7, 30, 4);
    b.stampaImmagine(10, 5, 20.5f, 12, "C:\\Lavori\\monografia 12.bmp");
}

TEST_P(SeparatoreTest, RegistraRiproduciERegistraDiNuovo) {
    CartellaProva cartella;
    const QString prima = cartella.file("prima.Tmp");
    const QString seconda = cartella.file("seconda.Tmp");
    RegistratorePagine registratore(GetParam());
    registratore.apri(prima);
    OgniRecord(registratore);
    registratore.chiudi();

    RegistratorePagine ancora(GetParam());
    ancora.apri(seconda);
    RiproduciFile(prima, ancora, GetParam());
    ancora.chiudi();
    // Equal files show that reading and writing again loses nothing, not even the last digit of a
    // fraction.
    EXPECT_EQ(Leggi(seconda), Leggi(prima));

    // The replay makes the very calls that were recorded, TAB and character 27 becoming TAB.
    BersaglioFinto diretto;
    OgniRecord(diretto);
    // Index 9 is the left-aligned text, counted from the first header in OgniRecord; a call
    // inserted before it there would shift this index.
    diretto.chiamate[9].replace(QChar(27), u'\t');
    BersaglioFinto riprodotto;
    RiproduciFile(prima, riprodotto, GetParam());
    EXPECT_EQ(riprodotto.chiamate, diretto.chiamate);
}

INSTANTIATE_TEST_SUITE_P(Separatori, SeparatoreTest, ::testing::Values(Virgola, Punto),
                         [](const auto& caso) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the separator itself cannot be used.
                             return std::string(caso.param.decimale == u',' ? "Virgola" : "Punto");
                         });

TEST(RegistratorePagine, UnaRigaPerRecordAncheConAcapoNeiTesti) {
    CartellaProva cartella;
    const QString pagina = cartella.file("p.Tmp");
    RegistratorePagine registratore(Virgola);
    registratore.apri(pagina);
    // Carriage return and line feed each become a space, hence two spaces after "due". A break
    // left in the text would split the record into two lines.
    registratore.stampaTestoSinistra(1, 1, 0, "due\r\nrighe\rcon\na capo");
    // In a font or file name a TAB becomes a space as well, whereas the texts in OgniRecord get
    // theirs back on replay.
    registratore.impostaCarattere("Ari\tal\n");
    registratore.stampaImmagine(1, 1, 1, 1, "a\r\nb\tc.bmp");
    registratore.chiudi();
    EXPECT_EQ(Leggi(pagina), " 21 \t 1 \t 1 \t 0 \tdue  righe con a capo\r\n"
                             " 10 \tAri al \r\n"
                             " 90 \t 1 \t 1 \t 1 \t 1 \ta  b c.bmp\r\n");
}

TEST(RiproduciRecord, RigheEstraneeNonToccanoLeAltre) {
    BersaglioFinto bersaglio;
    // Unknown, non-numeric and empty codes are skipped without a call. Missing fields count as 0
    // or as empty text, so " 21 \t 3" still draws, and fields after the text are ignored.
    const char* righe[] = {
        " 21 \t 1 \t 2 \t 0 \tprima",
        " 77 \tsconosciuto",
        "abc\t 1 \t 2 \t 0 \tcodice non numerico",
        "",
        " 21 \t 3",
        " 23 \t 4 \t 5 \t 0 \tdopo\textra\tcampi\toltre\til\tdecimo\t!",
    };
    for (const char* riga : righe)
        RiproduciRecord(riga, bersaglio, Virgola);
    EXPECT_EQ(bersaglio.chiamate,
              (QStringList{"sinistra(1|2|0|prima)", "sinistra(3|0|0|)", "centro(4|5|0|dopo)"}));
}

TEST(RiproduciRecord, NumeroOltreLaPrecisioneSingolaEErrore) {
    BersaglioFinto bersaglio;
    try {
        // 1E+300 fits a double but not a float, whose limit is about 3.4E+38; it must raise an
        // error rather than turn into an infinite position.
        RiproduciRecord(" 21 \t 1E+300 \t 1 \t 0 \tx", bersaglio, Punto);
        FAIL() << "nessun errore";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.numero(), 6);
    }
}

} // namespace
} // namespace gravo
