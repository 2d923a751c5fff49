/*
 * Builds the resection window and runs its computation. Nine number boxes, three for each point,
 * are created from a table in the order in which Risolvi later reads them. The button goes through
 * Calcola, which clears the old result, so a refused box or a failed step leaves it empty. A
 * finished computation is written as text, and a station near the danger circle also raises a
 * message.
 */
#include "calculators/ui/pothenot.h"

#include "app/core/stato_programma.h"
#include "calculators/core/risolvi_pothenot.h"
#include "platform/interazione/interazione.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace gravo {

namespace {

// The caption serves both as the label beside the box and as its name in the hint of a refused
// number.
struct Campo {
    const char* didascalia;
    int maxLength;
};

// Per point: north, east, the reading towards it.
const Campo Campi[] = {
    {" Punto A - Coord. Nord", 14}, {" Punto A - Coord. Est", 14}, {" Angolo al punto A", 14},
    {" Punto B - Coord Nord", 14},  {" Punto B - Coord. Est", 14}, {" Angolo al punto B", 16},
    {" Punto C - Coord Nord", 14},  {" Punto C - Coord. Est", 14}, {" Angolo al punto C", 16},
};
// Must equal the number of entries in Campi, which the loops index up to this limit.
constexpr int NumeroCaselle = 9;
// Fifteen steps, the warning and the empty line after the last line break make 17.
constexpr int RigheRisultato = 17;

} // namespace

Pothenot::Pothenot(StatoProgramma& stato, Interazione& interazione, QWidget* parent)
    : ModuloCalcolatore(stato, interazione, parent) {
    setObjectName(QStringLiteral("Pothenot"));
    setWindowTitle(QStringLiteral("POTHENOT"));
    auto* schede = new QTabWidget(this);
    schede->setObjectName(QStringLiteral("TabStrip1"));
    auto* pagina = new QWidget;
    schede->addTab(pagina, QStringLiteral("Generale"));
    auto* griglia = new QGridLayout(pagina);
    for (int i = 0; i < NumeroCaselle; ++i) {
        AggiungiCasella(
            {QStringLiteral("DOL"), Campi[i].maxLength, QString::fromUtf8(Campi[i].didascalia)},
            pagina);
        // One row for each point, with caption and box side by side: box 5, the reading at B, goes
        // to row 1, columns 4 and 5.
        griglia->addWidget(Deslbl(i), i / 3, 2 * (i % 3));
        griglia->addWidget(Dati(i), i / 3, 2 * (i % 3) + 1);
    }
    QPlainTextEdit* risultato = CreaRisultato(pagina);
    risultato->setLineWrapMode(QPlainTextEdit::NoWrap);
    risultato->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    risultato->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    risultato->setMinimumHeight(risultato->fontMetrics().lineSpacing() * RigheRisultato);
    // Row 3 follows the three points, and the box spans the six columns they use.
    griglia->addWidget(risultato, 3, 0, 1, 6);
    CreaPulsanti(QStringLiteral("&Risolvi"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(BtMem());
    pulsanti->addStretch();
    pulsanti->addWidget(BtUscita());
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(schede);
    colonna->addLayout(pulsanti);
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    connect(BtMem(), &QPushButton::clicked, this, [this] { Calcola([this] { Risolvi(); }); });
}

void Pothenot::Risolvi() {
    std::array<double, NumeroCaselle> v{};
    for (int i = 0; i < NumeroCaselle; ++i) {
        const std::optional<double> valore = NumeroDa(i, QString::fromUtf8(Campi[i].didascalia));
        if (!valore)
            return;
        // Nothing is computed until all nine boxes have given a number.
        v[static_cast<size_t>(i)] = *valore;
    }
    const RisultatoPothenot r =
        RisolviPothenot({{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}});
    MostraRisultato(TestoPothenot(r, stato_.Separatori.decimale));
    // Comes after the text is in place, so the steps are already in the result box when the
    // message appears.
    if (r.vicinoCerchioPericoloso)
        interazione_.messaggio(QString::fromUtf8(AvvisoCerchioPericoloso));
}

void ApriPothenot(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    // The menu's hourglass is for the opening only: the window then waits on the user.
    interazione.cursoreNormale();
    // A local window is enough, since exec does not return until it is closed.
    Pothenot finestra(stato, interazione, parent);
    finestra.exec();
}

} // namespace gravo
