// Gravo's entry: builds the program state and the services, shows the main window.
#include "app/ui/applicazione.h"
#include "app/ui/traduzioni_qt.h"
#include "main/composizione.h"
#include "platform/memoria/memoria_processo.h"

#include <QApplication>

int main(int argc, char** argv) {
    gravo::PreparaMemoriaProcesso();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gravo"));
    gravo::CaricaTraduzioniQt(app);
    gravo::Applicazione gravo(QCoreApplication::applicationDirPath(), gravo::ComponiGravo);
    if (!gravo.Avvia())
        return 1;
    return QApplication::exec();
}
