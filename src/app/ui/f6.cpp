/*
 * Runs a modal list of codes and hands back the chosen value. ScegliCodiceF6 builds the dialog,
 * lets Carica fill and place it, and then runs it. A double click, or Enter caught by the event
 * filter, leads to Scegli, which puts the value in valoreScambio_ and closes the dialog; otherwise
 * the caller gets an empty text. The parsed tag goes along to the reading of the list and to the
 * conversion of the chosen line.
 */
#include "app/ui/f6.h"

#include "app/core/centra_finestra.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/core/tabelle_modulo.h"
#include "app/ui/modulo_campi.h"
#include "app/ui/relazioni.h"
#include "platform/errore.h"
#include "platform/twips.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace gravo {

namespace {

constexpr int AltezzaF6 = 3870; // twips
constexpr int LarghezzaF6 = 4704;

} // namespace

F6::F6(StatoProgramma& stato, Interazione& interazione, const QString& tag, QPoint posizione,
       const QString& prefissoCodice, QWidget* parent)
    : QDialog(parent), stato_(stato), interazione_(interazione), tag_(LeggiTagElenco(tag)),
      posizione_(posizione), prefisso_(prefissoCodice), lista_(new QListWidget(this)),
      nuovo_(new QPushButton(QStringLiteral("&Nuovo codice ..."), this)) {
    setObjectName(QStringLiteral("F6"));
    setWindowTitle(QStringLiteral("Elenco codici disponibili"));
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->setProperty("Tag", QStringLiteral("ZOL"));
    nuovo_->setObjectName(QStringLiteral("Nuovo"));
    // A button in a QDialog is auto-default unless told otherwise, and Enter could then press it.
    nuovo_->setAutoDefault(false);
    nuovo_->setVisible(tag_.nuovoCodice());
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Codici:"), this));
    riga->addStretch();
    riga->addWidget(nuovo_);
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(4, 2, 4, 4);
    colonna->addLayout(riga);
    colonna->addWidget(lista_, 1);
    resize(PixelDaTwips(LarghezzaF6), PixelDaTwips(AltezzaF6));
    lista_->installEventFilter(this);
    connect(lista_, &QListWidget::itemDoubleClicked, this, [this] { Scegli(); });
    connect(nuovo_, &QPushButton::clicked, this, [this] { ClicNuovo(); });
    DisegnaBordi(this);
}

bool F6::Carica() {
    try {
        const ElencoCodici elenco = AggiornaLista(stato_, tag_, prefisso_);
        // Kept for Scegli, which passes it with the text of the line to ValoreScelto.
        larghezzaCodice_ = elenco.larghezzaCodice;
        lista_->addItems(elenco.righe);
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione_, ErroreDaEccezione(eccezione));
        return false;
    }
    if (lista_->count() > 0)
        lista_->setCurrentRow(0);
    Posiziona();
    return true;
}

// The list's top comes level with the line wanted, the window stays within the main window.
void F6::Posiziona() {
    // The window is not shown yet, so the layout is forced now; otherwise the list's y below would
    // not be its final one.
    layout()->activate();
    // For a line at 3000 twips and a list 30 pixels down the window, at 15 twips a pixel, the
    // window's top goes to 3000 - 450 = 2550.
    const int alto = posizione_.y() - TwipsDaPixel(lista_->y());
    const QPoint angolo = DentroLimiti({posizione_.x() + 100, alto}, stato_.LimiteDestro,
                                       stato_.LimiteBasso, {LarghezzaF6, AltezzaF6});
    move(PixelDaTwips(angolo.x()), PixelDaTwips(angolo.y()));
}

void F6::Scegli() {
    const QListWidgetItem* riga = lista_->currentItem();
    // The current row can be unselected; it then counts as no choice, and ValoreScelto gets an
    // empty text.
    const QString testo = riga && riga->isSelected() ? riga->text() : QString();
    valoreScambio_ = ValoreScelto(stato_, tag_, testo, larghezzaCodice_);
    accept();
}

void F6::ClicNuovo() {
    if (tag_.tabella != NumeroRelazioni)
        return;
    ApriRelazioni(stato_, interazione_, this);
    // Opening the catalogue chooses nothing: the picker stays open and its value is empty until
    // Scegli runs.
    valoreScambio_.clear();
}

// Takes both Return and the keypad's Enter before the list sees them; giving true stops the key
// there.
bool F6::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == lista_ && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            Scegli();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

QString ScegliCodiceF6(StatoProgramma& stato, Interazione& interazione, const QString& tag,
                       QPoint posizione, const QString& prefissoCodice, QWidget* parent) {
    F6 picker(stato, interazione, tag, posizione, prefissoCodice, parent);
    if (!picker.Carica())
        return {};
    picker.exec();
    return picker.ValoreScambio();
}

} // namespace gravo
