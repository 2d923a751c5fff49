// Widget tests: typing into a form's box as the user does, so the box's key filter, its
// length and the form's handlers of leaving a box all take part.
#pragma once

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace gravo::prova {

// Types in place of the box's text and stays in the box.
inline void Digita(QWidget* casella, const QString& testo) {
    casella->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    qobject_cast<QLineEdit*>(casella)->selectAll();
    QTest::keyClick(casella, Qt::Key_Backspace);
    QTest::keyClicks(casella, testo);
}

// Types in place of the box's text and leaves the box with Tab.
inline void Scrivi(QWidget* casella, const QString& testo) {
    Digita(casella, testo);
    QTest::keyClick(casella, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

} // namespace gravo::prova
