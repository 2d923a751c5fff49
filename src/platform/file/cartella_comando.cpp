#include "platform/file/cartella_comando.h"

#include "platform/errore.h"

#include <QDir>

namespace gravo {

namespace {

constexpr long ErroreAccessoFile = 75;
constexpr auto CartellaImpossibile =
    "Impossibile creare la cartella dei file temporanei in %1 (%2): controllare lo spazio "
    "libero e i permessi di quella cartella.";

} // namespace

CartellaComando::CartellaComando()
    : cartella_(QDir(QDir::tempPath()).filePath(QStringLiteral("gravo-XXXXXX"))) {
    if (!cartella_.isValid())
        throw Errore(ErroreAccessoFile,
                     QString::fromUtf8(CartellaImpossibile)
                         .arg(QDir::toNativeSeparators(QDir::tempPath()), cartella_.errorString()));
}

} // namespace gravo
