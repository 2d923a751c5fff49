/*
 * Shows the fiducial points of a chosen municipality and sheet in a grid and on a map, in a modal
 * window with five tabs that share some controls. Data flows one way: the municipality fills the
 * sheet list, the sheet fills the grid, and the grid's rows are written out as the themes that the
 * map then loads. One flag keeps the list handlers quiet during loading, and others turn Esc and
 * the close box into stop requests while an import or a search runs. Loading steps restore the
 * cursor before they pass an error on. Closing saves the window's settings, then may ask whether
 * to store changed layer styles.
 */
#include "fiducial/ui/elenco_pf.h"

#include "app/core/cursore_attesa.h"
#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "app/core/scegli_file.h"
#include "app/core/stato_programma.h"
#include "app/ui/codici_comuni.h"
#include "fiducial/core/elenco_pf_dati.h"
#include "fiducial/ui/ordina_griglia.h"
#include "map/core/scrittore_shp.h"
#include "map/core/stili_layer.h"
#include "map/core/temi_pf.h"
#include "map/core/verifica_db_pf.h"
#include "map/ui/elenco_temi.h"
#include "map/ui/strumenti_mappa.h"
#include "map/ui/temi_mappa.h"
#include "platform/errore.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione.h"
#include "platform/mappa/mappa.h"
#include "platform/twips.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace gravo {

namespace {

// Plain pointers and an int let the table of boxes be constexpr; the texts become QString only
// when CreaControlli adds the boxes.
struct Campo {
    const char* tag;
    int maxLength;
    const char* didascalia;
};

// The boxes in the order of the enum Casella.
constexpr Campo Campi[] = {
    {"DOL", 16, " Coordinata X"},
    {"DOL", 16, " Coordinata Y"},
    {"DOL", 16, " Distanza di riferimento (m)"},
    {"AOL", 4, " Codice Comune (opzionale)"},
    {"AOL", 2, " Sez."},
    {"IOL", 3, " Foglio"},
    {"AOL", 2, " All."},
    {"IOL", 3, "  PF"},
    {"AOL", 2, " Sez."},
    {"IOL", 3, " Foglio"},
    {"AOL", 2, " All."},
    {"IOL", 3, "  PF"},
    {"SOL", 5, " Altezza testi (m)"},
};
// Put in the text-height box when the window is built; GraficizzaPF reads the box again at each
// build, so what the user types there counts from the next one.
constexpr auto AltezzaTestiIniziale = "10";

// The key serves as the button's text, as the action's object name, which Pulsante searches, and
// as the word ClicPulsante compares. A key changed here must change in those places too.
struct VoceToolbar {
    const char* chiave;
    const char* suggerimento;
};
constexpr VoceToolbar PulsantiToolbar[] = {
    {"Comuni", "Archivio Codici Comuni"},
    {"Apri", "Importa archivio dati di base"},
    {"Copia", "Copia negli appunti contenuto griglia"},
    {"Cerca", "Ricerca"},
    {"Stampa", "Stampa contenuto griglia"},
};

constexpr auto DomandaMemorizzaGrafica = "Memorizzare modifiche impostazioni grafica?";
constexpr auto MappaSenzaPunti =
    "Nessun punto fiduciale nell'elenco: la mappa non è stata aggiornata.";
constexpr auto TitoloSfondo = "Disegno di sfondo";
constexpr auto FiltroSfondo = "Shapefile (*.SHP)|*.shp|Disegno CAD (*.DWG;*.DXF)|*.dwg;*.dxf";

constexpr auto TestoCodiciVuoti =
    "L'archivio Codici Comuni è vuoto: inserire i comuni con il pulsante \"Comuni\".";

// The window is repainted and its keys read at most this often (milliseconds) during an import.
constexpr qint64 IntervalloAggiornamento = 50;

// The texts hold accented letters, as in "è vuoto", so they are read as UTF-8 and not as Latin-1.
QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

QLabel* Etichetta(const char* testo, QWidget* parent) {
    auto* etichetta = new QLabel(U(testo), parent);
    etichetta->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return etichetta;
}

// The width comes from the given number of characters and not from the longest entry, so filling a
// list with long names does not widen the window.
QComboBox* Elenco(const char* nome, int caratteri, QWidget* parent) {
    auto* elenco = new QComboBox(parent);
    elenco->setObjectName(QString::fromLatin1(nome));
    elenco->setEditable(false);
    elenco->setMinimumContentsLength(caratteri);
    elenco->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return elenco;
}

// The index in the object name is also the frame's tab number, by which ApplicaScheda pairs frames
// and tabs.
QFrame* Cornice(int indice, QWidget* parent) {
    auto* cornice = new QFrame(parent);
    cornice->setObjectName(QStringLiteral("Frame1_%1").arg(indice));
    cornice->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return cornice;
}

} // namespace

// The controls must exist before Carica fills them. Carica reads the archive and rethrows its
// errors, hence the call through Protetto.
ElencoPF::ElencoPF(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                   MenuPopup* popup, QPrinter* stampante)
    : ModuloCampi(stato, interazione, parent), popup_(popup), stampante_(stampante) {
    setObjectName(QStringLiteral("ElencoPF"));
    setWindowTitle(QStringLiteral("Elenco Punti Fiduciali Catasto"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    CreaControlli();
    Protetto([this] { Carica(); });
}

// Finds a toolbar action by its key and gives null for an unknown one. ApplicaScheda uses the
// result for "Cerca" directly, so that key has to stay in PulsantiToolbar.
QAction* ElencoPF::Pulsante(const QString& chiave) const {
    for (QAction* azione : toolbar2_->actions())
        if (azione->objectName() == chiave)
            return azione;
    return nullptr;
}

// The argument is an index into codiciCatastali_, as kept in the list entries' data, and not a row
// of the sorted list. An index out of range, such as -1, gives an empty code.
QString ElencoPF::CodiceCatastale(int voce) const {
    return voce >= 0 && voce < codiciCatastali_.size() ? codiciCatastali_.at(voce) : QString();
}

// The order matters: the boxes come first because the frame builders fetch them by index, and the
// frames come before the sorting set-up and the layout, which use flex1_ and frame_.
void ElencoPF::CreaControlli() {
    for (const Campo& c : Campi)
        AggiungiCasella({U(c.tag), c.maxLength, U(c.didascalia)}, this);
    ImpostaTesto(AltezzaTesti, U(AltezzaTestiIniziale));

    tabStrip_ = new QTabBar(this);
    tabStrip_->setObjectName(QStringLiteral("TabStrip"));
    for (const char* scheda : {"Generale", "Grafica", "Ricerca PF", "Misurate", "Impostazioni"})
        tabStrip_->addTab(U(scheda));
    tabStrip_->setExpanding(false);
    // Connected after the tabs are added, because the first addTab emits currentChanged and
    // ApplicaScheda would then touch frames not yet built.
    connect(tabStrip_, &QTabBar::currentChanged, this, [this] { ApplicaScheda(); });

    frame_[Generale] = CreaFrameGenerale();
    frame_[Grafica] = CreaFrameGrafica();
    frame_[RicercaPF] = CreaFrameRicerca();
    frame_[Misurate] = CreaFrameMisurate();
    frame_[Impostazioni] = CreaFrameImpostazioni();
    CreaToolbar();

    lavori_ = new Griglia(this);
    lavori_->setObjectName(QStringLiteral("Lavori"));
    AttivaOrdinaGriglia(*lavori_, popup_, stato_);
    AttivaOrdinaGriglia(*flex1_, popup_, stato_);
    progrBar_ = new QProgressBar(this);
    progrBar_->setObjectName(QStringLiteral("ProgrBar"));
    progrBar_->setRange(0, 100);
    progrBar_->setTextVisible(false);
    progrBar_->setVisible(false);
    chiudi_ = new QPushButton(QStringLiteral("&Chiudi"), this);
    chiudi_->setObjectName(QStringLiteral("Chiudi"));
    ImpostaPulsanteChiudi(chiudi_);
    connect(chiudi_, &QPushButton::clicked, this, &QWidget::close);

    colonna_ = new QVBoxLayout(this);
    colonna_->setSpacing(4);
    colonna_->addWidget(tabStrip_);
    for (QFrame* cornice : frame_)
        colonna_->addWidget(cornice);
    // The map and the measured grid take the spare height on their tabs; the other frames keep
    // their natural height, apart from the settings frame, whose factor ApplicaScheda changes.
    colonna_->setStretchFactor(frame_[Grafica], 1);
    colonna_->setStretchFactor(frame_[Misurate], 1);
    colonna_->addWidget(toolbar2_);
    colonna_->addWidget(lavori_, 1);
    auto* fondo = new QHBoxLayout;
    fondo->addWidget(progrBar_, 1);
    // Keeps the close button at the right edge while the progress bar is hidden.
    fondo->addStretch();
    fondo->addWidget(chiudi_);
    colonna_->addLayout(fondo);
    // The design size, 15720 x 10155 twips, unless the settings give another.
    resize(PixelDaTwips(15720), PixelDaTwips(10155));
}

QFrame* ElencoPF::CreaFrameGenerale() {
    QFrame* cornice = Cornice(0, this);
    comune_ = Elenco("Comune", 30, cornice);
    foglio_ = Elenco("Foglio", 8, cornice);
    // The activated signal comes from the user's choices and not from setCurrentIndex, so filling
    // the lists in code does not start a load through these handlers.
    connect(comune_, &QComboBox::activated, this, [this] { ClicComune(); });
    connect(foglio_, &QComboBox::activated, this, [this] { ClicFoglio(); });
    auto* riga = new QHBoxLayout(cornice);
    riga->addWidget(Etichetta(" Comune", cornice));
    riga->addWidget(comune_);
    riga->addSpacing(12);
    riga->addWidget(Etichetta(" Foglio catastale", cornice));
    riga->addWidget(foglio_);
    riga->addStretch();
    return cornice;
}

// The map must be created before its tools, which take it by reference. The tools reach back into
// this window through the three callbacks set here.
QFrame* ElencoPF::CreaFrameGrafica() {
    QFrame* cornice = Cornice(1, this);
    // The fiducial-point map; its themes and tools come with the map build.
    areaMappa_ = new Mappa(cornice);
    areaMappa_->setObjectName(QStringLiteral("Map1"));
    areaMappa_->setMinimumSize(200, 150);
    areaMappa_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    strumentiMappa_ =
        new StrumentiMappa(*areaMappa_, stato_, interazione_, popup_, stampante_, cornice);
    strumentiMappa_->Prop = [this] {
        ApriElencoTemi(stato_, interazione_, *areaMappa_, popup_, this);
    };
    // "Aggiorna" is the build, which ends by loading the themes itself: no second reload.
    strumentiMappa_->GraficizzaPF = [this] { AggiornaTemi(); };
    strumentiMappa_->ImportaSfondo = [this] { ImportaSfondo(); };
    // CaricaTemi emits the signal before it checks for missing parts, so this runs after an
    // incomplete load as well.
    connect(this, &ElencoPF::TemiCaricati, this,
            [this] { strumentiMappa_->ImpostaEtichettePremute(true); });
    auto* colonna = new QVBoxLayout(cornice);
    colonna->addWidget(strumentiMappa_->Toolbar1());
    colonna->addWidget(areaMappa_, 1);
    colonna->addWidget(strumentiMappa_->StatusBar1());
    return cornice;
}

QFrame* ElencoPF::CreaFrameRicerca() {
    QFrame* cornice = Cornice(2, this);
    auto* griglia = new QGridLayout(cornice);
    // Each row gives the box, the grid row and the column of its label; the box goes one column
    // further. Distanza, with 1 and 2, has its label in row 1, column 2 and its box in column 3.
    const int posti[][3] = {
        {CoordinataX, 0, 0}, {CoordinataY, 0, 2}, {CodiceComune, 1, 0}, {Distanza, 1, 2}};
    for (const auto& [casella, riga, colonna] : posti) {
        // The boxes were created as children of the window; moved into the frame, they are hidden
        // and shown together with its tab.
        Deslbl(casella)->setParent(cornice);
        Dati(casella)->setParent(cornice);
        griglia->addWidget(Deslbl(casella), riga, colonna);
        griglia->addWidget(Dati(casella), riga, colonna + 1);
    }
    griglia->setColumnStretch(4, 1);
    return cornice;
}

QFrame* ElencoPF::CreaFrameMisurate() {
    QFrame* cornice = Cornice(3, this);
    combo1_ = Elenco("Combo1", 24, cornice);
    combo2_ = Elenco("Combo2", 24, cornice);
    auto* campi = new QGridLayout;
    // Lays out one municipality row: the list, then four boxes that follow one another in the enum
    // from the given first one. The last, i = 3, has its label in column 8 and its box in column
    // 9, which leaves column 10 free to take the spare width.
    const auto riga = [&](int r, QComboBox* elenco, int prima) {
        campi->addWidget(Etichetta(" Comune", cornice), r, 0);
        campi->addWidget(elenco, r, 1);
        for (int i = 0; i < 4; ++i) {
            const int casella = prima + i;
            Deslbl(casella)->setParent(cornice);
            Dati(casella)->setParent(cornice);
            // Room for the few characters the box takes.
            Dati(casella)->setMaximumWidth(Dati(casella)->fontMetrics().horizontalAdvance(
                QString(MaxLength(casella) + 4, u'0')));
            campi->addWidget(Deslbl(casella), r, 2 + 2 * i);
            campi->addWidget(Dati(casella), r, 3 + 2 * i);
        }
    };
    riga(0, combo1_, Sezione1);
    riga(1, combo2_, Sezione2);
    campi->setColumnStretch(10, 1);
    flex1_ = new Griglia(cornice);
    flex1_->setObjectName(QStringLiteral("Flex1"));
    // Kept as a member because ApplicaScheda inserts the shared toolbar at position 1, between the
    // fields and the grid.
    colonnaMisurate_ = new QVBoxLayout(cornice);
    colonnaMisurate_->addLayout(campi);
    colonnaMisurate_->addWidget(flex1_, 1);
    return cornice;
}

QFrame* ElencoPF::CreaFrameImpostazioni() {
    QFrame* cornice = Cornice(4, this);
    Deslbl(AltezzaTesti)->setParent(cornice);
    Dati(AltezzaTesti)->setParent(cornice);
    auto* griglia = new QGridLayout(cornice);
    griglia->addWidget(Deslbl(AltezzaTesti), 0, 0);
    griglia->addWidget(Dati(AltezzaTesti), 0, 1);
    // The empty column and the empty row below take the spare space, which keeps the label and its
    // box in the top left corner.
    griglia->setColumnStretch(2, 1);
    griglia->setRowStretch(1, 1);
    return cornice;
}

void ElencoPF::CreaToolbar() {
    toolbar2_ = new QToolBar(this);
    toolbar2_->setObjectName(QStringLiteral("Toolbar2"));
    toolbar2_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& [chiave, suggerimento] : PulsantiToolbar) {
        QAction* azione = toolbar2_->addAction(U(chiave));
        azione->setObjectName(U(chiave));
        azione->setToolTip(U(suggerimento));
        // A copy for the lambda to own, since the click comes long after this loop has ended.
        const QString nome = U(chiave);
        connect(azione, &QAction::triggered, this, [this, nome] { ClicPulsante(nome); });
    }
}

// The opening: settings, grids, the municipality lists and the last municipality and sheet.
void ElencoPF::Carica() {
    // Makes ClicComune and ClicFoglio return at once while the lists are being filled.
    inCaricamento_ = true;
    const ImpostazioniElencoPF impostazioni = LeggiImpostazioniElencoPF(stato_.FileIni());
    const GeometriaFinestra& g = impostazioni.geometria;
    // Width and height are separate optional settings: where one is missing, the current size in
    // that direction is kept.
    if (g.larghezza || g.altezza)
        resize(g.larghezza ? PixelDaTwips(*g.larghezza) : width(),
               g.altezza ? PixelDaTwips(*g.altezza) : height());
    // Only the maximised state is put back; a window closed while minimised opens in its normal
    // state.
    if (g.stato == StatoFinestra::Massimizzata)
        setWindowState(Qt::WindowMaximized);
    ImpostaGrigliaLavori(lavori_->modello(), impostazioni.colonne);
    ImpostaGrigliaMisurate(flex1_->modello(), impostazioni.colonneMisure);
    // The table is there before the first map build reads the themes' styles from it.
    VerificaDB_PF(*stato_.DbArchivio);

    CursoreAttesa(interazione_);
    // Runs on success and on failure alike, so that the cursor, the flag and the visible controls
    // are in order even when the archive could not be read.
    const auto fine = [this] {
        CursoreNormale(interazione_);
        inCaricamento_ = false;
        ApplicaScheda();
    };
    try {
        CaricaComuni();
        // With no stored municipality the first entry's sheets are loaded. A stored one that is no
        // longer in the list loads no sheets at all.
        if (!impostazioni.ultimoComune) {
            CaricaFogli();
        } else {
            const int voce = VoceComune(*impostazioni.ultimoComune);
            if (voce >= 0) {
                comune_->setCurrentIndex(voce);
                CaricaFogli();
                // CaricaFogli has already loaded the first sheet; the stored one, if it is still
                // in the list, then replaces it in the grid and on the map.
                if (impostazioni.ultimoFoglio) {
                    const int foglio = foglio_->findText(*impostazioni.ultimoFoglio);
                    if (foglio >= 0) {
                        foglio_->setCurrentIndex(foglio);
                        CaricaPFFoglio();
                    }
                }
            }
        }
    } catch (...) {
        fine();
        throw;
    }
    fine();
    if (codiciCatastali_.isEmpty())
        MessaggioStato(interazione_, U(TestoCodiciVuoti), false);
    // Last, so that the backgrounds lie over the themes of the sheet shown.
    CaricaSfondo();
}

// The three lists, sorted by the names they show; each entry keeps the index of its code.
void ElencoPF::CaricaComuni() {
    // Indices are sorted instead of the records, so codiciCatastali_ keeps the order of reading.
    // With "Roma" read as 0 and "Alba" as 1, ordine becomes 1, 0: the first entry shows "Alba" and
    // carries 1, which CodiceCatastale turns into Alba's code.
    const std::vector<ComuneElenco> comuni = LeggiComuni(*stato_.DbArchivio);
    codiciCatastali_.clear();
    std::vector<int> ordine(comuni.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    // The sort ignores case and is stable, so municipalities with the same name stay in the order
    // in which they were read.
    std::stable_sort(ordine.begin(), ordine.end(), [&comuni](int a, int b) {
        return comuni[static_cast<size_t>(a)].testo.compare(comuni[static_cast<size_t>(b)].testo,
                                                            Qt::CaseInsensitive) < 0;
    });
    for (const ComuneElenco& c : comuni)
        codiciCatastali_.append(c.codice);
    for (QComboBox* elenco : {comune_, combo1_, combo2_}) {
        elenco->clear();
        for (const int i : ordine)
            elenco->addItem(comuni[static_cast<size_t>(i)].testo, i);
    }
    // The main list starts on its first entry, or on none when the archive is empty; the two lists
    // of the measured tab start without a choice.
    comune_->setCurrentIndex(comuni.empty() ? -1 : 0);
    combo1_->setCurrentIndex(-1);
    combo2_->setCurrentIndex(-1);
}

// The list entry of the municipality stored at the last closing: by its code, since two
// municipalities can share a name; by its name when the settings come from before the code
// was stored.
int ElencoPF::VoceComune(const QString& ultimo) const {
    // The entry's data leads to its code, compared without regard to case. When neither the code
    // nor the name is found, the result is -1, which Carica checks before it selects anything.
    for (int voce = 0; voce < comune_->count(); ++voce)
        if (CodiceCatastale(comune_->itemData(voce).toInt()).compare(ultimo, Qt::CaseInsensitive) ==
            0)
            return voce;
    return comune_->findText(ultimo, Qt::MatchExactly);
}

// Gives an empty code when the list has no current entry, as with an empty archive; callers pass
// it on as it is.
QString ElencoPF::CodiceScelto() const {
    const QVariant voce = comune_->currentData();
    return voce.isValid() ? CodiceCatastale(voce.toInt()) : QString();
}

void ElencoPF::CaricaFogli() {
    CursoreAttesa(interazione_);
    // The old value is put back at the end instead of false, because Carica calls this with the
    // flag already set and still needs it afterwards.
    const bool prima = inCaricamento_;
    inCaricamento_ = true;
    const auto fine = [this, prima] {
        inCaricamento_ = prima;
        CursoreNormale(interazione_);
    };
    try {
        // Emptied before the sheets are read, so that a municipality without sheets does not keep
        // the rows of the one before.
        SvuotaGriglia(lavori_->modello());
        const QStringList fogli = FogliComune(*stato_.DbArchivio, CodiceScelto());
        foglio_->clear();
        if (!fogli.isEmpty()) {
            foglio_->addItems(fogli);
            // Selecting the entry in code does not reach ClicFoglio, so the first sheet's points
            // are loaded by an explicit call.
            foglio_->setCurrentIndex(0);
            CaricaPFFoglio();
        }
    } catch (...) {
        fine();
        throw;
    }
    fine();
}

// Fills the grid first and then builds the map, since GraficizzaPF takes its points from the
// grid's rows. Both steps put the cursor back before an error goes on to the caller.
void ElencoPF::CaricaPFFoglio() {
    CursoreAttesa(interazione_);
    foglioCaricato_ = foglio_->currentText();
    try {
        CaricaPuntiFoglio(lavori_->modello(), *stato_.DbArchivio, CodiceScelto(),
                          foglio_->currentText(), QLocale());
    } catch (...) {
        CursoreNormale(interazione_);
        throw;
    }
    try {
        GraficizzaPF();
    } catch (...) {
        CursoreNormale(interazione_);
        throw;
    }
    CursoreNormale(interazione_);
}

void ElencoPF::ClicComune() {
    // The list also signals when the entry already shown is picked again; comparing the text
    // avoids reading the same sheets twice.
    if (inCaricamento_ || comune_->currentText() == comuneCaricato_)
        return;
    comuneCaricato_ = comune_->currentText();
    Protetto([this] { CaricaFogli(); });
}

void ElencoPF::ClicFoglio() {
    // foglioCaricato_ is set by CaricaPFFoglio itself, so it also follows the sheets loaded from
    // code, such as the first one after a change of municipality.
    if (inCaricamento_ || foglio_->currentText() == foglioCaricato_)
        return;
    Protetto([this] { CaricaPFFoglio(); });
}

// Which frames, grid and toolbar the chosen tab shows.
void ElencoPF::ApplicaScheda() {
    const int scheda = tabStrip_->currentIndex();
    // Frame i belongs to tab i. The map tab also shows the general frame, so that the municipality
    // and the sheet can be changed beside the map.
    for (int i = 0; i < 5; ++i)
        frame_[i]->setVisible(i == scheda || (scheda == Grafica && i == Generale));
    // On the settings tab the grid stays as the previous tab left it: visible when coming from the
    // general tab, hidden when coming from the map.
    if (scheda != Impostazioni)
        lavori_->setVisible(scheda == Generale || scheda == RicercaPF);
    // With the grid hidden, the settings frame has to take the spare height in its place.
    colonna_->setStretchFactor(frame_[Impostazioni], lavori_->isVisible() ? 0 : 1);

    // One toolbar serves several tabs and sits in one of two layouts, so it is taken out of both
    // before it is placed again: above the measured grid on that tab, otherwise just above the
    // main grid.
    colonna_->removeWidget(toolbar2_);
    colonnaMisurate_->removeWidget(toolbar2_);
    if (scheda == Misurate) {
        toolbar2_->setParent(frame_[Misurate]);
        colonnaMisurate_->insertWidget(1, toolbar2_);
    } else {
        toolbar2_->setParent(this);
        colonna_->insertWidget(colonna_->indexOf(lavori_), toolbar2_);
    }
    // This must follow setParent, which hides a widget whenever it is called.
    toolbar2_->setVisible(scheda != Grafica && scheda != Impostazioni);
    Pulsante(QStringLiteral("Cerca"))->setVisible(scheda != Generale);
}

void ElencoPF::ClicPulsante(const QString& chiave) {
    // Events are processed while an import runs, so a click could arrive in the middle of it and
    // start a second job.
    if (importazioneInCorso_ || ricercaInCorso_)
        return;
    if (chiave == QLatin1String("Cerca"))
        return Cerca();
    Protetto([this, &chiave] {
        // The tab decides which grid is copied: the measured one on its own tab, the main one
        // elsewhere.
        const bool misurate = tabStrip_->currentIndex() == Misurate;
        if (chiave == QLatin1String("Comuni")) {
            ApriCodiciComuni(stato_, interazione_, this);
        } else if (chiave == QLatin1String("Apri")) {
            Importa();
        } else if (chiave == QLatin1String("Stampa")) {
            Stampa();
        } else if (chiave == QLatin1String("Copia")) {
            QApplication::clipboard()->setText(
                TestoContenutoGriglia(misurate ? flex1_->modello() : lavori_->modello()));
        }
    });
}

void ElencoPF::Importa() {
    const TipoCatasto tipo =
        tabStrip_->currentIndex() == Misurate ? TipoCatasto::Misurate : TipoCatasto::PFCatasto;
    // The tab in front decides which kind of data is imported. The window passes itself along to
    // follow the progress through Inizia, Segnala and Termina.
    ImportaCatasto(tipo, *stato_.DbArchivio, stato_.CartellaLavoro, interazione_, *this);
    // The sheets of the chosen municipality are read again, so that the points just imported
    // can be browsed at once.
    if (tipo == TipoCatasto::PFCatasto)
        CaricaFogli();
}

// Prepares the window for an import. The stop flag is cleared, or a request left from an earlier
// import would end this one at its first Segnala. The controls are disabled one by one and not the
// window itself, which must still receive Esc and the close box.
void ElencoPF::Inizia() {
    importazioneInCorso_ = true;
    annullaImportazione_ = false;
    // A negative time makes the first Segnala process events at once, so the bar and the disabled
    // controls are painted without delay.
    ultimoAggiornamento_ = -1;
    progrBar_->setValue(0);
    progrBar_->setVisible(true);
    for (QWidget* controllo :
         std::initializer_list<QWidget*>{tabStrip_, frame_[0], frame_[1], frame_[2], frame_[3],
                                         frame_[4], toolbar2_, lavori_, chiudi_})
        controllo->setEnabled(false);
}

// During an import Esc and the window's close box stop it instead of closing the window.
bool ElencoPF::Segnala(int percento) {
    progrBar_->setValue(percento);
    const qint64 adesso = QDateTime::currentMSecsSinceEpoch();
    // Limits how often events are processed. With calls at 1000, 1030 and 1060 ms, the first
    // processes them, the second is only 30 ms later and does not, and the third, after 60 ms,
    // does.
    if (ultimoAggiornamento_ < 0 || adesso - ultimoAggiornamento_ >= IntervalloAggiornamento) {
        ultimoAggiornamento_ = adesso;
        QCoreApplication::processEvents();
    }
    // Read after the events, so an Esc handled just above already counts; false asks the import to
    // stop.
    return !annullaImportazione_;
}

// The list of controls must match the one in Inizia: a control disabled there and left out here
// would stay disabled.
void ElencoPF::Termina() {
    importazioneInCorso_ = false;
    progrBar_->setVisible(false);
    for (QWidget* controllo :
         std::initializer_list<QWidget*>{tabStrip_, frame_[0], frame_[1], frame_[2], frame_[3],
                                         frame_[4], toolbar2_, lavori_, chiudi_})
        controllo->setEnabled(true);
}

// A running import or search takes Esc as a request to stop, and the key reaches the base class
// only when neither is active.
void ElencoPF::TastoEsc() {
    if (importazioneInCorso_)
        annullaImportazione_ = true;
    else if (ricercaInCorso_)
        ricercaInterrotta_ = true;
    else
        ModuloCampi::TastoEsc();
}

// QDialog calls this for the window's close box. During a search it also records that closing was
// asked for, which Esc does not do; in both running cases the window stays open for now.
void ElencoPF::reject() {
    if (importazioneInCorso_)
        annullaImportazione_ = true;
    else if (ricercaInCorso_)
        ricercaInterrotta_ = chiusuraChiesta_ = true;
    else
        ModuloCampi::reject();
}

bool ElencoPF::GraficizzaPF() {
    const float altezza = AltezzaTestiMappa(Testo(AltezzaTesti));
    // The first row is the heading, so fewer than two rows means no points, and the map is left as
    // it is.
    if (lavori_->modello().Rows() < 2)
        return false;
    // The themes of the sheet before are taken off the map first: a sheet whose points have
    // no coordinates shows none of them. What the user set on them comes back with the next
    // build.
    ImpostazioniTemi tolti = RimuoviTemiBase(*areaMappa_);
    // Replaced only when something was taken off. After a build that left no base themes on the
    // map, the next removal returns nothing, and storing that would lose the user's settings kept
    // from before.
    if (!tolti.empty())
        temiTolti_ = std::move(tolti);
    if (!ScriviTemiPF(CartellaShape(stato_.CartellaProgramma), lavori_->modello(), altezza)) {
        // CaricaTemi is not reached on this path, so the map is refreshed here to show that the
        // old themes are gone.
        areaMappa_->Aggiorna();
        return false;
    }
    return CaricaTemi();
}

// The toolbar's rebuild says when it could not happen, so that the themes already on the map
// are never taken for a fresh build.
void ElencoPF::AggiornaTemi() {
    // Errors are caught here and not left to Protetto because work remains after the message: the
    // themes have to be loaded again.
    try {
        if (lavori_->modello().Rows() < 2)
            interazione_.messaggio(U(MappaSenzaPunti));
        else
            GraficizzaPF();
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione_, ErroreDaEccezione(eccezione));
        CaricaTemi(); // the build removed the base themes: bring back the last ones written
    }
}

bool ElencoPF::CaricaTemi() {
    // The prefix is needed: inside this method the bare name would find the member and not the
    // free function. temiTolti_ carries the settings taken from the removed themes over to the new
    // ones.
    const QStringList mancanze = gravo::CaricaTemi(
        *areaMappa_, *stato_.DbArchivio, CartellaShape(stato_.CartellaProgramma), temiTolti_);
    emit TemiCaricati();
    // Taken right after loading, before the user can change a style, so that StiliToccati has a
    // starting point to compare with.
    RicordaStiliMostrati();
    if (mancanze.isEmpty())
        return true;
    interazione_.messaggio(QStringLiteral("La mappa è incompleta:\n") +
                           mancanze.join(QStringLiteral("\n")));
    return false;
}

// A layer the map shows for the first time is noted as the program showed it; a layer shown
// again (a theme rebuilt for another sheet) keeps the style it was first shown with.
void ElencoPF::RicordaStiliMostrati() {
    // try_emplace leaves an existing entry untouched, which keeps the first style seen. Names are
    // put in upper case, so spellings that differ only by case count as one layer.
    for (const StileLayer& stile : StiliMappa(*areaMappa_))
        stiliMostrati_.try_emplace(stile.layer.toUpper(), stile);
}

// Compares the map's present styles with those noted when each layer was first shown; the order of
// the layers does not count, since both sides are maps keyed by name.
bool ElencoPF::StiliToccati() const {
    std::map<QString, StileLayer> attuali;
    for (const StileLayer& stile : StiliMappa(*areaMappa_))
        attuali.try_emplace(stile.layer.toUpper(), stile);
    // The loop below walks the present layers only and would miss a removed one, which the count
    // reveals. A background added by the user shows up here too: five layers noted and six present
    // give true.
    if (attuali.size() != stiliMostrati_.size())
        return true;
    for (const auto& [nome, stile] : attuali) {
        const auto mostrato = stiliMostrati_.find(nome);
        if (mostrato == stiliMostrati_.end() || !(mostrato->second == stile))
            return true;
    }
    return false;
}

// The backgrounds stored at the last closing; one whose file is gone is left out and named.
void ElencoPF::CaricaSfondo() {
    QStringList note;
    QStringList mancanti = gravo::CaricaSfondo(*areaMappa_, *stato_.DbArchivio, &note);
    // The stored backgrounds are noted as already shown, so reloading them does not count as a
    // change by the user.
    RicordaStiliMostrati();
    mancanti.removeDuplicates(); // two layers on one file
    if (!mancanti.isEmpty())
        note.prepend(QStringLiteral("Sfondi non trovati: ") + mancanti.join(QStringLiteral(", ")));
    if (!note.isEmpty())
        MessaggioStato(interazione_, note.join(u' '), false);
}

void ElencoPF::ImportaSfondo() {
    const QString scelto =
        ScegliFile(interazione_, U(TitoloSfondo), U(FiltroSfondo), stato_.CartellaLavoro);
    if (scelto.isEmpty())
        return;
    QString nota;
    // An error text means that nothing was added, while a note goes with a background that was.
    // The new layer is not passed to RicordaStiliMostrati, so StiliToccati sees it as a change at
    // closing.
    const QString errore = AggiungiSfondo(*areaMappa_, scelto, &nota);
    if (!errore.isEmpty())
        interazione_.messaggio(errore + QStringLiteral("\nLo sfondo non è stato aggiunto."));
    else if (!nota.isEmpty())
        MessaggioStato(interazione_, nota, false);
}

// The map's layers into the layer-style table: every one that can be stored; the others are
// named.
void ElencoPF::MemorizzaLayer() {
    QStringList problemi;
    // The styles that can be stored are written first and the problems reported afterwards, so the
    // message can say that the other layers are already stored.
    RiscriviPFLayer(*stato_.DbArchivio, StiliMemorizzabili(StiliMappa(*areaMappa_), problemi));
    if (!problemi.isEmpty())
        interazione_.messaggio(problemi.join(u'\n') +
                               QStringLiteral("\nLe impostazioni grafica degli altri layer sono "
                                              "state memorizzate."));
}

// The closing: the status bar back to "Pronto", since what the window said there (an import's
// count, a search's note) was about the window; the window's state and size, the grids' widths
// and the lists' texts; then, on the user's word, the map's layers.
void ElencoPF::ScaricaModulo() {
    MessaggioStato(interazione_, QString(), false);
    ImpostazioniElencoPF impostazioni;
    GeometriaFinestra& g = impostazioni.geometria;
    g.stato = isMaximized()   ? StatoFinestra::Massimizzata
              : isMinimized() ? StatoFinestra::Minimizzata
                              : StatoFinestra::Normale;
    // Sizes are kept in twips, the unit that Carica converts back to pixels at the next opening.
    g.altezza = TwipsDaPixel(height());
    g.larghezza = TwipsDaPixel(width());
    for (std::size_t c = 0; c < ColonneLavori; ++c)
        impostazioni.colonne[c] = lavori_->modello().ColWidth(static_cast<int>(c));
    for (std::size_t c = 0; c < ColonneMisurate; ++c)
        impostazioni.colonneMisure[c] = flex1_->modello().ColWidth(static_cast<int>(c));
    // The code is stored and not the name shown, because VoceComune looks for a code first.
    impostazioni.ultimoComune = CodiceScelto();
    impostazioni.ultimoFoglio = foglio_->currentText();
    // Written before the question about the layers, so neither the answer nor a failure while
    // storing them can affect these settings.
    ScriviImpostazioniElencoPF(stato_.FileIni(), impostazioni);
    // Asked only when the user changed the map's layers and they differ from what the table
    // holds (or it cannot be read).
    bool cambiati = StiliToccati();
    // The table is read only if the user changed something. If the reading fails, the assignment
    // does not take place, cambiati stays true and the question is still asked.
    try {
        cambiati = cambiati && StiliDaMemorizzare(StiliMappa(*areaMappa_),
                                                  LeggiStiliPFLayer(*stato_.DbArchivio));
    } catch (const Errore&) {
    }
    if (cambiati && interazione_.domanda(U(DomandaMemorizzaGrafica)))
        MemorizzaLayer();
}

void ApriElencoPF(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                  MenuPopup* popup, QPrinter* stampante) {
    // The constructor already loads the settings, the lists and the map, so the window is complete
    // before exec shows it; it is destroyed when this function returns.
    interazione.cursoreNormale();
    ElencoPF finestra(stato, interazione, parent, popup, stampante);
    finestra.exec();
}

} // namespace gravo
