#include "app/ui/traduzioni_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace gravo {

QTranslator* CaricaTraduzioniQt(QCoreApplication& applicazione) {
    auto* traduzione = new QTranslator(&applicazione);
    // Italian whatever the system's language: every other text of the program is Italian.
    if (!traduzione->load(QStringLiteral("qtbase_it"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traduzione)) {
        delete traduzione;
        return nullptr;
    }
    return traduzione;
}

} // namespace gravo
