#include "dxf/core/riserva_disegno.h"

#include "dxf/core/scrittori_dxf.h"
#include "platform/errore.h"
#include "platform/file/proprietario_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gravo {

namespace {

namespace T = testi_riserva;

constexpr auto CodiceCommento = "999";
constexpr auto Firma = "Gravo";

QString Nativo(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

QString NomeRiserva(const QString& percorso, int numero) {
    return percorso + QStringLiteral(".bak") + (numero > 1 ? QString::number(numero) : QString());
}

} // namespace

void ScriviFirmaDXF(ScritturaTesto& canale) {
    ScriviCoppiaDXF(QString::fromLatin1(CodiceCommento), QString::fromLatin1(Firma), canale);
}

bool DisegnoDelProgramma(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.readLine(64).trimmed() == CodiceCommento && file.readLine(64).trimmed() == Firma;
}

QString PercorsoRiserva(const QString& percorso) {
    for (int numero = 1;; ++numero) {
        const QString riserva = NomeRiserva(percorso, numero);
        if (!QFileInfo::exists(riserva) ||
            (DisegnoDelProgramma(riserva) && !ProprietarioCheTrattiene(riserva)))
            return riserva;
    }
}

QString SostituisciDisegno(ScritturaTesto& canale, const QString& percorso,
                           const std::function<void()>& dopo) {
    // A name that leads nowhere is no drawing: the new one simply takes it.
    if (!QFileInfo::exists(percorso)) {
        ConfermaConRiserva(canale.file(), {}, {}, dopo);
        return {};
    }
    const QString riserva = PercorsoRiserva(percorso);
    ConfermaConRiserva(canale.file(), riserva,
                       QString::fromUtf8(T::RiservaImpossibile).arg(Nativo(riserva)), dopo,
                       QString::fromUtf8(T::RipristinoImpossibile).arg(Nativo(riserva)));
    return riserva;
}

} // namespace gravo
