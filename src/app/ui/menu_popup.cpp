#include "app/ui/menu_popup.h"

#include "app/core/stato_programma.h"

#include <QAction>
#include <QMenu>
#include <vector>

namespace gravo {

MenuPopup::MenuPopup(StatoProgramma& stato, QWidget* finestra)
    : QObject(finestra), stato_(stato), menu_(new QMenu(QStringLiteral("PREGEO"), finestra)) {
    menu_->setObjectName(QStringLiteral("Zpregeo"));
    for (int i = 0; i < NumeroVoci; ++i) {
        QAction* voce = menu_->addAction(QString());
        voce->setObjectName(QStringLiteral("Zzpregeo(%1)").arg(i));
        connect(voce, &QAction::triggered, this,
                [this, i] { stato_.ValoreScambio = QString::number(i); });
        voci_[static_cast<size_t>(i)] = voce;
    }
    AzzeraMenuPopup(*this);
}

QAction* MenuPopup::Zzpregeo(int indice) const {
    Q_ASSERT(indice >= 0 && indice < NumeroVoci);
    return voci_[static_cast<size_t>(indice)];
}

// A caption "-" is the old menus' separator line: it shows as one here too. The caption is
// taken off while the menu shows, since a style draws a separator's text beside its line, and
// put back afterwards for the caller that reads it.
void MenuPopup::Mostra(const QPoint& puntoSchermo) {
    std::vector<QAction*> separatori;
    for (QAction* voce : voci_) {
        const bool separatore = voce->text() == QStringLiteral("-");
        voce->setSeparator(separatore);
        if (separatore) {
            voce->setText(QString());
            separatori.push_back(voce);
        }
    }
    menu_->exec(puntoSchermo);
    for (QAction* voce : separatori)
        voce->setText(QStringLiteral("-"));
}

void AzzeraMenuPopup(MenuPopup& Zzpregeo) {
    for (int i = 0; i < MenuPopup::NumeroVoci; ++i) {
        QAction* voce = Zzpregeo.Zzpregeo(i);
        voce->setText(QString());
        voce->setSeparator(false);
        voce->setVisible(i == 0);
        voce->setEnabled(true);
    }
}

} // namespace gravo
