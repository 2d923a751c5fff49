// Widget tests: the window under test made the active one, as the desktop makes it when it
// opens and again when a modal window over it closes (the offscreen platform does not give the
// activation back by itself). Focus moves between fields only inside the active window.
#pragma once

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace gravo::prova {

inline void Riattiva(QWidget* finestra) {
    finestra->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(finestra));
    QCoreApplication::processEvents();
}

} // namespace gravo::prova
