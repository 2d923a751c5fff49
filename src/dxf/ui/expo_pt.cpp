/*
 * Asks for the parameters of the DXF export and starts it. ApriExpoPT first refuses a job whose
 * files belong to someone else, then runs the dialog; its button calls Elabora, which checks the
 * enabled boxes, collects them in Parametri and calls one of two exports. Which of the two depends
 * on `TabellaSorgente` in the program state, read once when the dialog is built, so the menu
 * command must set it before opening.
 */
#include "dxf/ui/expo_pt.h"

#include "app/core/file_lavoro_altrui.h"
#include "app/core/stato_programma.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/numeri_runtime.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <cmath>

namespace gravo {

namespace {

// One text box as CreaControlli builds it: the tag and the longest input handed to
// AggiungiCasella, its caption and the value it starts with. The texts are UTF-8 and go through U.
struct Campo {
    const char* tag;
    const char* didascalia;
    const char* predefinito;
    int maxLength;
};

// Boxes of the dialog, in field order.
const Campo Campi[] = {
    {"SOL", " Dimensione raggio del cerchio", "1", 10},
    {"SOL", " Dimensione testo", "2", 10},
    {"SOL", " Distanza testo dal punto", "2", 10},
    {"SOL", " Inclinazione testo per quote", "10", 10},
    {"IOL", " Decimali per testo quota", "2", 1},
};

// Shared by the check and by the message of the accepted range, so that the two cannot disagree.
// The box takes one character, so it is this limit that turns away 7, 8 and 9.
constexpr int MassimoDecimali = 6;

const char* const TestoAiuto =
    "Nel caso di rilievi da cui ottenere rappresentazioni a curve di livello, profili o sezioni, "
    "il formato del DXF deve essere a 3 dimensioni (entit\u00E0 punto con coordinata Z). I "
    "parametri sotto proposti sono proporzionati per una scala 1:1000. Se il raggio del cerchio "
    "\u00E8 posto a zero il punto battuto viene evidenziato solo con una entit\u00E0 punto.";

// Expects UTF-8: the accented letters of TestoAiuto are narrow literals, so the program's
// execution character set must be UTF-8 too.
QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

} // namespace

ExpoPT::ExpoPT(StatoProgramma& stato, Interazione& interazione, QWidget* parent)
    : ModuloCampi(stato, interazione, parent),
      coordinate_(stato.TabellaSorgente == TabellaCoordinateDxf) {
    setObjectName(QStringLiteral("ExpoPT"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(coordinate_ ? QStringLiteral("Esporta coordinate rettangolari in DXF")
                               : QStringLiteral("Esporta rilievo in DXF"));
    // Must come before the block below, which uses the controls it creates.
    CreaControlli();
    // The coordinates export leaves these choices out of the user's reach, but Parametri reads
    // them all the same: they keep the starting values, that is the first label choice, two
    // dimensions, inclination 10 and 2 decimals.
    if (coordinate_) {
        formatoDxf_->hide();
        combo1_->setEnabled(false);
        Dati(Inclinazione)->setEnabled(false);
        Dati(Decimali)->setEnabled(false);
    }
}

void ExpoPT::CreaControlli() {
    auto* schede = new QTabBar(this);
    schede->setObjectName(QStringLiteral("TabStrip1"));
    schede->addTab(QStringLiteral("Generale"));
    schede->setExpanding(false);
    auto* cornice = new QFrame(this);
    cornice->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* aiuto = new QLabel(U(TestoAiuto), cornice);
    aiuto->setObjectName(QStringLiteral("Label1"));
    aiuto->setWordWrap(true);
    auto* linea = new QFrame(cornice);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    for (const Campo& c : Campi) {
        // The row's place in Campi gives the box its index, and Raggio, AltezzaTesto and the
        // others are used as those indexes: a row moved or added here must be matched there.
        const int i = AggiungiCasella({U(c.tag), c.maxLength, U(c.didascalia)}, cornice);
        ImpostaTesto(i, U(c.predefinito));
    }
    combo1_ = new QComboBox(cornice);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    // The position in this list becomes the EtichettaPunto value in Parametri, so the items must
    // stay in the order of that enumeration.
    combo1_->addItems({QStringLiteral("Solo codice punto"),
                       QStringLiteral("Solo descrizione punto"),
                       QStringLiteral("Codice e descrizione punto")});
    auto* etichettaCombo = new QLabel(QStringLiteral(" Etichetta dei punti"), cornice);
    etichettaCombo->setBuddy(combo1_);
    formatoDxf_ = new QGroupBox(QStringLiteral("Formato DXF"), cornice);
    formatoDxf_->setObjectName(QStringLiteral("FormatoDXF"));
    auto* formato = new QHBoxLayout(formatoDxf_);
    for (int i = 0; i < 2; ++i) {
        tipDxf_[i] = new QRadioButton(
            i == 0 ? QStringLiteral("2 dimensioni") : QStringLiteral("3 dimensioni"), formatoDxf_);
        tipDxf_[i]->setObjectName(QStringLiteral("TipDXF%1").arg(i));
        formato->addWidget(tipDxf_[i]);
    }
    tipDxf_[0]->setChecked(true);

    auto* griglia = new QGridLayout(cornice);
    griglia->addWidget(aiuto, 0, 0, 1, 2);
    griglia->addWidget(linea, 1, 0, 1, 2);
    int riga = 2;
    // Places caption and box on the current row and moves on to the next. The label choice takes a
    // row between two boxes, so the rows run: radius 2, height 3, labels 4, distance 5,
    // inclination 6, decimals 7, format 8.
    const auto casella = [&](int i) {
        griglia->addWidget(Deslbl(i), riga, 0);
        griglia->addWidget(Dati(i), riga++, 1);
    };
    casella(Raggio);
    casella(AltezzaTesto);
    griglia->addWidget(etichettaCombo, riga, 0);
    griglia->addWidget(combo1_, riga++, 1);
    casella(DistanzaTesto);
    casella(Inclinazione);
    casella(Decimali);
    griglia->addWidget(formatoDxf_, riga++, 0, 1, 2);
    // A label that wraps has no natural width of its own; this keeps the help text at about 60
    // characters a line instead of a tall narrow column.
    aiuto->setMinimumWidth(aiuto->fontMetrics().horizontalAdvance(QString(60, u'n')));

    const PulsantiElabora pulsanti =
        ImpaginaElabora(schede, cornice, nullptr, [this] { Elabora(); });
    stampa_ = pulsanti.elabora;
    chiudi_ = pulsanti.chiudi;
}

// Reads the controls without judging them: Elabora calls it only after the enabled boxes have
// passed ControllaCasella. The inclination stays text, as the export takes it.
ParametriEsportazione ExpoPT::Parametri() const {
    ParametriEsportazione p;
    p.raggio = Val(Testo(Raggio));
    p.altezza = Val(Testo(AltezzaTesto));
    p.distanza = Val(Testo(DistanzaTesto));
    p.inclinazione = Testo(Inclinazione);
    p.decimali = static_cast<int>(std::nearbyint(Val(Testo(Decimali))));
    // A combo box with nothing selected reports -1, which is taken as the first choice.
    p.etichetta = static_cast<EtichettaPunto>(std::max(combo1_->currentIndex(), 0));
    p.treDimensioni = tipDxf_[1]->isChecked();
    return p;
}

// Adds the export's own limits to the general check of the base class, which comes first. A radius
// of 0 is accepted and means no circle, whereas a text height of 0 is refused; distance and
// inclination have no further limit here.
bool ExpoPT::ControllaCasella(int casella) {
    if (!ModuloCampi::ControllaCasella(casella))
        return false;
    const double valore = Val(Testo(casella));
    switch (casella) {
    case Raggio:
        return valore >= 0.0;
    case AltezzaTesto:
        return valore > 0.0;
    case Decimali:
        return valore >= 0.0 && valore <= MassimoDecimali;
    default:
        return true;
    }
}

// Describes in words the limits set by ControllaCasella; a change to one needs the same change in
// the other.
QString ExpoPT::TestoAmmesso(int casella) const {
    switch (casella) {
    case Raggio:
        return QStringLiteral("un raggio di 0 o pi\u00F9 (0: nessun cerchio)");
    case AltezzaTesto:
        return QStringLiteral("un'altezza del testo maggiore di 0");
    case Decimali:
        return QStringLiteral("un numero di decimali da 0 a %1").arg(MassimoDecimali);
    default:
        return ModuloCampi::TestoAmmesso(casella);
    }
}

// A box whose value the export cannot use keeps the dialog open on it; otherwise the export
// runs and the dialog closes, whatever its outcome (a failure shows the error box first).
void ExpoPT::Elabora() {
    for (int i = Raggio; i <= Decimali; ++i)
        if (Dati(i)->isEnabled() && !ControllaCasella(i)) {
            // Stops at the first box refused, before the cursor changes or anything is exported.
            // Disabled boxes are skipped, since the user could not correct them.
            RifiutaUscita(i);
            return;
        }
    const ParametriEsportazione parametri = Parametri();
    interazione_.cursoreAttesa();
    Protetto([&] {
        if (coordinate_)
            EsportaPuntiDXF(stato_, parametri, interazione_);
        else
            EsportaRilievoDXF(stato_, parametri, interazione_);
    });
    // Placed after Protetto, not inside it, so that the cursor is also put back when the export
    // fails.
    interazione_.cursoreNormale();
    close();
}

void ApriExpoPT(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    // The menu's hourglass is for the opening only: the dialog then waits on the user.
    interazione.cursoreNormale();
    // Told before the parameters are asked: the drawing is named after the job.
    if (const std::optional<QString> proprietario =
            ProprietarioFileDelLavoro(stato.PercorsoLavoro)) {
        interazione.beep();
        interazione.messaggio(TestoFileDelLavoroAltrui(stato.PercorsoLavoro, *proprietario, false));
        return;
    }
    ExpoPT dialogo(stato, interazione, parent);
    // Returns only when the dialog has closed; the coordinates command relies on this to set
    // `TabellaSorgente` back to 0 right after the call.
    dialogo.exec();
}

} // namespace gravo
