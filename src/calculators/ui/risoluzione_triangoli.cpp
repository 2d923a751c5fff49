#include "calculators/ui/risoluzione_triangoli.h"

#include "app/core/stato_programma.h"
#include "app/core/testi_numerici.h"
#include "calculators/core/numero_casella.h"
#include "calculators/core/risolvi_triangolo.h"
#include "platform/errore.h"

#include "platform/interazione/interazione.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gravo {

namespace {

constexpr int CaselleNumeri = 5; // Dati(0) to Dati(4)
constexpr int CasellaSiNo = 5;   // Dati(5), in the place of Dati(4)
constexpr int RigheRisultato = 8;

struct SchedaTriangolo {
    const char* titolo;
    std::array<const char*, CaselleNumeri> didascalie; // nullptr: the box is hidden
    const char* siNo;                                  // nullptr: hidden
};

// Two sides with the angle between them make one triangle: the case needs no answer.
const SchedaTriangolo Schede[] = {
    {"lato <BC> e angoli adiacenti <beta>e <gamma>",
     {" Lunghezza lato BC", " Direzione da B ad A", " Direzione da B a C", " Direzione da C a B",
      " Direzione da C ad A"},
     nullptr},
    {"lati <AB>+<AC>e l'angolo compreso <alfa>",
     {" Lunghezza lato AC", " Lunghezza lato AB", " Direzione da A a C", " Direzione da A a B",
      nullptr},
     nullptr},
    {"lati <AC>+ <BC> e l'angolo adiacente <alfa>",
     {" Lunghezza lato BC", " Lunghezza lato AC", " Direzione destra", " Direzione sinistra",
      nullptr},
     " Angolo BETA > 100 gradi"},
    {"lati <AC><BC> e l'angolo adiacente <beta>",
     {" Lunghezza lato BC", " Lunghezza lato AC", " Direzione destra", " Direzione sinistra",
      nullptr},
     " Angolo ALFA > 100 gradi"},
    {"3 lati",
     {" Lunghezza lato BC", " Lunghezza lato AC", " Lunghezza lato AB", nullptr, nullptr},
     nullptr},
};

const SchedaTriangolo& DatiScheda(int numero) {
    return Schede[numero - 1];
}

// The triangle as the window has always drawn it: A lower left, B lower right, C on top, the
// angles by their vertices.
class DisegnoTriangolo : public QWidget {
public:
    explicit DisegnoTriangolo(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Disegno"));
        setMinimumSize(180, 140);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int m = fontMetrics().height() + 4;
        const QPointF a(m, height() - m), b(width() - m, height() - m), c(width() * 0.6, m);
        p.drawPolygon(QPolygonF({a, b, c}));
        p.drawText(QRectF(a.x() - m, a.y(), m, m), Qt::AlignCenter, QStringLiteral("A"));
        p.drawText(QRectF(b.x(), b.y(), m, m), Qt::AlignCenter, QStringLiteral("B"));
        p.drawText(QRectF(c.x() - m / 2.0, 0, m, m), Qt::AlignCenter, QStringLiteral("C"));
        p.drawText(QRectF(a.x() + 4, a.y() - m, m, m), Qt::AlignCenter, QStringLiteral("α"));
        p.drawText(QRectF(b.x() - m - 4, b.y() - m, m, m), Qt::AlignCenter, QStringLiteral("β"));
        p.drawText(QRectF(c.x() - m / 2.0, c.y() + 6, m, m), Qt::AlignCenter, QStringLiteral("γ"));
    }
};

bool CasellaNumero(int casella) {
    return casella < CaselleNumeri;
}

} // namespace

RisoluzioneTriangoli::RisoluzioneTriangoli(StatoProgramma& stato, Interazione& interazione,
                                           QWidget* parent)
    : ModuloCalcolatore(stato, interazione, parent) {
    setObjectName(QStringLiteral("RisoluzioneTriangoli"));
    setWindowTitle(QStringLiteral("Risoluzione triangoli"));
    // Five long captions do not fit one row of tabs: the cases are chosen as the options of a
    // column, which reads every caption whole.
    auto* casi = new QGroupBox(this);
    casi->setObjectName(QStringLiteral("TabStrip1"));
    auto* colonnaCasi = new QVBoxLayout(casi);
    auto* gruppo = new QButtonGroup(this);
    for (int n = 1; n <= 5; ++n) {
        auto* scelta = new QRadioButton(QString::fromUtf8(DatiScheda(n).titolo), casi);
        scelta->setObjectName(QStringLiteral("Scheda%1").arg(n));
        gruppo->addButton(scelta, n);
        colonnaCasi->addWidget(scelta);
        schede_[static_cast<size_t>(n - 1)] = scelta;
    }
    auto* campi = new QWidget(this);
    auto* griglia = new QGridLayout(campi);
    for (int i = 0; i < CaselleNumeri; ++i) {
        AggiungiCasella({QStringLiteral("DOL"), 14, QStringLiteral(" ")}, campi);
        griglia->addWidget(Deslbl(i), i, 0);
        griglia->addWidget(Dati(i), i, 1);
    }
    AggiungiCasella({QStringLiteral("AOLRsnSN"), 1, QStringLiteral(" ")}, campi);
    griglia->addWidget(Deslbl(CasellaSiNo), CaselleNumeri - 1, 0);
    griglia->addWidget(Dati(CasellaSiNo), CaselleNumeri - 1, 1, Qt::AlignLeft);
    Dati(CasellaSiNo)
        ->setMaximumWidth(
            Dati(CasellaSiNo)->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    // Room for the longest caption of every case, so that no case cuts its labels.
    int larghezza = 0;
    for (const SchedaTriangolo& s : Schede)
        for (const char* d : s.didascalie)
            if (d)
                larghezza = std::max(
                    larghezza, Deslbl(0)->fontMetrics().horizontalAdvance(QString::fromUtf8(d)));
    griglia->setColumnMinimumWidth(0, larghezza + 8);
    griglia->setRowStretch(CaselleNumeri, 1);
    auto* sopra = new QHBoxLayout;
    sopra->addWidget(campi, 1);
    sopra->addWidget(new DisegnoTriangolo(this));
    QPlainTextEdit* risultato = CreaRisultato(this);
    risultato->setMinimumHeight(risultato->fontMetrics().lineSpacing() * RigheRisultato);
    CreaPulsanti(QStringLiteral("&Risolvi Triangolo"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(BtMem());
    pulsanti->addStretch();
    pulsanti->addWidget(BtUscita());
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(casi);
    colonna->addLayout(sopra);
    colonna->addWidget(risultato);
    colonna->addLayout(pulsanti);
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    connect(gruppo, &QButtonGroup::idClicked, this, [this](int n) { ScegliScheda(n); });
    connect(BtMem(), &QPushButton::clicked, this, [this] { Calcola([this] { Risolvi(); }); });
    schede_[0]->setChecked(true);
    ScegliScheda(1);
}

// A case shows its boxes with their captions, empties them and the result.
void RisoluzioneTriangoli::ScegliScheda(int numero) {
    scheda_ = numero;
    const SchedaTriangolo& s = DatiScheda(numero);
    for (int i = 0; i < CaselleNumeri; ++i) {
        const bool usata = s.didascalie[static_cast<size_t>(i)] != nullptr;
        Deslbl(i)->setText(usata ? QString::fromUtf8(s.didascalie[static_cast<size_t>(i)])
                                 : QString());
        Deslbl(i)->setVisible(usata);
        Dati(i)->setVisible(usata);
        if (usata)
            ImpostaTesto(i, QString());
    }
    const bool siNo = s.siNo != nullptr;
    Deslbl(CasellaSiNo)->setText(siNo ? QString::fromUtf8(s.siNo) : QString());
    Deslbl(CasellaSiNo)->setVisible(siNo);
    Dati(CasellaSiNo)->setVisible(siNo);
    ImpostaTesto(CasellaSiNo, QString());
    SvuotaRisultato();
}

// A number box shows the plain number while it is edited.
void RisoluzioneTriangoli::EntrataCasella(int casella) {
    if (CasellaNumero(casella))
        ImpostaTesto(casella, NormalizzaNumero(Testo(casella)));
    ModuloCalcolatore::EntrataCasella(casella);
}

// Once left, a number box shows the number grouped by thousands, at most four decimals; the
// computation reads it as shown. A zero stays "0": an empty box would be refused.
bool RisoluzioneTriangoli::UscitaCasella(int casella) {
    if (!ModuloCalcolatore::UscitaCasella(casella))
        return false;
    if (!CasellaNumero(casella) || !NumeroCasella(Testo(casella)))
        return true;
    try {
        const QString mostrato = FormattaMigliaiaLocale(Testo(casella));
        ImpostaTesto(casella, mostrato.isEmpty() ? QStringLiteral("0") : mostrato);
    } catch (const Errore&) {
        // Beyond the display form's range: the computation refuses the box.
    }
    return true;
}

void RisoluzioneTriangoli::Risolvi() {
    if (!CaselleValide(0, CasellaSiNo))
        return;
    DatiTriangolo dati;
    dati.caso = static_cast<CasoTriangolo>(scheda_);
    for (int i = 0; i < CaselleNumeri; ++i) {
        if (Dati(i)->isHidden())
            continue;
        const std::optional<double> valore = NumeroDa(i, Deslbl(i)->text());
        if (!valore)
            return;
        dati.valori[static_cast<size_t>(i)] = *valore;
    }
    dati.angoloOttuso =
        !Dati(CasellaSiNo)->isHidden() && Testo(CasellaSiNo).toUpper() == QStringLiteral("S");
    MostraRisultato(TestoTriangolo(RisolviTriangolo(dati), stato_.Separatori.decimale));
}

void ApriRisoluzioneTriangoli(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    // The menu's hourglass is for the opening only: the window then waits on the user.
    interazione.cursoreNormale();
    RisoluzioneTriangoli finestra(stato, interazione, parent);
    finestra.exec();
}

} // namespace gravo
