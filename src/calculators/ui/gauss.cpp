/*
 * Builds the coordinate conversion window and runs its computation. A table describes the boxes,
 * and the constructor creates them in that order, lays them out and connects the button to Elabora
 * through Calcola, which clears the old report first. Elabora checks and reads the boxes, fills
 * the conversion data, and shows the report only after both the conversion and its text have
 * succeeded. Changing the tab empties the report, because it belongs to the other direction.
 */
#include "calculators/ui/gauss.h"

#include "calculators/core/conversione_gauss.h"

#include "platform/interazione/interazione.h"

#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace gravo {

namespace {

// Boxes of the window, in field order.
enum Casella {
    // These values index both Campi and the boxes, so the two lists must keep the same order.
    // Minutes and seconds must follow their degrees, since rigaGMS reaches them by adding 1 and 2.
    Origine,
    LatGradi,
    LatPrimi,
    LatSecondi,
    LongGradi,
    LongPrimi,
    LongSecondi,
    Comune,
    OrientamentoEllissoide,
    FusoGauss,
    NomePunto,
    CoordinataNord,
    CoordinataEst,
};

// An empty `nome` marks a text box, which Elabora does not read as a number.
struct Campo {
    const char* tag;
    int maxLength;
    const char* didascalia;
    const char* nome; // how the status-bar hint names the box
};

const Campo Campi[] = {
    {"AOL", 30, " Origine sistema catastale", ""},
    {"IOL", 3, " Latitudine", "Latitudine, gradi"},
    // Three characters: a negative angle's minutes are typed negative ("-15").
    {"IOL", 3, "primi", "Latitudine, primi"},
    {"SOL", 8, "secondi", "Latitudine, secondi"},
    {"IOL", 3, " Longitudine", "Longitudine, gradi"},
    {"IOL", 3, "primi", "Longitudine, primi"},
    {"SOL", 8, "secondi", "Longitudine, secondi"},
    {"AOL", 30, " Comune", ""},
    {"AOLRGCgc", 1, " Orintam.elliss. (Ge/Cast.)", ""},
    {"AOLREOeo", 1, " Fuso (Ovest/Est)", ""},
    {"AOL", 30, " Nome punto", ""},
    {"DOL", 14, " Coordinata Nord", "Coordinata Nord"},
    {"DOL", 14, " Coordinata Est", "Coordinata Est"},
};

// The report's widest line, in characters.
constexpr int ColonneRelazione = 82;
// Scales the minimum height of the report box, which has no scroll bar to reach lines beyond it.
constexpr int RigheRelazione = 9;

} // namespace

Gauss::Gauss(StatoProgramma& stato, Interazione& interazione, QWidget* parent)
    : ModuloCalcolatore(stato, interazione, parent), schede_(new QTabBar(this)) {
    setObjectName(QStringLiteral("Gauss"));
    setWindowTitle(QStringLiteral("Conversione coordinate Gauss-Boaga <---> Catastali"));
    schede_->setObjectName(QStringLiteral("TabStrip1"));
    schede_->addTab(QStringLiteral("Gauss-Boaga --> Catastali"));
    schede_->addTab(QStringLiteral("Catastali --> Gauss-Boaga"));
    schede_->setExpanding(false);
    auto* cornice = new QFrame(this);
    cornice->setObjectName(QStringLiteral("Frame1"));
    cornice->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    for (const Campo& c : Campi)
        AggiungiCasella({QString::fromLatin1(c.tag), c.maxLength, QString::fromUtf8(c.didascalia)},
                        cornice);
    // Needs the boxes just added, and also creates the result box that SvuotaRisultato will clear.
    ImpaginaCampi(cornice);
    CreaPulsanti(QStringLiteral("&Elabora coordinate"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(BtMem());
    pulsanti->addStretch();
    pulsanti->addWidget(BtUscita());
    auto* colonna = new QVBoxLayout(this);
    colonna->setSpacing(0);
    colonna->addWidget(schede_);
    colonna->addWidget(cornice);
    colonna->addSpacing(8);
    colonna->addLayout(pulsanti);
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    // Connected only now because adding the first tab already emits currentChanged, at a time when
    // the result box does not exist yet.
    connect(schede_, &QTabBar::currentChanged, this, [this] { SvuotaRisultato(); });
    connect(BtMem(), &QPushButton::clicked, this, [this] { Calcola([this] { Elabora(); }); });
}

// The grid has seven columns: captions in column 0, ordinary boxes across columns 1 to 6, and the
// angle rows with boxes in 1, 3, 5 and their units in 2, 4, 6.
void Gauss::ImpaginaCampi(QWidget* cornice) {
    auto* griglia = new QGridLayout(cornice);
    const auto riga = [&](int r, int casella) {
        griglia->addWidget(Deslbl(casella), r, 0);
        griglia->addWidget(Dati(casella), r, 1, 1, 6);
    };
    const auto rigaGMS = [&](int r, int gradi) {
        griglia->addWidget(Deslbl(gradi), r, 0);
        for (int parte = 0; parte < 3; ++parte) {
            QWidget* casella = Dati(gradi + parte);
            casella->setMaximumWidth(
                casella->fontMetrics().horizontalAdvance(QString(parte == 2 ? 11 : 6, u'0')));
            griglia->addWidget(casella, r, 1 + 2 * parte);
            // The caption of the degrees box already stands in column 0, so its unit needs a label
            // of its own; for minutes and seconds the caption is the unit.
            QLabel* dopo =
                parte == 0 ? new QLabel(QStringLiteral("gradi"), cornice) : Deslbl(gradi + parte);
            griglia->addWidget(dopo, r, 2 + 2 * parte);
        }
    };
    riga(0, Origine);
    rigaGMS(1, LatGradi);
    rigaGMS(2, LongGradi);
    // Comune lands on row 3 and CoordinataEst on row 8, above the report on row 10. A new box in
    // this range moves the rows towards it.
    for (int casella = Comune; casella <= CoordinataEst; ++casella)
        riga(casella - Comune + 3, casella);
    // The last column takes the spare width, so the angle boxes stay beside their units.
    griglia->setColumnStretch(6, 1);
    QPlainTextEdit* relazione = CreaRisultato(cornice);
    // Fixed columns: the report's runs line up only in a fixed-pitch font.
    relazione->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    relazione->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    relazione->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With neither wrapping nor scroll bars, a report line wider than ColonneRelazione may be cut
    // off, so a wider report needs a larger constant.
    relazione->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics metrica(relazione->font());
    relazione->setMinimumSize(metrica.horizontalAdvance(QString(ColonneRelazione, u'0')),
                              metrica.lineSpacing() * (RigheRelazione + 1));
    griglia->addWidget(relazione, 10, 0, 1, 7);
}

void Gauss::Elabora() {
    if (!CaselleValide(Origine, CoordinataEst))
        return;
    // Indexed by box number; the places of the text boxes stay 0 and are not read.
    std::array<double, CoordinataEst + 1> valori{};
    for (int i = LatGradi; i <= CoordinataEst; ++i) {
        if (QString::fromUtf8(Campi[i].nome).isEmpty())
            continue;
        const std::optional<double> valore = NumeroDa(i, QString::fromUtf8(Campi[i].nome));
        // Stops at the first refused box, so the hint and the focus stay on that one.
        if (!valore)
            return;
        valori[static_cast<size_t>(i)] = *valore;
    }
    const auto singola = [&valori](int i) {
        // Only the origin's angles are narrowed to float. The coordinates stay double: near
        // 4640123.456 a float moves in steps of 0.5 and would give 4640123.5.
        return static_cast<float>(valori[static_cast<size_t>(i)]);
    };
    DatiGauss dati;
    // Relies on the order in which the constructor adds the tabs.
    dati.direzione = schede_->currentIndex() == 0 ? DirezioneGauss::GaussCatastali
                                                  : DirezioneGauss::CatastaliGauss;
    dati.origine = Testo(Origine);
    dati.latitudineOrigine = {singola(LatGradi), singola(LatPrimi), singola(LatSecondi)};
    dati.longitudineOrigine = {singola(LongGradi), singola(LongPrimi), singola(LongSecondi)};
    dati.comune = Testo(Comune);
    dati.orientamento = OrientamentoDaTesto(Testo(OrientamentoEllissoide));
    dati.fuso = FusoDaTesto(Testo(FusoGauss));
    dati.nomePunto = Testo(NomePunto);
    dati.primaCoordinata = valori[CoordinataNord];
    dati.secondaCoordinata = valori[CoordinataEst];
    MostraRisultato(RelazioneGauss(dati, ConvertiCoordinate(dati)));
}

void ApriGauss(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    // The menu's hourglass is for the opening only: the window then waits on the user.
    interazione.cursoreNormale();
    // exec returns only when the window closes, so the local object lives long enough, and each
    // opening builds a new one.
    Gauss finestra(stato, interazione, parent);
    finestra.exec();
}

} // namespace gravo
