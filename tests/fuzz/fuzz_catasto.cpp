// The cadastral office's files: the bytes as a fiducial-point catalogue (.TAF) or a list of
// measured distances (.DIS), imported into an archive that already holds a point and a distance.
// A refused file leaves both tables as they were, with a message; an accepted one stores only
// finite numbers. Each input works in a transaction rolled back after it, so the next finds
// the two rows again.
#include "bersaglio_fuzz.h"
#include "transazione_annullata.h"

#include "../fiducial/core/righe_catasto_prova.h"

#include "app/core/archivio.h"
#include "fiducial/core/importa_catasto.h"
#include "interazione_permissiva.h"
#include "platform/db/database.h"
#include "platform/db/db_engine.h"
#include "platform/db/recordset.h"
#include "platform/errore.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace gravo::fuzz {

namespace {

class SenzaAvanzamento : public AvanzamentoCatasto {
public:
    void Inizia() override {}
    bool Segnala(int) override { return true; }
    void Termina() override {}
};

bool Numerico(int tipo) {
    return tipo == db::dbInteger || tipo == db::dbLong || tipo == db::dbSingle ||
           tipo == db::dbDouble;
}

// Every row of both tables as text, and whether any number stored is not finite.
struct Contenuto {
    QString righe;
    bool nonFinito = false;
};

Contenuto Leggi(db::Database& archivio) {
    Contenuto contenuto;
    for (const char* tabella : {TabellaPFCatasto, TabellaMisurate}) {
        db::Recordset rs = archivio.OpenRecordset(QString::fromLatin1(tabella));
        for (; !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < rs.Fields().Count(); ++i) {
                const db::Field campo = rs.Fields(i);
                const QVariant valore = campo.Value();
                if (Numerico(campo.Type()) && !valore.isNull() && !std::isfinite(valore.toDouble()))
                    contenuto.nonFinito = true;
                contenuto.righe += valore.toString() + u'\t';
            }
            contenuto.righe += u'\n';
        }
    }
    return contenuto;
}

// The archive's two starting rows, imported from the seeds' own lines.
void Riempi(db::Database& archivio, const QString& cartella) {
    for (const char* tabella : {TabellaPFCatasto, TabellaMisurate})
        archivio.Execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabella));
    const auto importa = [&](TipoCatasto tipo, const char* nome, const QByteArray& riga) {
        const QString file = cartella + u'/' + QString::fromLatin1(nome);
        QFile uscita(file);
        if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            uscita.write(riga) != riga.size())
            throw Errore(0, QStringLiteral("file di prova non scritto"));
        uscita.close();
        InterazionePermissiva interazione;
        SenzaAvanzamento avanzamento;
        ImportaFileCatasto(archivio, tipo, {file}, interazione, avanzamento);
    };
    importa(TipoCatasto::PFCatasto, "INIZIO.TAF",
            (prova::RigaTaf(QStringLiteral("A001"), QStringLiteral("     12"),
                            QStringLiteral("    1")) +
             QStringLiteral("\r\n"))
                .toLatin1());
    importa(TipoCatasto::Misurate, "INIZIO.DIS",
            (prova::RigaDis(QStringLiteral("A001"), QStringLiteral("  1"), QStringLiteral("A001"),
                            QStringLiteral("  2"), QStringLiteral("   123.456")) +
             QStringLiteral("\r\n"))
                .toLatin1());
}

db::Database NuovoArchivio(const QTemporaryDir& cartella) {
    const QString percorso = cartella.filePath(QStringLiteral("GRAVO.MDB"));
    CreaArchivio(percorso);
    return db::OpenDatabase(percorso);
}

struct Archivio {
    Archivio() {
        Riempi(database, cartella.path());
        iniziale = Leggi(database).righe;
    }
    QTemporaryDir cartella;
    db::Database database = NuovoArchivio(cartella);
    QString iniziale;
};

Violazione FuzzCatasto(TipoCatasto tipo, const char* nome, std::span<const std::uint8_t> dati) {
    static Archivio archivio;
    const QString file = archivio.cartella.filePath(QString::fromLatin1(nome));
    QFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        uscita.write(reinterpret_cast<const char*>(dati.data()),
                     static_cast<qint64>(dati.size())) != static_cast<qint64>(dati.size()))
        return QStringLiteral("file di prova non scritto");
    uscita.close();
    InterazionePermissiva interazione;
    SenzaAvanzamento avanzamento;
    // The import's own transaction nests in this one, whose rollback gives the next input the
    // two starting rows again.
    const TransazioneAnnullata esterna(archivio.database);
    try {
        ImportaFileCatasto(archivio.database, tipo, {file}, interazione, avanzamento);
    } catch (const Errore& errore) {
        if (errore.descrizione().trimmed().isEmpty())
            return QStringLiteral("file rifiutato senza messaggio");
        if (Leggi(archivio.database).righe != archivio.iniziale)
            return QStringLiteral("file rifiutato ma archivio cambiato");
        return std::nullopt;
    }
    if (Leggi(archivio.database).nonFinito)
        return QStringLiteral("numero non finito nell'archivio");
    return std::nullopt;
}

} // namespace

Violazione FuzzTaf(std::span<const std::uint8_t> dati) {
    return FuzzCatasto(TipoCatasto::PFCatasto, "PROVA.TAF", dati);
}

Violazione FuzzDis(std::span<const std::uint8_t> dati) {
    return FuzzCatasto(TipoCatasto::Misurate, "PROVA.DIS", dati);
}

} // namespace gravo::fuzz
