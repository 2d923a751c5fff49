/*
 * Shows and edits the general data of a job in eight boxes on three tabs. The number of a box is
 * also its position in the stored row, so the creation order, the lists made by Riga and the row
 * kept in caricata_ must stay in step. Carica reads the row into the boxes and keeps it;
 * ClicMemorizza hands that copy and the present texts to a comparing save, then brings both up to
 * date. The free functions at the end open the form modeless or modal, and close it with the job.
 */
#include "app/ui/dati_generali.h"

#include "app/core/centra_finestra.h"
#include "app/core/controllo_campo.h"
#include "app/core/mostra_errore.h"
#include "app/core/riga_dati_generali.h"
#include "app/core/stato_programma.h"
#include "app/core/tabelle_modulo.h"
#include "app/core/tag_campo.h"
#include "app/core/testi_numerici.h"
#include "app/ui/vid_arch.h"
#include "platform/interazione/interazione.h"
#include "platform/twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace gravo {

namespace {

// The last box number, not the count: the loops run up to and including it. It must follow the
// table in CreaCaselle.
constexpr int UltimaCasella = 7;
constexpr int CasellaTolleranza = 6;
constexpr int CasellaModo = 7;
// Tab position counted from 0, fixed by the order of the CreaPagina calls in CreaCaselle.
constexpr int SchedaParametri = 2;
// The design size, in twips: the form opens at least this large, larger when its texts need it.
constexpr QSize DimensioneProgetto(7485, 6000);

} // namespace

// Builds the widgets only; the row is read by Carica, which has to succeed before the form is
// shown. The tab widget is made in the initializer list because CreaCaselle already adds pages to
// it.
DatiGenerali::DatiGenerali(StatoProgramma& stato, Interazione& interazione, bool paginaParametri,
                           QWidget* parent)
    : ModuloRecord(stato, interazione, NumeroDatiGenerali, -1, parent),
      schede_(new QTabWidget(this)), paginaParametri_(paginaParametri) {
    setObjectName(QStringLiteral("DatiGenerali"));
    setWindowTitle(QStringLiteral("Dati Generali"));
    schede_->setObjectName(QStringLiteral("TabStrip1"));
    CreaCaselle();
    BtMem()->hide();
    BtCanc()->hide();
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(schede_, 1);
    colonna->addLayout(RigaPulsanti());
    // Taken after the layout is filled, so that it counts the captions. Each side is compared on
    // its own: at 15 twips a pixel the design size is 499 by 400 pixels, and a hint of 520 by 380
    // opens the form at 520 by 400.
    const QSize minima = sizeHint();
    resize(std::max(minima.width(), PixelDaTwips(DimensioneProgetto.width())),
           std::max(minima.height(), PixelDaTwips(DimensioneProgetto.height())));
}

// The name uses the tab count before the page is added, which gives FrameDati0, FrameDati1 and
// FrameDati2. The page needs no parent here because addTab hands it to the tab widget.
QWidget* DatiGenerali::CreaPagina(const char* titolo) {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("FrameDati%1").arg(schede_->count()));
    schede_->addTab(pagina, QString::fromUtf8(titolo));
    return pagina;
}

// The boxes in the rows of their tab, each caption sized to its text, so that the form grows
// with its texts and follows its window.
void DatiGenerali::CreaCaselle() {
    QWidget* riferimenti = CreaPagina("Riferimenti lavoro");
    QWidget* appunti = CreaPagina("Appunti di lavoro");
    QWidget* parametri = CreaPagina("Parametri operativi");
    // The position in this table is the box number. Moving or inserting an entry means changing
    // the constants above, the cases of NomeCasella and the numbers used in the layouts below.
    const struct {
        const char* tag;
        int maxLength;
        const char* didascalia;
        QWidget* pagina;
    } caselle[] = {
        {"AOL", 30, " Descrizione", riferimenti},
        {"AOL", 30, "", riferimenti},
        {"MOL", 400, " Note", riferimenti},
        {"TOLD+", 10, " Data", riferimenti},
        {"MOLZ2702", 0, " Relazione", riferimenti},
        {"MOL", 0, "", appunti},
        {"DOL", 10, " Tolleranza ribattuta per distanza e dislivello", parametri},
        {"A--", 1, "", parametri},
    };
    for (const auto& c : caselle)
        AggiungiCasella({QString::fromLatin1(c.tag), c.maxLength, QString::fromUtf8(c.didascalia)},
                        c.pagina);
    // Only hidden: its text is loaded, compared and stored like that of the other boxes.
    Dati(CasellaModo)->hide();

    // One caption for the two description lines.
    auto* righe = new QGridLayout(riferimenti);
    righe->addWidget(Deslbl(0), 0, 0, 2, 1, Qt::AlignTop);
    righe->addWidget(Dati(0), 0, 1);
    righe->addWidget(Dati(1), 1, 1);
    righe->addWidget(Deslbl(2), 2, 0, Qt::AlignTop);
    righe->addWidget(Dati(2), 2, 1);
    Dati(2)->setMinimumHeight(PixelDaTwips(855));
    righe->addWidget(Deslbl(3), 3, 0);
    righe->addWidget(Dati(3), 3, 1, Qt::AlignLeft);
    Dati(3)->setMinimumWidth(PixelDaTwips(1935));
    righe->addWidget(Deslbl(4), 4, 0, Qt::AlignTop);
    righe->addWidget(Dati(4), 4, 1);
    righe->setColumnStretch(1, 1);
    // Spare height goes to the row of box 4 alone; the rows above keep the height they need.
    righe->setRowStretch(4, 1);

    auto* testoLibero = new QVBoxLayout(appunti);
    testoLibero->addWidget(Dati(5));

    auto* impostazioni = new QGridLayout(parametri);
    impostazioni->addWidget(Deslbl(CasellaTolleranza), 0, 0);
    impostazioni->addWidget(Dati(CasellaTolleranza), 0, 1, Qt::AlignLeft);
    Dati(CasellaTolleranza)->setMinimumWidth(PixelDaTwips(855));
    // The group spans three columns. The empty third column and the empty row below it take the
    // spare room, which keeps the settings at the top left.
    impostazioni->addWidget(CreaOpzioniModo(parametri), 1, 0, 1, 3);
    impostazioni->setColumnStretch(2, 1);
    impostazioni->setRowStretch(2, 1);
}

// The two readings settings; the hidden box `Dati`(7) holds the mode they stand for.
QGroupBox* DatiGenerali::CreaOpzioniModo(QWidget* pagina) {
    auto* cornice = new QGroupBox(QStringLiteral("Impostazione letture"), pagina);
    cornice->setObjectName(QStringLiteral("Frame2"));
    ridotta_ = new QRadioButton(QStringLiteral("Distanza ridotta"), cornice);
    ridotta_->setObjectName(QStringLiteral("Ridotta"));
    inclinata_ = new QRadioButton(QStringLiteral("Distanza inclinata"), cornice);
    inclinata_->setObjectName(QStringLiteral("Inclinata"));
    auto* riga = new QHBoxLayout(cornice);
    riga->addWidget(ridotta_);
    riga->addWidget(inclinata_);
    riga->addStretch();
    ridotta_->setChecked(true);
    // The signal clicked comes from a user's click and not from setChecked, so the buttons can be
    // set from the stored mode without marking the form as changed.
    connect(ridotta_, &QRadioButton::clicked, this, [this] { ClicModo(ModoRidotta); });
    connect(inclinata_, &QRadioButton::clicked, this, [this] { ClicModo(ModoInclinata); });
    return cornice;
}

bool DatiGenerali::Carica() {
    if (!ModuloRecord::Carica())
        return false;
    try {
        RigaDatiGenerali riga = Riga();
        // A missing row is no failure: caricata_ is then empty and the boxes start blank.
        caricata_ = riga.Leggi();
        for (int i = 0; i <= UltimaCasella; ++i)
            ImpostaTesto(i, caricata_ ? riga.TestoDaValore(i, caricata_->at(static_cast<size_t>(i)))
                                      : QString());
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione_, ErroreDaEccezione(eccezione));
        // The base load has succeeded by this point, so the table is closed again before the
        // failure is reported.
        ChiudiTabellaModulo(stato_, NumeroDatiGenerali);
        return false;
    }
    // A job without a mode reads as "Distanza ridotta", and is stored so once saved.
    if (Testo(CasellaModo) != QLatin1String(ModoInclinata))
        ImpostaTesto(CasellaModo, QString::fromLatin1(ModoRidotta));
    (Testo(CasellaModo) == QLatin1String(ModoInclinata) ? inclinata_ : ridotta_)->setChecked(true);
    if (paginaParametri_)
        schede_->setCurrentIndex(SchedaParametri);
    // Cleared after the boxes are filled, so that neither the loading nor the mode put in by
    // default counts as a change by the user.
    modificato_ = 0;
    return true;
}

// Centred on the main window raised by its toolbar and status bar, so that the form sits over
// the main window's working area.
QPoint DatiGenerali::PosizioneIniziale(QSize dimensione) const {
    // Stays 0 when the parent is not a main window or has neither bar; the form is then centred on
    // the full height.
    int barre = 0;
    if (const auto* principale = qobject_cast<const QMainWindow*>(parentWidget())) {
        if (const auto* strumenti = principale->findChild<QToolBar*>(QStringLiteral("Toolbar2")))
            barre += strumenti->height();
        if (const QStatusBar* stato = principale->findChild<QStatusBar*>())
            barre += stato->height();
    }
    // Worked out in twips, so the bars, measured in pixels, are converted first. With a right
    // limit of 12000 and a width of 7485, the left edge is 6000 - 3742.5 = 2257.5, cut to 2257.
    const QPoint angolo(
        static_cast<int>(stato_.LimiteDestro / 2 - static_cast<float>(dimensione.width()) / 2),
        static_cast<int>(stato_.LimiteBasso / 2 - static_cast<float>(dimensione.height()) / 2) -
            TwipsDaPixel(barre));
    return DentroLimiti(angolo, stato_.LimiteDestro, stato_.LimiteBasso, dimensione);
}

// Numbers are edited with "." as decimal point.
void DatiGenerali::EntrataCasella(int casella) {
    ModuloRecord::EntrataCasella(casella);
    if (TagCampo(Tag(casella)).Numerico())
        ImpostaTesto(casella, NormalizzaNumero(Testo(casella)));
}

// A box refused by the base check stays refused. The tolerance box alone has a second test, and
// TestoAmmesso gives the matching text for it.
bool DatiGenerali::ControllaCasella(int casella) {
    if (!ModuloRecord::ControllaCasella(casella))
        return false;
    return casella != CasellaTolleranza || TolleranzaValida(Testo(casella));
}

QString DatiGenerali::TestoAmmesso(int casella) const {
    return casella == CasellaTolleranza ? QString::fromUtf8(AmmessaTolleranza)
                                        : ModuloRecord::TestoAmmesso(casella);
}

// A job is always open while this form is.
void DatiGenerali::TastoF3() {
    ApriVidArch(stato_, interazione_, this);
}

// The mode box is hidden and never typed in, so the change is marked by hand. A click on the
// button already chosen marks it too.
void DatiGenerali::ClicModo(const char* modo) {
    ImpostaTesto(CasellaModo, QString::fromLatin1(modo));
    modificato_ = 1;
}

// Boxes 1, 5 and 7 have an empty caption in CreaCaselle, so their names are given here. Riga
// passes these names on with the tags.
QString DatiGenerali::NomeCasella(int casella) const {
    switch (casella) {
    case 1:
        return QStringLiteral("Descrizione (seconda riga)");
    case 5:
        return QStringLiteral("Appunti di lavoro");
    case CasellaModo:
        return QStringLiteral("Impostazione letture");
    default:
        return ModuloRecord::NomeCasella(casella);
    }
}

// Built anew at each call from the state as it is then; it dereferences DbLavoro, so a job must be
// open. Tags and names are listed in box order, which makes position i mean the same box in both
// lists and in caricata_.
RigaDatiGenerali DatiGenerali::Riga() {
    QStringList tag;
    QStringList nomi;
    for (int i = 0; i <= UltimaCasella; ++i) {
        tag.append(Tag(i));
        nomi.append(NomeCasella(i));
    }
    return RigaDatiGenerali(*stato_.DbLavoro, TabellaModulo(stato_, NumeroDatiGenerali), tag, nomi,
                            stato_.Separatori);
}

// The save gets the row as loaded beside the present texts, which is how it tells the user's
// changes from another copy's. If the user changed box 3 while another copy stored box 2, box 3 is
// written, and box 2 keeps the other copy's value and is shown again with it.
void DatiGenerali::ClicMemorizza() {
    // On No the method ends here, with nothing written and modificato_ as it was.
    if (!interazione_.domanda(QString::fromUtf8(DomandaSalva)))
        return;
    QStringList testi;
    for (int i = 0; i <= UltimaCasella; ++i)
        testi.append(Testo(i));
    RigaDatiGenerali riga = Riga();
    const EsitoConfronto esito = MemorizzaConfrontando(riga, interazione_, caricata_, testi);
    // Cleared before the outcome is looked at, so also when nothing was stored; caricata_ and the
    // boxes then stay as they are.
    modificato_ = 0;
    if (!esito.memorizzato)
        return;
    // The next save must compare with the row as it now stands, not with the one first loaded.
    caricata_ = esito.riga;
    // The boxes show the row as stored, the other copy's values where they stayed.
    for (int i = 0; i <= UltimaCasella; ++i)
        if (esito.lasciati.at(static_cast<size_t>(i)))
            ImpostaTesto(i, riga.TestoDaValore(i, caricata_->at(static_cast<size_t>(i))));
    // Read only after the refresh above, since the mode may be one of the values left to the other
    // copy. The buttons and the program's settings then follow the stored mode, and anything but
    // ModoInclinata counts as reduced.
    const bool inclinata = Testo(CasellaModo) == QLatin1String(ModoInclinata);
    (inclinata ? inclinata_ : ridotta_)->setChecked(true);
    ApplicaImpostazioniLavoro(stato_, !inclinata, Testo(CasellaTolleranza));
}

void ApriDatiGenerali(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    if (parent) {
        // The search covers direct children only, so an open form is found when the same parent is
        // passed as when it was made.
        if (auto* aperto =
                parent->findChild<DatiGenerali*>(QString(), Qt::FindDirectChildrenOnly)) {
            aperto->raise();
            aperto->activateWindow();
            return;
        }
    }
    auto* modulo = new DatiGenerali(stato, interazione, false, parent);
    // Nobody keeps a pointer to the modeless form, so it deletes itself when closed.
    modulo->setAttribute(Qt::WA_DeleteOnClose);
    if (!modulo->Carica()) {
        // It was never shown, so no closing would delete it.
        delete modulo;
        return;
    }
    modulo->show();
}

void ApriDatiGeneraliParametri(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    // Lives on the stack for the length of exec, so it must not get WA_DeleteOnClose.
    DatiGenerali modulo(stato, interazione, true, parent);
    if (modulo.Carica())
        modulo.exec();
}

void ChiudiDatiGenerali(QWidget* parent) {
    if (!parent)
        return;
    // findChildren returns a list of its own, so a form that goes away while closing does not
    // upset the loop.
    for (auto* aperto : parent->findChildren<DatiGenerali*>(QString(), Qt::FindDirectChildrenOnly))
        aperto->ChiudiComunque();
}

} // namespace gravo
