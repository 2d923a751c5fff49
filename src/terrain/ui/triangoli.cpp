/*
 * Drives the mesh construction from a dialog that stays alive while it works. Elabora checks the
 * boxes, locks the buttons and calls CostruisciMaglia on the same thread, passing the window
 * itself as the progress listener. Segnala is called back during the run, moves the bar and lets
 * pending events in; an Esc or a close request arriving there sets annulla_, and Segnala's false
 * result asks the builder to stop. A stop comes back as MagliaAnnullata, and inCorso_ tells the
 * event handlers which meaning a key has.
 */
#include "terrain/ui/triangoli.h"

#include "app/core/file_lavoro.h"
#include "app/core/messaggio_stato.h"
#include "app/core/stato_programma.h"
#include "compute/core/coppie_dxf.h"
#include "dxf/core/converti_dxf.h"
#include "dxf/core/stato_dxf.h"
#include "platform/interazione/interazione.h"
#include "terrain/core/costruisci_maglia.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>

namespace gravo {

namespace {

struct Campo {
    const char* tag;
    const char* didascalia;
    const char* predefinito;
    int maxLength;
};

// Boxes of the window, in field order.
const Campo Campi[] = {
    {"SOL", " Distanza massima lato triangolo (m)", "5000", 10},
    {"SOL", " Rapporto limite (somma lati corti)/lato lungo", "1.02", 5},
    {"IOL", " Numero punti vicini da analizzare", "10", 2},
    {"SOL", " Distanza di snap per coincidenza punto (m)", "0.01", 5},
    {"IOL", " Numero passaggi per completamento triangoli", "2", 2},
};

const char* const TestoAiuto =
    "L'analisi viene effettuata sui punti del layer PT del disegno del lavoro. L'area da "
    "triangolare va delimitata con linee sul layer CONTORNO; le linee fisse vanno sul layer "
    "LINEE_FISSE e le isole interne sul layer ISOLE. Il risultato viene scritto nel file "
    "LINEE.DXF della cartella del lavoro (n.b.=le linee rosse rappresentano triangoli da "
    "gestire manualmente).";

const char* const TestoInterrotta =
    "Costruzione dei triangoli interrotta: il file linee.dxf non \u00E8 stato scritto.";

// The bar's full range, shared out equally among the TappeMaglia stages.
constexpr int PassiBarra = 1000;
// The window is repainted and the keys read at most this often (milliseconds) during a run.
constexpr qint64 IntervalloAggiornamento = 50;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

} // namespace

Triangoli::Triangoli(StatoProgramma& stato, Interazione& interazione, QWidget* parent)
    : ModuloCampi(stato, interazione, parent) {
    setObjectName(QStringLiteral("Triangoli"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Costruzione Triangoli"));
    CreaControlli();
}

void Triangoli::CreaControlli() {
    const PaginaGenerale pagina = CreaPaginaGenerale();
    pagina.griglia->addWidget(Spiegazione(U(TestoAiuto), pagina, 60), 0, 0, 1, 2);
    int riga = 1;
    for (const Campo& c : Campi) {
        // Boxes are numbered as they are created, so the rows of Campi must keep the order of the
        // Casella enum, which Elabora uses to read them back.
        const int i =
            AggiungiCasellaInRiga({U(c.tag), c.maxLength, U(c.didascalia)}, pagina, riga++);
        ImpostaTesto(i, U(c.predefinito));
    }

    avanzamento_ = new QProgressBar(this);
    avanzamento_->setObjectName(QStringLiteral("Avanzamento"));
    avanzamento_->setRange(0, PassiBarra);
    avanzamento_->setValue(0);
    avanzamento_->setTextVisible(false);

    const PulsantiElabora pulsanti =
        ImpaginaElabora(pagina.schede, pagina.cornice, avanzamento_, [this] { Elabora(); });
    stampa_ = pulsanti.elabora;
    chiudi_ = pulsanti.chiudi;
}

// During a run Esc and the window's close button stop it instead of closing the window.
void Triangoli::TastoEsc() {
    if (inCorso_)
        annulla_ = true;
    else
        ModuloCampi::TastoEsc();
}

// QDialog also comes here from its close event, so a close() made while inCorso_ is true only asks
// for a stop and leaves the window open.
void Triangoli::reject() {
    if (inCorso_)
        annulla_ = true;
    else
        ModuloCampi::reject();
}

// Stage and fraction make one position on the bar: with 5 stages, for example, stage 2 half done
// gives (2 + 0.5) * 1000 / 5 = 500. The result is false once a stop has been asked for.
bool Triangoli::Segnala(int tappa, double frazione, const QString& testo) {
    MessaggioStato(interazione_, testo, true);
    avanzamento_->setValue(static_cast<int>((tappa + frazione) * PassiBarra / TappeMaglia));
    const qint64 adesso = QDateTime::currentMSecsSinceEpoch();
    // The negative start value makes the first call of a run let events in at once; after that,
    // calls less than 50 ms apart skip it, so frequent reports cost little.
    if (ultimoAggiornamento_ < 0 || adesso - ultimoAggiornamento_ >= IntervalloAggiornamento) {
        ultimoAggiornamento_ = adesso;
        // Esc and close requests are delivered inside this call, so annulla_ may change here and
        // must be read afterwards.
        QCoreApplication::processEvents();
    }
    return !annulla_;
}

// Events handled in Segnala could bring control back here in the middle of a run; the inCorso_
// test turns such a call away.
void Triangoli::Elabora() {
    if (inCorso_)
        return;
    // All five boxes are checked before anything is read; the first bad one gets the refusal and
    // nothing has started yet.
    for (int i = DistanzaMassima; i <= NumeroPassaggi; ++i)
        if (!ControllaCasella(i)) {
            RifiutaUscita(i);
            return;
        }
    std::array<QString, 5> campi;
    for (int i = DistanzaMassima; i <= NumeroPassaggi; ++i)
        campi[static_cast<std::size_t>(i)] = Testo(i);
    const ParametriMaglia parametri = LeggiParametriMaglia(campi);

    inCorso_ = true;
    // Cleared for each run, or a stop asked for in the previous one would end this one at its
    // first report.
    annulla_ = false;
    ultimoAggiornamento_ = -1;
    stampa_->setEnabled(false);
    chiudi_->setEnabled(false);
    interazione_.cursoreAttesa();
    // Puts the window back to rest. Each way out of the run calls it, and it must come before
    // close(), since reject() ignores a close while inCorso_ is true.
    const auto concludi = [this] {
        inCorso_ = false;
        stampa_->setEnabled(true);
        chiudi_->setEnabled(true);
        MessaggioStato(interazione_, {}, false);
        interazione_.cursoreNormale();
    };
    // Set only at the end of a successful run, so a stop or an error leaves the window open with
    // its parameters.
    bool chiudi = false;
    Protetto([&] {
        try {
            const EsitoMaglia esito = CostruisciMaglia(
                FileCompagno(stato_.PercorsoLavoro, QStringLiteral(".dxf")), CartellaTemporanea(),
                stato_.CartellaLavoro, parametri, DxfDi(stato_), this);
            avanzamento_->setValue(PassiBarra);
            // No points and crossing fixed lines exclude each other here; the two notices that
            // follow are independent and may be added to either.
            if (esito.nessunPunto)
                interazione_.messaggio(U(testi_maglia::NessunPunto));
            else if (!esito.incrociFissi.empty())
                interazione_.messaggio(DescriviIncrociFissi(esito.incrociFissi));
            if (esito.blocchiNonLetti > 0)
                interazione_.messaggio(TestoBlocchiNonLetti(
                    esito.blocchiNonLetti,
                    FileCompagno(stato_.PercorsoLavoro, QStringLiteral(".dxf"))));
            if (esito.latiNonVisitati > 0)
                interazione_.messaggio(U(testi_maglia::LatiNonVisitati).arg(esito.latiNonVisitati));
            // This clears the status line, so the result text has to be written after it.
            concludi();
            if (!esito.nessunPunto)
                MessaggioStato(interazione_, TestoEsitoMaglia(esito), false);
            chiudi = true;
        } catch (const MagliaAnnullata&) {
            // A stop is a normal ending: it is answered with a message and not passed on to
            // Protetto.
            concludi();
            avanzamento_->setValue(0);
            interazione_.messaggio(U(TestoInterrotta));
        } catch (...) {
            // The buttons, cursor and bar are restored first, then the error goes on to Protetto,
            // which encloses the run.
            concludi();
            avanzamento_->setValue(0);
            throw;
        }
    });
    if (chiudi)
        close();
}

void ApriTriangoli(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    interazione.cursoreNormale();
    Triangoli finestra(stato, interazione, parent);
    finestra.exec();
}

} // namespace gravo
