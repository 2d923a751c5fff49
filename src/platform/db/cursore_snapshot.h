// A snapshot-type recordset: the rows of an SQL query, read whole when it opens (as DAO's
// snapshot is a still copy), read-only. Its fields take their type from the declared type of
// the column they come from, or from the stored value for a computed column.
#pragma once

#include "platform/db/cursore.h"

#include <vector>

namespace gravo::db {

class Connessione;

class CursoreSnapshot final : public Cursore {
    struct Privato {
        explicit Privato() = default;
    };

public:
    // `sql` holds one SELECT statement with ? placeholders for `parametri`, bound in order.
    static std::shared_ptr<CursoreSnapshot> Apri(Connessione& connessione, const QString& sql,
                                                 const QVariantList& parametri);
    CursoreSnapshot(Privato, QString sql, std::vector<QVariantList> righe);

    TipoRecordset Tipo() const override { return dbOpenSnapshot; }
    QString Nome() const override { return sql_; }
    void MoveFirst() override;
    void MoveLast() override;
    void MoveNext() override;
    void MovePrevious() override;
    bool Eof() const override;
    bool Bof() const override;
    long RecordCount() const override;

    QVariant Valore(int posizione) const override;
    void ImpostaValore(int posizione, const QVariant& valore) override;

private:
    QString sql_;
    std::vector<QVariantList> righe_;
    long corrente_ = 0; // -1 before the first row, righe_.size() after the last
};

} // namespace gravo::db
