/*
 * Creates the missing "-wal" and "-shm" files beside a WAL database that this process may read but
 * not write, with rights the job's writers can use too. The constructor gathers owners, modes and
 * group lists into a QuadroGiornali, ScegliDirittiGiornali turns them into one group and mode
 * without touching the disk, and PosaFileNuovo makes each file. Order matters: the object is built
 * before the engine opens the database, and DopoApertura runs after it, reusing the name and
 * rights kept in the object. GiornaleNonScrivibile and RifiutoSolaLettura keep no state and look
 * at the disk again to explain a refused write. On Windows all of this shrinks to fixed answers.
 */
#include "platform/db/giornali_sola_lettura.h"

#include "platform/db/giornali_lavoro.h"
#include "platform/file/posa_file.h"
#include "platform/file/proprietario_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo::db {

namespace {

// The order shows in the messages: with both files missing, or both unwritable, the "-wal" is the
// one a refusal names.
constexpr const char* Suffissi[] = {"-wal", "-shm"};

bool Contiene(const std::vector<unsigned>& gruppi, unsigned gruppo) {
    return std::find(gruppi.begin(), gruppi.end(), gruppo) != gruppi.end();
}

QString Nativo(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

} // namespace

// Works on numbers alone. Example: a job 0640 of group 50 in a folder 0770 of group 50, read by a
// member of 50. The job gives its group no writing, but the folder does, so group 50 gets 0020; if
// the job's owner is in 50 too, the result is group 50 with 0440 | 0020 | 0600 = 0660.
std::optional<DirittiGiornali> ScegliDirittiGiornali(const QuadroGiornali& q) {
    constexpr unsigned ScritturaProprietario = 0200;
    constexpr unsigned ScritturaGruppo = 0020;
    constexpr unsigned ScritturaAltri = 0002;
    // Shifted right by one, a read bit lands on the write bit of the same class: 0640 gives 0440,
    // then 0220. A folder of 0770 leaves 0220 of that, one of 0755 only 0200, which gives neither
    // group nor others any writing.
    const unsigned lettura = q.modoLavoro & 0444;
    // Those of the job's readers whom the folder lets write may replace the job anyway.
    const unsigned lettoriCheScrivonoLaCartella = (lettura >> 1) & q.modoCartella;
    // The first group that satisfies both tests wins, so this order is the order of preference.
    // The same group may come up twice; the second pass gives the same answer and does no harm.
    for (const unsigned gruppo : {q.gruppoLavoro, q.gruppoCartella, q.gruppoEffettivo}) {
        if (gruppo != q.gruppoEffettivo && !Contiene(q.gruppiPropri, gruppo))
            continue; // not a group this process may give a file
        // Writing for others does not depend on the group tried. The group bit does: it is added
        // only where the group being tried is the job's or the folder's, since only then do the
        // job's or the folder's own bits speak of its members.
        unsigned scrittura =
            (q.modoLavoro & ScritturaAltri) | (lettoriCheScrivonoLaCartella & ScritturaAltri);
        if (gruppo == q.gruppoLavoro)
            scrittura |= q.modoLavoro & ScritturaGruppo;
        if (gruppo == q.gruppoCartella)
            scrittura |= lettoriCheScrivonoLaCartella & ScritturaGruppo;
        // Each test below asks whether a writer of the job keeps the writing on the log files. It
        // holds at once where the job gives that writer none, or where everyone may write.
        const bool perTutti = (scrittura & ScritturaAltri) != 0;
        const bool perIlGruppo = (scrittura & ScritturaGruppo) != 0;
        // The job's own owner (a job it may not write now, on a read-only disk or marked
        // immutable) owns the files it makes.
        const bool proprietario = (q.modoLavoro & ScritturaProprietario) == 0 || perTutti ||
                                  q.proprietarioLavoro == q.utenteEffettivo ||
                                  (perIlGruppo && Contiene(q.gruppiProprietario, gruppo));
        // The job's group has to be the files' group itself: unlike the owner's, its members'
        // other groups are not known here, so no other group can stand in for it.
        const bool gruppoDelLavoro = (q.modoLavoro & ScritturaGruppo) == 0 || perTutti ||
                                     (perIlGruppo && gruppo == q.gruppoLavoro);
        // 0600 is added whatever the job's mode, because the process that makes the files must
        // read and write them itself.
        if (proprietario && gruppoDelLavoro)
            return DirittiGiornali{gruppo, lettura | scrittura | 0600};
    }
    // Reached, for example, with a job 0644 whose owner is only in group 1000, in a folder 0775 of
    // group 1001, read by a member of 1001 alone: 1001 gets the group writing, but the owner is
    // not in it.
    return std::nullopt;
}

QString TestoCartellaSenzaGiornali(const QString& lavoro, const QString& giornale,
                                   const QString& cartella, int codice) {
    const QString motivo = codice == EROFS ? QStringLiteral("il disco è di sola lettura")
                                           : QStringLiteral("i permessi della cartella non "
                                                            "glielo consentono");
    // The texts go in through one call of arg, which replaces all the markers in a single pass: a
    // path that itself contains "%2" is not filled in again, as it would be by chained calls.
    return QStringLiteral("Il lavoro \"%1\" non può essere aperto da questo utente, che può solo "
                          "leggerlo: un lavoro aperto ha bisogno accanto a sé del file \"%2\", e "
                          "la cartella \"%3\" non consente a questo utente di crearlo (%4). "
                          "Chiedere al proprietario del lavoro di aprirlo o di concedere la "
                          "scrittura nella cartella, oppure copiare il lavoro in una cartella "
                          "propria con File > Salva come ... (Duplica Lavoro).")
        .arg(Nativo(lavoro), Nativo(giornale), Nativo(cartella), motivo);
}

QString TestoGiornaliEsclusiAlProprietario(const QString& lavoro, const QString& giornale,
                                           const QString& proprietario) {
    return QStringLiteral("Il lavoro \"%1\" non può essere aperto da questo utente, che può solo "
                          "leggerlo: un lavoro aperto ha bisogno accanto a sé del file \"%2\", e "
                          "creato da questo utente il proprietario del lavoro, \"%3\", non "
                          "potrebbe scriverlo né quindi salvare il suo lavoro (non fanno parte di "
                          "un gruppo comune e la cartella non è aperta a tutti). Aprirlo mentre "
                          "il proprietario lo tiene aperto, oppure copiarlo in una cartella "
                          "propria con File > Salva come ... (Duplica Lavoro).")
        .arg(Nativo(lavoro), Nativo(giornale), proprietario);
}

#ifdef Q_OS_WIN

// soloLettura_ stays false, and no file is looked at or made.
GiornaliSolaLettura::GiornaliSolaLettura(const QString&) {}

void GiornaliSolaLettura::DopoApertura() const {}

std::optional<GiornaleAltrui> GiornaleNonScrivibile(const QString&) {
    return std::nullopt;
}

ErroreDb RifiutoSolaLettura(const QString& percorso, const QString& testoSqlite) {
    return ErroreDb(ErroreDb::SolaLettura, percorso, testoSqlite);
}

#else

namespace {

// The first call, with size 0, only asks for the count; a failure (-1) counts as no groups. The
// effective group is added by hand because the system need not include it in the list; a duplicate
// is harmless, as the list is only searched.
std::vector<unsigned> GruppiDelProcesso() {
    std::vector<gid_t> gruppi(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int quanti = ::getgroups(static_cast<int>(gruppi.size()), gruppi.data());
    std::vector<unsigned> propri(gruppi.begin(), gruppi.begin() + std::max(quanti, 0));
    propri.push_back(::getegid());
    return propri;
}

// The groups the system lists for an account, its own group among them; none for an account
// it does not know.
std::vector<unsigned> GruppiDellUtente(uid_t utente) {
    const passwd* voce = ::getpwuid(utente);
    if (voce == nullptr)
        return {};
    // The entry lies in storage that a later account lookup may overwrite, so the name and group
    // are taken out of it first.
    const QByteArray nome(voce->pw_name);
    const gid_t principale = voce->pw_gid;
    int quanti = 32;
    std::vector<gid_t> gruppi(static_cast<std::size_t>(quanti));
    // When the room is too small the call fails and leaves the needed count in `quanti`: an
    // account in 40 groups fails once at 32, then fits after the resize.
    while (::getgrouplist(nome.constData(), principale, gruppi.data(), &quanti) == -1)
        gruppi.resize(static_cast<std::size_t>(quanti));
    return {gruppi.begin(), gruppi.begin() + quanti};
}

} // namespace

GiornaliSolaLettura::GiornaliSolaLettura(const QString& percorso)
    : nome_(QFile::encodeName(percorso)) {
    const QString cartellaLavoro = QFileInfo(percorso).absolutePath();
    const QByteArray cartella = QFile::encodeName(cartellaLavoro);
    struct stat lavoro {};
    struct stat infoCartella {};
    // Any of these leaves soloLettura_ false, and DopoApertura then does nothing. InGiornaleWal
    // comes last because it opens and closes the database, which drops this process's locks on it:
    // a job that may be written is never opened here, and the constructor must run before the
    // engine has the job open.
    if (::access(nome_.constData(), R_OK) != 0 || ::access(nome_.constData(), W_OK) == 0 ||
        ::stat(nome_.constData(), &lavoro) != 0 ||
        ::stat(cartella.constData(), &infoCartella) != 0 || !InGiornaleWal(percorso))
        return;
    soloLettura_ = true;
    QuadroGiornali quadro;
    quadro.proprietarioLavoro = lavoro.st_uid;
    quadro.utenteEffettivo = ::geteuid();
    quadro.gruppoLavoro = lavoro.st_gid;
    quadro.modoLavoro = lavoro.st_mode & 0777;
    quadro.gruppoCartella = infoCartella.st_gid;
    quadro.modoCartella = infoCartella.st_mode & 0777;
    quadro.gruppoEffettivo = ::getegid();
    quadro.gruppiPropri = GruppiDelProcesso();
    quadro.gruppiProprietario = GruppiDellUtente(lavoro.st_uid);
    const std::optional<DirittiGiornali> diritti = ScegliDirittiGiornali(quadro);
    if (diritti)
        diritti_ = *diritti;
    // One byte each: SQLite gives an empty log file that it opens the job's rights, and reads a
    // log shorter than its header as empty, a shared-memory file as one to set up.
    for (const char* suffisso : Suffissi) {
        const QByteArray giornale = nome_ + suffisso;
        if (::access(giornale.constData(), F_OK) == 0)
            continue; // another copy's, used as it is
        // Making a name in a folder takes both the write and the search right. This is asked
        // before the rights are considered, so a reader stopped on both counts is told of the
        // folder.
        if (::access(cartella.constData(), W_OK | X_OK) != 0)
            throw ErroreGiornali(TestoCartellaSenzaGiornali(percorso, QFile::decodeName(giornale),
                                                            cartellaLavoro, errno));
        // The refusal waits until a log file is really missing: while the owner has the job open
        // both are there, and the constructor refuses nothing. That is why the message suggests
        // opening it then.
        if (!diritti)
            throw ErroreGiornali(TestoGiornaliEsclusiAlProprietario(
                percorso, QFile::decodeName(giornale), NomeAccount(lavoro.st_uid)));
        const int fd = PosaFileNuovo(giornale, cartella, [this](int nuovo) {
            DaiPermessi(nuovo);
            const char zero = 0;
            if (::write(nuovo, &zero, 1) != 1) {
                // Left empty: the rights are given back once the engine has opened it.
            }
        });
        if (fd != -1)
            ::close(fd);
        else if (errno != EEXIST) // another copy made it meanwhile: it is used as it is
            throw ErroreGiornali(TestoCartellaSenzaGiornali(percorso, QFile::decodeName(giornale),
                                                            cartellaLavoro, errno));
    }
}

void GiornaliSolaLettura::DopoApertura() const {
    if (!soloLettura_)
        return;
    for (const char* suffisso : Suffissi) {
        const int fd = ::open((nome_ + suffisso).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd == -1)
            continue;
        // The owner is read through the same descriptor that is then changed, so the file judged
        // is the file altered. Only a file's owner (or the administrator) may change its mode, so
        // other accounts' files are passed over.
        struct stat proprio {};
        if (::fstat(fd, &proprio) == 0 && proprio.st_uid == ::geteuid())
            DaiPermessi(fd);
        ::close(fd);
    }
}

// The group is changed before the mode: the other way round, the file's former group would briefly
// hold the writing meant for the new one. fchmod ignores the umask, so a mode of 0660 is set as it
// is even under a umask of 022. The owner, given as -1, is unchanged.
void GiornaliSolaLettura::DaiPermessi(int fd) const {
    if (::fchown(fd, static_cast<uid_t>(-1), diritti_.gruppo) != 0) {
        // A group this process is in: refused only by a file system that keeps no owners.
    }
    ::fchmod(fd, static_cast<mode_t>(diritti_.modo));
}

std::optional<GiornaleAltrui> GiornaleNonScrivibile(const QString& percorso) {
    const QByteArray nome = QFile::encodeName(percorso);
    if (::access(nome.constData(), W_OK) != 0)
        return std::nullopt; // the job itself may only be read
    for (const char* suffisso : Suffissi) {
        const QByteArray giornale = nome + suffisso;
        struct stat info {};
        // A missing log file fails the stat and is no obstacle; the first one that exists and
        // refuses writing is reported.
        if (::stat(giornale.constData(), &info) == 0 && ::access(giornale.constData(), W_OK) != 0)
            return GiornaleAltrui{QFile::decodeName(giornale), NomeAccount(info.st_uid)};
    }
    return std::nullopt;
}

// The log files are examined at the moment of the refusal, so the answer follows what stands on
// the disk then. `testoSqlite` is passed on only when no log file is to blame; otherwise the
// description composed here takes its place, under the same SolaLettura code.
ErroreDb RifiutoSolaLettura(const QString& percorso, const QString& testoSqlite) {
    const std::optional<GiornaleAltrui> giornale = GiornaleNonScrivibile(percorso);
    if (!giornale)
        return ErroreDb(ErroreDb::SolaLettura, percorso, testoSqlite);
    return ErroreDb::RifiutoDescritto(
        ErroreDb::SolaLettura,
        QStringLiteral("Impossibile aggiornare il database '%1': il file \"%2\" accanto ad esso è "
                       "dell'utente \"%3\", e questo utente non può scriverlo. Chiedere a "
                       "quell'utente di chiudere il lavoro e di eliminare il file, oppure di "
                       "concederne la scrittura.")
            .arg(percorso, Nativo(giornale->file), giornale->proprietario));
}

#endif

} // namespace gravo::db
