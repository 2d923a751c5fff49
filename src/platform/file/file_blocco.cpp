#include "platform/file/file_blocco.h"

#include "platform/file/apertura_file.h"
#include "platform/file/proprietario_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

unsigned PermessiFileBlocco(unsigned cartella) {
    unsigned permessi = (cartella & 0666u) | 0600u;
    for (const unsigned classe : {0700u, 0070u, 0007u})
        if ((cartella & classe & 0222u) != 0)
            permessi |= classe & 0666u;
    return permessi;
}

#ifndef Q_OS_WIN

void DaiPermessiFileBlocco(int fd, const QByteArray& cartella) {
    struct stat diCartella {};
    struct stat proprio {};
    if (::stat(cartella.constData(), &diCartella) != 0 || ::fstat(fd, &proprio) != 0)
        return;
    ::fchmod(fd, static_cast<mode_t>(PermessiFileBlocco(diCartella.st_mode)));
    // Where this account may not give the folder's group the file keeps its own: the rights
    // still let the others in as far as they may.
    if (proprio.st_gid != diCartella.st_gid)
        (void)::fchown(fd, static_cast<uid_t>(-1), diCartella.st_gid);
}

#endif

QString TipoNonFileNormale(const QString& percorso, bool segui) {
#ifdef Q_OS_WIN
    const QFileInfo voce(percorso);
    return voce.exists() && voce.isDir() ? QString::fromUtf8(testi_blocco::Cartella) : QString();
#else
    const QByteArray nome = QFile::encodeName(percorso);
    struct stat voce {};
    if ((segui ? ::stat(nome.constData(), &voce) : ::lstat(nome.constData(), &voce)) != 0 ||
        S_ISREG(voce.st_mode) || S_ISLNK(voce.st_mode))
        return {};
    return TipoVoce(voce.st_mode);
#endif
}

#ifndef Q_OS_WIN
QString TipoVoce(unsigned modo) {
    const char* tipo = S_ISDIR(modo)                    ? testi_blocco::Cartella
                       : S_ISFIFO(modo)                 ? testi_blocco::Fifo
                       : S_ISCHR(modo) || S_ISBLK(modo) ? testi_blocco::Dispositivo
                       : S_ISSOCK(modo)                 ? testi_blocco::Socket
                                                        : testi_blocco::AltraVoce;
    return QString::fromUtf8(tipo);
}
#endif

namespace {

// Who may remove the lock file, in a sentence: this account, once no other copy uses it, or
// only its owner or the folder's manager, and why.
QString ChiPuoEliminareBlocco(const QString& blocco) {
    return ChiPuoEliminare(blocco, testi_blocco::Eliminabile, testi_blocco::NonEliminabile);
}

#ifndef Q_OS_WIN
// A symbolic link at the lock file's name, in words that follow "c'è": whose it is (unless
// this account's) and where it leads; empty where none stands there. No lock file is ever
// reached through one, whoever made it.
QString CollegamentoAlPosto(const QString& blocco) {
    struct stat voce {};
    if (::lstat(QFile::encodeName(blocco).constData(), &voce) != 0 || !S_ISLNK(voce.st_mode))
        return {};
    const QString destinazione = QDir::toNativeSeparators(QFile::symLinkTarget(blocco));
    if (voce.st_uid == ::geteuid())
        return QString::fromUtf8(testi_apertura::CollegamentoProprio).arg(destinazione);
    return QString::fromUtf8(testi_apertura::CollegamentoAltrui)
        .arg(NomeAccount(static_cast<unsigned>(voce.st_uid)), destinazione);
}
#endif

} // namespace

std::optional<OstacoloBlocco> OstacoloFileBlocco(const QString& blocco, const QString& descritto,
                                                 bool condiviso) {
#ifndef Q_OS_WIN
    if (const QString collegamento = CollegamentoAlPosto(blocco); !collegamento.isEmpty())
        return OstacoloBlocco{
            QString::fromUtf8(testi_blocco::NonFileNormale).arg(descritto, collegamento),
            ChiPuoEliminareBlocco(blocco)};
#endif
    if (const QString tipo = TipoNonFileNormale(blocco, true); !tipo.isEmpty())
        return OstacoloBlocco{QString::fromUtf8(testi_blocco::NonFileNormale).arg(descritto, tipo),
                              ChiPuoEliminareBlocco(blocco)};
#ifdef Q_OS_WIN
    Q_UNUSED(condiviso);
    return std::nullopt;
#else
    const QByteArray nome = QFile::encodeName(blocco);
    if (::faccessat(AT_FDCWD, nome.constData(), F_OK, AT_EACCESS) != 0)
        return std::nullopt;
    const bool lettura = ::faccessat(AT_FDCWD, nome.constData(), R_OK, AT_EACCESS) == 0;
    const bool scrittura = ::faccessat(AT_FDCWD, nome.constData(), W_OK, AT_EACCESS) == 0;
    QString situazione;
    if (!lettura && !scrittura)
        situazione =
            QString::fromUtf8(testi_blocco::Negato).arg(descritto, ProprietarioFile(blocco));
    else if (!lettura && condiviso)
        situazione = QString::fromUtf8(testi_blocco::SoloScrittura).arg(descritto);
    else if (!scrittura && !condiviso)
        situazione = QString::fromUtf8(testi_blocco::SoloLettura).arg(descritto);
    else
        return std::nullopt;
    return OstacoloBlocco{situazione, ChiPuoEliminareBlocco(blocco)};
#endif
}

QString MotivoFileBlocco(const QString& blocco, bool condiviso) {
    const std::optional<OstacoloBlocco> ostacolo =
        OstacoloFileBlocco(blocco, QStringLiteral("file"), condiviso);
    return ostacolo ? ostacolo->situazione + QStringLiteral(". ") + ostacolo->rimedio : QString();
}

} // namespace gravo
