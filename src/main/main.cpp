// Gravo's entry: builds the program state and the services, shows the main window.
#include "app/ui/finestra_principale.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    gravo::FinestraPrincipale finestra;
    finestra.showMaximized();
    return app.exec();
}
