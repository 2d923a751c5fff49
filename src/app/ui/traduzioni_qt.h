// Qt's own texts in Italian: the buttons of the message boxes ("Sì", "No"), the file and print
// dialogs. They come from the translations that Qt ships; the program's own texts are Italian
// already and do not go through them.
#pragma once

class QCoreApplication;
class QTranslator;

namespace gravo {

// Installs Qt's Italian translation on the application, which owns it. Null when the
// translation is not installed: Qt's texts then stay in English and the program goes on.
QTranslator* CaricaTraduzioniQt(QCoreApplication& applicazione);

} // namespace gravo
