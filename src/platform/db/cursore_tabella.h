// A table-type recordset. It keeps only the current record's row id and index key and asks
// SQLite for the next record in index order after that key each time it moves, so it sees
// rows that other recordsets of the same database add, change or delete meanwhile, and a
// deleted current record still has a place to move on from. The current record's values are
// read when the recordset arrives on it (and again by Edit). Each statement it needs is
// prepared once for the table's stored definition and shared with the recordsets opened on it
// after (FormeTabella), so a command that writes or seeks many rows, or opens the table many
// times, pays for the SQL text only once.
#pragma once

#include "platform/db/condizione_chiave.h"
#include "platform/db/cursore.h"
#include "platform/db/istruzione.h"

#include <string>
#include <unordered_map>

namespace gravo::db {

class Connessione;

// What the table recordsets opened on one stored definition share: the SQL names, the SELECT
// and a statement for each shape of their work (a move on an index, a seek with so many key
// values and these of them Null, an insertion of these fields...), prepared the first time
// the shape occurs; `valori` says which of the values at hand fill its "?" in order. The
// statements belong to the connection, which keeps them prepared until it closes.
struct FormeTabella {
    struct Preparata {
        sqlite3_stmt* stmt = nullptr;
        std::vector<int> valori;
    };
    QString tabellaSql;
    QStringList colonneSql;
    QString selezione;
    std::unordered_map<std::string, Preparata> preparate;
};

class CursoreTabella final : public Cursore {
    struct Privato {
        explicit Privato() = default;
    };

public:
    // ErroreDb 3078 when the table does not exist. Positioned on the first record.
    static std::shared_ptr<CursoreTabella> Apri(std::shared_ptr<Connessione> connessione,
                                                const QString& tabella);
    CursoreTabella(Privato, std::shared_ptr<Connessione> connessione, DefinizioneTabella tabella,
                   std::shared_ptr<FormeTabella> forme);

    TipoRecordset Tipo() const override { return dbOpenTable; }
    QString Nome() const override { return tabella_.nome; }
    void MoveFirst() override;
    void MoveLast() override;
    void MoveNext() override;
    void MovePrevious() override;
    bool Eof() const override;
    bool Bof() const override;
    long RecordCount() const override;

    QString Indice() const override;
    void ImpostaIndice(const QString& nome) override;
    void Seek(const QString& confronto, const QVariantList& chiave) override;
    bool NoMatch() const override;
    void AddNew() override;
    void Edit() override;
    void Update() override;
    void CancelUpdate() override;
    void Delete() override;
    int EditMode() const override;

    QVariant Valore(int posizione) const override;
    void ImpostaValore(int posizione, const QVariant& valore) override;

private:
    enum class Modifica { Nessuna, Modifica, Aggiunta };

    using Preparata = FormeTabella::Preparata;
    // What a shape's statement is made of, before it is prepared.
    struct TestoSql {
        QString sql;
        std::vector<int> valori;
    };
    template <class Genera> const Preparata& Forma(const std::string& forma, Genera genera);
    Istruzione Usa(const Preparata& preparata) const;

    // The move query on the current index: its first or last row (`chiave` null), or the first
    // row that compares with `chiave` (values of the index's first fields; for 'K' every field
    // and the row id) as asked.
    const Preparata& Movimento(char tipo, const QVariantList* chiave, Confronto confronto,
                               bool indietro);
    // Binds the values at hand that fill the statement's "?", in order, from the first; texts
    // through the recordset's own buffers.
    void Lega(Istruzione& istruzione, const Preparata& preparata, const QVariantList& valori);
    // Runs a move query; true when it found a row, which becomes the current record.
    bool Vai(const Preparata& preparata, const QVariantList& valori);
    bool Primo(bool indietro);
    bool Oltre(Confronto confronto, bool indietro);
    void Vuoto(); // no record: both ends reached
    bool RileggiCorrente();
    void RichiediCorrente() const;
    QStringList ColonneOrdine() const;
    void LeggiChiaveCorrente();
    bool IndiceSenzaNull() const;
    void VerificaModifica() const;
    std::string Assegnati(char tipo) const;
    void Inserisci();
    void Aggiorna();

    std::shared_ptr<Connessione> connessione_;
    DefinizioneTabella tabella_;
    std::shared_ptr<FormeTabella> forme_;
    std::vector<int> campiPrimari_; // fields of the primary key, which take no Null
    // The UTF-8 of the texts bound to a statement, one per "?", kept from row to row so that
    // their memory is reused; a statement reads them until it is reset.
    std::vector<QByteArray> appoggi_;

    int indice_ = -1; // position in tabella_.indici, -1: insertion order
    std::vector<int> campiIndice_;
    std::vector<DefinizioneCampo> campiRicerca_; // the index fields as Seek converts its key

    bool bof_ = true;
    bool eof_ = true;
    bool cancellato_ = false;
    bool noMatch_ = false;
    qint64 rowid_ = 0;
    QVariantList grezzi_; // the current record as stored, for the key
    QVariantList valori_; // and as its fields give it
    QVariantList chiave_; // the key of a move or seek being made

    Modifica modifica_ = Modifica::Nessuna;
    QVariantList buffer_;
    std::vector<bool> assegnati_;
};

} // namespace gravo::db
