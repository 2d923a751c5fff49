// Widget tests: the texts of a window that the user cannot read whole, and the controls that lie
// outside the window. The window must be shown and its layout done.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace gravo::prova {

// Each shown label, button and frame whose room is smaller than its text, and each shown
// control that reaches outside the window, as "name: text".
inline QStringList TestiTagliati(QWidget* finestra) {
    QStringList tagliati;
    for (QWidget* controllo : finestra->findChildren<QWidget*>()) {
        if (!controllo->isVisible())
            continue;
        const auto nome = [controllo](const QString& testo) {
            return controllo->objectName() + QStringLiteral(": ") + testo;
        };
        const QRect posto(controllo->mapTo(finestra, QPoint(0, 0)), controllo->size());
        if (!finestra->rect().contains(posto))
            tagliati.append(nome(QStringLiteral("fuori dalla finestra")));
        if (auto* etichetta = qobject_cast<QLabel*>(controllo);
            etichetta && !etichetta->text().isEmpty()) {
            const bool entra =
                etichetta->wordWrap()
                    ? etichetta->height() >= etichetta->heightForWidth(etichetta->width())
                    : etichetta->contentsRect().width() >=
                          etichetta->fontMetrics().horizontalAdvance(
                              QString(etichetta->text()).remove(u'&'));
            if (!entra)
                tagliati.append(nome(etichetta->text()));
        } else if (auto* pulsante = qobject_cast<QAbstractButton*>(controllo);
                   pulsante && !pulsante->text().isEmpty()) {
            // A push button's own hint has a width of style beyond its text's.
            const int serve = qobject_cast<QPushButton*>(pulsante)
                                  ? pulsante->fontMetrics().horizontalAdvance(
                                        QString(pulsante->text()).remove(u'&'))
                                  : pulsante->sizeHint().width();
            if (pulsante->width() < serve)
                tagliati.append(nome(pulsante->text()));
        } else if (auto* cornice = qobject_cast<QGroupBox*>(controllo)) {
            if (cornice->width() < cornice->minimumSizeHint().width())
                tagliati.append(nome(cornice->title()));
        }
    }
    return tagliati;
}

} // namespace gravo::prova
