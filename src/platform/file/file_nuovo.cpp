#include "platform/file/file_nuovo.h"

#include "platform/errore.h"
#include "platform/file/diritti_file.h"
#include "platform/file/eliminazione_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/voci_cartella.h"

#include <QFile>
#include <algorithm>
#include <cerrno>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace gravo {

namespace {

constexpr long ErroreAccessoFile = 75;

void Rinomina(const QString& da, const QString& a) {
    if (const int errore = RinominaVoce(da, a); errore != 0)
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile rinominare %1 in %2: %3")
                                            .arg(da, a, MotivoSistema(errore)));
}

[[noreturn]] void ScritturaFallita(QFile& file, const QString& finale) {
    const int numero = errno;
    ErroreScrittura(finale, numero != 0 ? MotivoSistema(numero) : file.errorString(),
                    ErrnoDiscoPieno(numero) || DiscoSenzaSpazio(finale));
}

// The bytes to the new file. The full disk that the writers' tests simulate holds here too.
void Scrivi(FileNuovo& copia, const char* dati, qint64 quanti, const QString& finale) {
    qint64 ammessi = quanti;
    if (const qint64 restanti = prova::ByteLiberiSimulati(); restanti >= 0) {
        ammessi = std::min(quanti, restanti);
        prova::SimulaDiscoPieno(restanti - ammessi);
    }
    errno = 0;
    if (ammessi > 0 && copia.file().write(dati, ammessi) != ammessi)
        ScritturaFallita(copia.file(), finale);
    if (ammessi < quanti)
        ErroreScrittura(finale, QString(), true);
}

} // namespace

FileNuovo::FileNuovo(const QString& accanto, const QString& intoccabile) {
    RimuoviAbbandonati(accanto, intoccabile);
#ifdef Q_OS_WIN
    QString motivo;
    percorso_ = CreaTemporaneoTrattenuto(accanto, trattenuto_, &motivo);
    file_.setFileName(percorso_);
    if (percorso_.isEmpty() || !file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Errore(ErroreAccessoFile,
                     QStringLiteral("Impossibile scrivere accanto a %1: %2").arg(accanto, motivo));
#else
    // Made as a new file and written through the descriptor of its making: the name is never
    // opened again, whatever another account puts there meanwhile. A file just made may be
    // taken for a dead writer's before it is held: the next name is tried.
    constexpr int Tentativi = 64;
    int errore = EEXIST;
    for (int tentativo = 0; tentativo < Tentativi; ++tentativo) {
        const QString nome = NomeTemporaneo(accanto);
        const int fd = ::open(QFile::encodeName(nome).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            errore = errno;
            if (errore == EEXIST)
                continue;
            break;
        }
        if (!trattenuto_.trattieniAperto(fd, nome) ||
            !file_.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                        QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            continue;
        }
        percorso_ = nome;
        return;
    }
    if (ErrnoDiscoPieno(errore))
        ErroreScrittura(accanto, MotivoSistema(errore), true);
    throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile scrivere accanto a %1: %2")
                                        .arg(accanto, MotivoSistema(errore)));
#endif
}

FileNuovo::~FileNuovo() {
    file_.close();
    // Only while the name still leads to this file: one taken away meanwhile is not ours.
    if (!consegnato_ && trattenuto_.eAncora(percorso_))
        EliminaFileNormale(percorso_);
}

void CopiaContenuto(QFile& origine, const QString& nome, FileNuovo& copia, const QString& finale) {
    // No more than the file held when it was opened: one that grows meanwhile is no endless
    // source.
    CopiaDalDescrittore(origine, nome, SenzaLimite, [&](QByteArrayView blocco) {
        Scrivi(copia, blocco.data(), blocco.size(), finale);
    });
    errno = 0;
    if (!copia.file().flush())
        ScritturaFallita(copia.file(), finale);
#ifndef Q_OS_WIN
    if (::fsync(copia.file().handle()) != 0)
        ScritturaFallita(copia.file(), finale);
#endif
}

void RinominaSostituendo(FileNuovo& file, const QString& finale) {
    // The rights of the file replaced, read from the entry itself (a link there has none): its
    // own where it is this account's, this account's defaults where it is another's.
    if (const std::optional<DirittiFile> sostituito = DirittiDi(finale))
        DaiDiritti(file.file().handle(), sostituito);
    Rinomina(file.percorso(), finale);
    file.consegnato();
}

} // namespace gravo
