#include "app/core/copia_file.h"

#include "app/core/file_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "platform/db/db_engine.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/errore.h"
#include "platform/file/scrittura_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace gravo {

namespace {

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

} // namespace

FileNuovo::FileNuovo(const QString& accanto) {
    QTemporaryFile riserva(accanto + QStringLiteral(".XXXXXX"));
    if (!riserva.open())
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile scrivere accanto a %1: %2")
                                            .arg(accanto, riserva.errorString()));
    percorso_ = riserva.fileName();
    // The name is now free and ours: the temporary file goes with `riserva`.
}

FileNuovo::~FileNuovo() {
    if (consegnato_)
        return;
    QFile::remove(percorso_);
    QFile::remove(percorso_ + QStringLiteral("-journal"));
}

void CopiaContenuto(const QString& origine, FileNuovo& copia) {
    CopiaFileControllata(origine, copia.percorso());
}

void CopiaDatabase(const QString& origine, FileNuovo& copia) {
    db::CopyDatabase(origine, copia.percorso());
}

void RinominaSostituendo(FileNuovo& file, const QString& finale) {
    if (QFile::exists(finale))
        CopiaPermessi(finale, file.percorso());
    Rinomina(file.percorso(), finale);
    file.consegnato();
}

void SostituisciConRiserva(const QString& percorso, FileNuovo& nuovo, const QString& riserva) {
    // The new file was made private to this user; the database keeps who may read it.
    CopiaPermessi(percorso, nuovo.percorso());
    Rinomina(percorso, riserva);
    try {
        RinominaSostituendo(nuovo, percorso);
    } catch (const Errore&) {
        Rinomina(riserva, percorso);
        throw;
    }
}

void CopiaFileLavoro(const QString& sorgente, const QString& destinazione,
                     const QStringList& esistenti) {
    struct Copia {
        std::unique_ptr<FileNuovo> file;
        QString finale;
    };
    std::vector<Copia> copie;
    // A destination reached through a symbolic link: the database replaces the file the link
    // leads to, whose journals go, and the link stays.
    const QStringList collegato = FileDelCollegamento(destinazione);
    for (const QString& f : FileDelLavoro(sorgente)) {
        const QString finale = f == sorgente && !collegato.isEmpty()
                                   ? collegato.first()
                                   : FileCorrispondente(f, sorgente, destinazione);
        auto nuovo = std::make_unique<FileNuovo>(finale);
        // The database through the engine, in one read; its companions byte for byte.
        if (f == sorgente)
            CopiaDatabase(f, *nuovo);
        else
            CopiaContenuto(f, *nuovo);
        // A new job is open to whom the source is; a replaced file keeps its own rights.
        CopiaPermessi(f, nuovo->percorso());
        // The database first in the list: it is renamed last.
        copie.insert(f == sorgente ? copie.end() : copie.begin(), {std::move(nuovo), finale});
    }
    // A drawing or listing of the replaced job must not stay beside the copied database, nor
    // the journal of an interrupted write of the replaced database, which the engine would play
    // back into the copy.
    for (const QString& vecchio : esistenti + GiornaliDatabase(destinazione)) {
        const bool sostituito = (vecchio == destinazione && !collegato.isEmpty()) ||
                                std::any_of(copie.begin(), copie.end(),
                                            [&](const Copia& c) { return c.finale == vecchio; });
        // An empty journal holds nothing to undo: one that its folder keeps from this account
        // may stay beside the copy.
        if (!sostituito && !QFile::remove(vecchio) &&
            !(vecchio == db::FileGiornale(destinazione) && QFileInfo(vecchio).size() == 0))
            throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile eliminare ") + vecchio);
    }
    for (Copia& c : copie)
        RinominaSostituendo(*c.file, c.finale);
}

} // namespace gravo
