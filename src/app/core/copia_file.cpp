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
#include "platform/file/eliminazione_file.h"
#include "platform/file/file_blocco.h"
#include "platform/file/scrittura_file.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace gravo {

namespace {

constexpr long ErroreAccessoFile = 75;

// Gives `da` the name `a` only where nothing has it: false, with nothing changed, where a file
// (or a link) is there.
bool RinominaSeLibero(const QString& da, const QString& a) {
    const int errore = RinominaSenzaSostituire(da, a);
    if (errore == EEXIST || errore == ENOTEMPTY)
        return false;
    if (errore != 0)
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile rinominare %1 in %2: %3")
                                            .arg(da, a, MotivoSistema(errore)));
    return true;
}

} // namespace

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
        QFile origine;
        if (!ApriFileNormale(origine, f, QIODevice::ReadOnly, Collegamento::SoloProprio)) {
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
            if (!EliminaVoce(giornale) &&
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
            if (!EliminaVoce(vecchio) && VoceEsiste(vecchio))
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
