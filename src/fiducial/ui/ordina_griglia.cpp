/*
 * Turns a right press on a grid into a sort of its rows. An event filter on the grid's viewport
 * asks CodiceScelto for a sort code and passes it to Ordina, which works out the range and calls
 * the model's Sort. The choice comes back through the shared field ValoreScambio, which each
 * showing of the popup overwrites.
 */
#include "fiducial/ui/ordina_griglia.h"

#include "app/core/stato_programma.h"
#include "app/ui/menu_popup.h"
#include "platform/griglia/griglia.h"

#include <QAction>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMouseEvent>
#include <algorithm>

namespace gravo {

namespace {

// The position sets the sort code: item 2, "Crescente numerico", gives code 3, so moving a text
// changes the sort it runs.
constexpr const char* VociOrdina[] = {
    "Crescente generico",   "Decrescente generico",      "Crescente numerico",
    "Decrescente numerico", "Crescente stringa no case", "Decrescente stringa no case",
    "Crescente stringa",    "Decrescente stringa",
};

// The sort code the popup gives: the chosen item + 1; 0 when it closed without a choice.
int CodiceScelto(MenuPopup& popup, StatoProgramma& stato, const QPoint& schermo) {
    AzzeraMenuPopup(popup);
    for (int i = 0; i < 8; ++i) {
        popup.Zzpregeo(i)->setText(QString::fromUtf8(VociOrdina[i]));
        popup.Zzpregeo(i)->setVisible(true);
    }
    stato.ValoreScambio = QStringLiteral("-1");
    popup.Mostra(schermo);
    bool numero = false;
    const int voce = stato.ValoreScambio.toInt(&numero);
    AzzeraMenuPopup(popup);
    return numero ? voce + 1 : 0;
}

void Ordina(Griglia& griglia, int codice) {
    ModelloGriglia& m = griglia.modello();
    if (m.Rows() <= m.FixedRows())
        return;
    // The current cell seeds the range, and separate selections are joined into one block from the
    // first row to the last.
    int primaRiga = m.Row();
    int ultimaRiga = m.Row();
    int primaColonna = m.Col();
    int ultimaColonna = m.Col();
    for (const QModelIndex& indice : griglia.selectionModel()->selectedIndexes()) {
        primaRiga = std::min(primaRiga, indice.row());
        ultimaRiga = std::max(ultimaRiga, indice.row());
        primaColonna = std::min(primaColonna, indice.column());
        ultimaColonna = std::max(ultimaColonna, indice.column());
    }
    // With 1 fixed row and 20 rows, a single cell in row 5 gives rows 1 to 19; its column stays
    // the only key.
    if (primaRiga == ultimaRiga) {
        primaRiga = m.FixedRows();
        ultimaRiga = m.Rows() - 1;
    }
    primaRiga = std::max(primaRiga, m.FixedRows());
    if (primaRiga > ultimaRiga)
        return;
    m.Sort(codice, primaRiga, ultimaRiga, primaColonna, ultimaColonna, QLocale());
}

class FiltroOrdina : public QObject {
public:
    FiltroOrdina(Griglia& griglia, MenuPopup& popup, StatoProgramma& stato)
        : QObject(&griglia), griglia_(griglia), popup_(popup), stato_(stato) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() != QEvent::MouseButtonPress)
            return QObject::eventFilter(oggetto, evento);
        auto* mouse = static_cast<QMouseEvent*>(evento);
        if (mouse->button() != Qt::RightButton)
            return false;
        const int codice = CodiceScelto(popup_, stato_, mouse->globalPosition().toPoint());
        Ordina(griglia_, codice);
        // Consuming the press keeps the grid from handling it as well.
        return true;
    }

private:
    Griglia& griglia_;
    MenuPopup& popup_;
    StatoProgramma& stato_;
};

} // namespace

void AttivaOrdinaGriglia(Griglia& griglia, MenuPopup* popup, StatoProgramma& stato) {
    // The grid is the filter's parent and deletes it; popup and state are held by reference and
    // must outlive the grid.
    if (popup)
        griglia.viewport()->installEventFilter(new FiltroOrdina(griglia, *popup, stato));
}

} // namespace gravo
