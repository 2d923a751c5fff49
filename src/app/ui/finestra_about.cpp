/*
 * Builds the whole dialog in the constructor from the program's constants, the job path in the
 * program state and the format version handed in. Measures are kept in twips and turned into
 * pixels where Qt needs them. The labels are filled once and nothing here refreshes them, so a box
 * made before the job changes keeps the old path.
 */
#include "app/ui/finestra_about.h"

#include "app/core/posizione_dialogo.h"
#include "app/core/stato_programma.h"
#include "app/core/versione_programma.h"
#include "platform/twips.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace gravo {

namespace {
constexpr int Larghezza = 5730; // twips
constexpr int Altezza = 4200;
constexpr int LatoIcona = 480;
constexpr int LarghezzaDescrizione = 4485;
constexpr int AltezzaDescrizione = 690;

// The frame belongs to `genitore`, which deletes it; the caller only places it in a layout.
QFrame* LineaSeparatrice(QWidget* genitore) {
    auto* linea = new QFrame(genitore);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    return linea;
}
} // namespace

FinestraAbout::FinestraAbout(const StatoProgramma& stato, const QString& versioneFormato,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    const QString titolo = QString::fromLatin1(TitoloProgramma);
    setWindowTitle(QStringLiteral("About ") + titolo);
    // Size and place rest on the same two constants: PosizioneDialogo below gets them too, so a
    // size changed here alone would put the box off its place.
    setFixedSize(PixelDaTwips(Larghezza), PixelDaTwips(Altezza));

    auto* icona = new QLabel(this);
    icona->setObjectName(QStringLiteral("picIcon"));
    const int lato = PixelDaTwips(LatoIcona);
    icona->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(lato, lato));
    titolo_ = new QLabel(titolo, this);
    titolo_->setObjectName(QStringLiteral("lblTitle"));
    versione_ = new QLabel(TestoVersione(VersioneGravo), this);
    versione_->setObjectName(QStringLiteral("lblVersion"));
    descrizione_ = new QLabel(DescrizioneLavoro(stato.PercorsoLavoro, versioneFormato), this);
    descrizione_->setObjectName(QStringLiteral("lblDescription"));
    descrizione_->setWordWrap(true);
    descrizione_->setFixedSize(PixelDaTwips(LarghezzaDescrizione),
                               PixelDaTwips(AltezzaDescrizione));
    // A short description stays right under the version instead of floating in the middle of its
    // fixed box.
    descrizione_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Enter presses the default button and gives Accepted; Esc goes through QDialog's own reject
    // and gives Rejected.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* testi = new QVBoxLayout;
    testi->addWidget(titolo_);
    testi->addWidget(versione_);
    testi->addWidget(descrizione_);
    testi->addStretch();
    auto* alto = new QHBoxLayout;
    alto->addWidget(icona, 0, Qt::AlignTop);
    alto->addLayout(testi, 1);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(alto, 1);
    tutto->addWidget(LineaSeparatrice(this));
    tutto->addWidget(ok, 0, Qt::AlignRight);

    // The limits are the main window's right and bottom edges in twips, as
    // FinestraPrincipale::AggiornaLimiti writes them, so the place is worked out in twips and only
    // the result becomes pixels.
    const PosizioneTwips pos =
        PosizioneDialogo(stato.LimiteDestro, stato.LimiteBasso, Larghezza, Altezza);
    move(PixelDaTwips(pos.sinistra), PixelDaTwips(pos.alto));
}

} // namespace gravo
