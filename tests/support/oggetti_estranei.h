// Tests: what another program keeps in a job beside the program's tables, made with the sqlite3
// shell as a user's script would, and what the shell sees of it: its definitions and rows in
// the shell's own dump, the stored type of each value, and which writes its constraints refuse.
#pragma once

#include "support/strumento_sqlite3.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace gravo::prova {

// A table with an integer key, UNIQUE, NOT NULL, DEFAULT and CHECK and a column of no type
// holding an integer, a blob and a text of digits; an index, a view and a trigger on it, whose
// log has a counter of its own; a text key; a table without row ids.
inline constexpr auto CreaOggettiEstranei =
    "create table ext(id integer primary key, k text unique not null, "
    "v real default 0 check (v>=0), raw);"
    "create index ext_v on ext(v);"
    "create view ext_vista as select k, v * 2 as doppio from ext;"
    "create table ext_registro(id integer primary key autoincrement, k text);"
    "create trigger ext_traccia after insert on ext begin "
    "insert into ext_registro(k) values (new.k); end;"
    "insert into ext(k, v, raw) values ('a', 1.5, 10), ('b', 2, x'0102'), ('c', 0, '007');"
    "create table codici(id text primary key, nome);"
    "insert into codici values ('A1', 'uno'), ('a1', 'minuscolo');"
    "create table coppie(a, b, primary key (a, b)) without rowid;"
    "insert into coppie values (1, 'x'), (2, 'y');";

// The shell's dump of those objects, their counter and the stored type of every value.
inline QString StatoEstranei(const QString& file) {
    return Sqlite3(file, QStringLiteral(".dump ext% codici coppie")).value_or(QString()) +
           Sqlite3(file, QStringLiteral("select name, seq from sqlite_sequence where name like "
                                        "'ext%'; select id, typeof(k), typeof(v), typeof(raw), "
                                        "quote(raw) from ext order by id;"))
               .value_or(QString());
}

// Each write the shell makes on a copy of the file: refused ("rifiutata") or what it then
// reads. The refusals are those of the key, UNIQUE, NOT NULL and CHECK; the last write is
// accepted, takes the DEFAULT and fires the trigger.
inline QStringList ScrittureEstranei(const QString& file, const QString& copia) {
    static const char* const scritture[] = {
        "insert into ext(k, v) values ('a', 1);",
        "insert into ext(k, v) values ('d', -1);",
        "insert into ext(v) values (1);",
        "insert into ext(id, k) values (1, 'e');",
        "insert into codici values ('A1', 'altro');",
        "insert into coppie values (1, 'x');",
        "insert into ext(k) values ('d'); select id, v, typeof(v) from ext where k = 'd'; "
        "select id, k from ext_registro order by id;",
    };
    QFile::remove(copia);
    EXPECT_TRUE(QFile::copy(file, copia));
    QStringList esiti;
    for (const char* scrittura : scritture) {
        const EsitoSqlite3 esito = Sqlite3Scrivi(copia, QString::fromUtf8(scrittura));
        esiti << (esito.codice == 0 ? esito.uscita : QStringLiteral("rifiutata"));
    }
    return esiti;
}

} // namespace gravo::prova
