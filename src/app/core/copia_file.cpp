#include "app/core/copia_file.h"

#include "app/core/file_lavoro.h"
#include "platform/db/connessione.h"
#include "platform/db/db_engine.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/db/registro_duplicazione.h"
#include "platform/db/riscrittura_lavoro.h"
#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/file/diritti_file.h"
#include "platform/file/file_blocco.h"
#include "platform/file/scrittura_file.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#ifndef Q_OS_WIN
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

namespace {

constexpr long ErroreAccessoFile = 75;

std::filesystem::path Percorso(const QString& percorso) {
    return std::filesystem::path(percorso.toStdU16String());
}

void Rinomina(const QString& da, const QString& a) {
    std::error_code errore;
    std::filesystem::rename(Percorso(da), Percorso(a), errore);
    if (errore)
        throw Errore(ErroreAccessoFile,
                     QStringLiteral("Impossibile rinominare %1 in %2: %3")
                         .arg(da, a, QString::fromLocal8Bit(errore.message().c_str())));
}

// Gives `da` the name `a` only where nothing has it: false, with nothing changed, where a file
// (or a link) is there.
bool RinominaSeLibero(const QString& da, const QString& a) {
#ifdef Q_OS_WIN
    return QFile::rename(da, a);
#else
    const QByteArray vecchio = QFile::encodeName(da);
    const QByteArray nuovo = QFile::encodeName(a);
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, vecchio.constData(), AT_FDCWD, nuovo.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        throw Errore(
            ErroreAccessoFile,
            QStringLiteral("Impossibile rinominare %1 in %2: %3").arg(da, a, MotivoSistema(errno)));
#endif
    // A second name never takes a name that is taken; then the first goes.
    if (::link(vecchio.constData(), nuovo.constData()) != 0) {
        if (errno == EEXIST)
            return false;
        throw Errore(
            ErroreAccessoFile,
            QStringLiteral("Impossibile rinominare %1 in %2: %3").arg(da, a, MotivoSistema(errno)));
    }
    ::unlink(vecchio.constData());
    return true;
#endif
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
        QFile::remove(percorso_);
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

namespace {

struct Copia {
    std::unique_ptr<FileNuovo> file;
    QString finale;
};

// The source's companions copied under temporary names beside the destination's, in the order
// they take their names. A companion is read only where it is a regular file, through a link
// only where the link is this account's: another account's link (to a file of this user's that
// it may not read itself), a FIFO or a device is not copied, and said.
std::vector<Copia> CopiaCompagni(const QString& sorgente, const QString& destinazione,
                                 const QString& intoccabile, EsitoCopia& esito) {
    std::vector<Copia> copie;
    const QFileInfo database(sorgente);
    for (const QString& suffisso : SuffissiFileLavoro()) {
        const QString f = FileCompagno(sorgente, suffisso);
        // A database named like a companion (X.out) is no companion of its own.
        if (QFileInfo(f) == database || !VoceEsiste(f))
            continue;
        QFile origine(f);
        if (!ApriFileNormale(origine, QIODevice::ReadOnly, Collegamento::SoloProprio)) {
            const int numero = errno;
            if (numero == ENOENT)
                continue; // gone, or a link of this account's that leads nowhere
            const QString voce = VoceNonApribile(f, Collegamento::SoloProprio);
            if (!voce.isEmpty())
                esito.nonCopiati.append(voce);
            else if (numero == ErroreNonFileNormale || numero == ELOOP)
                esito.nonCopiati.append(
                    QString::fromUtf8(testi_apertura::NonFileNormale)
                        .arg(QDir::toNativeSeparators(f), QStringLiteral("una voce")));
            else
                throw Errore(ErroreAccessoFile,
                             QString::fromUtf8(TestoAccessoFile) + QDir::toNativeSeparators(f) +
                                 QStringLiteral(" (%1)").arg(MotivoSistema(numero)));
            continue;
        }
        const QString finale = FileCorrispondente(f, sorgente, destinazione);
        auto nuovo = std::make_unique<FileNuovo>(finale, intoccabile);
        CopiaContenuto(origine, f, *nuovo, finale);
        // A new file is open to whom the source is, where the source is this account's own;
        // a replaced one keeps its own rights.
        DaiDiritti(nuovo->file().handle(), DirittiAperto(origine));
        copie.push_back({std::move(nuovo), finale});
    }
    return copie;
}

// The new database, made by this command, open to whom the source is (the file a link there
// leads to), where the source is this account's own.
void DirittiDelNuovo(const QString& sorgente, const QString& database) {
    // Looked at, never opened: closing a second descriptor of a job this process holds would
    // drop the engine's lock on it.
    DaiDiritti(database, DirittiDi(sorgente, Collegamento::Segui));
}

// The files of the replaced job that the copy lacks: they go once the database holds the copy.
QStringList RimossiDalla(const QString& database, const QString& destinazione,
                         const std::vector<Copia>& copie, const QStringList& esistenti) {
    QStringList rimossi;
    for (const QString& vecchio : esistenti) {
        const bool sostituito = vecchio == destinazione || vecchio == database ||
                                std::any_of(copie.begin(), copie.end(),
                                            [&](const Copia& c) { return c.finale == vecchio; });
        if (!sostituito)
            rimossi.append(vecchio);
    }
    return rimossi;
}

void NotaPassi(const db::EsclusivaLavoro& esclusiva, const QString& destinazione,
               const QString& database, const std::vector<Copia>& copie,
               const QStringList& esistenti) {
    std::vector<db::CompagnoCopiato> compagni;
    for (const Copia& c : copie)
        compagni.push_back(
            {c.file->percorso(), c.finale, esistenti.contains(c.finale), c.file->file().handle()});
    db::ScriviRegistroDuplicazione(esclusiva, destinazione, compagni,
                                   RimossiDalla(database, destinazione, copie, esistenti));
}

} // namespace

EsitoCopia CopiaFileLavoro(const QString& sorgente, const QString& destinazione,
                           const QStringList& esistenti, const db::EsclusivaLavoro& esclusiva) {
    EsitoCopia esito;
    // A destination reached through a symbolic link: the database is the file the link leads
    // to, and the link stays.
    const QStringList collegato = FileDelCollegamento(destinazione);
    const QString database = collegato.isEmpty() ? destinazione : collegato.first();
    const bool alPosto = esclusiva.Presa();
    std::vector<Copia> copie =
        CopiaCompagni(sorgente, destinazione, alPosto ? database : QString(), esito);
    // The database first: a replaced job's written in its own file; a new job's copied whole
    // under a temporary name, through the engine in one read, and given its name only where
    // nothing has taken it meanwhile (never over a job another program made there since).
    if (alPosto) {
        // The steps are noted before the database is written: from then on a kill leaves them
        // for the next holder of the job, who finishes or undoes them as the database says.
        NotaPassi(esclusiva, destinazione, database, copie, esistenti);
        try {
            db::Connessione origine(sorgente);
            db::RiscriviLavoroDa(esclusiva, origine.Handle());
            origine.Chiudi();
        } catch (...) {
            // The job's database is as it was: nothing noted is to be done.
            try {
                db::ChiudiRegistroDuplicazione(destinazione);
            } catch (const Errore&) {
            }
            throw;
        }
    } else {
        // Beside a new database, no journal that an earlier job of that name left, which the
        // engine would play back into it. An empty one holds nothing to undo: one that its
        // folder keeps from this account may stay.
        for (const QString& giornale : GiornaliDatabase(destinazione))
            if (!QFile::remove(giornale) &&
                !(giornale == db::FileGiornale(destinazione) && QFileInfo(giornale).size() == 0))
                throw Errore(ErroreAccessoFile,
                             QStringLiteral("Impossibile eliminare ") + giornale);
        db::CopyDatabase(sorgente, database);
        DirittiDelNuovo(sorgente, database);
    }
    // Only with the database whole: a drawing or listing of the replaced job must not stay
    // beside the copied database, and the copies take their names.
    try {
        for (const QString& vecchio : RimossiDalla(database, destinazione, copie, esistenti))
            if (!QFile::remove(vecchio) && VoceEsiste(vecchio))
                throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile eliminare ") + vecchio);
        for (Copia& c : copie) {
            if (esistenti.contains(c.finale)) {
                RinominaSostituendo(*c.file, c.finale);
            } else if (RinominaSeLibero(c.file->percorso(), c.finale)) {
                c.file->consegnato();
            } else {
                // A file came at that name after the question: it is not the command's to
                // replace.
                esito.rimasti.append(c.finale);
            }
        }
    } catch (const Errore&) {
        // The database holds the copy: the companions not yet in place stay for the next
        // holder of the job to put there, as the steps noted say.
        if (alPosto)
            for (Copia& c : copie)
                c.file->consegnato();
        throw;
    }
    ForzaCartella(destinazione);
    if (alPosto)
        db::ChiudiRegistroDuplicazione(destinazione);
    return esito;
}

} // namespace gravo
