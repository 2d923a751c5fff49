/*
 * Derives the names of a job's files from the path of its database and finds which of them are on
 * disk. Companions share the stem that PercorsoBaseLavoro gives, while journals and link targets
 * go through db::PercorsoDelMotore, because the engine works beside the real file. Identifica
 * records what stands at some names before a question is asked; AncoraComeVisti and ComparsiDopo
 * later compare that record with the disk, so that a command can tell the files the user was asked
 * about from those that have changed since.
 */
#include "app/core/file_lavoro.h"

#include "platform/db/giornale_lavoro.h"
#include "platform/percorso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace gravo {

namespace {
// Files SQLite keeps beside a database: the journal of a write (of one interrupted, once the
// write is over), and the log files of one that an earlier version kept in the write-ahead log.
const QStringList& SuffissiMotore() {
    static const QStringList suffissi = {QStringLiteral("-journal"), QStringLiteral("-wal"),
                                         QStringLiteral("-shm")};
    return suffissi;
}
} // namespace

const QStringList& SuffissiFileLavoro() {
    static const QStringList suffissi = {
        QStringLiteral(".out"), QStringLiteral(".ord"),          QStringLiteral(".dxf"),
        QStringLiteral(".BAK"), QStringLiteral("_apertura.bmp"), QStringLiteral("_chiusura.bmp")};
    return suffissi;
}

QString NomeBaseLavoro(const QString& percorsoLavoro) {
    return QFileInfo(percorsoLavoro).completeBaseName();
}

QString PercorsoBaseLavoro(const QString& percorsoLavoro) {
    const QFileInfo info(percorsoLavoro);
    return QDir::toNativeSeparators(QDir(info.path()).filePath(info.completeBaseName()));
}

QString FileCompagno(const QString& percorsoLavoro, const QString& suffisso) {
    return PercorsoBaseLavoro(percorsoLavoro) + suffisso;
}

QString FileCopiaRiserva(const QString& percorsoLavoro) {
    return FileCompagno(percorsoLavoro, QStringLiteral(".BAK"));
}

QString FilePdfLavoro(const QString& percorsoLavoro) {
    return percorsoLavoro.isEmpty() ? QString()
                                    : FileCompagno(percorsoLavoro, QStringLiteral(".pdf"));
}

QStringList FileDelLavoro(const QString& percorsoLavoro) {
    // The database goes first, so where a companion turns out to be the same file it is the
    // companion that is dropped.
    QStringList candidati = {percorsoLavoro};
    for (const QString& s : SuffissiFileLavoro())
        candidati.append(FileCompagno(percorsoLavoro, s));
    QStringList file;
    for (const QString& c : candidati) {
        const QFileInfo info(c);
        // A database named like a companion (X.out) is listed once.
        const bool doppio = std::any_of(file.begin(), file.end(),
                                        [&](const QString& f) { return QFileInfo(f) == info; });
        // isFile leaves out a folder of that name and a link that leads nowhere.
        if (info.isFile() && !doppio)
            file.append(c);
    }
    return file;
}

QStringList RiserveDisegno(const QString& percorsoLavoro) {
    const QString disegno =
        QFileInfo(FileCompagno(percorsoLavoro, QStringLiteral(".dxf"))).fileName();
    const QString inizio = disegno + QStringLiteral(".bak");
    const QDir cartella = QFileInfo(percorsoLavoro).absoluteDir();
    QStringList riserve;
    // Hidden files are asked for because a job whose name begins with a dot has hidden backups on
    // Unix.
    for (const QString& nome : cartella.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!nome.startsWith(inizio))
            continue;
        const QString numero = nome.mid(inizio.size());
        // Also true for an empty number, since all_of holds for no characters: that is how the
        // plain ".dxf.bak" gets in.
        const bool cifre = std::all_of(numero.begin(), numero.end(),
                                       [](QChar c) { return c >= u'0' && c <= u'9'; });
        // The first backup has no number and the next is 2, so "x.dxf.bak1", "x.dxf.bak0" and
        // "x.dxf.bak02" do not belong to the series.
        if (cifre && numero != QStringLiteral("1") && !numero.startsWith(u'0'))
            riserve.append(QDir::toNativeSeparators(cartella.filePath(nome)));
    }
    return riserve;
}

QStringList GiornaliDatabase(const QString& percorsoDatabase) {
    // Where the engine makes them: beside the database's own file, a link's too.
    const QString motore = db::PercorsoDelMotore(percorsoDatabase);
    QStringList giornali;
    for (const QString& s : SuffissiMotore())
        if (QFileInfo(motore + s).isFile())
            giornali.append(motore + s);
    return giornali;
}

QStringList FileDelCollegamento(const QString& percorsoLavoro) {
    const QString proprio = db::PercorsoDelMotore(percorsoLavoro);
    if (!QFileInfo(percorsoLavoro).isSymLink() || !QFileInfo(proprio).isFile())
        return {};
    return {proprio};
}

bool StessaBaseLavoro(const QString& percorsoLavoro, const QString& altroLavoro) {
    const auto base = [](const QString& percorso) {
        const QFileInfo info(percorso);
        // Only the folder is resolved, not the database: a link and its target with different base
        // names are different jobs. canonicalFilePath is empty for a folder that does not exist,
        // and the absolute path then takes its place.
        const QString cartella = QFileInfo(info.absolutePath()).canonicalFilePath();
        return QDir(cartella.isEmpty() ? info.absolutePath() : cartella)
            .filePath(info.completeBaseName());
    };
    return StessoPercorso(base(percorsoLavoro), base(altroLavoro));
}

QString FileCorrispondente(const QString& file, const QString& percorsoLavoro,
                           const QString& altroLavoro) {
    if (file == percorsoLavoro)
        return altroLavoro;
    // Journals hang on the database's whole file name, so they are matched before the base-name
    // rule: by that rule "x.MDB-wal" would become "y.MDB-wal" for a job "y.dat", whose log is
    // "y.dat-wal".
    for (const QString& s : SuffissiMotore())
        if (file == db::PercorsoDelMotore(percorsoLavoro) + s)
            return db::PercorsoDelMotore(altroLavoro) + s;
    const QString base = PercorsoBaseLavoro(percorsoLavoro);
    // Holds for the companions FileDelLavoro builds, which start with this stem. From "C:\A\x.MDB"
    // to "C:\B\y.MDB", "C:\A\x.dxf" keeps ".dxf" and becomes "C:\B\y.dxf".
    Q_ASSERT(file.startsWith(base));
    return PercorsoBaseLavoro(altroLavoro) + file.mid(base.size());
}

std::optional<IdentitaFile> IdentitaVoce(const QString& percorso) {
#ifdef Q_OS_WIN
    // exists() follows a link, so a link that leads nowhere needs the second test to count as
    // present.
    if (!QFileInfo::exists(percorso) && !QFileInfo(percorso).isSymLink())
        return std::nullopt;
    // Presence alone is told here: an entry that exists gets the default value.
    return IdentitaFile{};
#else
    struct stat voce {};
    // lstat reads the entry itself, so a link gives its own numbers and counts as present even
    // when its target is gone.
    if (::lstat(QFile::encodeName(percorso).constData(), &voce) != 0)
        return std::nullopt;
    return IdentitaFile{static_cast<quint64>(voce.st_dev), static_cast<quint64>(voce.st_ino)};
#endif
}

namespace {

// The file at `percorso` as FileVisto keeps it; nullopt where nothing is there.
std::optional<FileVisto> Visto(const QString& percorso) {
    const std::optional<IdentitaFile> identita = IdentitaVoce(percorso);
    if (!identita)
        return std::nullopt;
    FileVisto visto{percorso, *identita};
#ifdef Q_OS_LINUX
    struct statx voce {};
    // statx can succeed without a birth time, so the mask is tested too; otherwise nascita stays
    // 0. The link is not followed, to describe the same entry as IdentitaVoce.
    if (::statx(AT_FDCWD, QFile::encodeName(percorso).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME,
                &voce) == 0 &&
        (voce.stx_mask & STATX_BTIME) != 0)
        visto.nascita =
            static_cast<long long>(voce.stx_btime.tv_sec) * 1000000000 + voce.stx_btime.tv_nsec;
#endif
    return visto;
}

// Where no birth time is known both sides hold 0 and the identity decides alone. A name where
// nothing stands now is not the same.
bool Stesso(const FileVisto& a, const std::optional<FileVisto>& b) {
    return b && a.identita == b->identita && a.nascita == b->nascita;
}

} // namespace

QList<FileVisto> Identifica(const QStringList& file) {
    QList<FileVisto> visti;
    for (const QString& f : file)
        if (const std::optional<FileVisto> visto = Visto(f))
            visti.append(*visto);
    return visti;
}

// Looks at the disk again at the moment of the call, so the answer is good only for what is done
// straight after it.
QStringList AncoraComeVisti(const QList<FileVisto>& visti) {
    QStringList ancora;
    for (const FileVisto& v : visti)
        if (Stesso(v, Visto(v.percorso)))
            ancora.append(v.percorso);
    return ancora;
}

QStringList ComparsiDopo(const QList<FileVisto>& visti, const QStringList& ora) {
    QStringList comparsi;
    for (const QString& f : ora) {
        const auto visto = std::find_if(visti.begin(), visti.end(),
                                        [&](const FileVisto& v) { return v.percorso == f; });
        // A file removed and made again under a name already seen counts as new, and so does a
        // name in `ora` where nothing stands any more.
        if (visto == visti.end() || !Stesso(*visto, Visto(f)))
            comparsi.append(f);
    }
    return comparsi;
}

QString ConEstensioneLavoro(const QString& nome) {
    // Four characters cover a dot and an extension of three: "lavoro.dat" stays as it is, but
    // "rilievo.2024" ends in "2024" and becomes "rilievo.2024.MDB". An empty name gives ".MDB".
    if (nome.right(4).contains(QLatin1Char('.')))
        return nome;
    return nome + QStringLiteral(".MDB");
}

} // namespace gravo
