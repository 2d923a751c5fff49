#include "app/core/archivio.h"

#include "app/core/cartella_programma.h"
#include "app/core/schema_tabella.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"

#include <QDir>
#include <QFileInfo>

namespace gravo {

namespace {

using C = CampoSchema;
using db::dbDouble;
using db::dbInteger;
using db::dbLong;

// Created with its first three fields; the archive upgrade appends the last two.
constexpr C CampiCodiciComuni[] = {C::Chiave(4), C::Testo("Codice", 4), C::Testo("Comune", 30),
                                   C::Testo("Provincia", 2), C::Testo("Codice Comune", 4)};
constexpr int CampiOriginaliCodiciComuni = 3;

constexpr C CampiRelazioni[] = {C::Chiave(10), C::Testo("Codice", 10), C::Testo("Descrizione", 50),
                                C::Memo("Relazione")};

// The last three, the elevation, came later and are appended to an older table.
constexpr C CampiPFCatasto[] = {
    C::Chiave(16),
    C::Testo("Comune", 4),
    C::Testo("Foglio", 7),
    C::Numero("Punto", dbLong),
    C::Testo("Sigla", 11),
    C::Memo("Descrizione"),
    C::Testo("X", 14),
    C::Testo("Y", 14),
    C::Testo("Att", 2),
    C::Numero("Num 1", dbInteger),
    C::Numero("Num 2", dbLong),
    C::Testo("Data", 8),
    C::Memo("Note"),
    C::Testo("Descr_Quota", 80),
    C::Testo("Att_Quota", 2),
    C::Testo("Quota", 14),
};
constexpr int PrimoCampoQuota = 13;

// The measured distances: no key, the searches select by the ten identifying fields. The
// second annex is one character wider than the first, as the office's files give it.
constexpr C CampiMisurate[] = {
    C::Testo("Comune1", 4),        C::Testo("Sezione1", 2),         C::Numero("Foglio1", dbInteger),
    C::Testo("allegato1", 2),      C::Numero("PF1", dbInteger),     C::Testo("Comune2", 4),
    C::Testo("Sezione2", 2),       C::Numero("Foglio2", dbInteger), C::Testo("allegato2", 3),
    C::Numero("PF2", dbInteger),   C::Testo("Prot_uff", 16),        C::Numero("Distanza", dbDouble),
    C::Numero("Scarto", dbDouble),
};

// The user's fiducial points, addressed by position: key (the code in upper case in 10
// characters), code, description, X, Y and note, as wide as the catalogue form's boxes.
constexpr C CampiPuntiFiduciali[] = {C::Chiave(10),
                                     C::Testo("Codice", 10),
                                     C::Testo("Descrizione", 25),
                                     C::Testo("Coordinata_X", 15),
                                     C::Testo("Coordinata_Y", 15),
                                     C::Testo("Note", 40)};

// The viewers' pages: row k is page k, so the key is a counter.
constexpr C CampiStampa[] = {C::Contatore("Chiave"), C::Memo("Stampa")};

constexpr SchemaTabella CodiciComuni{TabellaCodiciComuni, CampiCodiciComuni};
constexpr SchemaTabella Relazioni{TabellaRelazioni, CampiRelazioni};
constexpr SchemaTabella PFCatasto{TabellaPFCatasto, CampiPFCatasto};
constexpr SchemaTabella Misurate{TabellaMisurate, CampiMisurate, false};
constexpr SchemaTabella PuntiFiduciali{TabellaPuntiFiduciali, CampiPuntiFiduciali};
constexpr SchemaTabella Stampa{TabellaStampa, CampiStampa};

// Opens the table and closes it at once: true when the engine has no such table, false when
// it opened; any other failure goes on to the caller.
bool Mancante(db::Database& archivio, const SchemaTabella& schema) {
    try {
        archivio.OpenRecordset(schema.Nome()).Close();
        return false;
    } catch (const db::ErroreDb& e) {
        if (e.numero() == db::ErroreDb::TabellaNonTrovata)
            return true;
        throw;
    }
}

// Creates the table when missing; true when it was already there.
bool CreaSeMancante(db::Database& archivio, const SchemaTabella& schema, int numeroCampi = -1) {
    if (!Mancante(archivio, schema))
        return true;
    CreaTabellaSchema(archivio, schema, numeroCampi);
    return false;
}

// The browse of the catalogue by municipality and sheet.
void AssicuraIndiceComuneFoglio(db::Database& archivio) {
    if (!HaCampo(archivio, PFCatasto.Nome(), QStringLiteral("Comune")) ||
        !HaCampo(archivio, PFCatasto.Nome(), QStringLiteral("Foglio")))
        return; // not the catalogue's layout: the browse will tell
    db::TableDef tabella = archivio.TableDefs().Item(PFCatasto.Nome());
    const QString nome = QString::fromLatin1(IndiceComuneFoglio);
    for (int i = 0; i < tabella.Indexes().Count(); ++i)
        if (tabella.Indexes().Item(i).Name().compare(nome, Qt::CaseInsensitive) == 0)
            return;
    db::Index indice = tabella.CreateIndex(nome);
    indice.Fields().Append(indice.CreateField(QStringLiteral("Comune")));
    indice.Fields().Append(indice.CreateField(QStringLiteral("Foglio")));
    tabella.Indexes().Append(indice);
}

} // namespace

QString PercorsoArchivio(const QString& cartellaProgramma) {
    return QDir(cartellaProgramma).filePath(QString::fromLatin1(NomeFileArchivio));
}

db::Database ApriArchivio(const QString& cartellaProgramma) {
    // The program folder may be shared: whatever stands at the archive's name now may have been
    // put there since the last opening, at the start or after a repair or compaction.
    VerificaArchivioProgramma(cartellaProgramma);
    const QString percorso = PercorsoArchivio(cartellaProgramma);
    if (!QFileInfo::exists(percorso))
        throw Errore(db::ErroreDb::FileNonTrovato,
                     QStringLiteral("Nella cartella del programma \"%1\" manca l'archivio %2: "
                                    "il programma non può partire senza.")
                         .arg(QDir::toNativeSeparators(cartellaProgramma),
                              QString::fromLatin1(NomeFileArchivio)));
    return db::OpenDatabase(percorso);
}

void CreaArchivio(const QString& percorso) {
    db::CreaDatabaseIntero(percorso, [](db::Database& archivio) {
        AssicuraTabelleArchivio(archivio);
        AggFldPF(archivio);
    });
}

void InstallaArchivio(const QString& cartellaProgramma) {
    const QString archivio = PercorsoArchivio(cartellaProgramma);
    if (QFileInfo::exists(archivio))
        return;
    try {
        CreaArchivio(archivio);
    } catch (const db::ErroreDb& errore) {
        // A copy started at the same instant put its own, as whole as this one, in place first.
        if (errore.numero() != db::ErroreDb::DatabaseEsistente || !QFileInfo::exists(archivio))
            throw;
    }
}

void CreaTabellaCodiciComuni(db::Database& archivio) {
    CreaSeMancante(archivio, CodiciComuni, CampiOriginaliCodiciComuni);
}

void CreaTabellaPFCatasto(db::Database& archivio) {
    if (CreaSeMancante(archivio, PFCatasto) &&
        !HaCampo(archivio, PFCatasto.Nome(), QStringLiteral("Descr_Quota")))
        AggiungiCampiSchema(archivio, PFCatasto, PrimoCampoQuota);
    AssicuraIndiceComuneFoglio(archivio);
}

void CreaTabellaRelazioni(db::Database& archivio) {
    CreaSeMancante(archivio, Relazioni);
}

void CreaTabellaPuntiFiduciali(db::Database& archivio) {
    CreaSeMancante(archivio, PuntiFiduciali);
}

void CreaTabellaStampa(db::Database& archivio) {
    CreaSeMancante(archivio, Stampa);
}

void AssicuraTabelleArchivio(db::Database& archivio) {
    CreaTabellaCodiciComuni(archivio);
    CreaTabellaPFCatasto(archivio);
    CreaTabellaRelazioni(archivio);
    CreaTabellaPuntiFiduciali(archivio);
    CreaTabellaStampa(archivio);
}

void AggFldPF(db::Database& archivio) {
    if (!HaCampo(archivio, CodiciComuni.Nome(), QStringLiteral("Provincia")))
        AggiungiCampiSchema(archivio, CodiciComuni, CampiOriginaliCodiciComuni);
    if (!HaTabella(archivio, Misurate.Nome()))
        CreaTabellaSchema(archivio, Misurate);
}

} // namespace gravo
