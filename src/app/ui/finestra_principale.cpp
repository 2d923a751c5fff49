#include "app/ui/finestra_principale.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

namespace gravo {

FinestraPrincipale::FinestraPrincipale(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Gravo"));
    area_ = new QMdiArea(this);
    area_->setBackground(QColor(0xE0, 0xE0, 0xE0));
    setCentralWidget(area_);
    for (int i = 0; i < 3; ++i) {
        pannelli_[i] = new QLabel(this);
        pannelli_[i]->setObjectName(QStringLiteral("Pannello%1").arg(i + 1));
        statusBar()->addWidget(pannelli_[i], i == 0 ? 2 : 1);
    }
    statusBar()->setObjectName(QStringLiteral("Stato"));
}

QLabel* FinestraPrincipale::pannello(int numero) const {
    Q_ASSERT(numero >= 1 && numero <= 3);
    return pannelli_[numero - 1];
}

} // namespace gravo
