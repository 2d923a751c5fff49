/*
 * Builds the five-tab field-book window, fills it from the job's stored workspace and offers to
 * store it again on closing. The constructor makes the widgets, hands the window to the modules
 * that attach their commands, and loads settings and data last, because loading writes into the
 * grids just made. Clicks, row commands and record editors all work on the model of `lavori_`; a
 * change to the book raises `librettoModificato_`, and replacing the book or storing the workspace
 * lowers it. `origineAggiunte_` comes out of the restored workspace and goes on to the row
 * commands and the next save.
 */
#include "pregeo/ui/pregeo8.h"

#include "app/core/file_lavoro.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/ui/menu_popup.h"
#include "fiducial/core/elenco_pf_dati.h"
#include "map/core/scrittore_shp.h"
#include "map/ui/prop_map.h"
#include "map/ui/strumenti_mappa.h"
#include "platform/errore.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione.h"
#include "platform/mappa/mappa.h"
#include "platform/twips.h"
#include "pregeo/core/area_lavoro.h"
#include "pregeo/core/forme_lettura.h"
#include "pregeo/core/griglia_libretto.h"
#include "pregeo/core/impostazioni_pregeo8.h"
#include "pregeo/core/stato_pregeo.h"
#include "pregeo/ui/comandi_archivio.h"
#include "pregeo/ui/comandi_elaborazione.h"
#include "pregeo/ui/comando_schema_dxf.h"
#include "pregeo/ui/editori_record.h"
#include "pregeo/ui/griglia_punti.h"
#include "pregeo/ui/mappa_libretto.h"
#include "pregeo/ui/scheda_misurate.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace gravo {

namespace {

// Decodes as UTF-8, which the "è" in `NotaDxf` needs: read as Latin-1 it would show as two
// characters.
QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// CreaFrameDxf turns the first three fields into a box, and Carica later writes `iniziale` into
// the box at the same position. A row added to the table or moved therefore has to be matched in
// the enum.
struct Parametro {
    const char* tag;
    int maxLength;
    const char* didascalia;
    const char* iniziale;
};

// The drawing parameters in the order of the enum Casella, with the texts they start from.
constexpr Parametro Parametri[] = {
    {"IOL", 6, " Scala", "2000"},
    {"AOL", 30, " Comune", ""},
    {"SOL", 10, " Raggio cerchio per stazione", "0.4"},
    {"SOL", 10, " Raggio cerchio per P.F.", "0.7"},
    {"SOL", 10, " Dimensione testo", "3"},
    {"SOL", 10, " Distanza dal punto", "3"},
};

constexpr auto NotaDxf =
    "I parametri sotto proposti sono proporzionati per una scala 1:2000. Se il raggio del "
    "cerchio è posto a zero il punto battuto viene evidenziato solo con una entità punto.";

// The names are also the keys of the Toolbar3 buttons. Their order has to follow PulsantiLettura
// from Due onwards, because ClicLavori finds the button to press by its distance from Due.
constexpr const char* FormeLettura[] = {"due", "tre", "quattro"};

// The smallest client area the layout accepts, twips.
constexpr int MisuraMinima = 5000;

} // namespace

Pregeo8::Pregeo8(StatoProgramma& stato, Interazione& interazione, QWidget* parent, MenuPopup* popup,
                 QPrinter* stampante)
    : ModuloCampi(stato, interazione, parent), popup_(popup), stampante_(stampante) {
    setObjectName(QStringLiteral("Pregeo8"));
    setWindowTitle(QStringLiteral("Pregeo 10"));
    // No minimise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    CreaControlli();
    AttivaSchedaMisurate(*this, stato, interazione, popup);
    AttivaComandiElaborazione(*this, stato, interazione);
    AttivaGrigliaPunti(*this, stato, interazione, popup);
    AttivaElaboraDxf(*this, stato, interazione);
    Carica();
}

// Looks through the toolbars in the order they were made and returns the first match, so "Apri", a
// key of both Toolbar3 and Toolbar4, gives the book's button. Any other key goes on to the map's
// tools, which exist only after CreaFrameGrafica has run; until then, ask only for keys already in
// `toolbar_`.
QAction* Pregeo8::Pulsante(const QString& chiave) const {
    for (QToolBar* barra : toolbar_)
        for (QAction* azione : barra->actions())
            if (azione->objectName() == chiave)
                return azione;
    return strumentiMappa_->Pulsante(chiave);
}

void Pregeo8::CreaControlli() {
    tabStrip_ = new QTabBar(this);
    tabStrip_->setObjectName(QStringLiteral("TabStrip1"));
    for (const char* scheda : {"Libretto", "Elaborazione", "Grafica", "DXF", "Misurate"})
        tabStrip_->addTab(U(scheda));
    tabStrip_->setExpanding(false);
    // Connected after the tabs are added: the first addTab makes that tab current and emits
    // currentChanged, and ApplicaScheda would then run on frames that do not exist yet.
    connect(tabStrip_, &QTabBar::currentChanged, this, [this] { ApplicaScheda(); });

    frame_[Libretto] = CreaFrameLibretto();
    frame_[Elaborazione] = CreaFrameElaborazione();
    frame_[Grafica] = CreaFrameGrafica();
    frame_[Dxf] = CreaFrameDxf();
    frame_[Misurate] = CreaFrameMisurate();

    progrBar_ = new QProgressBar(this);
    progrBar_->setObjectName(QStringLiteral("ProgrBar"));
    progrBar_->setTextVisible(false);
    progrBar_->setVisible(false);
    btUscita_ = new QPushButton(QStringLiteral("&Chiudi"), this);
    btUscita_->setObjectName(QStringLiteral("BtUscita"));
    ImpostaPulsanteChiudi(btUscita_);
    connect(btUscita_, &QPushButton::clicked, this, &QWidget::close);

    auto* colonna = new QVBoxLayout(this);
    colonna->setSpacing(4);
    colonna->addWidget(tabStrip_);
    // The five frames share one column with equal stretch. A hidden widget takes no room in a
    // layout, so the frame that ApplicaScheda leaves visible gets the whole height.
    for (QWidget* cornice : frame_)
        colonna->addWidget(cornice, 1);
    auto* fondo = new QHBoxLayout;
    fondo->addWidget(progrBar_, 1);
    fondo->addStretch();
    fondo->addWidget(btUscita_);
    colonna->addLayout(fondo);
    // A twip is 1/1440 of an inch: at 96 dots per inch 15 of them make a pixel, and 5000 come to
    // about 333 pixels.
    setMinimumSize(PixelDaTwips(MisuraMinima), PixelDaTwips(MisuraMinima));
    resize(PixelDaTwips(LarghezzaPregeo8), PixelDaTwips(AltezzaPregeo8));
}

// Each key becomes both the button's caption and its object name, and Pulsante finds the button
// again by that name. Renaming a key changes what the user reads and breaks the lookups that use
// the old one.
QToolBar*
Pregeo8::CreaToolbar(const char* nome, QWidget* contenitore,
                     std::initializer_list<std::pair<const char*, const char*>> pulsanti) {
    auto* barra = new QToolBar(contenitore);
    barra->setObjectName(U(nome));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& [chiave, suggerimento] : pulsanti) {
        QAction* azione = barra->addAction(U(chiave));
        azione->setObjectName(U(chiave));
        azione->setToolTip(U(suggerimento));
        // The command comes with its own part of the program; until then it is shown disabled.
        azione->setEnabled(false);
    }
    toolbar_.append(barra);
    return barra;
}

QWidget* Pregeo8::CreaFrameLibretto() {
    auto* cornice = new QFrame(this);
    cornice->setObjectName(QStringLiteral("Frame1_0"));
    QToolBar* barra =
        CreaToolbar("Toolbar3", cornice,
                    {{"Letture", "Importa da Gravo"},
                     {"Apri", "Apri Libretto PREGEO"},
                     {"due", "Azimut e Distanza Ridotto"},
                     {"tre", "Azimut, Zenith e DIstanza Inclinata"},
                     {"quattro", "Azimuth, Zenith, Distanza Inclinata e Altezza Mira"},
                     {"Salva", "Memorizza su Libretto PREGEO"}});
    // The reading forms: at most one pressed; each shows the form of the clicked reading.
    formeLettura_ = new QActionGroup(barra);
    formeLettura_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const char* forma : FormeLettura) {
        QAction* azione = Pulsante(U(forma));
        azione->setCheckable(true);
        formeLettura_->addAction(azione);
        // `forma` points to a string literal, so the copied pointer stays valid long after the
        // loop has ended.
        connect(azione, &QAction::triggered, this, [this, forma] {
            Protetto([this, forma] {
                if (RiduciLetture(lavori_->modello(), Selezione(), FormaDelPulsante(U(forma)),
                                  interazione_))
                    librettoModificato_ = true;
            });
            // Qt has already toggled the clicked button by now. ClicLavori brings the three back
            // in line with the current row, whether or not a reading was changed.
            ClicLavori();
        });
    }

    CollegaComandiArchivio();

    lavori_ = new Griglia(cornice);
    lavori_->setObjectName(QStringLiteral("Lavori"));
    // Selezione describes the selected rows by their two ends alone, which holds only while they
    // form one unbroken block.
    lavori_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    lavori_->setSelectionBehavior(QAbstractItemView::SelectRows);
    QFont carattere(QStringLiteral("Courier New"));
    carattere.setPointSizeF(9.75);
    lavori_->setFont(carattere);
    // An item view receives its mouse events through the viewport, so a filter on the grid itself
    // would not see the right press.
    lavori_->viewport()->installEventFilter(this);
    connect(lavori_, &QAbstractItemView::clicked, this, [this] { ClicLavori(); });
    connect(lavori_, &Griglia::doppioClic, this, [this] { DoppioClicLavori(); });

    auto* colonna = new QVBoxLayout(cornice);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(barra);
    colonna->addWidget(lavori_, 1);
    return cornice;
}

// The commands that replace or store the whole book. A book just rebuilt or opened is the
// one the workspace started from: replacing it asks nothing.
void Pregeo8::CollegaComandiArchivio() {
    // CreaToolbar leaves its buttons disabled; each is enabled here, together with the command
    // that makes it useful.
    const auto collega = [this](const char* chiave, auto&& comando) {
        QAction* azione = Pulsante(U(chiave));
        azione->setEnabled(true);
        connect(azione, &QAction::triggered, this, comando);
    };
    // The flag is lowered only when the command reports success, so a book that was not replaced
    // keeps its pending changes marked.
    collega("Letture", [this] {
        if (AcquisisciLetture(*this, stato_, interazione_))
            librettoModificato_ = false;
    });
    collega("Apri", [this] {
        if (ApriLibretto(*this, stato_, interazione_))
            librettoModificato_ = false;
    });
    // This handler leaves `librettoModificato_` alone: the flag follows the stored workspace,
    // which SalvaAreaLavoro writes.
    collega("Salva", [this] { CreaLibretto(*this, stato_, interazione_); });
}

QWidget* Pregeo8::CreaFrameElaborazione() {
    auto* cornice = new QFrame(this);
    cornice->setObjectName(QStringLiteral("Frame1_1"));
    QToolBar* barra = CreaToolbar("Toolbar2", cornice,
                                  {{"Elab", "Importa elaborazione da file"},
                                   {"Appunti", "Importa elaborazione da appunti"},
                                   {"Punti", "Ricerca coordinate punti"},
                                   {"Scrivi", "Memorizza files per grafica"}});
    coordPreg_ = new Griglia(cornice);
    coordPreg_->setObjectName(QStringLiteral("CoordPreg"));
    datiElab_ = new QPlainTextEdit(cornice);
    datiElab_->setObjectName(QStringLiteral("DatiElab"));
    datiElab_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // PREGEO's listing is laid out in fixed columns: it reads only in a fixed-pitch font.
    QFont passoFisso(QStringLiteral("Courier New"));
    // The hint makes Qt look for another typewriter font where Courier New is not installed, which
    // keeps the columns aligned.
    passoFisso.setStyleHint(QFont::TypeWriter);
    passoFisso.setPointSizeF(9.75);
    datiElab_->setFont(passoFisso);
    datiElab_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* riga = new QHBoxLayout;
    riga->addWidget(coordPreg_);
    riga->addWidget(datiElab_, 1);
    auto* colonna = new QVBoxLayout(cornice);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(barra);
    colonna->addLayout(riga, 1);
    return cornice;
}

QWidget* Pregeo8::CreaFrameGrafica() {
    auto* cornice = new QFrame(this);
    cornice->setObjectName(QStringLiteral("Frame1_2"));
    fr_ = new QSplitter(Qt::Horizontal, cornice);
    fr_->setObjectName(QStringLiteral("FR"));
    // 30 twips are 2 pixels at 96 dots per inch; the lower limit keeps the handle from getting
    // thinner at coarser resolutions.
    fr_->setHandleWidth(PixelDaTwips(30) > 2 ? PixelDaTwips(30) : 2);
    // Neither side can be dragged away: the points grid and the map stay visible.
    fr_->setChildrenCollapsible(false);
    navig_ = new Griglia(fr_);
    navig_->setObjectName(QStringLiteral("Navig"));
    navig_->setMinimumWidth(PixelDaTwips(600));
    map1_ = new Mappa(fr_);
    map1_->setObjectName(QStringLiteral("Map1"));
    map1_->setMinimumSize(PixelDaTwips(600), 150);
    fr_->addWidget(navig_);
    fr_->addWidget(map1_);
    // Index 1 is the map, added second: it takes the width gained when the window grows, while the
    // points grid keeps its own.
    fr_->setStretchFactor(1, 1);
    strumentiMappa_ = new StrumentiMappa(*map1_, stato_, interazione_, popup_, stampante_, cornice,
                                         ToolbarSchizzo(), EtichetteSchizzo);
    // The map's tools reach the book, the job's database and the points grid only through these
    // callbacks. They capture the window, so they must not be called after it is gone.
    strumentiMappa_->Prop = [this] {
        ApriPropMap(stato_, interazione_, *map1_, *stato_.DbLavoro,
                    QString::fromLatin1(TabellaLayerPregeo), this);
    };
    strumentiMappa_->GraficizzaPF = [this] { ScriviGrafica(*this, stato_, interazione_); };
    strumentiMappa_->CaricaTemi = [this] { CaricaTemi(); };
    // `disegnoSfondo_` is passed by reference and outlasts the click: it is how the next import
    // knows which drawing to remove.
    strumentiMappa_->ImportaSfondo = [this] {
        ImportaSfondoLibretto(*map1_, interazione_, stato_.CartellaLavoro, disegnoSfondo_);
    };
    strumentiMappa_->Punti = [this](bool premuto) { MostraNavig(premuto); };
    // The points grid starts hidden; the `Punti` callback above shows and hides it.
    navig_->setVisible(false);
    auto* colonna = new QVBoxLayout(cornice);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(strumentiMappa_->Toolbar1());
    colonna->addWidget(fr_, 1);
    colonna->addWidget(strumentiMappa_->StatusBar1());
    return cornice;
}

QWidget* Pregeo8::CreaFrameDxf() {
    auto* cornice = new QFrame(this);
    cornice->setObjectName(QStringLiteral("Frame1_3"));
    auto* nota = new QLabel(U(NotaDxf), cornice);
    nota->setObjectName(QStringLiteral("NotaDxf"));
    nota->setWordWrap(true);
    auto* caselle = new QWidget(cornice);
    for (const Parametro& p : Parametri)
        AggiungiCasella({U(p.tag), p.maxLength, U(p.didascalia)}, caselle);
    ImpaginaCaselle(caselle, Scala, DistanzaTesto);
    // Each box as wide as the characters it takes, not the whole tab.
    for (int i = Scala; i <= DistanzaTesto; ++i)
        Dati(i)->setMaximumWidth(
            Dati(i)->fontMetrics().horizontalAdvance(QString(MaxLength(i) + 2, u'0')));
    stampa_ = new QPushButton(QStringLiteral("&Elabora"), cornice);
    stampa_->setObjectName(QStringLiteral("Stampa"));
    auto* colonna = new QVBoxLayout(cornice);
    colonna->addWidget(nota);
    auto* righeCaselle = new QHBoxLayout;
    righeCaselle->addWidget(caselle);
    righeCaselle->addStretch();
    colonna->addLayout(righeCaselle);
    auto* riga = new QHBoxLayout;
    riga->addWidget(stampa_);
    riga->addStretch();
    colonna->addLayout(riga);
    colonna->addStretch();
    return cornice;
}

QWidget* Pregeo8::CreaFrameMisurate() {
    auto* cornice = new QFrame(this);
    cornice->setObjectName(QStringLiteral("Frame1_4"));
    QToolBar* barra = CreaToolbar("Toolbar4", cornice,
                                  {{"Comuni", "Archivio Codici Comuni"},
                                   {"Apri", "Importa archivio dati di base"},
                                   {"Copia", "Copia negli appunti contenuto griglia"},
                                   {"Cerca", "Ricerca"},
                                   {"Stampa", "Stampa contenuto griglia"}});
    flex1_ = new Griglia(cornice);
    flex1_->setObjectName(QStringLiteral("Flex1"));
    auto* colonna = new QVBoxLayout(cornice);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(barra);
    colonna->addWidget(flex1_, 1);
    return cornice;
}

// The opening: settings and grids, then the job's tables and workspace, then the themes'
// folder. A failure of the job's steps is said and the window opens with what was done.
void Pregeo8::Carica() {
    for (int i = Scala; i <= DistanzaTesto; ++i)
        ImpostaTesto(i, U(Parametri[i].iniziale));
    const ImpostazioniPregeo8 impostazioni = LeggiImpostazioniPregeo8(stato_.FileIni());
    const GeometriaFinestra& g = impostazioni.geometria;
    // Height and width are optional one by one: a missing one keeps the size set in CreaControlli.
    if (g.altezza || g.larghezza)
        resize(g.larghezza ? PixelDaTwips(*g.larghezza) : width(),
               g.altezza ? PixelDaTwips(*g.altezza) : height());
    if (g.stato == StatoFinestra::Massimizzata)
        setWindowState(Qt::WindowMaximized);
    tabStrip_->setCurrentIndex(Libretto);
    // Qt emits no currentChanged when the tab chosen is already the current one, so the frames are
    // shown and hidden by an explicit call.
    ApplicaScheda();

    QFont grassetto = font();
    grassetto.setBold(true);
    // The row-number column is sized for two digits in bold, the widest face it may show. The
    // result goes back to twips because the grids keep their column widths in that unit.
    const int prima =
        TwipsDaPixel(QFontMetrics(grassetto).horizontalAdvance(QStringLiteral(" 00 ")));
    ImpostaGrigliaCoordPreg(coordPreg_->modello(), prima, impostazioni.coordPreg);
    ImpostaGrigliaMisurate(flex1_->modello(), impostazioni.misurate);
    ImpostaGrigliaLibretto(lavori_->modello(), prima, impostazioni.libretto);
    ImpostaGrigliaNavig(navig_->modello(), prima, impostazioni.navig);
    // Wide enough for the number column and four data columns, all taken to be as wide as column
    // 1, plus both edges of the frame and 20 pixels. It has to follow the setup of the grid above,
    // which gives the columns their widths.
    coordPreg_->setFixedWidth(
        PixelDaTwips(coordPreg_->modello().ColWidth(0) + 4 * coordPreg_->modello().ColWidth(1)) +
        2 * coordPreg_->frameWidth() + 20);
    // Without a width of the user's, the window opens wide enough for every column of the
    // measured distances, the measure and its residual last of all.
    if (!g.larghezza) {
        const QMargins margini = layout()->contentsMargins();
        const int voluta = flex1_->larghezzaColonne() + margini.left() + margini.right();
        // This step can only widen the window: a total no greater than the present width changes
        // nothing.
        if (voluta > width())
            resize(voluta, height());
    }

    Protetto([this] {
        db::Database& lavoro = *stato_.DbLavoro;
        VerificaDBpregeo8(lavoro);
        // A job with no stored workspace skips this block and keeps the grids just as they were
        // set up.
        if (const std::optional<AreaLavoro> area = LetturaAreaLavoro(lavoro)) {
            // The returned value is kept because EseguiVocePopup and TestoLibrettoArea need it
            // later to handle the added rows.
            origineAggiunte_ = RipristinaLibrettoArea(lavori_->modello(), area->libretto);
            datiElab_->setPlainText(area->elaborazione.value_or(QString()));
            RipristinaGrigliaArea(coordPreg_->modello(), area->coordinate);
            RipristinaGrigliaArea(navig_->modello(), area->letture);
        }
        const QStringList rimasti = SvuotaCartellaShape(CartellaShape(stato_.CartellaProgramma));
        if (!rimasti.isEmpty())
            interazione_.messaggio(QStringLiteral("Impossibile eliminare i file:\n") +
                                   rimasti.join(QLatin1Char('\n')));
    });
    // What has just been loaded is the starting point for changes, even when one of the steps
    // above failed.
    librettoModificato_ = false;
}

void Pregeo8::ApplicaScheda() {
    const int scheda = tabStrip_->currentIndex();
    // The tab's index is used directly as the frame's index, so the tabs have to be added in the
    // order of the `frame_` constants.
    for (int i = 0; i < 5; ++i)
        frame_[i]->setVisible(i == scheda);
}

void Pregeo8::CaricaTemi() {
    CaricaTemiLibretto(*map1_, *strumentiMappa_, interazione_,
                       CartellaShape(stato_.CartellaProgramma));
}

void Pregeo8::MostraNavig(bool visibile) {
    navig_->setVisible(visibile);
}

// Sets the three form buttons from the current row. Disabilitati disables and releases them all,
// and Invariati enables them without touching which one is pressed. Any other value presses the
// button at its distance from Due: Due itself gives 0 and presses "due", the value two places
// further on presses "quattro".
void Pregeo8::ClicLavori() {
    const PulsantiLettura pulsanti = ClicLibretto(lavori_->modello());
    const bool lettura = pulsanti != PulsantiLettura::Disabilitati;
    for (int i = 0; i < 3; ++i) {
        QAction* azione = Pulsante(U(FormeLettura[i]));
        azione->setEnabled(lettura);
        if (!lettura)
            azione->setChecked(false);
        else if (pulsanti != PulsantiLettura::Invariati)
            azione->setChecked(
                static_cast<int>(pulsanti) - static_cast<int>(PulsantiLettura::Due) == i);
    }
}

void Pregeo8::DoppioClicLavori() {
    Protetto([this] {
        ModelloGriglia& m = lavori_->modello();
        // The notice is only for added rows that have an editor. An added row without one goes on
        // to ModificaRecord with EditorRecord::Nessuno, and the notice is not shown.
        if (RigaAggiunta(m, m.Row()) && EditorDellaRiga(m) != EditorRecord::Nessuno) {
            interazione_.messaggio(U(AvvisoRigaAggiunta));
            return;
        }
        const QString campi = m.TextMatrix(m.Row(), 1);
        const auto nuovi = ModificaRecord(stato_, interazione_, this, EditorDellaRiga(m), campi);
        // An editor left without a result, an empty text and a text equal to the old one all leave
        // the row and the flag as they were, so opening a record just to read it does not count as
        // a change.
        if (nuovi && !nuovi->isEmpty() && *nuovi != campi) {
            m.setTextMatrix(m.Row(), 1, *nuovi);
            librettoModificato_ = true;
        }
    });
    // The new text may alter how the row is classified, so the form buttons are set again.
    ClicLavori();
}

// Gives the current row and the opposite end of the selected block. With rows 3 to 5 selected,
// current row 5 gives {5, 3} and current row 3 gives {3, 5}; with nothing selected both ends are
// the current row.
SelezioneRighe Pregeo8::Selezione() const {
    const int corrente = lavori_->modello().Row();
    int prima = corrente;
    int ultima = corrente;
    for (const QModelIndex& indice : lavori_->selectionModel()->selectedIndexes()) {
        prima = std::min(prima, indice.row());
        ultima = std::max(ultima, indice.row());
    }
    return {corrente, corrente == prima ? ultima : prima};
}

void Pregeo8::MostraSelezione(const SelezioneRighe& selezione) {
    ModelloGriglia& m = lavori_->modello();
    // The current row is set first because moving it can change the selection; the block selected
    // afterwards replaces whatever that left. Prima and Ultima put the ends in order, whichever of
    // them is current.
    m.setRow(selezione.corrente);
    QItemSelectionModel* scelta = lavori_->selectionModel();
    scelta->select(
        QItemSelection(m.index(selezione.Prima(), 0), m.index(selezione.Ultima(), m.Cols() - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void Pregeo8::EseguiVoceLibretto(int voce) {
    SelezioneRighe selezione = Selezione();
    // The copied rows live in the program's state and not in the window, so they are still there
    // after this window closes.
    QString& buffer = PregeoDi(stato_).RigheCopiate;
    // The item is tested again here, so a call that does not come from an enabled menu entry does
    // nothing.
    if (!VocePopupDi(voce, selezione, buffer).abilitata)
        return;
    Protetto([&] {
        EseguiVocePopup(voce, lavori_->modello(), selezione, buffer, PregeoDi(stato_).MarcheCopiate,
                        origineAggiunte_);
        // Copying fills the buffer and leaves the book alone; every other item counts as a change
        // to it.
        if (voce != VoceCopia)
            librettoModificato_ = true;
        MostraSelezione(selezione);
    });
}

void Pregeo8::MostraPopupLibretto(const QPoint& puntoSchermo) {
    if (!popup_)
        return;
    const SelezioneRighe selezione = Selezione();
    const QString& buffer = PregeoDi(stato_).RigheCopiate;
    // The popup belongs to the caller and is handed to other tabs as well, so it is reset first,
    // and on the way out item 0 is shown again and the book's items are hidden.
    AzzeraMenuPopup(*popup_);
    popup_->Zzpregeo(0)->setVisible(false);
    for (int i = PrimaVocePopupLibretto; i <= UltimaVocePopupLibretto; ++i) {
        const VocePopup voce = VocePopupDi(i, selezione, buffer);
        popup_->Zzpregeo(i)->setText(voce.didascalia);
        popup_->Zzpregeo(i)->setEnabled(voce.abilitata);
        popup_->Zzpregeo(i)->setVisible(true);
    }
    // The choice comes back as a number written in `ValoreScambio`. Clearing it first means that a
    // menu dismissed without a choice leaves an empty text: toInt then fails, `numero` is false
    // and no command runs, instead of an earlier value being taken for a choice.
    stato_.ValoreScambio.clear();
    popup_->Mostra(puntoSchermo);
    bool numero = false;
    const int scelta = stato_.ValoreScambio.toInt(&numero);
    // The menu is put back before the chosen command runs, so its state does not depend on how
    // that command ends.
    popup_->Zzpregeo(0)->setVisible(true);
    for (int i = PrimaVocePopupLibretto; i <= UltimaVocePopupLibretto; ++i)
        popup_->Zzpregeo(i)->setVisible(false);
    if (numero)
        EseguiVoceLibretto(scelta);
}

// A right press shows the row popup for the rows the pointer is on: a press on a book row
// outside the selection selects that row first, one inside it keeps the selected rows, one
// beside the rows keeps the selection as it is.
bool Pregeo8::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == lavori_->viewport() && evento->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(evento);
        if (mouse->button() == Qt::RightButton) {
            // Beside or below the rows indexAt gives an invalid index, whose row is -1. That is
            // less than FixedRows, so the test below fails and the selection stays.
            const int riga = lavori_->indexAt(mouse->position().toPoint()).row();
            const SelezioneRighe selezione = Selezione();
            if (riga >= lavori_->modello().FixedRows() &&
                (riga < selezione.Prima() || riga > selezione.Ultima())) {
                MostraSelezione({riga, riga});
                ClicLavori();
            }
            MostraPopupLibretto(mouse->globalPosition().toPoint());
            // Returning true keeps the press from the grid, whose own handling could change the
            // selection just settled.
            return true;
        }
    }
    return ModuloCampi::eventFilter(oggetto, evento);
}

void Pregeo8::ScriviImpostazioni() {
    ImpostazioniPregeo8 i;
    i.geometria.stato = isMaximized() ? StatoFinestra::Massimizzata : StatoFinestra::Normale;
    i.geometria.altezza = TwipsDaPixel(height());
    i.geometria.larghezza = TwipsDaPixel(width());
    // The lambda is generic because the grids' width lists can differ in length. Entries beyond a
    // grid's last column keep their initial value, since ColWidth is asked only for columns that
    // exist.
    const auto larghezze = [](const Griglia* g, auto& colonne) {
        for (std::size_t c = 0; c < colonne.size(); ++c)
            if (static_cast<int>(c) < g->modello().Cols())
                colonne[c] = g->modello().ColWidth(static_cast<int>(c));
    };
    larghezze(lavori_, i.libretto);
    larghezze(coordPreg_, i.coordPreg);
    larghezze(navig_, i.navig);
    larghezze(flex1_, i.misurate);
    ScriviImpostazioniPregeo8(stato_.FileIni(), i);
}

// Handles its own exceptions because reject needs to know the outcome: true lets the window close,
// false keeps it open.
bool Pregeo8::SalvaAreaLavoro() {
    try {
        const QString elaborazione = datiElab_->toPlainText();
        const AreaLavoro area{
            TestoLibrettoArea(lavori_->modello(), origineAggiunte_),
            elaborazione.isEmpty() ? std::nullopt : std::optional<QString>(elaborazione),
            TestoGrigliaArea(coordPreg_->modello()), TestoGrigliaArea(navig_->modello())};
        ScritturaAreaLavoro(*stato_.DbLavoro, area);
        // Lowered only after the write has returned; an exception jumps past this line and the
        // changes stay marked.
        librettoModificato_ = false;
        return true;
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione_, ErroreDaEccezione(eccezione));
        return false;
    }
}

// The closing: the settings always; the workspace on the user's word. A store that fails keeps
// the window open on the book, so that nothing typed is lost.
void Pregeo8::reject() {
    // Once closing has been agreed, a further call goes straight to the base class, so the
    // settings are not written twice and the question is not repeated.
    if (chiusa_)
        return ModuloCampi::reject();
    Protetto([this] { ScriviImpostazioni(); });
    // Answering No skips the store and closes the window. The settings have been written by then,
    // even if the store fails and the window stays open.
    if (interazione_.domanda(U(DomandaSalvaAreaLavoro)) && !SalvaAreaLavoro())
        return;
    chiusa_ = true;
    ModuloCampi::reject();
}

void ApriPregeo8(StatoProgramma& stato, Interazione& interazione, QWidget* parent, MenuPopup* popup,
                 QPrinter* stampante) {
    // The window uses the job's database from its constructor onwards, so without an open job it
    // is not created at all.
    if (stato.PercorsoLavoro.isEmpty() || !stato.DbLavoro)
        return;
    stato.NomeLavoro = NomeBaseLavoro(stato.PercorsoLavoro);
    interazione.cursoreNormale();
    Pregeo8 finestra(stato, interazione, parent, popup, stampante);
    // exec returns only when the window is closed, so the local object lives as long as it is on
    // screen, and so do the references it holds.
    finestra.exec();
}

} // namespace gravo
