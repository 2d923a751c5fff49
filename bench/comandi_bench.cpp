/*
 * Drives the program's own import, drawing and workspace code from the command line and prints
 * counts, with times for some of the commands. A command first checks how many arguments it got
 * and returns 2 with a usage line when the number is wrong. Where the core code can throw, the
 * call sits in a try block that turns an Errore into a line on the error stream and exit code 1,
 * so results on the standard output stay apart from diagnostics. The imports need an interaction
 * object, and the catalogue ones a progress object too; both are stand-alone classes that answer
 * at once, so a run cannot stop to wait for a user.
 */
#include "comandi_bench.h"

#include "app/core/archivio.h"
#include "app/core/parametri_programma.h"
#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "dxf/core/converti_dxf.h"
#include "fiducial/core/importa_catasto.h"
#include "map/core/lettore_disegni_dxf.h"
#include "platform/db/db_engine.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/core/impostazioni_pregeo8.h"
#include "transfer/core/lettori_registratore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace gravo::bench {

namespace {

constexpr int CodiceLeica = 5;
constexpr std::size_t NumeroPuntiBattuti = 4; // table number of `Punti_battuti`

// No user is there: messages go to the error stream, questions are answered No.
class InterazioneConsole : public Interazione {
public:
    void messaggio(const QString& testo) override { Scrivi(testo); }
    bool domanda(const QString& testo) override {
        Scrivi(testo);
        return false;
    }
    void beep() override {}
    void stato(const QString&) override {}
    void cursoreAttesa() override {}
    void cursoreNormale() override {}
    QString scegliFile(const RichiestaFile&) override { return {}; }

private:
    // The temporary stream is destroyed at the end of the statement, which flushes it, so a
    // message is out before the next step can throw or end the process.
    static void Scrivi(const QString& testo) { QTextStream(stderr) << testo << '\n'; }
};

void ScriviErrore(const Errore& errore) {
    QTextStream(stderr) << "Errore " << errore.numero() << ": " << errore.descrizione() << '\n';
}

// Cuts blanks and tabs from both ends and a carriage return from the tail, so a CRLF line compares
// like an LF one. The result is a view into the caller's text, not a copy, and lives no longer
// than that text.
std::string_view SenzaSpazi(std::string_view testo) {
    while (!testo.empty() && (testo.front() == ' ' || testo.front() == '\t'))
        testo.remove_prefix(1);
    while (!testo.empty() && (testo.back() == ' ' || testo.back() == '\t' || testo.back() == '\r'))
        testo.remove_suffix(1);
    return testo;
}

// The entities of a drawing in memory: every other line is a group code, and code 0 opens an
// entity (or a section, a table entry: the count is for the work, not for the drawing).
long ContaCoppie(std::string_view testo) {
    long aperture = 0;
    bool codice = true;
    int ultimo = -1;
    while (!testo.empty()) {
        const auto fine = testo.find('\n');
        const std::string_view riga =
            SenzaSpazi(testo.substr(0, fine == std::string_view::npos ? testo.size() : fine));
        // The newline goes together with its line. A last line without one takes all that is left,
        // so each pass shortens the text and the loop ends.
        testo.remove_prefix(fine == std::string_view::npos ? testo.size() : fine + 1);
        if (codice) {
            // from_chars does not throw, and it leaves ultimo as it was when the line holds no
            // number. It also skips no leading blanks, which is why the line is trimmed first.
            std::from_chars(riga.data(), riga.data() + riga.size(), ultimo);
        } else if (ultimo == 0 && !riga.empty()) {
            ++aperture;
        }
        // An empty line flips the turn too, because an empty value still fills its place in the
        // pair. Skipping it would make every later value be read as a code.
        codice = !codice;
    }
    return aperture;
}

// The catalogue import runs to its end: no bar to show, no one to stop it.
class AvanzamentoConsole : public AvanzamentoCatasto {
public:
    void Inizia() override {}
    bool Segnala(int) override { return true; }
    void Termina() override {}
};

} // namespace

int ImportaGsi(const QStringList& argomenti) {
    if (argomenti.size() != 2) {
        QTextStream(stderr) << "uso: gravo-bench import-gsi FILE LAVORO\n";
        return 2;
    }
    StatoProgramma stato;
    InizializzaStato(stato);
    // Set after InizializzaStato, so that the initialisation cannot replace it, and before the
    // tables are made, because the same mode goes both to CreaTabelleBase and to the import.
    stato.ModoCalcolo = QStringLiteral("I");
    InterazioneConsole interazione;
    try {
        QElapsedTimer tempo;
        tempo.start();
        // The inner block ends the life of the transaction object before the import starts, so the
        // import does not run inside it.
        db::Database lavoro = db::CreateDatabase(argomenti.at(1));
        {
            db::Transazione tabelle(lavoro); // as the new-job command makes them
            CreaTabelleBase(lavoro, stato.Tolleranza, stato.ModoCalcolo);
            tabelle.Commit();
        }
        // restart returns the milliseconds so far and sets the clock back to zero, so the import
        // time printed below leaves out the creation of the job.
        const qint64 creazione = tempo.restart();
        const auto conteggi =
            ImportaLetture(lavoro, stato.NomiTabelle[NumeroPuntiBattuti], Lettore(CodiceLeica),
                           argomenti.at(0), stato.ModoCalcolo, stato.PiGreco, interazione);
        QTextStream(stdout) << conteggi.stazioni << " stazioni, " << conteggi.letture
                            << " letture; lavoro nuovo " << creazione << " ms, importazione "
                            << tempo.elapsed() << " ms\n";
    } catch (const Errore& errore) {
        ScriviErrore(errore);
        return 1;
    }
    return 0;
}

int ElencoDxf(const QStringList& argomenti) {
    if (argomenti.size() != 2) {
        QTextStream(stderr) << "uso: gravo-bench dxf-list DISEGNO ELENCO\n";
        return 2;
    }
    try {
        std::int32_t entita = 0;
        ConvertiDXF(argomenti.at(0), argomenti.at(1), QString(), QString(), entita);
        // Reached only when the conversion did not throw, so a count on the standard output means
        // that the conversion ran through.
        QTextStream(stdout) << entita << " entità\n";
    } catch (const Errore& errore) {
        ScriviErrore(errore);
        return 1;
    }
    return 0;
}

int MappaDxf(const QStringList& argomenti) {
    if (argomenti.size() != 1) {
        QTextStream(stderr) << "uso: gravo-bench map-drawing DISEGNO\n";
        return 2;
    }
    try {
        // As the map adds a drawing: its lines, then its texts.
        const LettoreDisegniDxf lettore;
        const DatiLayer linee = lettore.LeggiLinee(argomenti.at(0));
        const DatiLayer testi = lettore.LeggiTesti(argomenti.at(0));
        QTextStream(stdout) << linee.Elementi().size() << " linee, " << testi.Elementi().size()
                            << " testi\n";
        // The map keeps the layers for as long as it shows the drawing: releasing them belongs
        // to closing the map, not to reading the drawing, so the timed run ends here.
        std::fflush(stdout);
        std::_Exit(0);
    } catch (const Errore& errore) {
        ScriviErrore(errore);
        return 1;
    }
    return 0;
}

int ScansioneDxf(const QStringList& argomenti) {
    if (argomenti.size() != 1) {
        QTextStream(stderr) << "uso: gravo-bench dxf-scan DISEGNO\n";
        return 2;
    }
    QFile disegno(argomenti.at(0));
    if (!disegno.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "impossibile leggere " << argomenti.at(0) << '\n';
        return 1;
    }
    // The size is taken once and used for the mapping, for the check and for the view, so the
    // three agree.
    const qint64 dimensione = disegno.size();
    // An empty file is not mapped, since there is nothing to map. The pointer stays null and the
    // view below gets length 0, which gives a count of 0 rather than an error.
    const uchar* byte = dimensione > 0 ? disegno.map(0, dimensione) : nullptr;
    if (dimensione > 0 && byte == nullptr) {
        QTextStream(stderr) << "impossibile leggere " << argomenti.at(0) << '\n';
        return 1;
    }
    // The view lies directly on the mapped bytes. The mapping goes away with disegno, so the
    // counting has to finish while that object is alive.
    const std::string_view testo(reinterpret_cast<const char*>(byte),
                                 static_cast<std::size_t>(dimensione));
    QTextStream(stdout) << ContaCoppie(testo) << " aperture\n";
    return 0;
}

int ImportaCatalogoTaf(const QStringList& argomenti) {
    if (argomenti.size() != 2) {
        QTextStream(stderr) << "uso: gravo-bench import-taf FILE ARCHIVIO\n";
        return 2;
    }
    InterazioneConsole interazione;
    AvanzamentoConsole avanzamento;
    try {
        QElapsedTimer tempo;
        // The first interval covers both the making of the archive and its opening, since the
        // clock restarts only after the two calls.
        tempo.start();
        CreaArchivio(argomenti.at(1));
        db::Database archivio = db::OpenDatabase(argomenti.at(1));
        const qint64 creazione = tempo.restart();
        const long righe = ImportaFileCatasto(archivio, TipoCatasto::PFCatasto, {argomenti.at(0)},
                                              interazione, avanzamento);
        QTextStream(stdout) << righe << " punti; archivio nuovo " << creazione
                            << " ms, importazione " << tempo.elapsed() << " ms\n";
    } catch (const Errore& errore) {
        ScriviErrore(errore);
        return 1;
    }
    return 0;
}

int ImportaMisurateDis(const QStringList& argomenti) {
    if (argomenti.size() != 2) {
        QTextStream(stderr) << "uso: gravo-bench import-dis FILE ARCHIVIO\n";
        return 2;
    }
    InterazioneConsole interazione;
    AvanzamentoConsole avanzamento;
    try {
        // An archive that is already there is kept and receives the import as it is, so a repeated
        // run starts from the result of the one before. The catalogue command above instead calls
        // CreaArchivio every time.
        if (!QFile::exists(argomenti.at(1)))
            CreaArchivio(argomenti.at(1));
        db::Database archivio = db::OpenDatabase(argomenti.at(1));
        const long righe = ImportaFileCatasto(archivio, TipoCatasto::Misurate, {argomenti.at(0)},
                                              interazione, avanzamento);
        QTextStream(stdout) << righe << " distanze misurate\n";
    } catch (const Errore& errore) {
        ScriviErrore(errore);
        return 1;
    }
    return 0;
}

namespace {

// The workspace of a large job: a book of 10 000 records, a listing of 20 000 lines, 5 000
// points in each points grid.
struct AreaGrande {
    ModelloGriglia lavori, coordPreg, navig;
    QString elaborazione;
};

// Fills the grids with text that depends only on the row number, so each run handles the same
// data. The Imposta calls come first because the cells are written into the grids they set up. Row
// 0 is not written here, hence 10001 rows for 10000 records and 5001 for 5000 points.
void RiempiAreaGrande(AreaGrande& a) {
    ImpostaGrigliaLibretto(a.lavori, 600, {});
    ImpostaGrigliaCoordPreg(a.coordPreg, 600, {});
    ImpostaGrigliaNavig(a.navig, 600, {});
    a.lavori.setRows(10001);
    for (int r = 1; r <= 10000; ++r) {
        // Rows 1, 21, 41 and so on get type "1" and are each followed by 19 rows of type "2",
        // which makes 500 groups in 10000 rows.
        a.lavori.setTextMatrix(r, 0, r % 20 == 1 ? QStringLiteral("1") : QStringLiteral("2"));
        // The row number appears twice and the second value wraps at 400: row 401 gives
        // "P401|1.4560|98.7650|45.678|1.600|nota 401|".
        a.lavori.setTextMatrix(
            r, 1, QStringLiteral("P%1|%2.4560|98.7650|45.678|1.600|nota %1|").arg(r).arg(r % 400));
    }
    a.coordPreg.setRows(5001);
    a.navig.setRows(5001);
    for (int r = 1; r <= 5000; ++r) {
        // Padding the row number to four digits gives the coordinates the same width in every row:
        // row 7 has 15000007.123 and 50000007.456.
        const QStringList punto{QString::number(r), QStringLiteral("P%1").arg(r),
                                QStringLiteral("1500%1.123").arg(r, 4, 10, QLatin1Char('0')),
                                QStringLiteral("5000%1.456").arg(r, 4, 10, QLatin1Char('0')),
                                QStringLiteral("123.456")};
        for (int c = 0; c < 5; ++c)
            a.coordPreg.setTextMatrix(r, c, punto.at(c));
        // The first five columns repeat the point, and columns 5 to 9 get their own number as the
        // whole part, from 5.1234 to 9.1234.
        for (int c = 0; c < 10; ++c)
            a.navig.setTextMatrix(r, c, c < 5 ? punto.at(c) : QStringLiteral("%1.1234").arg(c));
    }
    // A line built below has 68 characters with its line end, so 80 for each of the 20000 lines is
    // enough to append without growing the string.
    a.elaborazione.reserve(20000 * 80);
    for (int i = 1; i <= 20000; ++i)
        a.elaborazione +=
            QStringLiteral("  %1  P%2  1500%2.123  5000%2.456  123.456  scarto 0.012\r\n")
                .arg(i, 6)
                .arg(i % 5000, 4, 10, QLatin1Char('0'));
}

bool ScriviTesto(const QString& percorso, const QString& testo) {
    // Opening with WriteOnly empties a file that exists. The write is tried only when the open
    // worked, and a result of 0 counts as success because an empty text has no bytes to write; an
    // error gives -1. Without the Text flag the line ends go out unchanged.
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly) && file.write(testo.toUtf8()) >= 0;
}

} // namespace

int AreaLavoroBench(const QStringList& argomenti) {
    if (argomenti.isEmpty() || argomenti.size() > 2) {
        QTextStream(stderr) << "uso: gravo-bench workspace LAVORO [CARTELLA_TESTI]\n";
        return 2;
    }
    try {
        const QString percorso = argomenti.at(0);
        db::Database lavoro =
            QFile::exists(percorso) ? db::OpenDatabase(percorso) : db::CreateDatabase(percorso);
        // This check and the filling of the grids come before the clock starts, so the time covers
        // only the saving and the restoring.
        VerificaDBpregeo8(lavoro);
        AreaGrande area;
        RiempiAreaGrande(area);

        QElapsedTimer tempo;
        tempo.start();
        // The texts go in by position: book, listing, coordinates, readings. The comparison
        // further down pairs them with the same grids, so a change of order here has to be made
        // there too.
        const AreaLavoro salvata{TestoGrigliaArea(area.lavori), area.elaborazione,
                                 TestoGrigliaArea(area.coordPreg), TestoGrigliaArea(area.navig)};
        ScritturaAreaLavoro(lavoro, salvata);
        const std::optional<AreaLavoro> letta = LetturaAreaLavoro(lavoro);
        AreaGrande ripristinata;
        // The target grids get the same setup as the source ones before a text is put back, since
        // their texts are compared afterwards.
        ImpostaGrigliaLibretto(ripristinata.lavori, 600, {});
        ImpostaGrigliaCoordPreg(ripristinata.coordPreg, 600, {});
        ImpostaGrigliaNavig(ripristinata.navig, 600, {});
        // The read can give nothing. Then the grids stay as set up, and the check below reports
        // the difference and returns 1.
        if (letta) {
            RipristinaGrigliaArea(ripristinata.lavori, letta->libretto);
            RipristinaGrigliaArea(ripristinata.coordPreg, letta->coordinate);
            RipristinaGrigliaArea(ripristinata.navig, letta->letture);
        }
        const qint64 millisecondi = tempo.elapsed();

        // Save then restore is the identity, or the timing means nothing.
        if (!letta || *letta != salvata ||
            TestoGrigliaArea(ripristinata.lavori) != salvata.libretto ||
            TestoGrigliaArea(ripristinata.coordPreg) != salvata.coordinate ||
            TestoGrigliaArea(ripristinata.navig) != salvata.letture) {
            QTextStream(stderr) << "l'area di lavoro ripristinata differisce da quella salvata\n";
            return 1;
        }
        // Files are written one after the other and the chain stops at the first failure, so the
        // earlier ones stay in the folder.
        if (argomenti.size() == 2) {
            const QDir cartella(argomenti.at(1));
            if (!ScriviTesto(cartella.filePath(QStringLiteral("libretto.txt")),
                             *salvata.libretto) ||
                !ScriviTesto(cartella.filePath(QStringLiteral("elaborazione.txt")),
                             *salvata.elaborazione) ||
                !ScriviTesto(cartella.filePath(QStringLiteral("coordinate.txt")),
                             *salvata.coordinate) ||
                !ScriviTesto(cartella.filePath(QStringLiteral("letture.txt")), *salvata.letture)) {
                QTextStream(stderr)
                    << "impossibile scrivere i testi in " << argomenti.at(1) << '\n';
                return 1;
            }
        }
        QTextStream(stdout) << "area di lavoro salvata e ripristinata in " << millisecondi
                            << " ms\n";
    } catch (const Errore& errore) {
        ScriviErrore(errore);
        return 1;
    }
    return 0;
}

} // namespace gravo::bench
