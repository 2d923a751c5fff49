// The instrument readers and the PREGEO field books: the bytes as the file chosen, read into a
// job through the import the commands use, in the calculation modes of ImpostaModiDiCalcolo.
#include "bersaglio_fuzz.h"
#include "interazione_permissiva.h"
#include "transazione_annullata.h"

#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/db/database.h"
#include "platform/db/db_engine.h"
#include "platform/db/istruzione.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "transfer/core/lettore_pregeo.h"
#include "transfer/core/lettori_registratore.h"

#include <QFile>
#include <QTemporaryDir>

namespace gravo::fuzz {

namespace {

const QString PuntiBattuti = QStringLiteral("Punti_battuti");
constexpr int PrimoCampoNumerico = 4; // H_Prisma, Distanza, Zh/Disl, Azimut
constexpr int CampiPuntiBattuti = 8;

void AggiungiRiga(db::Database& lavoro, const QString& stazione, const QString& punto,
                  const QStringList& numeri) {
    db::Recordset rs = lavoro.OpenRecordset(PuntiBattuti);
    rs.AddNew();
    rs.Fields(0).SetValue(ChiavePunto(stazione, punto));
    rs.Fields(1).SetValue(stazione);
    rs.Fields(2).SetValue(punto);
    for (int k = 0; k < numeri.size(); ++k)
        rs.Fields(PrimoCampoNumerico + k).SetValue(numeri[k]);
    rs.Update();
    rs.Close();
}

// The rows in the order they were written, read by one query: a table recordset would ask
// again for every row it moves to, which costs more than the import it checks. Every field is
// text, and Null reads as the empty text.
std::vector<QStringList> Righe(const db::Database& lavoro) {
    std::vector<QStringList> righe;
    lavoro.ScorriRighe(QStringLiteral("SELECT * FROM ") + PuntiBattuti +
                           QStringLiteral(" ORDER BY rowid"),
                       {}, [&righe](const db::Istruzione& riga) {
                           QStringList campi;
                           campi.reserve(CampiPuntiBattuti);
                           for (int i = 0; i < CampiPuntiBattuti; ++i)
                               campi.append(riga.Testo(i));
                           righe.push_back(std::move(campi));
                           return true;
                       });
    return righe;
}

// One job for the whole run, holding a station row and a reading of an earlier import, so that
// a file naming the same station or point meets them. Each input works inside a transaction
// rolled back after it, so every input finds the job as it was made (`iniziali`). The file the
// readers read stays open for the run, each input written over the one before.
struct LavoroFuzz {
    LavoroFuzz()
        : percorso(cartella.filePath(QStringLiteral("LAVORO.mdb"))),
          file(cartella.filePath(QStringLiteral("LETTURE.DAT"))), scritto(file),
          lavoro(db::CreateDatabase(percorso)) {
        if (!scritto.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            qFatal("file di prova non aperto: %s", qPrintable(file));
        CreaTabelleBase(lavoro, 0.03f, QStringLiteral("I"));
        AggiungiRiga(lavoro, QStringLiteral("100"), QString(), {QStringLiteral("1.550")});
        AggiungiRiga(lavoro, QStringLiteral("100"), QStringLiteral("1"),
                     {QStringLiteral("1.300"), QStringLiteral("45.210"), QStringLiteral("99.8750"),
                      QStringLiteral("123.4560")});
        iniziali = Righe(lavoro);
    }

    QTemporaryDir cartella;
    QString percorso;
    QString file;
    QFile scritto;
    db::Database lavoro;
    std::vector<QStringList> iniziali; // the rows every input starts from
};

LavoroFuzz& Lavoro() {
    static LavoroFuzz lavoro;
    return lavoro;
}

bool ScriviFile(QFile& file, std::span<const std::uint8_t> dati) {
    if (!file.resize(0) || !file.seek(0))
        return false;
    const auto scritti =
        file.write(reinterpret_cast<const char*>(dati.data()), static_cast<qint64>(dati.size()));
    return scritti == static_cast<qint64>(dati.size());
}

// Every stored number of the table reads as one. Only the numeric fields of a row are read,
// and its key when one of them breaks the rule.
Violazione NumeriLeggibili(const db::Database& lavoro) {
    Violazione violazione;
    lavoro.ScorriRighe(QStringLiteral("SELECT * FROM ") + PuntiBattuti, {},
                       [&violazione](const db::Istruzione& riga) {
                           for (int i = PrimoCampoNumerico; i < CampiPuntiBattuti; ++i) {
                               const QString campo = riga.Testo(i);
                               if (!NumeroValido(campo)) {
                                   violazione =
                                       QStringLiteral("campo %1 della riga \"%2\" non numerico: "
                                                      "\"%3\"")
                                           .arg(i)
                                           .arg(riga.Testo(0), campo);
                                   return false;
                               }
                           }
                           return true;
                       });
    return violazione;
}

// Either the import is refused with a message and the table is as before, or every stored
// number reads as one.
Violazione Importa(const LettoreRegistratore& lettore, const QString& modo) {
    LavoroFuzz& job = Lavoro();
    const TransazioneAnnullata esterna(job.lavoro);
    InterazionePermissiva interazione;
    try {
        ImportaLetture(job.lavoro, PuntiBattuti, lettore, job.file, modo, PiGrecoProgramma,
                       interazione);
    } catch (const Errore& errore) {
        if (errore.descrizione().trimmed().isEmpty())
            return QStringLiteral("importazione rifiutata senza messaggio");
        if (Righe(job.lavoro) != job.iniziali)
            return QStringLiteral("importazione rifiutata ma lavoro cambiato: ") +
                   errore.descrizione();
        return std::nullopt;
    }
    return NumeriLeggibili(job.lavoro);
}

ModiDiCalcolo modiDiCalcolo = ModiDiCalcolo::Entrambi;

// The mode of an input read in one: a bit of its FNV-1a hash, so that any change of its bytes
// may turn it to the other, and the same input is always read in the same one.
const char* ModoDellIngresso(std::span<const std::uint8_t> dati) {
    std::uint32_t hash = 2166136261U;
    for (const std::uint8_t byte : dati)
        hash = (hash ^ byte) * 16777619U;
    return (hash & 0x80000000U) != 0 ? "R" : "I";
}

Violazione ImportaNeiModi(const LettoreRegistratore& lettore, std::span<const std::uint8_t> dati) {
    if (!ScriviFile(Lavoro().scritto, dati))
        return QStringLiteral("file di prova non scritto");
    const std::vector<const char*> modi = modiDiCalcolo == ModiDiCalcolo::Entrambi
                                              ? std::vector<const char*>{"I", "R"}
                                              : std::vector<const char*>{ModoDellIngresso(dati)};
    for (const char* modo : modi) {
        if (Violazione violazione = Importa(lettore, QString::fromLatin1(modo)))
            return QStringLiteral("modo ") + QString::fromLatin1(modo) + QStringLiteral(": ") +
                   *violazione;
    }
    return std::nullopt;
}

} // namespace

Violazione FuzzLettore(int codice, std::span<const std::uint8_t> dati) {
    return ImportaNeiModi(Lettore(codice), dati);
}

Violazione FuzzPregeo(int versione, std::span<const std::uint8_t> dati) {
    const LettoreRegistratore lettore{QStringLiteral("Tutti i file (*.*)|*.*"),
                                      QStringLiteral("PREGEO %1").arg(versione),
                                      versione == 7 ? LeggiPregeo7 : LeggiPregeo8};
    return ImportaNeiModi(lettore, dati);
}

void ImpostaModiDiCalcolo(ModiDiCalcolo modi) {
    modiDiCalcolo = modi;
}

} // namespace gravo::fuzz
