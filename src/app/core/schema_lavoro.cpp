#include "app/core/schema_lavoro.h"

#include "app/core/file_lavoro.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/file/cartella_provvisoria.h"
#include "platform/file/eliminazione_file.h"
#include "platform/file/scrittura_file.h"

#include <QFile>
#include <QMutex>
#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <utility>
#include <vector>

namespace gravo {

namespace {

using C = CampoSchema;
using db::dbDate;
using db::dbInteger;
using db::dbLong;
using db::dbSingle;

// `Gravo` identifies the file as a job; its two texts never take the empty text.
constexpr C CampiGravo[] = {{"Versione", db::dbText, 50}, {"Utente", db::dbText, 50}};

constexpr C CampiDatiGenerali[] = {
    C::Contatore("Chiave"),  C::Testo("Descrizione", 30),       C::Testo("Descrizionee", 30),
    C::Memo("Note"),         C::Numero("Data", dbDate),         C::Memo("Relazione"),
    C::Memo("Testo libero"), C::Numero("Tolleranza", dbSingle), C::Testo("Modo calcolo", 1),
};

constexpr C CampiFuoriCentro[] = {
    C::Contatore("Chiave"), C::Testo("Comune", 25),  C::Numero("Foglio", dbInteger),
    C::Testo("Trig", 25),   C::Testo("PF", 25),      C::Testo("X Trig", 14),
    C::Testo("X PF", 14),   C::Testo("Y Trig", 14),  C::Testo("Y PF", 14),
    C::Testo("Hz PF", 14),  C::Testo("Hz Trig", 14), C::Testo("Distanza dal PF", 14),
};

constexpr C CampiPoligonale[] = {
    C::Contatore("Chiave"),     C::Testo("Vertice", 16),    C::Testo("H_Strum", 14),
    C::Testo("I_H_Prisma", 14), C::Testo("I_Distanza", 14), C::Testo("I_Zh/Disl", 14),
    C::Testo("I_Azimut", 14),   C::Testo("A_H_Prisma", 14), C::Testo("A_Distanza", 14),
    C::Testo("A_Zh/Disl", 14),  C::Testo("A_Azimut", 14),
};

constexpr C CampiVerticiIsolati[] = {
    C::Contatore("Chiave"),     C::Testo("Lanciato_da", 16), C::Testo("A_H_Prisma", 14),
    C::Testo("A_Distanza", 14), C::Testo("A_Zh/Disl", 14),   C::Testo("A_Azimut", 14),
    C::Testo("Vertice", 16),    C::Testo("H_Strum", 14),     C::Testo("I_H_Prisma", 14),
    C::Testo("I_Distanza", 14), C::Testo("I_Zh/Disl", 14),   C::Testo("I_Azimut", 14),
};

constexpr C CampiPuntiBattuti[] = {
    C::Chiave(32),
    C::Testo("Vertice", 16),
    C::Testo("Punto", 16),
    C::Testo("Descrizione", 40),
    C::Testo("H_Prisma", 14),
    C::Testo("Distanza", 14),
    C::Testo("Zh/Disl", 14),
    C::Testo("Azimut", 14),
};

constexpr C CampiCoordinatePunti[] = {
    C::Chiave(32),
    C::Testo("Vertice", 16),
    C::Testo("Punto", 16),
    C::Testo("Coordinata_X", 14),
    C::Testo("Coordinata_Y", 14),
    C::Testo("Correzione", 14),
};

constexpr C CampiRelazionePregeo[] = {C::Contatore("Chiave"), C::Memo("Relazione")};

constexpr C CampiVerificaSuperfici[] = {C::Contatore("Chiave"), C::Numero("Scala", dbLong),
                                        C::Memo("Particelle")};

// Creation order: `Gravo`, then the data tables by name.
constexpr std::array<SchemaTabella, 9> Tabelle = {{
    {TabellaGravo, CampiGravo, false, 1},
    {TabellaDatiGenerali, CampiDatiGenerali, true, 1},
    {"Coordinate_punti", CampiCoordinatePunti, true, 0},
    {"Fuori_centro", CampiFuoriCentro, true, 2},
    {"Poligonale", CampiPoligonale, true, 0},
    {"Punti_battuti", CampiPuntiBattuti, true, 0},
    {"Relazione_PREGEO", CampiRelazionePregeo, true, 1},
    {"Verifica_superfici", CampiVerificaSuperfici, true, 0},
    {"Vertici_isolati", CampiVerticiIsolati, true, 0},
}};

using Valori = std::vector<std::pair<QString, QVariant>>;

// The values of a starting row; the tables not named here start with empty rows.
Valori ValoriIniziali(const SchemaTabella& schema, float tolleranza, const QString& modoCalcolo) {
    const QString nome = schema.Nome();
    if (nome == QLatin1String(TabellaGravo))
        return {{QStringLiteral("Versione"), QString::fromLatin1(VersioneCorrente)}};
    if (nome == QLatin1String(TabellaDatiGenerali))
        return {{QStringLiteral("Tolleranza"), tolleranza},
                {QStringLiteral("Modo calcolo"), modoCalcolo}};
    return {};
}

void AggiungiRigheIniziali(db::Database& db, const SchemaTabella& schema, const Valori& valori) {
    if (schema.righeIniziali == 0)
        return;
    db::Recordset rs = db.OpenRecordset(schema.Nome());
    for (int riga = 0; riga < schema.righeIniziali; ++riga) {
        rs.AddNew();
        for (const auto& [campo, valore] : valori)
            rs.Fields(campo).SetValue(valore);
        rs.Update();
    }
    rs.Close();
}

} // namespace

std::span<const SchemaTabella> TabelleLavoro() {
    return Tabelle;
}

const SchemaTabella* SchemaLavoro(const QString& nome) {
    for (const SchemaTabella& schema : Tabelle) {
        if (schema.Nome().compare(nome, Qt::CaseInsensitive) == 0)
            return &schema;
    }
    return nullptr;
}

void CreaTabelleBase(db::Database& db, float tolleranza, const QString& modoCalcolo) {
    for (const SchemaTabella& schema : Tabelle) {
        CreaTabellaSchema(db, schema);
        AggiungiRigheIniziali(db, schema, ValoriIniziali(schema, tolleranza, modoCalcolo));
    }
}

namespace {

db::Database CostruisciLavoroVuoto(const QString& percorso, float tolleranza,
                                   const QString& modoCalcolo) {
    db::Database lavoro = db::CreateDatabase(percorso);
    db::Transazione tabelle(lavoro); // one write to disk for all the tables
    CreaTabelleBase(lavoro, tolleranza, modoCalcolo);
    tabelle.Commit();
    return lavoro;
}

void RimuoviConGiornali(const QString& percorso) {
    for (const QString& giornale : GiornaliDatabase(percorso))
        EliminaFileNormale(giornale);
    EliminaFileNormale(percorso);
}

// The file of an empty job and its tables' definitions.
struct ImmagineLavoro {
    QByteArray file;
    db::DefinizioniFile definizioni;
};

// The empty job, built in a folder of its own and closed, so that its log is folded into its
// file; empty when it could not be built there, and the job is then built in place.
ImmagineLavoro FileLavoroVuoto(float tolleranza, const QString& modoCalcolo) {
    const CartellaProvvisoria cartella;
    if (!cartella.valida())
        return {};
    try {
        const QString percorso = cartella.percorsoFile(QStringLiteral("vuoto.mdb"));
        ImmagineLavoro immagine;
        {
            db::Database lavoro = CostruisciLavoroVuoto(percorso, tolleranza, modoCalcolo);
            QStringList tabelle;
            for (const SchemaTabella& schema : Tabelle)
                tabelle.append(schema.Nome());
            immagine.definizioni = lavoro.LeggiDefinizioni(tabelle);
            lavoro.Close();
        }
        if (!GiornaliDatabase(percorso).isEmpty())
            return {};
        QFile file;
        if (!ApriFileNormale(file, percorso, QIODevice::ReadOnly, Collegamento::Rifiuta))
            return {};
        immagine.file = file.readAll();
        return file.error() == QFileDevice::NoError ? immagine : ImmagineLavoro();
    } catch (const Errore&) {
        return {};
    }
}

// The empty job for the tolerance and mode, built at the first call for them. The tolerance is
// keyed by its bits, so that every value, NaN included, has a key of its own.
ImmagineLavoro ImmagineLavoroVuoto(float tolleranza, const QString& modoCalcolo) {
    static QMutex guardia;
    static std::map<std::pair<quint32, QString>, ImmagineLavoro> immagini;
    const QMutexLocker blocco(&guardia);
    const std::pair chiave{std::bit_cast<quint32>(tolleranza), modoCalcolo};
    if (const auto trovata = immagini.find(chiave); trovata != immagini.end())
        return trovata->second;
    ImmagineLavoro immagine = FileLavoroVuoto(tolleranza, modoCalcolo);
    if (!immagine.file.isEmpty())
        immagini.emplace(chiave, immagine);
    return immagine;
}

} // namespace

db::Database CreaLavoroVuoto(const QString& percorso, float tolleranza,
                             const QString& modoCalcolo) {
    if (QFile::exists(percorso))
        throw db::ErroreDb(db::ErroreDb::DatabaseEsistente, percorso);
    const ImmagineLavoro immagine = ImmagineLavoroVuoto(tolleranza, modoCalcolo);
    if (immagine.file.isEmpty())
        return CostruisciLavoroVuoto(percorso, tolleranza, modoCalcolo);
    ScritturaFile file(percorso);
    file.scrivi(immagine.file);
    file.conferma();
    try {
        db::Database lavoro = db::OpenDatabase(percorso);
        // The file is the empty job's bytes: its tables are those read once from it.
        lavoro.AdottaDefinizioni(immagine.definizioni);
        return lavoro;
    } catch (const Errore&) {
        RimuoviConGiornali(percorso);
        throw;
    }
}

namespace {

constexpr int LarghezzaParteChiave = 16;

// Writes the name, trimmed and in upper case, into the key's 16 places from `posti` when it is
// all ASCII, as nearly every name is; false, with nothing to rely on written, otherwise.
bool ParteChiaveAscii(const QString& nome, QChar* posti) {
    const QStringView parte = QStringView(nome).trimmed();
    for (const QChar c : parte) {
        if (c.unicode() >= 0x80)
            return false;
    }
    const qsizetype n = std::min<qsizetype>(parte.size(), LarghezzaParteChiave);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = parte[i].unicode();
        posti[i] = QChar(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c);
    }
    return true;
}

} // namespace

QString ChiavePunto(const QString& stazione, const QString& punto) {
    // One text made in place for the common case; Qt's own upper case for any other letter.
    QString chiave(2 * LarghezzaParteChiave, u' ');
    if (ParteChiaveAscii(stazione, chiave.data()) &&
        ParteChiaveAscii(punto, chiave.data() + LarghezzaParteChiave))
        return chiave;
    const QChar blank(u' ');
    return stazione.trimmed().toUpper().leftJustified(LarghezzaParteChiave, blank, true) +
           punto.trimmed().toUpper().leftJustified(LarghezzaParteChiave, blank, true);
}

} // namespace gravo
