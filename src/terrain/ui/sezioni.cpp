/*
 * Runs both section windows through one shared base: the constructor lays out three boxes, and
 * Elabora checks them, packs their values with the job's paths into a LavoroSezioni and hands it
 * to the virtual Esegui. The two subclasses differ in their texts, the separator, whether the
 * reference level is compulsory, and the calculation that Esegui starts. Exceptions from Esegui
 * become an error box in Elabora, so the subclasses catch nothing themselves.
 */
#include "terrain/ui/sezioni.h"

#include "app/core/cursore_attesa.h"
#include "app/core/file_lavoro.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/core/testi_numerici.h"
#include "dxf/core/converti_dxf.h"
#include "dxf/core/stato_dxf.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/numeri_runtime.h"
#include "terrain/core/elabora_sezioni.h"
#include "terrain/ui/grafica.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace gravo {

namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

const char* const SpiegazioneSezioni =
    "Per l'elaborazione dei profili di rilievo e delle sezioni deve essere stata costruita "
    "prima la maglia dei triangoli sul layer \"TRI\". Verrà elaborato un profilo per ogni "
    "polilinea disegnata sul layer \"SEZ\" ed una sezione per ogni linea tracciata sul layer "
    "\"SEZ\".            N.B. Le tratte dei profili devono cambiare direzione in "
    "corrispondenza di punti battuti.";

const char* const SpiegazioneProgetto =
    "Viene elaborato un profilo per ogni polilinea tridimensionale disegnata sul layer "
    "\"SEZ\". Il profilo viene generato con i soli punti della polilinea senza analizzare "
    "altri punti, quindi non viene presa in considerazione la maglia dei triangoli. I profili "
    "di progetto vengono inoltre analizzati nel calcolo delle sezioni di rilievo per "
    "individuare su di esse la quota di progetto.";

double Valore(const QString& testo) {
    return Val(NormalizzaNumero(testo));
}

} // namespace

// The flag is kept for Elabora, which tests it at each run; the other arguments are used up here.
FinestraSezioni::FinestraSezioni(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                                 const QString& nome, const QString& titolo,
                                 const QString& spiegazione, bool separatore,
                                 bool quotaObbligatoria)
    : ModuloCampi(stato, interazione, parent), quotaObbligatoria_(quotaObbligatoria) {
    setObjectName(nome);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(titolo);

    const PaginaGenerale pagina = CreaPaginaGenerale();
    int riga = 0;
    // The order of these captions fixes the box numbers used below: 0 is the level, 1 the distance
    // scale, 2 the height scale. Reordering them would make Elabora read the wrong values.
    for (const char* didascalia :
         {" Quota di riferimento", " Scala delle distanze", " Scala delle altezze"}) {
        AggiungiCasellaInRiga({QStringLiteral("SOL"), 10, U(didascalia)}, pagina, riga);
        ++riga;
    }
    // The line takes a grid row of its own, so the explanation lands on row 4 with it and on row 3
    // without it.
    if (separatore) {
        auto* linea = new QFrame(pagina.cornice);
        linea->setObjectName(QStringLiteral("Line1"));
        linea->setFrameShape(QFrame::HLine);
        linea->setFrameShadow(QFrame::Sunken);
        pagina.griglia->addWidget(linea, riga++, 0, 1, 2);
    }
    QLabel* aiuto = Spiegazione(spiegazione, pagina, 60);
    // Without this QLabel guesses the format from the text; as plain text the quotes and the run
    // of spaces in the explanation are shown as written.
    aiuto->setTextFormat(Qt::PlainText);
    pagina.griglia->addWidget(aiuto, riga, 0, 1, 2);

    // Esegui is still pure virtual while this constructor runs. The lambda reaches it only on a
    // later click, when the derived window is complete.
    const PulsantiElabora pulsanti =
        ImpaginaElabora(pagina.schede, pagina.cornice, nullptr, [this] { Elabora(); });
    stampa_ = pulsanti.elabora;
    chiudi_ = pulsanti.chiudi;
}

// Beeps and moves the focus itself on a refusal, so the caller just returns. The test is on the
// parsed number: 0 and negative scales are refused alike.
bool FinestraSezioni::ScalaValida(int casella) {
    if (Valore(Testo(casella)) > 0)
        return true;
    interazione_.beep();
    SpostaFuoco(casella);
    return false;
}

void FinestraSezioni::Elabora() {
    // ControllaCasella is not enough here, because an empty level is legal in the design profiles
    // window. Trimming makes a box of spaces count as empty.
    if (quotaObbligatoria_ && Testo(0).trimmed().isEmpty()) {
        interazione_.beep();
        SpostaFuoco(0);
        return;
    }
    for (int i = 0; i <= 2; ++i)
        if (!ControllaCasella(i)) {
            RifiutaUscita(i);
            return;
        }
    // The test stops at the first bad scale: with 0 in both boxes only box 1 beeps and takes the
    // focus, and box 2 is looked at on the next try.
    if (!ScalaValida(1) || !ScalaValida(2))
        return;
    LavoroSezioni lavoro;
    lavoro.percorsoDisegno = FileCompagno(stato_.PercorsoLavoro, QStringLiteral(".dxf"));
    lavoro.percorsoIndice = FileCompagno(stato_.PercorsoLavoro, QStringLiteral(".ord"));
    lavoro.cartellaLavoro = stato_.CartellaLavoro;
    // The level goes on as a single-precision number, about seven significant digits, so 1234.56
    // keeps its centimetres. The two scales travel as the text typed.
    lavoro.quotaRiferimento = static_cast<float>(Valore(Testo(0)));
    lavoro.scalaLunghezze = Testo(1);
    lavoro.scalaAltezze = Testo(2);
    CursoreAttesa(interazione_);
    try {
        // Inside the try, so a failure to get the temporary folder ends in the same error box as a
        // failed run.
        lavoro.cartellaElenco = CartellaTemporanea();
        Esegui(lavoro);
    } catch (const std::exception& eccezione) {
        // Returning here skips close(), so the typed values stay in the boxes for another try.
        ConcludiConErrore(interazione_, ErroreDaEccezione(eccezione));
        return;
    }
    CursoreNormale(interazione_);
    close();
}

Sezioni::Sezioni(StatoProgramma& stato, Interazione& interazione, QWidget* parent)
    : FinestraSezioni(stato, interazione, parent, QStringLiteral("Sezioni"),
                      QStringLiteral("Elaborazione profili e sezioni"), U(SpiegazioneSezioni), true,
                      true) {}

// The graphic window lives for this one run: being a local, it goes on return and on an exception
// alike, and its exchange folder with it. The job arrives const, so a copy takes the folder's
// path.
void Sezioni::Esegui(const LavoroSezioni& lavoro) {
    Grafica grafica(stato_, interazione_, this);
    LavoroSezioni mostrato = lavoro;
    mostrato.cartellaScambio = grafica.CartellaScambio();
    ElaboraSezioni(mostrato, DxfDi(stato_), FontDi(stato_), interazione_, grafica);
}

ProfiliDiProgetto::ProfiliDiProgetto(StatoProgramma& stato, Interazione& interazione,
                                     QWidget* parent)
    : FinestraSezioni(stato, interazione, parent, QStringLiteral("ProfiliDiProgetto"),
                      QStringLiteral("Elaborazione profili di progetto"), U(SpiegazioneProgetto),
                      false, false) {}

// Needs no graphic window, so cartellaScambio stays as Elabora left it, unset.
void ProfiliDiProgetto::Esegui(const LavoroSezioni& lavoro) {
    ElaboraProfiliProgetto(lavoro, DxfDi(stato_), FontDi(stato_), interazione_);
}

// The window is a local, so it must outlive exec(), which returns once the user or a finished run
// has closed it.
void ApriSezioni(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    interazione.cursoreNormale();
    Sezioni finestra(stato, interazione, parent);
    finestra.exec();
}

void ApriProfiliDiProgetto(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    interazione.cursoreNormale();
    ProfiliDiProgetto finestra(stato, interazione, parent);
    finestra.exec();
}

} // namespace gravo
