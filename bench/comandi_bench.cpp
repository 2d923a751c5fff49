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
#include "transfer/core/lettori_registratore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <charconv>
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
    static void Scrivi(const QString& testo) { QTextStream(stderr) << testo << '\n'; }
};

void ScriviErrore(const Errore& errore) {
    QTextStream(stderr) << "Errore " << errore.numero() << ": " << errore.descrizione() << '\n';
}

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
        testo.remove_prefix(fine == std::string_view::npos ? testo.size() : fine + 1);
        if (codice) {
            std::from_chars(riga.data(), riga.data() + riga.size(), ultimo);
        } else if (ultimo == 0 && !riga.empty()) {
            ++aperture;
        }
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
    stato.ModoCalcolo = QStringLiteral("I");
    InterazioneConsole interazione;
    try {
        QElapsedTimer tempo;
        tempo.start();
        db::Database lavoro = db::CreateDatabase(argomenti.at(1));
        {
            db::Transazione tabelle(lavoro); // as the new-job command makes them
            CreaTabelleBase(lavoro, stato.Tolleranza, stato.ModoCalcolo);
            tabelle.Commit();
        }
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
        const DatiLayer linee = LeggiLineeDisegno(argomenti.at(0));
        const DatiLayer testi = LeggiTestiDisegno(argomenti.at(0));
        QTextStream(stdout) << linee.Elementi().size() << " linee, " << testi.Elementi().size()
                            << " testi\n";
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
    const qint64 dimensione = disegno.size();
    const uchar* byte = dimensione > 0 ? disegno.map(0, dimensione) : nullptr;
    if (dimensione > 0 && byte == nullptr) {
        QTextStream(stderr) << "impossibile leggere " << argomenti.at(0) << '\n';
        return 1;
    }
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

} // namespace gravo::bench
