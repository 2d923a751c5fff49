// The conversion of a version-3 job set. One input holds the whole set: each file of it starts
// at a line "%%% EXT" (grv, dat, rel, lib, rtd, rtf), so the fuzzer changes files and their
// mix together. The set is converted into a new job as the utilities command does.
#include "bersaglio_fuzz.h"

#include "app/core/file_lavoro.h"
#include "compute/core/conversione_versione3.h"
#include "platform/errore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <sqlite3.h>

namespace gravo::fuzz {

namespace {

const QByteArray Separatore = "%%% ";

// The numbers-as-text fields of the tables a set fills.
struct CampiNumerici {
    const char* tabella;
    QStringList campi;
};

const std::vector<CampiNumerici>& TabelleNumeriche() {
    static const std::vector<CampiNumerici> tabelle = {
        {"Fuori_centro",
         {"X Trig", "X PF", "Y Trig", "Y PF", "Hz PF", "Hz Trig", "Distanza dal PF"}},
        {"Poligonale",
         {"H_Strum", "I_H_Prisma", "I_Distanza", "I_Zh/Disl", "I_Azimut", "A_H_Prisma",
          "A_Distanza", "A_Zh/Disl", "A_Azimut"}},
        {"Vertici_isolati",
         {"H_Strum", "I_H_Prisma", "I_Distanza", "I_Zh/Disl", "I_Azimut", "A_H_Prisma",
          "A_Distanza", "A_Zh/Disl", "A_Azimut"}},
        {"Punti_battuti", {"H_Prisma", "Distanza", "Zh/Disl", "Azimut"}},
        {"Coordinate_punti", {"Coordinata_X", "Coordinata_Y", "Correzione"}},
    };
    return tabelle;
}

// Writes the files of the set that the input holds, as SET.<ext>, into `scritti` (sorted, each
// name once); false when one could not be written.
bool ScriviSet(const QDir& cartella, const QByteArray& testo, QStringList& scritti) {
    qsizetype inizio = testo.startsWith(Separatore) ? 0 : testo.indexOf("\n" + Separatore);
    while (inizio >= 0) {
        if (testo[inizio] == '\n')
            ++inizio;
        const qsizetype fineRiga = testo.indexOf('\n', inizio);
        if (fineRiga < 0)
            break;
        const QByteArray estensione =
            testo.mid(inizio + Separatore.size(), fineRiga - inizio - Separatore.size()).trimmed();
        qsizetype prossimo = testo.indexOf("\n" + Separatore, fineRiga);
        const QByteArray contenuto =
            testo.mid(fineRiga + 1, prossimo < 0 ? -1 : prossimo + 1 - (fineRiga + 1));
        inizio = prossimo;
        if (estensione.isEmpty() || estensione.size() > 3 ||
            !QByteArray("grvdatrellibrtdrtf").contains(estensione.toLower()))
            continue;
        const QString nome = QStringLiteral("SET.") + QString::fromLatin1(estensione);
        QFile file(cartella.filePath(nome));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(contenuto) != contenuto.size())
            return false;
        scritti.append(nome);
    }
    scritti.sort();
    scritti.removeDuplicates();
    return true;
}

// A connection of the check's own, through SQLite itself rather than the program's layer, whose
// opening (the log's mode, statements and table definitions read afresh) the conversion has
// already been through. The job is closed and one whole file (the caller checked that no log
// is left), so it is opened as a file nothing changes: no lock, no log, no shared memory.
class LetturaLavoro {
public:
    explicit LetturaLavoro(const QString& percorso) {
        QUrl indirizzo = QUrl::fromLocalFile(percorso);
        indirizzo.setQuery(QStringLiteral("immutable=1"));
        const int rc = sqlite3_open_v2(indirizzo.toEncoded().constData(), &db_,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK)
            errore_ = Messaggio();
    }
    ~LetturaLavoro() { sqlite3_close_v2(db_); }
    LetturaLavoro(const LetturaLavoro&) = delete;
    LetturaLavoro& operator=(const LetturaLavoro&) = delete;

    Violazione Fallimento() const { return errore_; }

    // Runs `sql`, calling `riga` with each row until it returns a violation; a failure of
    // SQLite's is one too.
    template <typename Riga> Violazione Scorri(const QByteArray& sql, Riga&& riga) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), static_cast<int>(sql.size()), &stmt,
                               nullptr) != SQLITE_OK)
            return Messaggio();
        Violazione violazione;
        int rc = SQLITE_ROW;
        while (!violazione && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
            violazione = riga(stmt);
        if (!violazione && rc != SQLITE_DONE)
            violazione = Messaggio();
        sqlite3_finalize(stmt);
        return violazione;
    }

private:
    QString Messaggio() const {
        return QStringLiteral("lavoro non leggibile: ") +
               QString::fromUtf8(db_ != nullptr ? sqlite3_errmsg(db_) : "memoria esaurita");
    }

    sqlite3* db_ = nullptr;
    Violazione errore_;
};

// The fields of each table read by one query; every one of them is text, and Null reads as the
// empty text, as the program reads them.
Violazione NumeriLeggibili(const QString& percorso) {
    LetturaLavoro lavoro(percorso);
    if (lavoro.Fallimento())
        return lavoro.Fallimento();
    for (const CampiNumerici& tabella : TabelleNumeriche()) {
        QStringList colonne;
        for (const QString& campo : tabella.campi)
            colonne.append(u'"' + campo + u'"');
        const QByteArray sql = "SELECT " + colonne.join(u',').toUtf8() + " FROM " + tabella.tabella;
        const Violazione violazione = lavoro.Scorri(sql, [&](sqlite3_stmt* riga) -> Violazione {
            for (int i = 0; i < tabella.campi.size(); ++i) {
                const QString valore =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(riga, i)),
                                      sqlite3_column_bytes(riga, i));
                if (!NumeroValido(valore))
                    return QString::fromLatin1(tabella.tabella) + u'.' + tabella.campi[i] +
                           QStringLiteral(" non numerico: \"") + valore + u'"';
            }
            return std::nullopt;
        });
        if (violazione)
            return violazione;
    }
    return std::nullopt;
}

} // namespace

Violazione FuzzVersione3(std::span<const std::uint8_t> dati) {
    QTemporaryDir temporanea;
    const QDir cartella(temporanea.path());
    QStringList set;
    if (!ScriviSet(cartella,
                   QByteArray(reinterpret_cast<const char*>(dati.data()),
                              static_cast<qsizetype>(dati.size())),
                   set))
        return QStringLiteral("set di prova non scritto");
    const QString lavoro = cartella.filePath(QStringLiteral("LAVORO.mdb"));
    try {
        ConvertiVersione3(cartella.filePath(QStringLiteral("SET")), lavoro, 0.03f,
                          QStringLiteral("I"));
    } catch (const Errore& errore) {
        if (errore.descrizione().trimmed().isEmpty())
            return QStringLiteral("conversione rifiutata senza messaggio");
        QStringList lasciati = cartella.entryList(QDir::Files | QDir::Hidden);
        lasciati.sort();
        if (lasciati != set)
            return QStringLiteral("conversione rifiutata ma file lasciati: ") + lasciati.join(u' ');
        return std::nullopt;
    }
    // The job closed is one whole file: neither its log nor the temporary job is left.
    QStringList lasciati = GiornaliDatabase(lavoro);
    if (const QString provvisorio = lavoro + QStringLiteral(".conversione");
        QFileInfo::exists(provvisorio))
        lasciati.append(provvisorio);
    if (!lasciati.isEmpty())
        return QStringLiteral("conversione riuscita ma file lasciati: ") + lasciati.join(u' ');
    return NumeriLeggibili(lavoro);
}

} // namespace gravo::fuzz
