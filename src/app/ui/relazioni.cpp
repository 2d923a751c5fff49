/*
 * Sets up a record form with a code, a description and a long text on one tab page, leaving
 * loading, saving and deleting to ModuloRecord. It changes the base only in where the picker opens
 * and in how numbers look after a box is left. The 0 passed to the base makes the first box added
 * the key, so the code box has to stay first.
 */
#include "app/ui/relazioni.h"

#include "app/core/tabelle_modulo.h"
#include "app/core/tag_campo.h"
#include "app/core/testi_numerici.h"
#include "platform/twips.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace gravo {

Relazioni::Relazioni(StatoProgramma& stato, Interazione& interazione, QWidget* parent)
    : ModuloRecord(stato, interazione, NumeroRelazioni, 0, parent), schede_(new QTabWidget(this)) {
    setObjectName(QStringLiteral("Relazioni"));
    setWindowTitle(QStringLiteral("Modelli di Relazioni"));
    schede_->setObjectName(QStringLiteral("TabStrip1"));
    auto* generale = new QWidget;
    schede_->addTab(generale, QStringLiteral("Generale"));
    AggiungiCasella({QStringLiteral("AOLB2702"), 10, QStringLiteral(" Codice"), true}, generale);
    AggiungiCasella({QStringLiteral("AOL"), 50, QStringLiteral(" Descrizione"), true}, generale);
    AggiungiCasella({QStringLiteral("MOL"), 0, QStringLiteral(" Relazione"), true}, generale);
    // The Ombra labels are there, transparent and hidden: no box of this form looks anything up.
    for (int i = 0; i <= UltimoCampo(); ++i) {
        Ombra(i)->setAttribute(Qt::WA_TranslucentBackground);
        Ombra(i)->hide();
    }
    ImpaginaCaselle(generale, 0, UltimoCampo());
    // The sizes are in twips: at 15 twips to the pixel this is 400 by 200 pixels.
    Dati(2)->setMinimumSize(PixelDaTwips(6000), PixelDaTwips(3000));
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(schede_);
    colonna->addLayout(RigaPulsanti());
    colonna->setSizeConstraint(QLayout::SetFixedSize);
}

QPoint Relazioni::PosizioneElenco(int casella) const {
    const QWidget* dati = Dati(casella);
    // The box lies in a page inside the tab widget, so its own x and y are relative to that page;
    // mapTo brings them to the tab widget, whose offset in the form is added next.
    const QPoint nellaScheda = dati->mapTo(schede_, QPoint(0, 0));
    return {TwipsDaPixel(schede_->x() + nellaScheda.x() + dati->width() + x()),
            TwipsDaPixel(schede_->y() + nellaScheda.y() + y())};
}

bool Relazioni::UscitaCasella(int casella) {
    if (!ModuloRecord::UscitaCasella(casella))
        return false;
    // Grouping comes after the base has compared the text for changes, so the added separators do
    // not themselves mark the record changed. The key is left as typed.
    if (casella > UltimoCampoChiave() && TagCampo(Tag(casella)).Numerico())
        ImpostaTesto(casella, FormattaMigliaiaLocale(Testo(casella)));
    return true;
}

void ApriRelazioni(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    Relazioni modulo(stato, interazione, parent);
    if (modulo.Carica())
        modulo.exec();
}

} // namespace gravo
