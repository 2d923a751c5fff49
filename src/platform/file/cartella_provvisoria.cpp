/*
 * Hands QTemporaryDir a template under the system's temporary folder, which makes the folder.
 */
#include "platform/file/cartella_provvisoria.h"

#include <QDir>

namespace gravo {

CartellaProvvisoria::CartellaProvvisoria()
    : cartella_(QDir(QDir::tempPath()).filePath(QStringLiteral("gravo-XXXXXX"))) {}

} // namespace gravo
