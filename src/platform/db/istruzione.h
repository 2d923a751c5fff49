// One prepared SQLite statement in use: values bound, stepped, columns read. The statement
// is reset when the Istruzione ends, so a cached statement is never left half-run.
#pragma once

#include "platform/db/tipi_dao.h"

#include <QByteArrayView>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace gravo::db {

class Istruzione {
public:
    // `possiede`: the statement is finalized at the end, else only reset (a cached one).
    Istruzione(sqlite3* db, sqlite3_stmt* stmt, bool possiede);
    ~Istruzione();
    Istruzione(Istruzione&& altra) noexcept;
    Istruzione& operator=(Istruzione&&) = delete;
    Istruzione(const Istruzione&) = delete;
    Istruzione& operator=(const Istruzione&) = delete;

    // Binds the values to the parameters 1..n; ErroreDb 3061 when the count differs.
    void Lega(const QVariantList& valori);
    // Binds one value to the parameter `indice` (from 1).
    void Lega(int indice, const QVariant& valore);
    // The same, a text going as UTF-8 through `appoggio`, which the statement then reads in
    // place: it must stay as it is until the Istruzione ends. A caller that binds many rows
    // keeps one `appoggio` per parameter, so no row allocates for its texts.
    void Lega(int indice, const QVariant& valore, QByteArray& appoggio);
    // An integer, and a text already in UTF-8 read in place (it must stay as it is until the
    // statement has run), bound with no QVariant: for a caller that types its values itself.
    void LegaIntero(int indice, qint64 numero);
    void LegaUtf8(int indice, const QByteArray& utf8);
    // One step: true with a row to read, false when done; ErroreDb on failure.
    bool Passo();
    // Runs to the end and resets, its values still bound, so that it can run again with new
    // ones; ErroreDb 3065 when the statement yields rows.
    void Esegui();

    int Colonne() const;
    QVariant Colonna(int i) const; // by storage class: null, qint64, double, QString, QByteArray
    qint64 Intero(int i) const;
    QString Testo(int i) const;
    // Whether the column is Null; its text as SQLite holds it (UTF-8), valid until the next
    // step: what a scan over many rows reads without making a QString of every value.
    bool Nullo(int i) const;
    QByteArrayView TestoUtf8(int i) const;
    QString NomeColonna(int i) const;
    QString TipoColonna(int i) const; // the declared type, empty for an expression

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    bool possiede_;
};

// The UTF-8 of `testo` into `uscita`, whose memory serves again (within its capacity after a
// few texts).
void Utf8In(const QString& testo, QByteArray& uscita);

// A value bound as SQLite stores it: dates as "yyyy-mm-dd hh:mm:ss" texts, bool as 0/1.
void LegaValore(sqlite3* db, sqlite3_stmt* stmt, int indice, const QVariant& valore);

// Throws the ErroreDb for an SQLite result code; `argomento` names the file or table.
[[noreturn]] void LanciaErroreSqlite(sqlite3* db, int codice, const QString& argomento = {});

// The file of the connection's main database as the messages name it; empty for one in memory.
QString FileDatabase(sqlite3* db);

// A write refused because the disk has no room for the journal it makes beside the database
// (`file`, as FileDatabase names it): no byte, or no entry of the disk's table of files, left.
QString TestoGiornaleSenzaPosto(const QString& file);

} // namespace gravo::db
