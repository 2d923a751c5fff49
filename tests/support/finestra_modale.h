// Widget tests: acting on a modal window (message box, file dialog) that the code under test
// opens and waits on. The action runs once the window has become the active modal widget.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

namespace gravo::prova {

// Keep the returned timer alive until the modal window has been handled.
template <class Finestra>
std::unique_ptr<QTimer> QuandoModale(std::function<void(Finestra*)> azione) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    QTimer* t = timer.get();
    QObject::connect(t, &QTimer::timeout, [t, azione] {
        if (auto* finestra = qobject_cast<Finestra*>(QApplication::activeModalWidget())) {
            t->stop();
            azione(finestra);
        }
    });
    timer->start();
    return timer;
}

} // namespace gravo::prova
