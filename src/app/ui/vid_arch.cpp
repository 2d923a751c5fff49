/*
 * Fills a modal dialog with the table names held in the program state and opens the consultation
 * of the one the user picks. The button, a double click and Enter on the list all end in the same
 * method, which looks the selected text up among the names again to get back the table number. The
 * state is held by reference, so the lookup sees the names as they are when the user chooses.
 */
#include "app/ui/vid_arch.h"

#include "app/core/centra_finestra.h"
#include "app/core/cursore_attesa.h"
#include "app/core/stato_programma.h"
#include "app/ui/fcons_cod.h"
#include "platform/twips.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace gravo {

namespace {

// A twip is 1/1440 inch, so this is about 2.19 by 2.69 inches.
constexpr QSize DimensioneBrowser(3156, 3870); // twips

} // namespace

VidArch::VidArch(StatoProgramma& stato, Interazione& interazione, QWidget* parent)
    : QDialog(parent), stato_(stato), interazione_(interazione), lista_(new QListWidget(this)),
      apri_(new QPushButton(QStringLiteral("&Apri"), this)) {
    setObjectName(QStringLiteral("VidArch"));
    setWindowTitle(QStringLiteral("Lista Archivi"));
    lista_->setObjectName(QStringLiteral("ListaArch"));
    apri_->setObjectName(QStringLiteral("BtApri"));
    auto* uscita = new QPushButton(QStringLiteral("&Uscita"), this);
    uscita->setObjectName(QStringLiteral("BtUscita"));
    // Buttons inside a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them; here Enter belongs to the list.
    apri_->setAutoDefault(false);
    uscita->setAutoDefault(false);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(apri_);
    pulsanti->addWidget(uscita);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(pulsanti);
    colonna->addWidget(new QLabel(QStringLiteral("Tabelle"), this));
    colonna->addWidget(lista_, 1);
    // UltimaTabella is itself included: with 3 the list shows tables 0 to 3. NumeroTabelle stops
    // the loop should UltimaTabella be larger.
    for (int t = 0; t <= stato_.UltimaTabella && t < NumeroTabelle; ++t)
        lista_->addItem(stato_.NomiTabelle[static_cast<size_t>(t)]);
    if (lista_->count() > 0)
        lista_->setCurrentRow(0);
    resize(PixelDaTwips(DimensioneBrowser.width()), PixelDaTwips(DimensioneBrowser.height()));
    const QPoint angolo =
        PosizioneCentrata(stato_.LimiteDestro, stato_.LimiteBasso, DimensioneBrowser);
    move(PixelDaTwips(angolo.x()), PixelDaTwips(angolo.y()));
    lista_->installEventFilter(this);
    connect(apri_, &QPushButton::clicked, this, [this] { ApriTabellaScelta(); });
    connect(lista_, &QListWidget::itemDoubleClicked, this, [this] { ApriTabellaScelta(); });
    connect(uscita, &QPushButton::clicked, this, &QDialog::close);
}

// The empty names below the job tables open nothing.
void VidArch::ApriTabellaScelta() {
    CursoreAttesa(interazione_);
    const QListWidgetItem* voce = lista_->currentItem();
    const QString nome = voce ? voce->text() : QString();
    int tabella = -1;
    // An empty name can match an empty entry here, so the test below checks the text as well as
    // the number.
    for (int t = 0; t <= stato_.UltimaTabella && t < NumeroTabelle && tabella < 0; ++t)
        if (stato_.NomiTabelle[static_cast<size_t>(t)] == nome)
            tabella = t;
    if (!nome.isEmpty() && tabella >= 0)
        ConsultaTabella(stato_, interazione_, tabella, {}, ModoConsultazione::Consultazione, this);
    CursoreNormale(interazione_);
}

bool VidArch::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == lista_ && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        // Key_Enter is the keypad's key. Returning true consumes the key, so neither the list nor
        // the dialog handles it again.
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            ApriTabellaScelta();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void ApriVidArch(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    VidArch browser(stato, interazione, parent);
    browser.exec();
}

void ApriVidArchLavoro(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    if (!stato.PercorsoLavoro.isEmpty())
        ApriVidArch(stato, interazione, parent);
}

} // namespace gravo
