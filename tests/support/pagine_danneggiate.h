// Tests: a database file damaged as a failing disk leaves it, one page at a time. The pages
// are found by the sqlite3 tool's own page statistics, so the test does not depend on how the
// program lays its tables out.
#pragma once

#include "support/strumento_sqlite3.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace gravo::prova {

// A leaf page of a table: its number and how many rows it holds.
struct PaginaFoglia {
    qint64 numero = 0;
    qint64 righe = 0;
};

// The `posto`-th leaf page of the table in page order from the first; a negative place counts
// from the last (-1 the last).
inline PaginaFoglia TrovaPaginaFoglia(const QString& file, const QString& tabella, int posto) {
    const auto righe = Sqlite3(
        file, QStringLiteral("SELECT pageno || ' ' || ncell FROM dbstat WHERE name = '%1' AND "
                             "pagetype = 'leaf' ORDER BY pageno %2;")
                  .arg(tabella, QLatin1String(posto < 0 ? "DESC" : "ASC")));
    if (!righe)
        return {};
    const QStringList pagine = righe->split(u'\n', Qt::SkipEmptyParts);
    const int indice = posto < 0 ? -posto - 1 : posto;
    if (indice >= pagine.size()) {
        ADD_FAILURE() << "too few leaf pages in " << tabella.toStdString();
        return {};
    }
    const QStringList parti = pagine.at(indice).split(u' ');
    return {parti.at(0).toLongLong(), parti.at(1).toLongLong()};
}

// Overwrites a whole page (the engine's default 4096 bytes) with a byte no page starts with.
inline void SovrascriviPagina(const QString& file, qint64 pagina) {
    constexpr qint64 dimensione = 4096;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((pagina - 1) * dimensione));
    ASSERT_EQ(f.write(QByteArray(dimensione, '\xA5')), dimensione);
}

// The rows of a table as the sqlite3 tool counts them; -1 without the tool.
inline qint64 ContaRighe(const QString& file, const QString& tabella) {
    const auto conta = Sqlite3(file, QStringLiteral("SELECT count(*) FROM \"%1\";").arg(tabella));
    return conta ? conta->trimmed().toLongLong() : -1;
}

} // namespace gravo::prova
