// Print job control: page files and their folder, the end of a job, printing a range, and a
// report that prints the same whether drawn directly or recorded and replayed.
#include "platform/errore.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/core/paragrafo.h"
#include "print/core/primitive_stampa.h"
#include "superficie_finta.h"
#include "support/cartella_prova.h"
#include "support/stampa_qt.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::CartellaProva;
using prova::SuperficieFinta;

// Follows a print job from recording to replay. Registra turns on FileSpool, opens the recording,
// writes a page header, runs a producer and ends with FineStampa, which leaves numbered page files
// in the job's temporary folder. StampaPagine then replays a range of those files on the fake
// printer, whose list of calls is compared with the expected one. With FileSpool at 0 the same
// primitives reach the printer at once. Files are numbered from 0, while StampaPagine counts pages
// from 1.
const SeparatoriDecimali Virgola{u',', u'.'};

QStringList PagineNellaCartella(LavoroStampa& lavoro) {
    // Sorting by name gives page order because the page number is padded with zeros to five
    // digits, and the comparisons below depend on that order.
    return QDir(lavoro.CartellaTemp()).entryList({"~GRV*"}, QDir::Files, QDir::Name);
}

// A recorded job run around a producer, ended as the producers end it.
void Registra(LavoroStampa& lavoro, const std::function<void()>& produttore) {
    lavoro.FileSpool = 1;
    IniziaStampa(lavoro);
    // The row height and column width must be set before IntestazionePagina, which writes both
    // into the header record that a replay reads back.
    lavoro.AltezzaRiga = 240;
    lavoro.LarghezzaColonna = 144;
    IntestazionePagina(lavoro);
    produttore();
    FineStampa(lavoro);
    lavoro.FileSpool = 0;
}

// The last page is kept only if something was drawn on it. Font changes alone do not count as
// drawing, while a single "x" does.
TEST(FineStampa, TieneLUltimaPaginaSoloSeDisegnaQualcosa) {
    struct Caso {
        const char* nome;
        std::function<void(LavoroStampa&)> produttore;
        int pagine;
    } casi[] = {
        {"interruzione dopo l'ultimo disegno",
         [](LavoroStampa& l) {
             StampaTestoSinistra(l, 1, 1, 0, "uno");
             NuovaPagina(l);
         },
         1},
        {"ultima pagina con un testo breve",
         [](LavoroStampa& l) {
             StampaTestoSinistra(l, 1, 1, 0, "uno");
             NuovaPagina(l);
             StampaTestoSinistra(l, 1, 1, 0, "x");
         },
         2},
        {"ultima pagina con i soli cambi di carattere",
         [](LavoroStampa& l) {
             StampaTestoSinistra(l, 1, 1, 0, "uno");
             NuovaPagina(l);
             ImpostaGrassetto(l, -1);
             ImpostaCarattere(l, "Times New Roman");
         },
         1},
        {"pagina vuota nel mezzo",
         [](LavoroStampa& l) {
             StampaTestoSinistra(l, 1, 1, 0, "uno");
             NuovaPagina(l);
             // This second break leaves page 1 empty between two drawn pages. It still gets a
             // file, so there are three: only an empty page at the end is dropped.
             NuovaPagina(l);
             StampaLineaOrizzontale(l, 1, 1, 2, 3);
         },
         3},
        {"lavoro senza disegni", [](LavoroStampa&) {}, 0},
    };
    for (const Caso& c : casi) {
        SuperficieFinta stampante;
        LavoroStampa lavoro(stampante, Virgola);
        Registra(lavoro, [&] { c.produttore(lavoro); });
        // PaginaCorrente is the index of the last page kept, counted from 0, so two pages give 1
        // and a job without drawings ends at -1.
        EXPECT_EQ(lavoro.PaginaCorrente, c.pagine - 1) << c.nome;
        QStringList attese;
        for (int i = 0; i < c.pagine; ++i)
            attese << QStringLiteral("~GRV%1.Tmp").arg(i, 5, 10, QLatin1Char('0'));
        EXPECT_EQ(PagineNellaCartella(lavoro), attese) << c.nome;
    }
}

TEST(LavoroStampa, PagineInUnaCartellaPropriaSenzaToccareQuelleAltrui) {
    CartellaProva cartella;
    const QByteArray tmpdir = qgetenv("TMPDIR");
    // TMPDIR has to point to the test folder before the jobs exist, so that their own folders are
    // created inside it, next to the two foreign files.
    qputenv("TMPDIR", QFile::encodeName(cartella.percorso()));
    cartella.scrivi("~GRV0000.Tmp", "altro programma");
    cartella.scrivi("~GRV00000.Tmp", "altra esecuzione");
    QString cartellaLavoro;
    {
        // The inner block destroys both jobs before the final checks, which expect the job's
        // folder to be gone with it.
        SuperficieFinta stampante;
        LavoroStampa lavoro(stampante, Virgola);
        LavoroStampa altro(stampante, Virgola);
        Registra(lavoro, [&] { StampaTestoSinistra(lavoro, 1, 1, 0, "uno"); });
        Registra(altro, [&] { StampaTestoSinistra(altro, 1, 1, 0, "due"); });
        cartellaLavoro = lavoro.CartellaTemp();
        EXPECT_NE(cartellaLavoro, altro.CartellaTemp());
        EXPECT_EQ(QFileInfo(cartellaLavoro).absolutePath(), QDir(cartella.percorso()).path());
        EXPECT_EQ(lavoro.FilePagina(0), QDir(cartellaLavoro).filePath("~GRV00000.Tmp"));
        // Five digits are a minimum, not a limit: page 123456 keeps its six digits instead of
        // being cut to a name already in use.
        EXPECT_EQ(QFileInfo(lavoro.FilePagina(123456)).fileName(), "~GRV123456.Tmp");

        // Recording again in the same job and then deleting must empty this job's folder only; the
        // page of the other job, which has the same file name, stays.
        Registra(lavoro, [&] { StampaTestoSinistra(lavoro, 1, 1, 0, "di nuovo"); });
        EliminaPagine(lavoro);
        EXPECT_TRUE(PagineNellaCartella(lavoro).isEmpty());
        EXPECT_EQ(PagineNellaCartella(altro), QStringList{"~GRV00000.Tmp"});
    }
    // A null value means that TMPDIR was not set at all, which differs from set but empty, so it
    // is removed rather than set to an empty string.
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
    EXPECT_FALSE(QFileInfo::exists(cartellaLavoro));
    EXPECT_EQ(cartella.leggi("~GRV0000.Tmp"), "altro programma");
    EXPECT_EQ(cartella.leggi("~GRV00000.Tmp"), "altra esecuzione");
}

// Five pages, each saying its number.
void CinquePagine(LavoroStampa& lavoro) {
    Registra(lavoro, [&] {
        for (int pagina = 1; pagina <= 5; ++pagina) {
            // The break comes before each page except the first, so the recording ends on a drawn
            // page and holds exactly five files.
            if (pagina > 1)
                NuovaPagina(lavoro);
            StampaTestoSinistra(lavoro, 1, 1, 0, QStringLiteral("pagina %1").arg(pagina));
        }
    });
}

// Both ends of the range are included. A reversed range such as 3 to 2 prints no page, yet the
// document is still closed with "fine".
TEST(StampaPagine, StampaSoloLIntervalloScelto) {
    struct Caso {
        int prima, ultima;
        QStringList chiamate;
    } casi[] = {
        {2, 4, {"pagina 2", "|", "pagina 3", "|", "pagina 4", "|", "fine"}},
        {1,
         5,
         {"pagina 1", "|", "pagina 2", "|", "pagina 3", "|", "pagina 4", "|", "pagina 5", "|",
          "fine"}},
        {3, 2, {"fine"}},
    };
    for (const Caso& c : casi) {
        SuperficieFinta stampante;
        LavoroStampa lavoro(stampante, Virgola);
        CinquePagine(lavoro);
        // A zoom left over from a preview must not affect printing: StampaPagine is expected to
        // leave the factor at 0 and FileSpool at 0.
        lavoro.FattoreZoom = 0.5;
        StampaPagine(lavoro, c.prima, c.ultima);
        QStringList chiamate;
        // Reduces the calls to what matters here: a page break becomes "|", "fine" stays, and a
        // text call keeps only what stands between the brackets, so "testo ... [pagina 2]" becomes
        // "pagina 2".
        for (const QString& chiamata : stampante.chiamate)
            chiamate << (chiamata == "pagina" || chiamata == "fine"
                             ? (chiamata == "fine" ? chiamata : QStringLiteral("|"))
                             : chiamata.section('[', 1).chopped(1));
        EXPECT_EQ(chiamate, c.chiamate) << c.prima << "-" << c.ultima;
        EXPECT_EQ(lavoro.FattoreZoom, 0.0);
        EXPECT_EQ(lavoro.FileSpool, 0);
    }
}

TEST(StampaPagine, UnaPaginaScomparsaAnnullaIlDocumento) {
    SuperficieFinta stampante;
    LavoroStampa lavoro(stampante, Virgola);
    CinquePagine(lavoro);
    // Index 2 is the third page, so pages 1 and 2 are already on the printer when the missing file
    // is reached.
    QFile::remove(lavoro.FilePagina(2));
    try {
        StampaPagine(lavoro, 1, 5);
        FAIL() << "nessun errore";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.numero(), 53);
    }
    // The error must reach the caller, but only after the document has been cancelled; "annulla"
    // takes the place of "fine" as the last call.
    EXPECT_EQ(stampante.chiamate.last(), "annulla");
    EXPECT_EQ(stampante.testi(), (QStringList{"pagina 1", "pagina 2"}));
}

// FileSpool is left at 0 and IniziaStampa is not called, so the texts go straight to the printer.
// Column 1 of 144 and row 1 of 240 give the position 144,240.
TEST(StampaDiretta, NessunFileEPagineSullaStampante) {
    SuperficieFinta stampante;
    LavoroStampa lavoro(stampante, Virgola);
    lavoro.AltezzaRiga = 240;
    lavoro.LarghezzaColonna = 144;
    IntestazionePagina(lavoro);
    StampaTestoSinistra(lavoro, 1, 1, 0, "uno");
    NuovaPagina(lavoro);
    StampaTestoSinistra(lavoro, 1, 1, 0, "due");
    FineStampa(lavoro);
    EXPECT_EQ(stampante.chiamate, (QStringList{"testo Arial 10 colore 0 @144,240 [uno]", "pagina",
                                               "testo Arial 10 colore 0 @144,240 [due]", "fine"}));
    EXPECT_TRUE(PagineNellaCartella(lavoro).isEmpty());
}

// A two-page report using every primitive, as a producer lays it out.
void Relazione(LavoroStampa& l) {
    ImpostaCarattere(l, "Times New Roman");
    ImpostaDimensione(l, 12);
    ImpostaGrassetto(l, -1);
    l.AltezzaRiga = 240;
    l.LarghezzaColonna = 84;
    IntestazionePagina(l);
    StampaTestoCentro(l, 2, 50, 0, "RELAZIONE TECNICA");
    ImpostaGrassetto(l, 0);
    ImpostaColori(l, 0, 255);
    StampaRiquadro(l, 1, 5, 4, 95, 6, 1);
    StampaTestoStile(l, 3, 90, 0, 14, 1, "110", "Foglio 1");
    StampaNumero(l, 5, 40, "1234567,891");
    StampaTestoDestra(l, 6, 40, 0, "a destra");
    StampaTestoSinistra(l, 7, 5, 6, "accorciato oltre sei colonne");
    StampaLineaVerticale(l, 4, 5, 9, 3);
    StampaImmagine(l, 10, 5, 20, 8, "monografia.bmp");
    float riga = 20;
    QString testo = "Il rilievo e stato eseguito con stazione totale dai vertici della "
                    "poligonale aperta tra i due punti fiduciali.\r\nSeconda parte.";
    // Only rows 20 and 21 are allowed here. At 12 points a character takes 120 twips, so 45
    // columns of 84 hold 31 characters and the text does not fit; the call leaves the remainder in
    // testo for the next page.
    StampaParagrafo(l, 15, 45, riga, 21, testo, 3);
    NuovaPagina(l);
    l.AltezzaRiga = 180;
    // The header is written again because the row height has changed; without it a replay would go
    // on placing rows 240 twips apart.
    IntestazionePagina(l);
    riga = 7;
    StampaParagrafo(l, 15, 45, riga, 30, testo, 3);
    StampaLineaOrizzontale(l, 31, 5, 95, 4);
    // The report ends with a break because a replay sends one after the last page too. When
    // recording, the empty page this opens is dropped by FineStampa.
    NuovaPagina(l);
}

TEST(LavoroStampa, RegistrataERiprodottaComeStampataDirettamente) {
    SuperficieFinta diretta;
    LavoroStampa lavoroDiretto(diretta, Virgola);
    Relazione(lavoroDiretto);
    FineStampa(lavoroDiretto);

    SuperficieFinta registrata;
    LavoroStampa lavoro(registrata, Virgola);
    lavoro.FileSpool = 1;
    IniziaStampa(lavoro);
    Relazione(lavoro);
    FineStampa(lavoro);
    lavoro.FileSpool = 0;
    // Index 1 means two pages: the one opened by the final break of Relazione is not kept.
    ASSERT_EQ(lavoro.PaginaCorrente, 1);
    StampaPagine(lavoro, 1, 2);

    EXPECT_EQ(registrata.chiamate.join('\n').toStdString(),
              diretta.chiamate.join('\n').toStdString());
    // Guards against a pass in which both lists are equal only because they are empty or nearly
    // so.
    EXPECT_GT(diretta.chiamate.size(), 20);
}

// While recording, nothing is drawn, yet measures must follow the recorded font. "MM" is 2 x 100
// twips at 10 points and 2 x 200 at 20.
TEST(LavoroStampa, ICambiDiCarattereRegistratiValgonoPerLeMisure) {
    SuperficieFinta stampante;
    LavoroStampa lavoro(stampante, Virgola);
    lavoro.FileSpool = 1;
    IniziaStampa(lavoro);
    EXPECT_EQ(LarghezzaTesto(lavoro, "MM"), 200);
    ImpostaDimensione(lavoro, 20);
    EXPECT_EQ(LarghezzaTesto(lavoro, "MM"), 400);
    EXPECT_EQ(AltezzaTesto(lavoro), 400);
    LeggiDimensioniStampante(lavoro);
    EXPECT_EQ(lavoro.LarghezzaStampante, 11906);
    EXPECT_EQ(lavoro.AltezzaStampante, 16838);
    EXPECT_TRUE(stampante.chiamate.isEmpty());
    // The header given by the recorder carries the new size as well, so a page started now would
    // begin at 20 points.
    EXPECT_EQ(lavoro.registratore().intestazione(1, 2).dimensione, 20);
}

TEST(LavoroStampa, PrimitivaDopoLaFineDellaRegistrazioneEErrore) {
    SuperficieFinta stampante;
    LavoroStampa lavoro(stampante, Virgola);
    Registra(lavoro, [&] { StampaTestoSinistra(lavoro, 1, 1, 0, "uno"); });
    // Registra has already closed the page file. Setting FileSpool again without IniziaStampa
    // leaves the primitive with no file to write to, which must raise an error instead of losing
    // the text.
    lavoro.FileSpool = 1;
    try {
        StampaTestoSinistra(lavoro, 2, 1, 0, "troppo tardi");
        FAIL() << "nessun errore";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.numero(), ErroreFileNonAperto);
    }
}

} // namespace
} // namespace gravo
