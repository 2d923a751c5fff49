// A table-type recordset. It keeps only the current record's row id and index key and asks
// SQLite for the next record in index order after that key each time it moves, so it sees
// rows that other recordsets of the same database add, change or delete meanwhile, and a
// deleted current record still has a place to move on from. The current record's values are
// read when the recordset arrives on it (and again by Edit).
#pragma once

#include "platform/db/condizione_chiave.h"
#include "platform/db/cursore.h"

namespace gravo::db {

class Connessione;

class CursoreTabella final : public Cursore {
    struct Privato {
        explicit Privato() = default;
    };

public:
    // ErroreDb 3078 when the table does not exist. Positioned on the first record.
    static std::shared_ptr<CursoreTabella> Apri(std::shared_ptr<Connessione> connessione,
                                                const QString& tabella);
    CursoreTabella(Privato, std::shared_ptr<Connessione> connessione, DefinizioneTabella tabella);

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

    // Runs the move query; true when it found a row, which becomes the current record.
    bool Primo(bool indietro);
    bool Vai(const QString& condizione, const QVariantList& parametri, bool indietro);
    void Vuoto(); // no record: both ends reached
    bool RileggiCorrente();
    void RichiediCorrente() const;
    QStringList ColonneOrdine() const;
    QVariantList ChiaveCorrente() const;
    bool IndiceSenzaNull() const;
    void VerificaModifica() const;
    void Inserisci();
    void Aggiorna();

    std::shared_ptr<Connessione> connessione_;
    DefinizioneTabella tabella_;
    QString selezione_;
    int indice_ = -1; // position in tabella_.indici, -1: insertion order
    std::vector<int> campiIndice_;

    bool bof_ = true;
    bool eof_ = true;
    bool cancellato_ = false;
    bool noMatch_ = false;
    qint64 rowid_ = 0;
    QVariantList grezzi_; // the current record as stored, for the key
    QVariantList valori_; // and as its fields give it

    Modifica modifica_ = Modifica::Nessuna;
    QVariantList buffer_;
    std::vector<bool> assegnati_;
};

} // namespace gravo::db
