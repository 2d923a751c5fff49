// Reading a damaged SQLite file table by table. A damaged page makes every statement that
// reaches it fail, so a table is read in key order until the first failure, then the first
// readable key after the damaged stretch is searched (SQLite seeks a key through the table's
// upper pages only, so a seek beyond a damaged leaf succeeds) and reading goes on from there.
#include "platform/db/ricostruzione.h"

#include "platform/db/connessione.h"
#include "platform/db/errore_db.h"
#include "platform/db/metadati.h"
#include "platform/db/nomi_sql.h"

#include <QHash>
#include <QSet>
#include <QStringList>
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
        if (!ConRowid())
            return CopiaIntera();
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

    // Each value goes in with the storage class the engine gave it (Colonna): an integer
    // stays an integer in a column of no type, a blob a blob.
    bool InserisciValori(const Istruzione& lettura, int prima) {
        QVariantList valori;
        for (int i = prima; i < lettura.Colonne(); ++i)
            valori << lettura.Colonna(i);
        nuova_.Esegui(inserisci_, valori);
        return nuova_.RigheModificate() == 1;
    }

    void Inserisci(const Istruzione& lettura) {
        const qint64 chiave = lettura.Intero(0);
        ultima_ = chiave;
        lettaDopoTratto_ = true;
        // A row whose key a row read before already holds cannot go in: it is lost.
        if (InserisciValori(lettura, 1))
            lette_.insert(chiave);
        else
            ++scartate_;
    }

    // Whether the table's rows have a row id to read them by: not so in a table made WITHOUT
    // ROWID by another program.
    bool ConRowid() {
        try {
            sorgente_.PreparaUnica(
                QStringLiteral("SELECT rowid FROM %1 LIMIT 0").arg(NomeSql(tabella_.nome)));
            return true;
        } catch (const ErroreDb&) {
            return false;
        }
    }

    // A table without row ids, read in one pass: rows after a damaged page cannot be sought,
    // and how many there were cannot be known.
    RighePerse CopiaIntera() {
        RighePerse perse{tabella_.nome, 0, false, false};
        Istruzione lettura = sorgente_.PreparaUnica(
            QStringLiteral("SELECT %1 FROM %2").arg(colonne_, NomeSql(tabella_.nome)));
        for (;;) {
            try {
                if (!lettura.Passo())
                    break;
            } catch (const ErroreDb&) {
                perse.ignote = true;
                break;
            }
            if (!InserisciValori(lettura, 0))
                ++perse.righe;
        }
        return perse;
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

// An entry of SQLite's schema.
struct OggettoSchema {
    QString tipo; // "table", "index", "view", "trigger"
    QString nome;
    QString tabella;
    QString sql;
};

// Every entry that has a text to make it with, in the order they were made (a view made over
// another view comes after it). The indexes SQLite makes for a table's own constraints have
// none: the table's text makes them again.
std::vector<OggettoSchema> OggettiSchema(Connessione& connessione) {
    Istruzione elenco = connessione.PreparaUnica(
        QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema "
                       "WHERE sql IS NOT NULL ORDER BY rowid"));
    std::vector<OggettoSchema> oggetti;
    while (elenco.Passo())
        oggetti.push_back({elenco.Testo(0), elenco.Testo(1), elenco.Testo(2), elenco.Testo(3)});
    return oggetti;
}

QString Chiave(const QString& nome) {
    return nome.toLower();
}

// The names (in lower case) of the schema's entries of `connessione`.
QSet<QString> NomiSchema(Connessione& connessione) {
    QSet<QString> nomi;
    Istruzione elenco = connessione.PreparaUnica(QStringLiteral("SELECT name FROM sqlite_schema"));
    while (elenco.Passo())
        nomi.insert(Chiave(elenco.Testo(0)));
    return nomi;
}

// The tables the layer keeps definitions of: the program's own.
QSet<QString> TabelleDelProgramma(Connessione& connessione) {
    QSet<QString> tabelle;
    if (!connessione.MetadatiPresenti())
        return tabelle;
    Istruzione elenco = connessione.PreparaUnica(
        QStringLiteral("SELECT DISTINCT tabella FROM %1").arg(NomeSql(TabellaCampi)));
    while (elenco.Passo())
        tabelle.insert(Chiave(elenco.Testo(0)));
    return tabelle;
}

// The SQLite indexes that the layer made for the indexes of its tables, by index name, with
// their table's.
QHash<QString, QString> IndiciDelProgramma(Connessione& connessione) {
    QHash<QString, QString> indici;
    if (!connessione.MetadatiPresenti())
        return indici;
    Istruzione elenco = connessione.PreparaUnica(
        QStringLiteral("SELECT DISTINCT nome_sqlite, tabella FROM %1 WHERE nome_sqlite IS NOT NULL")
            .arg(NomeSql(TabellaIndici)));
    while (elenco.Passo())
        indici.insert(Chiave(elenco.Testo(0)), Chiave(elenco.Testo(1)));
    return indici;
}

// The tables a virtual table keeps its data in, which it makes itself: they go with it.
QSet<QString> TabelleOmbra(Connessione& connessione) {
    QSet<QString> ombre;
    try {
        Istruzione elenco = connessione.PreparaUnica(QStringLiteral(
            "SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'shadow'"));
        while (elenco.Passo())
            ombre.insert(Chiave(elenco.Testo(0)));
    } catch (const ErroreDb&) {
        // an engine that does not list them, or a module it lacks: none known
    }
    return ombre;
}

RighePerse::Genere GenereDi(const QString& tipo) {
    if (tipo == QLatin1String("index"))
        return RighePerse::Genere::Indice;
    if (tipo == QLatin1String("view"))
        return RighePerse::Genere::Vista;
    if (tipo == QLatin1String("trigger"))
        return RighePerse::Genere::Trigger;
    return RighePerse::Genere::Tabella;
}

RighePerse NonRiportato(const OggettoSchema& oggetto) {
    RighePerse perso{oggetto.nome, 0, false, false};
    perso.nonRiportato = true;
    perso.genere = GenereDi(oggetto.tipo);
    return perso;
}

// Whether `sql` is the text that makes an entry of the kind `tipo`, as SQLite keeps it: the
// file is input like any other, and its schema may say anything.
bool TestoDelGenere(const QString& tipo, const QString& sql) {
    const QString testo = sql.simplified().toUpper();
    if (tipo == QLatin1String("table"))
        return testo.startsWith(QLatin1String("CREATE TABLE "));
    if (tipo == QLatin1String("index"))
        return testo.startsWith(QLatin1String("CREATE INDEX ")) ||
               testo.startsWith(QLatin1String("CREATE UNIQUE INDEX "));
    if (tipo == QLatin1String("view"))
        return testo.startsWith(QLatin1String("CREATE VIEW "));
    if (tipo == QLatin1String("trigger"))
        return testo.startsWith(QLatin1String("CREATE TRIGGER "));
    return false;
}

// Makes the entry again in `nuova` by its own text, in a savepoint of its own: false, with
// nothing made, when the new file does not take it (a collation or a module it lacks, a table
// it refers to that is missing) or when the text makes anything but that entry.
bool CreaDaSchema(Connessione& nuova, const OggettoSchema& oggetto) {
    if (!TestoDelGenere(oggetto.tipo, oggetto.sql))
        return false;
    nuova.Esegui(QStringLiteral("SAVEPOINT riporto"));
    bool fatto = false;
    try {
        nuova.PreparaUnica(oggetto.sql).Esegui();
        Istruzione cerca = nuova.PreparaUnica(
            QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = ? AND name = ?"));
        cerca.Lega({oggetto.tipo, oggetto.nome});
        fatto = cerca.Passo() && cerca.Intero(0) == 1;
    } catch (const ErroreDb&) {
        fatto = false;
    }
    if (!fatto)
        nuova.Esegui(QStringLiteral("ROLLBACK TO riporto"));
    nuova.Esegui(QStringLiteral("RELEASE riporto"));
    return fatto;
}

// The layer's definitions of a table carried over, where the old file had some (a table of an
// earlier version of the program that the new file has not).
void RiportaDefinizioni(Connessione& sorgente, Connessione& nuova, const QString& tabella) {
    if (!sorgente.MetadatiPresenti())
        return;
    nuova.AssicuraMetadati();
    for (const QString& meta : {TabellaCampi, TabellaIndici}) {
        Istruzione lettura = sorgente.PreparaUnica(
            QStringLiteral("SELECT * FROM %1 WHERE tabella = ?").arg(NomeSql(meta)));
        lettura.Lega({tabella});
        while (lettura.Passo()) {
            QStringList segni;
            for (int i = 0; i < lettura.Colonne(); ++i)
                segni << QStringLiteral("?");
            Istruzione scrittura =
                nuova.PreparaUnica(QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (%2)")
                                       .arg(NomeSql(meta), segni.join(QStringLiteral(", "))));
            for (int i = 0; i < lettura.Colonne(); ++i)
                scrittura.Lega(i + 1, lettura.Colonna(i));
            scrittura.Esegui();
        }
    }
}

bool Autoincremento(const QString& sql) {
    return sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
}

void OrdinaPerNome(std::vector<RighePerse>& perse) {
    std::stable_sort(perse.begin(), perse.end(), [](const RighePerse& a, const RighePerse& b) {
        return a.tabella.compare(b.tabella, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

std::vector<RighePerse> RiportaEstranei(Connessione& sorgente, Connessione& nuova) {
    const std::vector<OggettoSchema> oggetti = OggettiSchema(sorgente);
    QSet<QString> presenti = NomiSchema(nuova);
    const QSet<QString> ombre = TabelleOmbra(sorgente);
    std::vector<RighePerse> perse;
    // The tables first, each with its rows: a table's text may name another table, which
    // SQLite does not check until it is used.
    QSet<QString> riportate;
    for (const OggettoSchema& oggetto : oggetti) {
        if (oggetto.tipo != QLatin1String("table") || NomeRiservato(oggetto.nome) ||
            presenti.contains(Chiave(oggetto.nome)) || ombre.contains(Chiave(oggetto.nome)))
            continue;
        if (!CreaDaSchema(nuova, oggetto)) {
            perse.push_back(NonRiportato(oggetto));
            continue;
        }
        riportate.insert(Chiave(oggetto.nome));
        RiportaDefinizioni(sorgente, nuova, oggetto.nome);
        const DefinizioneTabella tabella = CaricaTabella(sorgente, oggetto.nome);
        CopiaTabella copia(sorgente, nuova, tabella);
        const RighePerse tabellaPerse = copia.Copia();
        if (tabellaPerse.righe > 0 || tabellaPerse.ignote)
            perse.push_back(tabellaPerse);
        if (Autoincremento(oggetto.sql))
            RiportaContatore(sorgente, nuova, oggetto.nome);
    }
    // The program's own indexes of the tables it made anew are its schema's, not the old
    // file's: an index an earlier version had and this one has not stays out.
    const QHash<QString, QString> delProgramma = IndiciDelProgramma(sorgente);
    presenti = NomiSchema(nuova);
    for (const OggettoSchema& oggetto : oggetti) {
        if (oggetto.tipo == QLatin1String("table") || presenti.contains(Chiave(oggetto.nome)))
            continue;
        const auto proprio = delProgramma.constFind(Chiave(oggetto.nome));
        if (oggetto.tipo == QLatin1String("index") && proprio != delProgramma.constEnd() &&
            !riportate.contains(proprio.value()))
            continue;
        if (!CreaDaSchema(nuova, oggetto))
            perse.push_back(NonRiportato(oggetto));
    }
    return perse;
}

std::vector<RighePerse> RicostruisciRigaPerRiga(Connessione& sorgente,
                                                const std::shared_ptr<Connessione>& nuova) {
    const QSet<QString> delProgramma = TabelleDelProgramma(sorgente);
    std::vector<DefinizioneTabella> tabelle;
    for (const QString& nome : NomiTabelle(sorgente))
        if (delProgramma.contains(Chiave(nome)))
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
        for (RighePerse& estraneo : RiportaEstranei(sorgente, *nuova))
            perse.push_back(std::move(estraneo));
        nuova->Esegui(QStringLiteral("COMMIT"));
    } catch (...) {
        // Undone without a word of its own: SQLite may have undone it already, and the
        // failure to report is the copy's.
        nuova->AnnullaTransazione();
        throw;
    }
    OrdinaPerNome(perse);
    return perse;
}

} // namespace gravo::db
