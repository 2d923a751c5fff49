/*
 * Shows the map's layers as a grid, one row per layer, and writes a change made in a cell straight
 * into the layer; the button only redraws the map. The constructor builds the controls, restores
 * the size, fills the grid and then opens the layer table. A click finds its layer again through
 * the name in the row, and line types are picked in a single combo box laid over the clicked cell.
 * Window size and column widths are stored in the ini file in twips and turned into pixels when
 * read back.
 */
#include "map/ui/prop_map.h"

#include "app/core/stato_programma.h"
#include "map/ui/tipi_linea.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ini/file_ini.h"
#include "platform/interazione/interazione.h"
#include "platform/mappa/mappa.h"
#include "platform/testo/numeri_runtime.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gravo {

namespace {

// The closing bar makes split() return a ninth, empty string; the eight names before it match the
// eight digits below.
constexpr auto Intestazioni = "Stato|Nome|Descrizione|Colore|Tipo di linea|Dim.TL|Testo|Dim.testo|";
// The alignment of column n is its digit, counted from the first: 1 left, 4 centre, 7 right.
constexpr auto Allineamenti = "41141717";

// The design size, 8760 x 4710 twips; never smaller than 2000 x 2000.
constexpr int LarghezzaProgetto = 8760;
constexpr int AltezzaProgetto = 4710;
constexpr int LatoMinimo = 2000;

// Indexes the digit string directly, so the column must lie within it: column 3 (Colore) finds '4'
// and is centred, column 5 (Dim.TL) finds '7' and goes right.
Qt::Alignment AllineamentoColonna(int colonna) {
    switch (Allineamenti[colonna]) {
    case '4':
        return Qt::AlignCenter;
    case '7':
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The pictures of "Stato": a green disc for a layer shown, a grey ring for one hidden.
QIcon IconaStato(bool acceso) {
    QPixmap immagine(14, 14);
    // A new QPixmap has undefined contents, so it is cleared before the disc is drawn.
    immagine.fill(Qt::transparent);
    QPainter pittore(&immagine);
    pittore.setRenderHint(QPainter::Antialiasing);
    pittore.setPen(QPen(acceso ? QColor(0, 128, 0) : QColor(128, 128, 128), 1.5));
    pittore.setBrush(acceso ? QColor(0, 200, 0) : QColor(Qt::transparent));
    // The margin of 2 leaves room for the pen: half of 1.5 lies outside the circle, which then
    // spans 1.25 to 12.75 of the 14 pixels and is not cut off.
    pittore.drawEllipse(QRectF(2, 2, 10, 10));
    return QIcon(immagine);
}

// The pictures take the column's alignment, as the texts do.
class DelegatoAllineato : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opzione, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opzione, indice);
        opzione->decorationAlignment = AllineamentoColonna(indice.column());
        // A picture without text takes the icon's first available size, so the alignment above
        // places the picture by its real extent. An icon that lists no size keeps the one the base
        // class set.
        if (opzione->text.isEmpty() && !opzione->icon.isNull())
            opzione->decorationSize =
                opzione->icon.availableSizes().value(0, opzione->decorationSize);
    }
};

} // namespace

PropMap::PropMap(StatoProgramma& stato, Interazione& interazione, Mappa& MappaCorrente,
                 db::Database& DbMappaCorrente, const QString& TabellaLayerCorrente,
                 QWidget* parent)
    : ModuloCampi(stato, interazione, parent), mappa_(MappaCorrente), db_(DbMappaCorrente),
      tabella_(TabellaLayerCorrente) {
    setObjectName(QStringLiteral("PropMap"));
    setWindowTitle(QStringLiteral("Proprietà del disegno"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    CreaControlli();
    LeggiGeometria();
    CaricaGriglia();
    Protetto([this] { ApriTabellaLayer(); });
}

void PropMap::CreaControlli() {
    prop_ = new QTableWidget(this);
    prop_->setObjectName(QStringLiteral("Prop"));
    // Typing and double clicks open no cell editor; values change through ClicCella and
    // ScegliTipoLinea, which update the layer together with the cell.
    prop_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    prop_->setSelectionMode(QAbstractItemView::SingleSelection);
    prop_->setSelectionBehavior(QAbstractItemView::SelectItems);
    prop_->verticalHeader()->setVisible(false);
    prop_->setItemDelegate(new DelegatoAllineato(prop_));
    // Key presses reach eventFilter before the table, which lets Enter move along the cells.
    prop_->installEventFilter(this);
    connect(prop_, &QTableWidget::cellClicked, this, [this](int riga, int colonna) {
        Protetto([this, riga, colonna] { ClicCella(riga, colonna); });
    });

    tl_ = new QComboBox(this);
    tl_->setObjectName(QStringLiteral("TL"));
    tl_->setVisible(false);
    // The signal activated comes only from a choice by the user, so the setCurrentIndex call in
    // ClicCella writes no style into the layer.
    connect(tl_, &QComboBox::activated, this,
            [this](int posizione) { Protetto([this, posizione] { ScegliTipoLinea(posizione); }); });

    applica_ = new QPushButton(QStringLiteral("Applica"), this);
    applica_->setObjectName(QStringLiteral("Applica"));
    // Buttons in a QDialog are auto-default, and Enter pressed elsewhere in the dialog could then
    // trigger this one.
    applica_->setAutoDefault(false);
    connect(applica_, &QPushButton::clicked, this, [this] { mappa_.Aggiorna(); });

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(prop_, 1);
    auto* fondo = new QHBoxLayout;
    fondo->addStretch();
    fondo->addWidget(applica_);
    colonna->addLayout(fondo);
    setMinimumSize(PixelDaTwips(LatoMinimo), PixelDaTwips(LatoMinimo));
    resize(PixelDaTwips(LarghezzaProgetto), PixelDaTwips(AltezzaProgetto));
}

// Reads each dimension separately: a missing key keeps the width or height already set by
// CreaControlli, which must therefore run first. Qt raises a stored value below the minimum size
// to that minimum.
void PropMap::LeggiGeometria() {
    const QString sezione = QString::fromLatin1(SezionePropMap);
    const auto valore = [&](const QString& chiave) -> std::optional<int> {
        const auto testo = LeggiIni(sezione, chiave, stato_.FileIni());
        if (!testo)
            return std::nullopt;
        return static_cast<int>(Val(*testo));
    };
    const auto altezza = valore(QStringLiteral("Altezza"));
    const auto larghezza = valore(QStringLiteral("Larghezza"));
    resize(larghezza ? PixelDaTwips(*larghezza) : width(),
           altezza ? PixelDaTwips(*altezza) : height());
}

// Each coordinate is replaced independently, so when just one key is present the other keeps the
// base class's value.
QPoint PropMap::PosizioneIniziale(QSize dimensione) const {
    QPoint angolo = ModuloCampi::PosizioneIniziale(dimensione);
    const QString sezione = QString::fromLatin1(SezionePropMap);
    if (const auto alto = LeggiIni(sezione, QStringLiteral("Top"), stato_.FileIni()))
        angolo.setY(static_cast<int>(Val(*alto)));
    if (const auto sinistra = LeggiIni(sezione, QStringLiteral("Left"), stato_.FileIni()))
        angolo.setX(static_cast<int>(Val(*sinistra)));
    return angolo;
}

void PropMap::CaricaGriglia() {
    const QStringList etichette = QString::fromLatin1(Intestazioni).split(u'|');
    prop_->setColumnCount(NumeroColonne);
    const QString sezione = QString::fromLatin1(SezionePropMap);
    const LetturaIni impostazioni(stato_.FileIni()); // the file once for every column
    for (int c = 0; c < NumeroColonne; ++c) {
        auto* intestazione = new QTableWidgetItem(etichette.at(c));
        intestazione->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        prop_->setHorizontalHeaderItem(c, intestazione);
        if (const auto larghezza = impostazioni.Valore(sezione, QStringLiteral("Colonna%1").arg(c)))
            prop_->setColumnWidth(c, PixelDaTwips(static_cast<int>(Val(*larghezza))));
    }
    prop_->setRowCount(0);
    for (int i = 0; i < mappa_.NumeroLayer(); ++i) {
        const LayerMappa& layer = *mappa_.Layer(i);
        const int riga = prop_->rowCount();
        prop_->insertRow(riga);
        // Every column gets an item, even where nothing is shown, because MostraStato,
        // MostraTipoLinea and ClicCella use the item without testing for null.
        for (int c = 0; c < NumeroColonne; ++c) {
            auto* cella = new QTableWidgetItem;
            cella->setTextAlignment(AllineamentoColonna(c));
            prop_->setItem(riga, c, cella);
        }
        prop_->item(riga, ColonnaNome)->setText(layer.Name);
        MostraStato(riga, layer.Visible);
        // Symbol and renderer belong to vector layers; for other kinds the colour, line type and
        // font cells stay blank.
        if (const auto* vettoriale = dynamic_cast<const LayerVettoriale*>(&layer)) {
            prop_->item(riga, ColonnaColore)
                ->setBackground(ColoreDaWindows(vettoriale->Symbol.Color));
            MostraTipoLinea(riga, vettoriale->Symbol.Style);
            if (const auto* e = std::get_if<RenditoreEtichette>(&vettoriale->Renderer))
                prop_->item(riga, ColonnaTesto)->setText(e->Testo.Font);
        }
    }
    // A map without layers still shows one blank row. Its empty name makes LayerRiga return null,
    // so a click on it does nothing.
    if (prop_->rowCount() == 0) {
        prop_->insertRow(0);
        for (int c = 0; c < NumeroColonne; ++c)
            prop_->setItem(0, c, new QTableWidgetItem);
    }
    RiempiTipiLinea(*tl_);
    tl_->setVisible(false);
}

// The table is only opened: its rows give the dialog nothing, but a missing table is reported.
void PropMap::ApriTabellaLayer() {
    db::Recordset tabella = db_.OpenRecordset(tabella_);
    tabella.SetIndex(QStringLiteral("PrimaryKey"));
    tabella.Close();
}

void PropMap::MostraStato(int riga, bool visibile) {
    QTableWidgetItem* cella = prop_->item(riga, ColonnaStato);
    cella->setIcon(IconaStato(visibile));
    cella->setToolTip(visibile ? QStringLiteral("Visibile") : QStringLiteral("Nascosto"));
}

// The sample of the layer's own style; a style without one (a fill style of a polygon layer)
// shows none.
void PropMap::MostraTipoLinea(int riga, int stile) {
    prop_->item(riga, ColonnaTipoLinea)
        ->setIcon(stile >= 0 && stile < NumeroTipiLinea ? IconaTipoLinea(stile) : QIcon());
}

// The text of the name cell is the key back to the layer, so names must be unique for each row to
// reach its own. An empty name returns null, while a name the map no longer knows raises error 91.
LayerMappa* PropMap::LayerRiga(int riga) const {
    const QTableWidgetItem* nome = prop_->item(riga, ColonnaNome);
    if (!nome || nome->text().isEmpty())
        return nullptr;
    LayerMappa* layer = mappa_.Layer(nome->text());
    if (!layer)
        throw Errore(91, QStringLiteral("Il tema %1 non è più nella mappa.").arg(nome->text()));
    return layer;
}

void PropMap::ClicCella(int riga, int colonna) {
    LayerMappa* layer = LayerRiga(riga);
    if (!layer)
        return;
    // The box belongs to the cell clicked last. Hiding it before the switch keeps it from staying
    // over another row, since ScegliTipoLinea writes to the table's current row.
    tl_->setVisible(false);
    auto* vettoriale = dynamic_cast<LayerVettoriale*>(layer);
    switch (colonna) {
    case ColonnaStato:
        layer->Visible = !layer->Visible;
        MostraStato(riga, layer->Visible);
        break;
    case ColonnaColore: {
        QTableWidgetItem* cella = prop_->item(riga, colonna);
        // The cell's background is the starting colour; when no colour comes back, cell and layer
        // both stay as they were.
        const auto scelto = interazione_.scegliColore(ColoreWindows(cella->background().color()));
        if (!scelto)
            break;
        cella->setBackground(ColoreDaWindows(*scelto));
        if (vettoriale)
            vettoriale->Symbol.Color = *scelto;
        break;
    }
    case ColonnaTesto: {
        QTableWidgetItem* cella = prop_->item(riga, colonna);
        const auto scelto = interazione_.scegliFont(
            cella->text().isEmpty() ? QStringLiteral("Arial") : cella->text());
        if (!scelto)
            break;
        cella->setText(*scelto);
        if (vettoriale)
            if (auto* etichette = std::get_if<RenditoreEtichette>(&vettoriale->Renderer))
                etichette->Testo.Font = *scelto;
        break;
    }
    case ColonnaTipoLinea: {
        if (!vettoriale)
            break;
        // visualRect is relative to the table's viewport, while the box is a child of the dialog,
        // so the corner has to be mapped before the box can cover the cell.
        const QRect cella = prop_->visualRect(prop_->model()->index(riga, colonna));
        const QPoint angolo = prop_->viewport()->mapTo(this, cella.topLeft());
        tl_->setGeometry(QRect(angolo, cella.size()).adjusted(0, 0, 0, 0));
        tl_->setMinimumHeight(cella.height());
        // Table and box are siblings, and the box must be on top of the table to be seen.
        tl_->raise();
        tl_->setVisible(true);
        tl_->setFocus();
        const int stile = vettoriale->Symbol.Style;
        // A style code outside the list selects -1, so the box shows no entry instead of a wrong
        // line type.
        tl_->setCurrentIndex(stile >= 0 && stile < NumeroTipiLinea ? stile : -1);
        break;
    }
    default:
        break;
    }
}

// The style reaches the layer whatever its kind: a point or polygon layer takes the code as
// its marker or fill style.
void PropMap::ScegliTipoLinea(int posizione) {
    // The box does not record which row it was opened for; the click that placed it also made that
    // row current. Without a current row this is -1 and the choice is dropped.
    const int riga = prop_->currentRow();
    tl_->setVisible(false);
    if (posizione < 0 || riga < 0)
        return;
    auto* vettoriale = dynamic_cast<LayerVettoriale*>(LayerRiga(riga));
    if (!vettoriale)
        return;
    MostraTipoLinea(riga, posizione);
    // The position in the list is itself the style code: choosing the fourth entry stores 3. The
    // order of the entries must therefore stay in step with the codes.
    vettoriale->Symbol.Style = posizione;
}

// Enter moves on along the row, then to the next row's first column; the last cell stays.
void PropMap::TastoInvio() {
    // In a grid of three rows, Enter in the last column of row 0 leads to row 1, column 0. In the
    // last column of row 2 the next row would be 3, equal to the row count, so the selection
    // stays.
    int riga = prop_->currentRow();
    int colonna = prop_->currentColumn() + 1;
    if (colonna >= NumeroColonne) {
        if (riga + 1 >= prop_->rowCount())
            return;
        ++riga;
        colonna = 0;
    }
    prop_->setCurrentCell(riga, colonna);
}

bool PropMap::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == prop_ && evento->type() == QEvent::KeyPress) {
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) {
            TastoInvio();
            // Returning true consumes the key, so neither the table nor the dialog acts on it as
            // well. Other events go on to the base class's filter.
            return true;
        }
    }
    return ModuloCampi::eventFilter(oggetto, evento);
}

// Writes the keys that LeggiGeometria, PosizioneIniziale and CaricaGriglia look up at the next
// opening, so a key renamed here must be renamed there too.
void PropMap::ScaricaModulo() {
    const QString sezione = QString::fromLatin1(SezionePropMap);
    const QString& file = stato_.FileIni();
    const auto scrivi = [&](const QString& chiave, int valore) {
        ScriviIni(sezione, chiave, file, QString::number(valore));
    };
    // height() and width() exclude the window frame, as resize() does, so saving and restoring
    // does not make the window grow.
    scrivi(QStringLiteral("Altezza"), TwipsDaPixel(height()));
    scrivi(QStringLiteral("Larghezza"), TwipsDaPixel(width()));
    scrivi(QStringLiteral("Top"), TwipsDaPixel(y()));
    scrivi(QStringLiteral("Left"), TwipsDaPixel(x()));
    for (int c = 0; c < NumeroColonne; ++c)
        scrivi(QStringLiteral("Colonna%1").arg(c), TwipsDaPixel(prop_->columnWidth(c)));
}

void ApriPropMap(StatoProgramma& stato, Interazione& interazione, Mappa& MappaCorrente,
                 db::Database& DbMappaCorrente, const QString& TabellaLayerCorrente,
                 QWidget* parent) {
    // The dialog lives on the stack and exec() returns only once it is closed, so map, database
    // and program state need to outlive just this call.
    PropMap dialogo(stato, interazione, MappaCorrente, DbMappaCorrente, TabellaLayerCorrente,
                    parent);
    dialogo.exec();
}

} // namespace gravo
