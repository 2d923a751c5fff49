#include "app/core/conversione_lavoro.h"

#include "app/core/file_lavoro.h"
#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/giornale_lavoro.h"
#include "platform/db/istruzione.h"
#include "platform/db/ricostruzione.h"
#include "platform/db/riscrittura_lavoro.h"
#include "platform/db/scarto_conversione.h"
#include "platform/db/transazione.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/temporanei_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cassert>
#include <cerrno>
#include <optional>

namespace gravo {

namespace {

// The old runtime's "path or file access" error, for a file that cannot be moved or removed.
constexpr long ErroreAccessoFile = 75;
constexpr int TabelleCopiate = 8; // table numbers 0 to 7
const QString IndicePrimario = QStringLiteral("PrimaryKey");

QString Nativo(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

// A journal beside a closed database is another program's write under way, or one that a kill
// interrupted: the file without it is not whole, and must not be moved. An empty one holds
// nothing to undo (one that its folder keeps from this account after a playback).
void ControllaChiuso(const QString& file) {
    for (const QString& giornale : GiornaliDatabase(file))
        if (giornale != db::FileGiornale(file) || QFileInfo(giornale).size() > 0)
            throw db::ErroreDb(db::ErroreDb::FileInUso, file);
}

// Copies the old rows of one table into the new one and gives the number of rows the new table
// must then hold. The old rows are read in one read transaction, which costs one lock of the
// file rather than one for each row; it takes no write lock, so a job that this account may
// only read is read as before. A failure ends it too: the old job stays open when the rebuild
// is given up.
long CopiaTabella(const db::Database& vecchio, db::Database& nuovo, const QString& nome,
                  bool chiaveTesto) {
    const auto fineLettura = [&vecchio] { vecchio.Prepara(QStringLiteral("COMMIT")).Esegui(); };
    vecchio.Prepara(QStringLiteral("BEGIN")).Esegui();
    long attese = 0;
    try {
        db::Recordset da = vecchio.OpenRecordset(nome);
        db::Recordset a = nuovo.OpenRecordset(nome);
        da.SetIndex(IndicePrimario);
        a.SetIndex(IndicePrimario);
        attese = a.RecordCount();
        const int campi = da.Fields().Count();
        for (; !da.Eof(); da.MoveNext()) {
            const QVariant chiave = da.Fields(0).Value();
            a.Seek(QStringLiteral("="), chiave);
            if (a.NoMatch()) {
                a.AddNew();
                ++attese;
            } else {
                a.Edit();
            }
            if (chiaveTesto)
                a.Fields(0).SetValue(chiave);
            for (int j = 1; j < campi; ++j)
                a.Fields(j).SetValue(da.Fields(j).Value());
            a.Update();
        }
        // Every old row must have found a row of its own.
        if (attese < da.RecordCount())
            throw db::ErroreDb(db::ErroreDb::ChiaveDuplicata, nome);
    } catch (...) {
        fineLettura();
        throw;
    }
    fineLettura();
    return attese;
}

// What other programs keep in the old job (their tables with their rows, their indexes, views
// and triggers) goes into the new one as they made it, read in one read transaction. The old
// job is whole, so anything that cannot be carried over stops the rebuild, naming it: the job
// stays as it was rather than lose it.
void RiportaEstranei(const db::Database& vecchio, db::Database& nuovo) {
    const auto fineLettura = [&vecchio] { vecchio.Prepara(QStringLiteral("COMMIT")).Esegui(); };
    vecchio.Prepara(QStringLiteral("BEGIN")).Esegui();
    std::vector<db::RighePerse> perse;
    try {
        perse = db::RiportaEstranei(db::EsclusivaLavoro::ConnessioneCeduta(vecchio),
                                    db::EsclusivaLavoro::ConnessioneCeduta(nuovo));
    } catch (...) {
        fineLettura();
        throw;
    }
    fineLettura();
    if (perse.empty())
        return;
    QStringList nomi;
    for (const db::RighePerse& p : perse)
        nomi << QStringLiteral("\"%1\"").arg(p.tabella);
    throw Errore(db::ErroreDb::DatabaseDanneggiato,
                 QString::fromUtf8(TestoEstraneiNonRiportati)
                     .arg(Nativo(vecchio.Name()), nomi.join(QStringLiteral(", "))));
}

void ScriviVersione(db::Database& nuovo, const QString& utente) {
    db::Recordset gravo = nuovo.OpenRecordset(QString::fromLatin1(TabellaGravo));
    if (gravo.Eof())
        gravo.AddNew();
    else
        gravo.Edit();
    gravo.Fields(QStringLiteral("Versione")).SetValue(QString::fromLatin1(VersioneConvertita));
    // `Utente` refuses the empty text: a user without a name leaves it Null.
    const QString nome = utente.left(LunghezzaUtente);
    gravo.Fields(QStringLiteral("Utente")).SetValue(nome.isEmpty() ? QVariant() : nome);
    gravo.Update();
}

using RigheAttese = std::array<long, TabelleCopiate>;

RigheAttese RiempiNuovo(const StatoProgramma& stato, db::Database& nuovo,
                        const PassoConversione& passo) {
    db::Transazione transazione(nuovo);
    CreaTabelleBase(nuovo, stato.Tolleranza, stato.ModoCalcolo);
    passo(FaseConversione::TabelleCreate);
    RigheAttese attese{};
    for (int t = 0; t < TabelleCopiate; ++t) {
        const bool chiaveTesto = t == 4 || t == 5;
        attese[static_cast<size_t>(t)] = CopiaTabella(
            *stato.DbLavoro, nuovo, stato.NomiTabelle[static_cast<size_t>(t)], chiaveTesto);
        passo(FaseConversione::TabellaCopiata);
    }
    RiportaEstranei(*stato.DbLavoro, nuovo);
    ScriviVersione(nuovo, stato.NomeUtente[0]);
    transazione.Commit();
    return attese;
}

// The new file, opened again, holds every row it was given.
void VerificaRighe(const StatoProgramma& stato, const QString& file, const RigheAttese& attese) {
    db::Database nuovo = db::OpenDatabase(file);
    for (int t = 0; t < TabelleCopiate; ++t) {
        const QString& nome = stato.NomiTabelle[static_cast<size_t>(t)];
        if (nuovo.OpenRecordset(nome).RecordCount() != attese[static_cast<size_t>(t)])
            throw db::ErroreDb(db::ErroreDb::DatabaseDanneggiato, file);
    }
}

// After a failed rebuild the job's file is as it was (its write is the engine's, whole or
// rolled back): the scratch file goes and the old job is open again, or, when that too fails,
// no job is open and the error says where the job's data are.
void RipristinaOSegnala(StatoProgramma& stato, db::ScartoConversione* scarto,
                        const Errore& errore) {
    const QString lavoro = stato.PercorsoLavoro;
    // The old job's connection held the engine's lock alone: the job is opened again as usual.
    stato.DbLavoro.reset();
    try {
        if (scarto != nullptr)
            scarto->Rimuovi();
        stato.DbLavoro = db::OpenDatabase(lavoro);
    } catch (const Errore&) {
        stato.DbLavoro.reset();
        stato.PresaLavoro.Rilascia();
        stato.PercorsoLavoro.clear();
        throw Errore(
            errore.numero(),
            errore.descrizione() +
                QStringLiteral("\r\nI dati del lavoro sono nel file \"%1\".").arg(Nativo(lavoro)));
    }
}

// The old job is kept as it is as the backup, then the rebuilt one is written into the job's own
// file by the engine, in one journaled write through the old job's connection, which holds the
// engine's lock: no program writes the job in between, and one that keeps it open meanwhile
// reads the new content next. The scratch file's name goes as the write begins: a kill before
// leaves it marked for the next rebuild or opening to remove, a kill after leaves nothing.
void Sostituisci(StatoProgramma& stato, const PassoConversione& passo,
                 db::ScartoConversione& scarto) {
    const QString lavoro = stato.PercorsoLavoro;
    db::CopiaRiservaLavoro(*stato.DbLavoro, PercorsoBackup(lavoro));
    passo(FaseConversione::VecchioInBackup);
    if (!scarto.NomeProprio())
        throw db::ErroreDb(db::ErroreDb::DatabaseEsistente, scarto.percorso());
    db::RiscriviLavoroDaMarcato(*stato.DbLavoro, scarto.percorso(), scarto.Identita(),
                                [&scarto] { scarto.Rimuovi(); });
    stato.DbLavoro.reset();
    stato.DbLavoro = db::OpenDatabase(lavoro);
}

// The old job is read table by table through a connection that holds the engine's lock on it,
// from before the first read to the rename of the new file in its place (Sostituisci): no
// program writes it in between, and a journal beside it is played back first. Refused, the
// job stays open as it was.
void PrendiEsclusiva(StatoProgramma& stato) {
    const QString& lavoro = stato.PercorsoLavoro;
    stato.DbLavoro.reset();
    try {
        db::EsclusivaLavoro esclusiva(lavoro);
        if (esclusiva.Presa()) {
            stato.DbLavoro = esclusiva.CediDatabase();
            return;
        }
        stato.DbLavoro = db::OpenDatabase(lavoro);
        throw Errore(ErroreAccessoFile, esclusiva.TestoRifiuto(QStringLiteral("convertito")));
    } catch (const db::ErroreDb&) {
        stato.DbLavoro = db::OpenDatabase(lavoro);
        throw;
    }
}

} // namespace

// The one rule of the job's file names: the compaction and the rebuild keep the same backup.
QString PercorsoBackup(const QString& percorsoLavoro) {
    return FileCopiaRiserva(percorsoLavoro);
}

QString PercorsoProvvisorio(const QString& percorsoLavoro) {
    return db::PrimoPercorsoScarto(percorsoLavoro);
}

void ConvertiLavoro(StatoProgramma& stato, const PassoConversione& passo) {
    assert(stato.DbLavoro.has_value());
    const PassoConversione nessuno = [](FaseConversione) {};
    const PassoConversione& avanza = passo ? passo : nessuno;
    PrendiEsclusiva(stato);
    std::optional<db::ScartoConversione> scarto;
    try {
        db::RimuoviScartiAbbandonati(stato.PercorsoLavoro);
        scarto.emplace(stato.PercorsoLavoro);
        {
            db::Database nuovo = scarto->ApriDatabase();
            const RigheAttese attese = RiempiNuovo(stato, nuovo, avanza);
            nuovo.Close();
            ControllaChiuso(scarto->percorso());
            VerificaRighe(stato, scarto->percorso(), attese);
        }
        avanza(FaseConversione::RigheVerificate);
        Sostituisci(stato, avanza, *scarto);
    } catch (const Errore& errore) {
        RipristinaOSegnala(stato, scarto ? &*scarto : nullptr, errore);
        throw;
    }
}

} // namespace gravo
