// Reading a damaged SQLite file table by table. A damaged page makes every statement that
// reaches it fail, so a table is read in key order until the first failure, then the first
// readable key after the damaged stretch is searched (SQLite seeks a key through the table's
// upper pages only, so a seek beyond a damaged leaf succeeds) and reading goes on from there.
#include "platform/db/ricostruzione.h"

#include "platform/db/connessione.h"
#include "platform/db/errore_db.h"
#include "platform/db/metadati.h"
#include "platform/db/nomi_sql.h"

#include <QSet>
#include <algorithm>
#include <limits>
#include <optional>

namespace gravo::db {

namespace {

constexpr qint64 ChiaveMassima = std::numeric_limits<qint64>::max();

// What a seek for the first row at or after a key found.
struct Ricerca {
    bool leggibile = false;        // false: the seek reached a damaged page
    std::optional<qint64> trovata; // the row's key; none past the table's last row
};

class LetturaTabella {
public:
    LetturaTabella(Connessione& sorgente, const DefinizioneTabella& tabella)
        : sorgente_(sorgente), nome_(NomeSql(tabella.nome)) {}

    Ricerca Cerca(qint64 da) {
        try {
            Istruzione cerca = sorgente_.PreparaUnica(
                QStringLiteral("SELECT rowid FROM %1 NOT INDEXED WHERE rowid >= ? ORDER BY rowid "
                               "LIMIT 1")
                    .arg(nome_));
            cerca.Lega({da});
            if (!cerca.Passo())
                return {true, std::nullopt};
            return {true, cerca.Intero(0)};
        } catch (const ErroreDb&) {
            return {};
        }
    }

    // The first readable row after `ultima`, the last row read: the keys just after it lie on
    // the damaged page, those beyond it do not. Doubling steps find a readable key, halving
    // ones the first. None when nothing after `ultima` can be read.
    std::optional<Ricerca> PrimaLeggibileDopo(qint64 ultima) {
        qint64 illeggibile = ultima;
        qint64 passo = 1;
        qint64 prova = 0;
        Ricerca esito;
        for (;;) {
            prova = passo > ChiaveMassima - ultima ? ChiaveMassima : ultima + passo;
            esito = Cerca(prova);
            if (esito.leggibile)
                break;
            if (prova == ChiaveMassima)
                return std::nullopt;
            illeggibile = prova;
            passo = passo > ChiaveMassima / 2 ? ChiaveMassima : passo * 2;
        }
        while (prova - illeggibile > 1) {
            const qint64 mezzo = illeggibile + (prova - illeggibile) / 2;
            const Ricerca m = Cerca(mezzo);
            if (m.leggibile) {
                prova = mezzo;
                esito = m;
            } else {
                illeggibile = mezzo;
            }
        }
        return esito;
    }

    // The row keys that an index lists, when the whole index can be read.
    std::optional<QSet<qint64>> ChiaviIndice(const DefinizioneIndice& indice) {
        try {
            Istruzione elenco = sorgente_.PreparaUnica(
                QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2 ORDER BY %3")
                    .arg(nome_, NomeSql(indice.nomeSqlite), NomeSql(indice.campi.first())));
            QSet<qint64> chiavi;
            while (elenco.Passo())
                chiavi.insert(elenco.Intero(0));
            return chiavi;
        } catch (const ErroreDb&) {
            return std::nullopt;
        }
    }

private:
    Connessione& sorgente_;
    QString nome_;
};

class CopiaTabella {
public:
    CopiaTabella(Connessione& sorgente, Connessione& nuova, const DefinizioneTabella& tabella)
        : sorgente_(sorgente), nuova_(nuova), tabella_(tabella), lettura_(sorgente, tabella) {
        QStringList colonne;
        QStringList segni;
        for (const DefinizioneCampo& campo : tabella.campi) {
            colonne << NomeSql(campo.nome);
            segni << QStringLiteral("?");
        }
        colonne_ = colonne.join(QStringLiteral(", "));
        inserisci_ = QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                         .arg(NomeSql(tabella.nome), colonne_, segni.join(QStringLiteral(", ")));
    }

    RighePerse Copia() {
        std::optional<qint64> da = std::numeric_limits<qint64>::min();
        while (da)
            da = CopiaTratto(*da);
        return Perse();
    }

private:
    // Copies rows from the key `da` on until the end or a damaged page; gives the key to go
    // on from, none at the end.
    std::optional<qint64> CopiaTratto(qint64 da) {
        Istruzione lettura = sorgente_.PreparaUnica(
            QStringLiteral("SELECT rowid, %1 FROM %2 NOT INDEXED WHERE rowid >= ? ORDER BY rowid")
                .arg(colonne_, NomeSql(tabella_.nome)));
        lettura.Lega({da});
        bool letta = false;
        for (;;) {
            bool riga = false;
            try {
                riga = lettura.Passo();
            } catch (const ErroreDb&) {
                // Keys are searched after the last row read, or after the key this stretch
                // began with when not even that row could be read (the program's keys are
                // above 0).
                return Salta(letta ? *ultima_ : std::max<qint64>(da, 0));
            }
            if (!riga)
                return std::nullopt;
            Inserisci(lettura);
            letta = true;
        }
    }

    void Inserisci(const Istruzione& lettura) {
        QVariantList valori;
        for (int i = 1; i < lettura.Colonne(); ++i)
            valori << lettura.Colonna(i);
        const qint64 chiave = lettura.Intero(0);
        ultima_ = chiave;
        lettaDopoTratto_ = true;
        nuova_.Esegui(inserisci_, valori);
        // A row whose key a row read before already holds cannot go in: it is lost.
        if (nuova_.RigheModificate() == 1)
            lette_.insert(chiave);
        else
            ++scartate_;
    }

    // After a damaged page: the stretch up to the next readable row is lost. Two damaged
    // stretches with no row read between them are one.
    std::optional<qint64> Salta(qint64 cercaDopo) {
        const std::optional<Ricerca> prossima = lettura_.PrimaLeggibileDopo(cercaDopo);
        const std::optional<qint64> riprendi = prossima ? prossima->trovata : std::nullopt;
        if (!tratti_.empty() && !lettaDopoTratto_)
            tratti_.back().prossima = riprendi;
        else
            tratti_.push_back({ultima_.value_or(0), riprendi});
        lettaDopoTratto_ = false;
        return riprendi;
    }

    RighePerse Perse() {
        RighePerse perse{tabella_.nome, scartate_, false, false};
        if (tratti_.empty())
            return perse;
        for (const DefinizioneIndice& indice : tabella_.indici) {
            if (indice.nomeSqlite.isEmpty())
                continue;
            if (const auto chiavi = lettura_.ChiaviIndice(indice)) {
                perse.righe = 0;
                for (qint64 chiave : *chiavi)
                    perse.righe += lette_.contains(chiave) ? 0 : 1;
                return perse;
            }
        }
        // No index to count them by: the keys of each stretch, up to the table's last key
        // ever given where the stretch runs to the end.
        perse.alPiu = true;
        const std::optional<qint64> ultimaData = UltimaChiaveData();
        for (const auto& [dopo, prossima] : tratti_) {
            if (prossima)
                perse.righe += *prossima - dopo - 1;
            else if (ultimaData && *ultimaData > dopo)
                perse.righe += *ultimaData - dopo;
            else if (!ultimaData)
                perse.ignote = true;
        }
        return perse;
    }

    // The last key of a counter as SQLite keeps it, when it can be read.
    std::optional<qint64> UltimaChiaveData() {
        try {
            Istruzione seq = sorgente_.PreparaUnica(
                QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
            seq.Lega({tabella_.nome});
            if (seq.Passo())
                return seq.Intero(0);
        } catch (const ErroreDb&) {
        }
        return std::nullopt;
    }

    struct Tratto {
        qint64 dopo;                    // the last key read before it
        std::optional<qint64> prossima; // the first key read after it; none to the end
    };

    Connessione& sorgente_;
    Connessione& nuova_;
    const DefinizioneTabella& tabella_;
    LetturaTabella lettura_;
    QString colonne_;
    QString inserisci_;
    std::optional<qint64> ultima_;
    bool lettaDopoTratto_ = false;
    QSet<qint64> lette_;
    qint64 scartate_ = 0;
    std::vector<Tratto> tratti_;
};

bool HaContatore(const DefinizioneTabella& tabella) {
    return std::any_of(tabella.campi.begin(), tabella.campi.end(),
                       [](const DefinizioneCampo& c) { return c.contatore(); });
}

// A counter never gives a key again: the new file goes on from the old file's last key.
void RiportaContatore(Connessione& sorgente, Connessione& nuova, const QString& tabella) {
    qint64 ultima = 0;
    try {
        Istruzione seq =
            sorgente.PreparaUnica(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
        seq.Lega({tabella});
        if (seq.Passo())
            ultima = seq.Intero(0);
    } catch (const ErroreDb&) {
        return; // the rows copied keep the counter where they left it
    }
    nuova.Esegui(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                 {ultima, tabella});
    if (nuova.RigheModificate() == 0 && ultima > 0)
        nuova.Esegui(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                     {tabella, ultima});
}

} // namespace

std::vector<RighePerse> RicostruisciRigaPerRiga(Connessione& sorgente,
                                                const std::shared_ptr<Connessione>& nuova) {
    std::vector<DefinizioneTabella> tabelle;
    for (const QString& nome : NomiTabelle(sorgente))
        tabelle.push_back(CaricaTabella(sorgente, nome));
    for (const DefinizioneTabella& tabella : tabelle)
        CreaTabella(nuova, tabella);
    std::vector<RighePerse> perse;
    nuova->Esegui(QStringLiteral("BEGIN"));
    try {
        for (const DefinizioneTabella& tabella : tabelle) {
            CopiaTabella copia(sorgente, *nuova, tabella);
            const RighePerse tabellaPerse = copia.Copia();
            if (tabellaPerse.righe > 0 || tabellaPerse.ignote)
                perse.push_back(tabellaPerse);
            if (HaContatore(tabella))
                RiportaContatore(sorgente, *nuova, tabella.nome);
        }
        nuova->Esegui(QStringLiteral("COMMIT"));
    } catch (...) {
        // Undone without a word of its own: SQLite may have undone it already, and the
        // failure to report is the copy's.
        nuova->AnnullaTransazione();
        throw;
    }
    return perse;
}

} // namespace gravo::db
