#include "platform/griglia/griglia.h"

#include "platform/tastiera/codice_tasto.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

namespace gravo {

namespace {

// The rows measured for a column's width: enough for what a window shows, at a bounded cost.
constexpr int RigheMisurate = 1000;

// Fixed cells in the button colour, with their text as dark as the others though they
// cannot be selected.
class DelegatoGriglia : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opzione, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opzione, indice);
        const auto* modello = qobject_cast<const ModelloGriglia*>(indice.model());
        if (modello != nullptr && modello->fissa(indice.row(), indice.column())) {
            opzione->backgroundBrush = opzione->palette.brush(QPalette::Button);
            opzione->state |= QStyle::State_Enabled;
            opzione->palette.setCurrentColorGroup(QPalette::Active);
        }
    }
};

} // namespace

Griglia::Griglia(QWidget* parent) : QTableView(parent), modello_(new ModelloGriglia(this)) {
    setModel(modello_);
    setItemDelegate(new DelegatoGriglia(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);

    connect(modello_, &ModelloGriglia::cellaCorrenteCambiata, this, &Griglia::seguiCellaCorrente);
    connect(modello_, &ModelloGriglia::larghezzaColonnaCambiata, this, &Griglia::applicaLarghezza);
    connect(modello_, &QAbstractItemModel::columnsInserted, this, &Griglia::applicaLarghezze);
    connect(modello_, &QAbstractItemModel::rowsInserted, this, &Griglia::allargaPiuTardi);
    connect(modello_, &QAbstractItemModel::dataChanged, this, &Griglia::allargaPiuTardi);
    connect(modello_, &QAbstractItemModel::modelReset, this, &Griglia::allargaPiuTardi);
    connect(modello_, &QAbstractItemModel::layoutChanged, this, &Griglia::allargaPiuTardi);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int colonna, int, int pixel) {
                if (colonna < modello_->Cols())
                    modello_->setLarghezzaPixel(colonna, pixel);
                if (larghezzaDalleColonne_)
                    updateGeometry();
            });
    applicaLarghezze();
    seguiCellaCorrente(modello_->Row(), modello_->Col());
}

QRect Griglia::rettangoloCella(int riga, int colonna) const {
    const QRect cella(columnViewportPosition(colonna), rowViewportPosition(riga),
                      columnWidth(colonna), rowHeight(riga));
    return cella.translated(viewport()->pos());
}

void Griglia::applicaLarghezza(int colonna) {
    setColumnWidth(colonna, modello_->larghezzaPixel(colonna));
}

void Griglia::applicaLarghezze() {
    for (int c = 0; c < modello_->Cols(); ++c)
        applicaLarghezza(c);
}

// A load adds its rows one at a time: the columns are measured once, after it.
void Griglia::allargaPiuTardi() {
    if (allargamentoInAttesa_)
        return;
    allargamentoInAttesa_ = true;
    if (larghezzaDalleColonne_)
        updateGeometry();
    QTimer::singleShot(0, this, &Griglia::allargaColonne);
}

void Griglia::allargaColonne() {
    allargamentoInAttesa_ = false;
    for (int c = 0; c < modello_->Cols(); ++c) {
        if (columnWidth(c) == 0)
            continue;
        const int voluta = larghezzaTesti(c);
        if (voluta > columnWidth(c))
            setColumnWidth(c, voluta);
    }
}

// The room the texts of a column take, grid line included.
int Griglia::larghezzaTesti(int colonna) const {
    QStyleOptionViewItem opzione;
    initViewItemOption(&opzione);
    const int righe = std::min(modello_->Rows(), RigheMisurate);
    int voluta = 0;
    for (int r = 0; r < righe; ++r) {
        const QModelIndex indice = modello_->index(r, colonna);
        if (!indice.data().toString().isEmpty())
            voluta = std::max(voluta, itemDelegate()->sizeHint(opzione, indice).width());
    }
    // The grid line takes a pixel of the column, as the table view paints it.
    return voluta + (showGrid() ? 1 : 0);
}

int Griglia::larghezzaColonne() const {
    int larghezza = 2 * frameWidth() +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // While a widening waits, the texts are measured as it will measure them.
    for (int c = 0; c < modello_->Cols(); ++c)
        if (columnWidth(c) > 0)
            larghezza += allargamentoInAttesa_ ? std::max(columnWidth(c), larghezzaTesti(c))
                                               : columnWidth(c);
    return larghezza;
}

void Griglia::setLarghezzaDalleColonne(bool attiva) {
    larghezzaDalleColonne_ = attiva;
    updateGeometry();
}

QSize Griglia::sizeHint() const {
    QSize dimensione = QTableView::sizeHint();
    if (larghezzaDalleColonne_)
        dimensione.setWidth(larghezzaColonne());
    return dimensione;
}

void Griglia::seguiCellaCorrente(int riga, int colonna) {
    const QModelIndex indice = modello_->index(riga, colonna);
    if (indice.isValid() && indice != currentIndex())
        selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect);
}

void Griglia::currentChanged(const QModelIndex& corrente, const QModelIndex& precedente) {
    QTableView::currentChanged(corrente, precedente);
    if (corrente.isValid() && !modello_->inCambioStruttura())
        modello_->setCellaCorrente(corrente.row(), corrente.column());
}

void Griglia::keyPressEvent(QKeyEvent* evento) {
    evento->ignore();
    emit tastoPremuto(CodiceTasto(evento->key()), evento);
    if (evento->isAccepted())
        return;
    evento->accept();
    QTableView::keyPressEvent(evento);
}

void Griglia::keyReleaseEvent(QKeyEvent* evento) {
    evento->ignore();
    emit tastoRilasciato(CodiceTasto(evento->key()), evento);
    if (evento->isAccepted())
        return;
    evento->accept();
    QTableView::keyReleaseEvent(evento);
}

// Only a double click on the cell it made current counts: one in the empty area beside the
// rows, or on a fixed cell, would act on a current row the user may not even see.
void Griglia::mouseDoubleClickEvent(QMouseEvent* evento) {
    QTableView::mouseDoubleClickEvent(evento);
    const QModelIndex indice = indexAt(evento->position().toPoint());
    if (indice.isValid() && indice == currentIndex())
        emit doppioClic();
}

} // namespace gravo
