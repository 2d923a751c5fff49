/*
 * Edits the two tie-ins of a survey, opening and closing, as rows 1 and 2 of one table shown in
 * turn in the same set of boxes, with a third tab for the two sketches. A row is read into the
 * boxes, kept as loaded, and at each save compared with the table through that copy. Changing tab
 * drives the work: the box in use is checked, the row is saved after a question, and the other row
 * is loaded. The measure boxes feed a reduction whose results stand beside them. The shown row,
 * the shown tab and the changed flag must move together.
 */
#include "editors/ui/fuori_centro_modulo.h"

#include "app/core/centra_finestra.h"
#include "app/core/file_lavoro_altrui.h"
#include "app/core/mostra_errore.h"
#include "app/core/scegli_file.h"
#include "app/core/stato_programma.h"
#include "app/core/tabelle_modulo.h"
#include "app/core/testi_numerici.h"
#include "app/ui/f6.h"
#include "app/ui/menu_popup.h"
#include "editors/core/fuori_centro_letture.h"
#include "editors/core/fuori_centro_numeri.h"
#include "editors/core/fuori_centro_riduzione.h"
#include "editors/core/monografia.h"
#include "editors/core/riga_fuori_centro.h"
#include "editors/ui/monografia.h"
#include "platform/db/database.h"
#include "platform/interazione/interazione.h"
#include "platform/mappa/mappa.h"
#include "platform/twips.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace gravo {

namespace {

constexpr int TabellaFuoriCentro = 1;
constexpr int TabellaPuntiFiduciali = 30;
// The tab's index. The two tabs before it, 0 and 1, stand for the rows with key index + 1, and
// this one has no row of its own.
constexpr int SchedaMonografie = 2;
// The design size, in twips: the window opens at least this large, larger when its texts need
// it.
constexpr QSize DimensioneProgetto(8910, 5895);
// Each sketch's map, in twips.
constexpr QSize DimensioneMonografia(3855, 3055);

constexpr auto TitoloFuoriCentro = "Fuori centro (apertura e chiusura a terra)";
constexpr auto DomandaRicerca = "Confermi ricerca letture fuori centro?";
constexpr auto LegendaRicerca =
    "Ricerca sulle letture dei punti quelli che hanno nella descrizione i seguenti codici:\r\n"
    "(OA) = origine apertura\r\n(OC) = origine chiusura\r\n(AA) = appoggio apertura\r\n"
    "(AC) = appoggio chiusura";

// A box's number is its place in the array, whatever its place on screen: box 8, the support
// point's angle, stands on the right of row 4 and box 9, the orientation point's, on its left.
// Reordering the entries to follow the screen would move the values to other fields of the table.
struct DefinizioneFuoriCentro {
    const char* tag;
    int maxLength;
    const char* didascalia;
    int riga;
    int colonna; // 0 the orientation point's column, 1 the support point's
};

// Box i is field i + 1 of `Fuori_centro`.
constexpr DefinizioneFuoriCentro CaselleModulo[] = {
    {"AOL", 25, " Comune", 0, 0},
    {"IOL", 30, " Foglio", 0, 1},
    {"AOLB3001", 25, " Orientamento", 1, 0},
    {"AOLB3001", 25, " Appoggio", 1, 1},
    {"DOL", 14, " Coord. X Orient.", 2, 0},
    {"DOL", 14, " Coord. X Appoggio", 2, 1},
    {"DOL", 14, " Coord. Y Orient.", 3, 0},
    {"DOL", 14, " Coord. Y Appoggio", 3, 1},
    {"DOL", 14, " Hz Appoggio", 4, 1},
    {"DOL", 14, " Hz Orientamento", 4, 0},
    {"DOL", 14, " Dist.rid.dall'appogg.", 5, 1},
};

// Tells the boxes whose change makes the reduction out of date; a change in another box leaves the
// results as they are.
bool Misura(int casella) {
    return GenereCasellaFuoriCentro(casella) == GenereFuoriCentro::Misura;
}

QLabel* Etichetta(const QString& testo, const QString& nome, QWidget* padre) {
    auto* etichetta = new QLabel(testo, padre);
    etichetta->setObjectName(nome);
    return etichetta;
}

} // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// frame1_ has to come before consCod_, which takes it as parent, and mappe_ before frame4_, since
// CreaMonografie stores the maps there.
ModuloFuoriCentro::ModuloFuoriCentro(StatoProgramma& stato, Interazione& interazione,
                                     QWidget* parent, MenuPopup* popup)
    : ModuloRecord(stato, interazione, TabellaFuoriCentro, -1, parent), popup_(popup),
      schede_(new QTabBar(this)), frame1_(new QWidget(this)), frame4_(CreaMonografie()),
      consCod_(new QPushButton(QStringLiteral("&Ricerca Letture"), frame1_)) {
    setObjectName(QStringLiteral("FuoriCentro"));
    setWindowTitle(QString::fromUtf8(TitoloFuoriCentro));
    schede_->setObjectName(QStringLiteral("TabStrip1"));
    for (const char* scheda : {"Apertura", "Chiusura", "Monografie"})
        schede_->addTab(QString::fromLatin1(scheda));
    // A click on a tab takes the focus: the box being typed in is left, and checked, first.
    schede_->setFocusPolicy(Qt::StrongFocus);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    consCod_->setObjectName(QStringLiteral("ConsCod"));
    // Creates the boxes, so it has to come before the tab order below, which asks for the last of
    // them.
    CreaCaselle();
    // Enter from the last box goes on to the search, then to "&Chiudi".
    setTabOrder(Dati(UltimaCasellaFuoriCentro), consCod_);
    setTabOrder(consCod_, BtUscita());
    // With these two hidden, a row is stored by leaving its tab (ClicScheda) or by the closing
    // (ClicMemorizza).
    BtMem()->hide();
    BtCanc()->hide();
    // The first tab added is the current one, so the window starts on the boxes. The two frames
    // share the layout, and ClicScheda shows one and hides the other.
    frame4_->hide();

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(schede_);
    colonna->addWidget(frame1_, 1);
    colonna->addWidget(frame4_, 1);
    colonna->addLayout(RigaPulsanti());
    // Asked once the layout is complete, so that the hint counts the boxes and the buttons. At 15
    // twips a pixel the design size is 594 by 393 pixels, and each side takes the larger of the
    // two measures.
    const QSize minima = sizeHint();
    resize(std::max(minima.width(), PixelDaTwips(DimensioneProgetto.width())),
           std::max(minima.height(), PixelDaTwips(DimensioneProgetto.height())));

    // Connected after the tabs are added: the first addTab already changes the current index, and
    // ClicScheda would then run on a window still being built, with no row loaded.
    connect(schede_, &QTabBar::currentChanged, this,
            [this](int scheda) { Protetto([this, scheda] { ClicScheda(scheda); }); });
    connect(consCod_, &QPushButton::clicked, this,
            [this] { Protetto([this] { ClicRicercaLetture(); }); });
}

// The boxes in two columns, the orientation point's on the left and the support point's on the
// right; below them the search of the readings with its legend and the reduction.
void ModuloFuoriCentro::CreaCaselle() {
    auto* griglia = new QGridLayout(frame1_);
    for (const auto& c : CaselleModulo) {
        // The number returned is the box's index, which the rest of the window uses as its field's
        // position; the boxes must therefore be added in the order of the array.
        const int i = AggiungiCasella(
            {QString::fromLatin1(c.tag), c.maxLength, QString::fromUtf8(c.didascalia)}, frame1_);
        // Each design column takes two grid columns, caption and box: column 0 becomes 0 and 1,
        // column 1 becomes 2 and 3. The stretch given below to 1 and 3 widens the boxes and not
        // the captions.
        griglia->addWidget(Deslbl(i), c.riga, c.colonna * 2);
        griglia->addWidget(Dati(i), c.riga, c.colonna * 2 + 1);
    }
    griglia->setColumnStretch(1, 1);
    griglia->setColumnStretch(3, 1);
    auto* legenda = Etichetta(
        QString::fromUtf8(LegendaRicerca).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
        QStringLiteral("Label1"), frame1_);
    legenda->setWordWrap(true);
    auto* ricerca = new QVBoxLayout;
    ricerca->addWidget(consCod_, 0, Qt::AlignLeft);
    ricerca->addWidget(legenda);
    ricerca->addStretch();
    // Row 6 is the first one free under the boxes, which end at row 5. The search takes the left
    // pair of grid columns and the results the right pair.
    griglia->addLayout(ricerca, 6, 0, 1, 2);
    griglia->addWidget(CreaValori(), 6, 2, 1, 2);
    griglia->setRowStretch(6, 1);
}

// Captions Valori(0) to Valori(7), each with its value eight places further on.
QWidget* ModuloFuoriCentro::CreaValori() {
    auto* cornice = new QFrame(frame1_);
    cornice->setObjectName(QStringLiteral("FrameValori"));
    cornice->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* griglia = new QGridLayout(cornice);
    for (int i = 0; i < NumeroValoriFuoriCentro; ++i) {
        auto* didascalia =
            Etichetta(QString::fromUtf8(DidascalieFuoriCentro.at(static_cast<size_t>(i))),
                      QStringLiteral("Valori%1").arg(i), cornice);
        auto* valore =
            Etichetta(QString::fromLatin1(ValoreFuoriCentroIniziale),
                      QStringLiteral("Valori%1").arg(i + NumeroValoriFuoriCentro), cornice);
        didascalia->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valore->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for sixteen digits from the start, so that the column keeps its width while the
        // results change from short to long.
        valore->setMinimumWidth(valore->fontMetrics().horizontalAdvance(QString(16, u'0')));
        griglia->addWidget(didascalia, i, 0);
        griglia->addWidget(valore, i, 1);
        // Only the value labels are kept, by result number from 0: AggiornaFuoriCentro writes
        // result k into entry k, while the object names of the same labels start at 8.
        valori_.at(static_cast<size_t>(i)) = valore;
    }
    return cornice;
}

// The two sketches' maps under their titles. A double click on a map imports a sketch, the
// right button offers its removal.
QWidget* ModuloFuoriCentro::CreaMonografie() {
    auto* cornice = new QWidget(this);
    cornice->setObjectName(QStringLiteral("Frame4"));
    auto* griglia = new QGridLayout(cornice);
    const struct {
        const char* titolo;
        const char* etichetta;
        const char* mappa;
    } monografie[] = {{"Monografia appoggio apertura", "Label2", "Apertura"},
                      {"Monografia appoggio chiusura", "Label3", "Chiusura"}};
    int estremo = 0;
    for (const auto& m : monografie) {
        griglia->addWidget(
            Etichetta(QString::fromLatin1(m.titolo), QString::fromLatin1(m.etichetta), cornice), 0,
            estremo);
        auto* mappa = new Mappa(cornice);
        mappa->setObjectName(QString::fromLatin1(m.mappa));
        mappa->setToolTip(QStringLiteral("Doppio clic: importa lo schizzo; tasto destro: "
                                         "elimina la monografia"));
        mappa->setMinimumSize(PixelDaTwips(DimensioneMonografia.width()),
                              PixelDaTwips(DimensioneMonografia.height()));
        mappa->setMaximumSize(mappa->minimumSize());
        griglia->addWidget(mappa, 1, estremo);
        // The handlers take estremo by copy. The loop goes on increasing it, and it no longer
        // exists when a map is clicked.
        connect(mappa, &Mappa::DoppioClic, this,
                [this, estremo] { Protetto([this, estremo] { ImportaSchizzo(estremo); }); });
        connect(mappa, &Mappa::MouseDown, this,
                [this, estremo](int pulsante, int, double x, double y) {
                    if (pulsante == 2)
                        Protetto([this, estremo, x, y] { MenuSchizzo(estremo, x, y); });
                });
        mappe_.at(static_cast<size_t>(estremo)) = mappa;
        ++estremo;
    }
    griglia->setRowStretch(2, 1);
    return cornice;
}

// The path is worked out from the job's path at each call, so loading, importing and removing a
// sketch agree on the file. Extremity 0 is the opening, another value the closing.
QString ModuloFuoriCentro::FileSchizzo(int estremo) const {
    return FileMonografia(
        stato_.PercorsoLavoro,
        QString::fromLatin1(estremo == 0 ? MonografiaApertura : MonografiaChiusura));
}

void ModuloFuoriCentro::ImportaSchizzo(int estremo) {
    // The monograph's picture takes the job's name: told before a sketch is chosen.
    if (const std::optional<QString> proprietario =
            ProprietarioFileDelLavoro(stato_.PercorsoLavoro)) {
        interazione_.messaggio(
            TestoFileDelLavoroAltrui(stato_.PercorsoLavoro, *proprietario, false));
        return;
    }
    const QString scelto = ScegliFile(interazione_, QString::fromLatin1(TitoloSchizzo),
                                      QString::fromLatin1(FiltroSchizzo), stato_.CartellaLavoro);
    // No file chosen: the present sketch stays.
    if (scelto.isEmpty())
        return;
    ImportaMonografia(*mappe_.at(static_cast<size_t>(estremo)), scelto, FileSchizzo(estremo),
                      interazione_);
}

void ModuloFuoriCentro::MenuSchizzo(int estremo, double x, double y) {
    // The menu is optional; without one the right button does nothing.
    if (!popup_)
        return;
    Mappa* mappa = mappe_.at(static_cast<size_t>(estremo));
    AzzeraMenuPopup(*popup_);
    popup_->Zzpregeo(0)->setText(QString::fromLatin1(VoceEliminaMonografia));
    // Emptied before the menu shows: a "0" left by an earlier menu would otherwise count as the
    // removal being chosen.
    stato_.ValoreScambio.clear();
    popup_->Mostra(mappa->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y))));
    // The entry's index comes back as text. Anything but "0", the empty text of a menu left
    // without a choice included, ends here.
    if (stato_.ValoreScambio != QStringLiteral("0"))
        return;
    if (!interazione_.domanda(QString::fromUtf8(DomandaEliminaMonografia)))
        return;
    EliminaMonografia(*mappa, FileSchizzo(estremo), interazione_);
}

// Starts from the opening, row 1, which matches the first tab. A failure to read it shows the
// error box and gives false, and ApriFuoriCentro then deletes the window before it is shown.
bool ModuloFuoriCentro::Carica() {
    if (!ModuloRecord::Carica())
        return false;
    try {
        CaricaRiga(1);
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione_, ErroreDaEccezione(eccezione));
        return false;
    }
    AggiornaFuoriCentro();
    // Filling the boxes from the table is no change by the user, so the flag is cleared after the
    // load.
    modificato_ = 0;
    for (int estremo = 0; estremo < 2; ++estremo)
        CaricaMonografia(*mappe_.at(static_cast<size_t>(estremo)), FileSchizzo(estremo));
    Dati(0)->setFocus();
    return true;
}

// The field names go in by box number, so position i of a row read or written is box i.
RigaFuoriCentro ModuloFuoriCentro::Riga(int riga) {
    QStringList nomi;
    for (int i = 0; i <= UltimaCasellaFuoriCentro; ++i)
        nomi.append(NomeCasella(i));
    return RigaFuoriCentro(*stato_.DbLavoro, TabellaModulo(stato_, TabellaFuoriCentro), riga, nomi);
}

void ModuloFuoriCentro::CaricaRiga(int riga) {
    RigaFuoriCentro lettura = Riga(riga);
    RigaMemorizzata letta = lettura.Leggi();
    // Thrown before a box is touched: the boxes, rigaMostrata_ and caricata_ still describe the
    // row shown before.
    if (!letta)
        throw Errore(3021,
                     QStringLiteral("Nella tabella Fuori_centro del lavoro manca la riga "
                                    "della %1 (chiave %2).")
                         .arg(riga == 1 ? QStringLiteral("apertura") : QStringLiteral("chiusura"))
                         .arg(riga));
    for (int i = 0; i <= UltimaCasellaFuoriCentro; ++i)
        ImpostaTesto(i, TestoDaCampoFuoriCentro(i, letta->at(static_cast<size_t>(i))));
    rigaMostrata_ = riga;
    // Moved only after the loop has read it. This copy is what SalvaRiga compares with, so it must
    // belong to the row that rigaMostrata_ names.
    caricata_ = std::move(letta);
}

void ModuloFuoriCentro::AggiornaFuoriCentro() {
    CaselleFuoriCentro caselle;
    // The measure boxes are consecutive: entry k of the array is box PrimaCasellaMisura + k.
    for (size_t k = 0; k < caselle.size(); ++k)
        caselle[k] = Testo(PrimaCasellaMisura + static_cast<int>(k));
    // The namespace is needed, as the method's own name hides the function's. Each tie-in has its
    // own entry in estremi_.
    const auto testi =
        gravo::AggiornaFuoriCentro(estremi_.at(static_cast<size_t>(EstremoMostrato())), caselle);
    for (size_t k = 0; k < testi.size(); ++k)
        valori_.at(k)->setText(testi[k]);
}

// Centred on the main window raised by its toolbar and status bar, so that the window sits over
// the main window's working area.
QPoint ModuloFuoriCentro::PosizioneIniziale(QSize dimensione) const {
    // Stays 0 when the parent is not a main window or has neither bar; the window is then centred
    // without being raised.
    int barre = 0;
    if (const auto* principale = qobject_cast<const QMainWindow*>(parentWidget())) {
        if (const auto* strumenti = principale->findChild<QToolBar*>(QStringLiteral("Toolbar2")))
            barre += strumenti->height();
        if (const QStatusBar* stato = principale->findChild<QStatusBar*>())
            barre += stato->height();
    }
    // All in twips, hence the conversion of the bars' pixels. With a limit of 15000 and a width of
    // 9000 the left edge is 7500 - 4500 = 3000. The raising can make the top negative on a tall
    // window, so the corner goes through DentroLimiti last.
    const QPoint angolo(
        static_cast<int>(stato_.LimiteDestro / 2 - static_cast<float>(dimensione.width()) / 2),
        static_cast<int>(stato_.LimiteBasso / 2 - static_cast<float>(dimensione.height()) / 2) -
            TwipsDaPixel(barre));
    return DentroLimiti(angolo, stato_.LimiteDestro, stato_.LimiteBasso, dimensione);
}

// Numbers are edited with "." as decimal point: a stored "1234,5" shows as 1234.5 once
// entered, and so counts as changed when the box is left.
void ModuloFuoriCentro::EntrataCasella(int casella) {
    ModuloRecord::EntrataCasella(casella);
    if (GenereCasellaFuoriCentro(casella) != GenereFuoriCentro::Testo)
        ImpostaTesto(casella, NormalizzaNumero(Testo(casella)));
}

bool ModuloFuoriCentro::UscitaCasella(int casella) {
    // Compared before the base class runs, so that nothing it does to the text or to
    // valorePrecedente_ can hide the change from the test below.
    const bool cambiato = Testo(casella) != valorePrecedente_;
    if (!ModuloRecord::UscitaCasella(casella))
        return false;
    if (cambiato && Misura(casella))
        AggiornaFuoriCentro();
    return true;
}

void ModuloFuoriCentro::DoppioClicCasella(int casella) {
    // Only the two point names open the catalogue; a double click on another box does nothing
    // here.
    if (casella == CasellaOrientamento || casella == CasellaAppoggio)
        CercaPuntoFiduciale(casella);
}

bool ModuloFuoriCentro::ControllaCasella(int casella) {
    return ModuloRecord::ControllaCasella(casella) &&
           CasellaFuoriCentroValida(casella, Testo(casella));
}

QString ModuloFuoriCentro::TestoAmmesso(int casella) const {
    if (GenereCasellaFuoriCentro(casella) == GenereFuoriCentro::Testo)
        return ModuloRecord::TestoAmmesso(casella);
    return AmmessoFuoriCentro(casella);
}

int ModuloFuoriCentro::CasellaConFuoco() const {
    for (int i = 0; i <= UltimaCasellaFuoriCentro; ++i)
        if (Dati(i)->hasFocus())
            return i;
    return -1;
}

// Does by hand what leaving a box does, for a tab change that must know the outcome before going
// on. False means the box refused its text, and the tab must not change. With no box in focus
// there is nothing to check.
bool ModuloFuoriCentro::LasciaCasellaCorrente() {
    const int casella = CasellaConFuoco();
    if (casella < 0)
        return true;
    if (Testo(casella) != valorePrecedente_) {
        if (!ControllaUscita(casella))
            return false;
        modificato_ = 1;
        if (Misura(casella))
            AggiornaFuoriCentro();
    }
    // Left: the focus handlers that follow find nothing more to do.
    valorePrecedente_ = Testo(casella);
    schede_->setFocus(Qt::OtherFocusReason);
    return true;
}

// Leaving a tie-in for another tab stores it after the question; a save declined on the way to
// "Monografie" puts the stored row back in the boxes, so they never show what is not stored.
// Coming back to the tie-in shown (from "Monografie") neither asks nor reloads. The header
// shows the tab left until the tie-in has been left: the question is asked over the boxes it
// is about.
void ModuloFuoriCentro::ClicScheda(int scheda) {
    const auto mostraScheda = [this](int indice) {
        // Without the blocker, setting the index would emit currentChanged and enter ClicScheda
        // again from within itself.
        const QSignalBlocker blocco(schede_);
        schede_->setCurrentIndex(indice);
    };
    mostraScheda(schedaMostrata_);
    if (!LasciaCasellaCorrente())
        return;
    // Rows are tabs plus one. From "Apertura" to "Monografie" and back, scheda is 0 and
    // rigaMostrata_ still 1, so the boxes are kept; going on to "Chiusura" gives 2 against 1, and
    // the row is loaded.
    const bool stessoEstremo = scheda != SchedaMonografie && rigaMostrata_ == scheda + 1;
    if (!stessoEstremo && modificato_) {
        if (!SalvaRiga())
            return;
        // A flag still set here means that the question was declined, as SalvaRiga clears it once
        // past its checks. Going to the other tie-in needs no such reload, because its own row
        // replaces the boxes below.
        if (modificato_ && scheda == SchedaMonografie) {
            CaricaRiga(rigaMostrata_);
            AggiornaFuoriCentro();
        }
        modificato_ = 0;
    }
    mostraScheda(scheda);
    schedaMostrata_ = scheda;
    frame1_->setVisible(scheda != SchedaMonografie);
    frame4_->setVisible(scheda == SchedaMonografie);
    if (stessoEstremo || scheda == SchedaMonografie)
        return;
    CaricaRiga(scheda + 1);
    AggiornaFuoriCentro();
    modificato_ = 0;
    // The text remembered came from a box of the row just left and must not be compared with the
    // new row's.
    valorePrecedente_.clear();
}

// False only when a box refuses its value, and nothing is written then. A declined question gives
// true and leaves modificato_ as it was, which is how ClicScheda tells it apart.
bool ModuloFuoriCentro::SalvaRiga() {
    if (!interazione_.domanda(QString::fromUtf8(DomandaSalva)))
        return true;
    // Every box is checked, not just the last one edited: values put in by the readings' search
    // have not been through the check made on leaving a box.
    for (int i = 0; i <= UltimaCasellaFuoriCentro; ++i) {
        if (!ControllaCasella(i)) {
            RifiutaUscita(i);
            return false;
        }
    }
    QStringList testi;
    for (int i = 0; i <= UltimaCasellaFuoriCentro; ++i)
        testi.append(Testo(i));
    RigaFuoriCentro riga = Riga(rigaMostrata_);
    const EsitoConfronto esito = MemorizzaConfrontando(riga, interazione_, caricata_, testi);
    if (esito.memorizzato) {
        // The row returned becomes the base of the next comparison; with the old one, the next
        // save would take this save's own values for changes made elsewhere.
        caricata_ = esito.riga;
        // The boxes show the row as stored, the other copy's values where they stayed.
        for (int i = 0; i <= UltimaCasellaFuoriCentro; ++i)
            if (esito.lasciati.at(static_cast<size_t>(i)))
                ImpostaTesto(i, TestoDaCampoFuoriCentro(i, caricata_->at(static_cast<size_t>(i))));
        // A measure may just have been replaced by the table's value, so the results are worked
        // out again.
        AggiornaFuoriCentro();
    }
    modificato_ = 0;
    return true;
}

// The closing's save: the window goes away, so a value that a box refuses is said in words.
void ModuloFuoriCentro::ClicMemorizza() {
    if (!SalvaRiga()) {
        // SalvaRiga does not say which box refused; it is looked for through the focus. If no box
        // has it, the message goes out with its places empty.
        const int casella = CasellaConFuoco();
        const QString nome = casella >= 0 ? Deslbl(casella)->text().trimmed() : QString();
        interazione_.messaggio(
            QStringLiteral("Il fuori centro non è stato salvato: la casella \"%1\" non accetta "
                           "\"%2\" (ammesso: %3).")
                .arg(nome, casella >= 0 ? Testo(casella) : QString(),
                     casella >= 0 ? TestoAmmesso(casella) : QString()));
    }
    modificato_ = 0;
}

// The point of the user's catalogue chosen in the picker: its description into the box, its
// coordinates into the boxes two and four places on. A coordinate that its box cannot take
// leaves every box as it was.
void ModuloFuoriCentro::CercaPuntoFiduciale(int casella) {
    const QString chiave = ScegliCodiceF6(stato_, interazione_, Tag(casella),
                                          PosizioneElenco(casella), PrefissoCodice(), this);
    // No point chosen: the boxes and the changed flag stay as they are.
    if (chiave.isEmpty())
        return;
    db::Recordset rs = ApriTabella(stato_, TabellaPuntiFiduciali);
    rs.Seek(QStringLiteral("="), chiave);
    if (rs.NoMatch())
        return;
    const QVariant descrizione = rs.Fields(2).Value();
    // From the orientation box, 2, the coordinates go to boxes 4 and 6; from the support box, 3,
    // to 5 and 7. Both are checked in a first pass and written in a second, so a bad Y cannot
    // leave a new X behind.
    const struct {
        QVariant valore;
        int casella;
        const char* nome;
    } coordinate[] = {{rs.Fields(3).Value(), casella + 2, "X"},
                      {rs.Fields(4).Value(), casella + 4, "Y"}};
    for (const auto& c : coordinate) {
        if (!c.valore.isNull() && !CasellaFuoriCentroValida(c.casella, c.valore.toString())) {
            interazione_.messaggio(
                QStringLiteral("Il punto fiduciale %1 ha la coordinata %2 \"%3\", che non è %4: "
                               "il punto non è stato copiato.")
                    .arg(chiave.trimmed(), QString::fromLatin1(c.nome), c.valore.toString(),
                         AmmessoFuoriCentro(c.casella)));
            return;
        }
    }
    // A null field leaves its box with the text it had.
    if (!descrizione.isNull())
        ImpostaTesto(casella, descrizione.toString());
    for (const auto& c : coordinate)
        if (!c.valore.isNull())
            ImpostaTesto(c.casella, c.valore.toString());
    modificato_ = 1;
}

// Fills the readings' boxes; the values reach the table with the next save, and the reduction
// shows them once a measure box is edited.
void ModuloFuoriCentro::ClicRicercaLetture() {
    if (!interazione_.domanda(QString::fromUtf8(DomandaRicerca)))
        return;
    const LettureFuoriCentro letture =
        ConsultaOrientamenti(*stato_.DbLavoro, EstremoMostrato() == 1, stato_.ModoCalcolo);
    if (!letture.poligonaleDefinita) {
        interazione_.beep();
        interazione_.messaggio(QString::fromUtf8(PoligonaleNonDefinita));
        return;
    }
    // Each reading is optional: one that was not found leaves its box alone, so a value typed by
    // hand survives the search.
    if (letture.hzAppoggio)
        ImpostaTesto(CasellaHzAppoggio, *letture.hzAppoggio);
    if (letture.hzOrientamento)
        ImpostaTesto(CasellaHzOrientamento, *letture.hzOrientamento);
    if (letture.distanza)
        ImpostaTesto(CasellaDistanza, *letture.distanza);
    modificato_ = 1;
    // The discarded readings are reported together, one to a line, after the others have been
    // copied.
    if (!letture.scartate.isEmpty())
        interazione_.messaggio(letture.scartate.join(u'\n'));
}

void ApriFuoriCentro(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                     MenuPopup* popup) {
    if (parent) {
        // One window for each parent: a second request brings forward the open one, with its
        // unsaved changes. Without a parent there is nowhere to look, and a new window is made.
        if (auto* aperto =
                parent->findChild<ModuloFuoriCentro*>(QString(), Qt::FindDirectChildrenOnly)) {
            aperto->raise();
            aperto->activateWindow();
            return;
        }
    }
    auto* modulo = new ModuloFuoriCentro(stato, interazione, parent, popup);
    modulo->setAttribute(Qt::WA_DeleteOnClose);
    if (!modulo->Carica()) {
        // Never shown, so never closed: WA_DeleteOnClose would not free it.
        delete modulo;
        return;
    }
    modulo->show();
}

void ChiudiFuoriCentro(QWidget* parent) {
    if (!parent)
        return;
    // The list holds its own copy of the pointers, so a window that goes away on closing does not
    // disturb the loop.
    for (auto* aperto :
         parent->findChildren<ModuloFuoriCentro*>(QString(), Qt::FindDirectChildrenOnly))
        aperto->ChiudiComunque();
}

} // namespace gravo
