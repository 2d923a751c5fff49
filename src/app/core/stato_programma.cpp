/*
 * Derives the settings file's path from the current program folder at each call.
 */
#include "app/core/stato_programma.h"

#include <QDir>

namespace gravo {

QString StatoProgramma::FileIni() const {
    return QDir(CartellaProgramma).filePath(QStringLiteral("GRAVO.INI"));
}

} // namespace gravo
