// The steps of a duplicate over a job, noted before its database is written and finished or undone
// by the next holder of the job.
#include "platform/db/registro_duplicazione.h"

#include "platform/db/connessione.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/istruzione.h"
#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/temporanei_file.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo::db {

namespace {

constexpr long ErroreAccessoFile = 75;

// A record names a handful of files: far below this for any the program writes.
constexpr qint64 MassimoRegistro = qint64{1} << 20;

// %1 the record's path.
constexpr auto TestoRegistroEstraneo =
    "Il file \"%1\" non \u00E8 un registro di duplicazione scritto dal "
    "programma: il programma "
    "non lo esegue e nessun file \u00E8 stato toccato. Se non serve, pu\u00F2 "
    "essere eliminato.";

QString Nativo(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

// A file as the record notes it: its device and number.
struct Voce {
    QString nome;
    IdentitaFile identita;
};

struct PassoCopia {
    Voce temporaneo;
    QString finale;
    bool sostituisce = false;
};

struct Registro {
    qint64 versione = 0;
    std::vector<PassoCopia> copie;
    std::vector<Voce> rimossi;
};

qint64 VersioneSchema(const EsclusivaLavoro& esclusiva) {
    Istruzione versione =
        esclusiva.connessione().PreparaUnica(QStringLiteral("PRAGMA schema_version"));
    if (!versione.Passo())
        throw Errore(ErroreAccessoFile, QString::fromUtf8(TestoAccessoFile) +
                                            Nativo(esclusiva.connessione().Percorso()));
    return versione.Intero(0);
}

// The temporary as it was made: through its descriptor, whatever stands at its name.
std::optional<IdentitaFile> IdentitaAperta(const CompagnoCopiato& compagno) {
#ifndef Q_OS_WIN
    struct stat info {};
    if (compagno.descrittore < 0 || ::fstat(compagno.descrittore, &info) != 0)
        return std::nullopt;
    return IdentitaFile{static_cast<unsigned long long>(info.st_dev),
                        static_cast<unsigned long long>(info.st_ino)};
#else
    return IdentitaDi(compagno.temporaneo);
#endif
}

// What stands at the name itself, a link not followed: a link of the replaced job's is removed as
// the link.
std::optional<IdentitaFile> IdentitaNome(const QString& percorso) {
#ifndef Q_OS_WIN
    struct stat info {};
    if (::lstat(QFile::encodeName(percorso).constData(), &info) != 0)
        return std::nullopt;
    return IdentitaFile{static_cast<unsigned long long>(info.st_dev),
                        static_cast<unsigned long long>(info.st_ino)};
#else
    return IdentitaDi(percorso);
#endif
}

#ifndef Q_OS_WIN
IdentitaFile Identita(const struct stat& info) {
    return {static_cast<unsigned long long>(info.st_dev),
            static_cast<unsigned long long>(info.st_ino)};
}

// What stands at the name in the folder, a link not followed.
std::optional<struct stat> VoceInCartella(int cartella, const QString& nome) {
    struct stat info {};
    if (::fstatat(cartella, QFile::encodeName(nome).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return info;
}

// Whether the name still holds the very file noted, a regular file.
bool AncoraLaStessa(int cartella, const Voce& voce) {
    const std::optional<struct stat> info = VoceInCartella(cartella, voce.nome);
    return info && S_ISREG(info->st_mode) && Identita(*info) == voce.identita;
}

// Whether the name still holds the entry noted, whatever it is (a link of the replaced job's).
bool AncoraQuella(int cartella, const Voce& voce) {
    const std::optional<struct stat> info = VoceInCartella(cartella, voce.nome);
    return info && Identita(*info) == voce.identita;
}

[[noreturn]] void PassoFallito(const QString& cartella, const QString& nome, int numero) {
    ErroreScrittura(QDir(cartella).filePath(nome), MotivoSistema(numero), ErrnoDiscoPieno(numero));
}

class Cartella {
public:
    explicit Cartella(const QString& percorso) : percorso_(percorso) {
        fd_ = ::open(QFile::encodeName(percorso).constData(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd_ < 0)
            PassoFallito(percorso_, QString(), errno);
    }
    ~Cartella() { ::close(fd_); }
    Cartella(const Cartella&) = delete;
    Cartella& operator=(const Cartella&) = delete;
    int fd() const { return fd_; }

    void Rimuovi(const Voce& voce) const {
        if (AncoraQuella(fd_, voce) &&
            ::unlinkat(fd_, QFile::encodeName(voce.nome).constData(), 0) != 0 && errno != ENOENT)
            PassoFallito(percorso_, voce.nome, errno);
    }

    // The copy's companion to its name: over the replaced job's file, with that file's rights, or
    // only where the name is free (a file come since is not the copy's to replace, and the
    // companion goes).
    void Metti(const PassoCopia& passo) const {
        if (!AncoraLaStessa(fd_, passo.temporaneo))
            return;
        const QByteArray da = QFile::encodeName(passo.temporaneo.nome);
        const QByteArray a = QFile::encodeName(passo.finale);
        if (passo.sostituisce) {
            if (const auto sostituito = VoceInCartella(fd_, passo.finale);
                sostituito && S_ISREG(sostituito->st_mode))
                (void)::fchmodat(fd_, da.constData(), sostituito->st_mode & 0777, 0);
            if (::renameat(fd_, da.constData(), fd_, a.constData()) != 0)
                PassoFallito(percorso_, passo.finale, errno);
            return;
        }
        if (::linkat(fd_, da.constData(), fd_, a.constData(), 0) != 0 && errno != EEXIST)
            PassoFallito(percorso_, passo.finale, errno);
        Rimuovi(passo.temporaneo);
    }

    void Forza() const { (void)::fsync(fd_); }

private:
    QString percorso_;
    int fd_ = -1;
};
#endif

// Whether `nome` is a temporary name of `finale` ("<finale>.XXXXXX.tmp", six hexadecimal digits),
// as NomeTemporaneo gives them.
bool TemporaneoDi(const QString& nome, const QString& finale) {
    static const QRegularExpression forma(QStringLiteral("^\\.[0-9a-f]{6}\\.tmp$"));
    return nome.startsWith(finale) && forma.match(nome.mid(finale.size())).hasMatch();
}

std::optional<IdentitaFile> IdentitaLetta(const QString& dispositivo, const QString& numero) {
    bool d = false;
    bool n = false;
    const IdentitaFile identita{dispositivo.toULongLong(&d), numero.toULongLong(&n)};
    if (!d || !n)
        return std::nullopt;
    return identita;
}

// The record's steps, where every line is one the program writes for this job; none otherwise.
std::optional<Registro> Interpreta(const QByteArray& contenuto, const QStringList& compagni) {
    QStringList righe = QString::fromUtf8(contenuto).split(u'\n');
    if (righe.isEmpty() || !righe.back().isEmpty())
        return std::nullopt; // every line ends with a line feed: a record cut short
                             // is no record
    righe.pop_back();
    Registro registro;
    bool conVersione = false;
    for (const QString& riga : std::as_const(righe)) {
        const QStringList parti = riga.split(u'\t');
        const QString& tipo = parti.first();
        if (tipo == QLatin1String("versione") && parti.size() == 2 && !conVersione) {
            bool numero = false;
            registro.versione = parti[1].toLongLong(&numero);
            if (!numero)
                return std::nullopt;
            conVersione = true;
        } else if (tipo == QLatin1String("copia") && parti.size() == 6) {
            const std::optional<IdentitaFile> identita = IdentitaLetta(parti[4], parti[5]);
            if (!NomeSemplice(parti[1]) || !NomeSemplice(parti[2]) ||
                !compagni.contains(parti[2]) || !TemporaneoDi(parti[1], parti[2]) || !identita ||
                (parti[3] != QLatin1String("0") && parti[3] != QLatin1String("1")))
                return std::nullopt;
            registro.copie.push_back(
                {{parti[1], *identita}, parti[2], parti[3] == QLatin1String("1")});
        } else if (tipo == QLatin1String("togli") && parti.size() == 4) {
            const std::optional<IdentitaFile> identita = IdentitaLetta(parti[2], parti[3]);
            if (!NomeSemplice(parti[1]) || !compagni.contains(parti[1]) || !identita)
                return std::nullopt;
            registro.rimossi.push_back({parti[1], *identita});
        } else {
            return std::nullopt;
        }
    }
    if (!conVersione)
        return std::nullopt;
    return registro;
}

[[noreturn]] void Estraneo(const QString& percorso) {
    throw Errore(ErroreAccessoFile, QString::fromUtf8(TestoRegistroEstraneo).arg(Nativo(percorso)));
}

Registro LeggiRegistro(const QString& percorso, const QStringList& compagni) {
    QFile lettura(percorso);
    if (!ApriFileNormale(lettura, QIODevice::ReadOnly, Collegamento::Rifiuta)) {
        const QString voce = VoceNonApribile(percorso, Collegamento::Rifiuta);
        throw Errore(ErroreAccessoFile,
                     !voce.isEmpty() ? voce
                                     : QString::fromUtf8(TestoAccessoFile) + Nativo(percorso));
    }
#ifndef Q_OS_WIN
    // A second name of it would be another file's record as much as this job's.
    struct stat info {};
    if (::fstat(lettura.handle(), &info) != 0 || info.st_nlink != 1)
        Estraneo(percorso);
#endif
    const std::optional<QByteArray> contenuto = LeggiTuttoEntro(lettura, MassimoRegistro);
    if (!contenuto)
        Estraneo(percorso);
    const std::optional<Registro> registro = Interpreta(*contenuto, compagni);
    if (!registro)
        Estraneo(percorso);
    return *registro;
}

} // namespace

QString RegistroDuplicazione(const QString& lavoro) {
    return lavoro + QStringLiteral(".duplicazione");
}

void ScriviRegistroDuplicazione(const EsclusivaLavoro& esclusiva, const QString& lavoro,
                                const std::vector<CompagnoCopiato>& compagni,
                                const QStringList& rimossi) {
    QString righe = QStringLiteral("versione\t%1\n").arg(VersioneSchema(esclusiva));
    for (const CompagnoCopiato& compagno : compagni) {
        const std::optional<IdentitaFile> identita = IdentitaAperta(compagno);
        if (!identita)
            ErroreScrittura(compagno.temporaneo, QString(), false);
        righe += QStringLiteral("copia\t%1\t%2\t%3\t%4\t%5\n")
                     .arg(QFileInfo(compagno.temporaneo).fileName(),
                          QFileInfo(compagno.finale).fileName(),
                          QLatin1String(compagno.sostituisce ? "1" : "0"))
                     .arg(identita->dispositivo)
                     .arg(identita->numero);
    }
    for (const QString& rimosso : rimossi)
        if (const std::optional<IdentitaFile> identita = IdentitaNome(rimosso))
            righe += QStringLiteral("togli\t%1\t%2\t%3\n")
                         .arg(QFileInfo(rimosso).fileName())
                         .arg(identita->dispositivo)
                         .arg(identita->numero);
    ScritturaFile registro(RegistroDuplicazione(lavoro));
    registro.scrivi(righe.toUtf8());
    registro.conferma();
}

void ChiudiRegistroDuplicazione(const QString& lavoro) {
    const QString registro = RegistroDuplicazione(lavoro);
    if (!QFile::remove(registro) && VoceEsiste(registro))
        ErroreScrittura(registro, QString(), false);
    ForzaCartella(registro);
}

bool RiprendiDuplicazione(const EsclusivaLavoro& esclusiva, const QString& lavoro,
                          const QStringList& compagni) {
    const QString percorso = RegistroDuplicazione(lavoro);
    if (!VoceEsiste(percorso))
        return false;
    QStringList nomi;
    for (const QString& compagno : compagni)
        nomi << QFileInfo(compagno).fileName();
    const Registro registro = LeggiRegistro(percorso, nomi);
    // The engine's copy moved the version on; a database still at the noted version is the job as
    // it was, its write never begun or played back by this holder's opening.
    const bool copiato = VersioneSchema(esclusiva) != registro.versione;
    const QString cartella = QFileInfo(percorso).absolutePath();
#ifndef Q_OS_WIN
    const Cartella voci(cartella);
    if (copiato) {
        for (const PassoCopia& passo : registro.copie)
            voci.Metti(passo);
        for (const Voce& rimosso : registro.rimossi)
            voci.Rimuovi(rimosso);
    } else {
        for (const PassoCopia& passo : registro.copie)
            voci.Rimuovi(passo.temporaneo);
    }
    voci.Forza();
    if (const std::optional<IdentitaFile> proprio = IdentitaNome(percorso))
        voci.Rimuovi({QFileInfo(percorso).fileName(), *proprio});
    voci.Forza();
#else
    const QDir dir(cartella);
    for (const PassoCopia& passo : registro.copie) {
        const QString temporaneo = dir.filePath(passo.temporaneo.nome);
        if (!copiato || !QFileInfo::exists(temporaneo))
            QFile::remove(temporaneo);
        else if ((!passo.sostituisce || QFile::remove(dir.filePath(passo.finale))) &&
                 !QFile::rename(temporaneo, dir.filePath(passo.finale)))
            QFile::remove(temporaneo);
    }
    if (copiato)
        for (const Voce& rimosso : registro.rimossi)
            QFile::remove(dir.filePath(rimosso.nome));
    QFile::remove(percorso);
#endif
    return true;
}

} // namespace gravo::db
