#include "app/core/copia_file.h"

#include "app/core/file_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "platform/db/connessione.h"
#include "platform/db/db_engine.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/db/riscrittura_lavoro.h"
#include "platform/errore.h"
#include "platform/file/scrittura_file.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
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
    RimuoviAbbandonati(accanto, accanto);
    QString motivo;
    percorso_ = CreaTemporaneoTrattenuto(accanto, trattenuto_, &motivo);
    if (percorso_.isEmpty())
        throw Errore(ErroreAccessoFile,
                     QStringLiteral("Impossibile scrivere accanto a %1: %2").arg(accanto, motivo));
}

FileNuovo::~FileNuovo() {
    if (consegnato_)
        return;
    QFile::remove(percorso_ + QStringLiteral("-journal"));
    QFile::remove(percorso_);
}

void CopiaContenuto(const QString& origine, FileNuovo& copia) {
    CopiaFileControllata(origine, copia.percorso());
}

void RinominaSostituendo(FileNuovo& file, const QString& finale) {
    if (QFile::exists(finale))
        CopiaPermessi(finale, file.percorso());
    Rinomina(file.percorso(), finale);
    file.consegnato();
}

namespace {

struct Copia {
    std::unique_ptr<FileNuovo> file;
    QString finale;
};

// The companions copied under temporary names, in the order they take their names.
std::vector<Copia> CopiaCompagni(const QString& sorgente, const QString& destinazione) {
    std::vector<Copia> copie;
    for (const QString& f : FileDelLavoro(sorgente)) {
        if (f == sorgente)
            continue;
        const QString finale = FileCorrispondente(f, sorgente, destinazione);
        auto nuovo = std::make_unique<FileNuovo>(finale);
        CopiaContenuto(f, *nuovo);
        // A new file is open to whom the source is; a replaced one keeps its own rights.
        CopiaPermessi(f, nuovo->percorso());
        copie.push_back({std::move(nuovo), finale});
    }
    return copie;
}

} // namespace

void CopiaFileLavoro(const QString& sorgente, const QString& destinazione,
                     const QStringList& esistenti, const db::EsclusivaLavoro& esclusiva) {
    // A destination reached through a symbolic link: the database is the file the link leads
    // to, and the link stays.
    const QStringList collegato = FileDelCollegamento(destinazione);
    const QString database = collegato.isEmpty() ? destinazione : collegato.first();
    const bool alPosto = esclusiva.Presa();
    std::vector<Copia> copie = CopiaCompagni(sorgente, destinazione);
    // A drawing or listing of the replaced job must not stay beside the copied database; nor,
    // beside a new database, a journal that an earlier job of that name left, which the engine
    // would play back into it. A replaced database keeps its own: the engine's, under its lock.
    QStringList daTogliere = esistenti;
    if (!alPosto)
        daTogliere += GiornaliDatabase(destinazione);
    for (const QString& vecchio : std::as_const(daTogliere)) {
        const bool sostituito = vecchio == destinazione || vecchio == database ||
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
    // The database last: a replaced job's written in its own file; a new job's copied whole
    // under a temporary name, through the engine in one read, and given its name only where
    // nothing has taken it meanwhile (never over a job another program made there since).
    if (alPosto) {
        db::Connessione origine(sorgente);
        db::RiscriviLavoroDa(esclusiva, origine.Handle());
        origine.Chiudi();
    } else {
        db::CopyDatabase(sorgente, database);
        CopiaPermessi(sorgente, database);
    }
}

} // namespace gravo
