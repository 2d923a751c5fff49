// A recordset, as DAO has it, of two kinds:
//
// Table (dbOpenTable, Database::OpenRecordset(nome tabella)): every row of one table, in the
// order of the current Index ("PrimaryKey" and any other index the table has; the index's
// fields, text without regard to case, then the order of insertion) or, without an Index, in
// the order of insertion. It opens on the first record. Seek "=", ">=" or ">" with one value
// per index field (the first fields of the index may be given alone) moves to the first
// matching record in index order and sets NoMatch; after a failed Seek there is no current
// record (Eof). AddNew / Edit, field assignments, then Update write one row; CancelUpdate or
// any move drops the pending change. After AddNew's Update the current record is the one
// before AddNew, as in DAO. Delete leaves no current record but keeps the place, so MoveNext
// goes to the record after the deleted one. The recordset reads the table afresh at each move,
// so it sees rows that other recordsets of the same database wrote; RecordCount is the number
// of rows in the table.
//
// Snapshot (dbOpenSnapshot, OpenRecordset(sql, dbOpenSnapshot, valori)): the rows of one
// SELECT, read whole when it opens; read-only (3027), no Index or Seek (3251).
//
// Both: MoveFirst / MoveLast on no rows, MoveNext at Eof and MovePrevious at Bof fail with
// 3021; Eof and Bof are both true when there are no rows. Fields by position or by name
// (letter case ignored; 3265 when absent). After Close every use fails with 3420.
// EOF and BOF are spelt Eof and Bof: EOF is a macro of the C library.
#pragma once

#include "platform/db/field.h"
#include "platform/db/tipi_dao.h"

#include <memory>

namespace gravo::db {

class Cursore;

class Recordset {
public:
    // The fields of the current record.
    class ElencoFields {
    public:
        int Count() const;
        Field& Item(int posizione) const;
        Field& Item(const QString& nome) const;
        Field& operator[](int posizione) const { return Item(posizione); }
        Field& operator[](const QString& nome) const { return Item(nome); }

    private:
        friend class Recordset;
        explicit ElencoFields(Cursore& cursore) : cursore_(&cursore) {}
        Cursore* cursore_;
    };

    // Made by Database::OpenRecordset.
    explicit Recordset(std::shared_ptr<Cursore> cursore);
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    TipoRecordset Type() const;
    // The table's name, or the snapshot's SQL text.
    QString Name() const;

    QString Index() const;
    void SetIndex(const QString& nome); // 3015 when the table has no such index; to the first
    void Seek(const QString& confronto, const QVariant& chiave);
    void Seek(const QString& confronto, const QVariantList& chiave);
    bool NoMatch() const;

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool Eof() const;
    bool Bof() const;
    long RecordCount() const;

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    // 0 none, 1 Edit in progress, 2 AddNew in progress (dbEditNone, dbEditInProgress, dbEditAdd).
    int EditMode() const;

    ElencoFields Fields() const;
    Field& Fields(int posizione) const;
    Field& Fields(const QString& nome) const;

    void Close();

private:
    Cursore& Aperto() const;

    std::shared_ptr<Cursore> cursore_;
};

} // namespace gravo::db
