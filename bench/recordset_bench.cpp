// The database layer's row work as the multi-row commands do it (an import, a merge, a
// conversion): keyed look-ups, added rows, a walk in key order, on a job's readings table.
#include "app/core/schema_lavoro.h"
#include "platform/db/database.h"
#include "platform/db/db_engine.h"
#include "platform/db/lettura.h"
#include "platform/db/transazione.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace gravo;

const QString Tabella = QStringLiteral("Punti_battuti");

QString Chiave(int n) {
    return ChiavePunto(QStringLiteral("S%1").arg(n / 100), QString::number(n));
}

// A new job in a folder of its own, with `righe` readings.
struct LavoroBench {
    explicit LavoroBench(int righe)
        : database(db::CreateDatabase(cartella.filePath(QStringLiteral("BENCH.mdb")))) {
        CreaTabelleBase(database, 0.03f, QStringLiteral("I"));
        db::Transazione transazione(database);
        db::Recordset rs = database.OpenRecordset(Tabella);
        for (int n = 0; n < righe; ++n)
            Aggiungi(rs, n);
        transazione.Commit();
    }

    static void Aggiungi(db::Recordset& rs, int n) {
        rs.AddNew();
        rs.Fields(0).SetValue(Chiave(n));
        rs.Fields(1).SetValue(QStringLiteral("S%1").arg(n / 100));
        rs.Fields(2).SetValue(QString::number(n));
        rs.Fields(3).SetValue(QStringLiteral("PALO"));
        rs.Fields(4).SetValue(QStringLiteral("1.300"));
        rs.Fields(5).SetValue(QStringLiteral("45.678"));
        rs.Fields(6).SetValue(QStringLiteral("98.7654"));
        rs.Fields(7).SetValue(QStringLiteral("123.4567"));
        rs.Update();
    }

    QTemporaryDir cartella;
    db::Database database;
};

// Each reading of an import: the key sought on the primary key, then the row added.
void CercaEAggiungi(benchmark::State& state) {
    LavoroBench lavoro(0);
    db::Transazione transazione(lavoro.database);
    db::Recordset rs = lavoro.database.OpenRecordset(Tabella);
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    int n = 0;
    for (auto _ : state) {
        rs.Seek(QStringLiteral("="), Chiave(n));
        if (rs.NoMatch())
            LavoroBench::Aggiungi(rs, n);
        ++n;
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(CercaEAggiungi);

// Keyed look-ups that find their row, and its fields read.
void CercaTrovata(benchmark::State& state) {
    const int righe = static_cast<int>(state.range(0));
    LavoroBench lavoro(righe);
    db::Recordset rs = lavoro.database.OpenRecordset(Tabella);
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    int n = 0;
    for (auto _ : state) {
        rs.Seek(QStringLiteral("="), Chiave((n * 7919) % righe));
        benchmark::DoNotOptimize(rs.Fields(7).Value());
        ++n;
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(CercaTrovata)->Arg(10000);

// The same look-ups within one read transaction, as a command that reads many rows makes them.
void CercaTrovataInLettura(benchmark::State& state) {
    const int righe = static_cast<int>(state.range(0));
    LavoroBench lavoro(righe);
    db::Lettura lettura(lavoro.database);
    db::Recordset rs = lavoro.database.OpenRecordset(Tabella);
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    int n = 0;
    for (auto _ : state) {
        rs.Seek(QStringLiteral("="), Chiave((n * 7919) % righe));
        benchmark::DoNotOptimize(rs.Fields(7).Value());
        ++n;
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(CercaTrovataInLettura)->Arg(10000);

// A walk over every row in key order, as a merge reads its source.
void ScorriInOrdine(benchmark::State& state) {
    const int righe = static_cast<int>(state.range(0));
    LavoroBench lavoro(righe);
    for (auto _ : state) {
        db::Recordset rs = lavoro.database.OpenRecordset(Tabella);
        rs.SetIndex(QStringLiteral("PrimaryKey"));
        for (; !rs.Eof(); rs.MoveNext())
            benchmark::DoNotOptimize(rs.Fields(0).Value());
    }
    state.SetItemsProcessed(state.iterations() * righe);
}
BENCHMARK(ScorriInOrdine)->Arg(10000);

// The same walk within one read transaction, as a listing or an export reads the job.
void ScorriInOrdineInLettura(benchmark::State& state) {
    const int righe = static_cast<int>(state.range(0));
    LavoroBench lavoro(righe);
    for (auto _ : state) {
        db::Lettura lettura(lavoro.database);
        db::Recordset rs = lavoro.database.OpenRecordset(Tabella);
        rs.SetIndex(QStringLiteral("PrimaryKey"));
        for (; !rs.Eof(); rs.MoveNext())
            benchmark::DoNotOptimize(rs.Fields(0).Value());
    }
    state.SetItemsProcessed(state.iterations() * righe);
}
BENCHMARK(ScorriInOrdineInLettura)->Arg(10000);

// Every row changed in place, as the station rows of an import are.
void ModificaInOrdine(benchmark::State& state) {
    const int righe = static_cast<int>(state.range(0));
    LavoroBench lavoro(righe);
    for (auto _ : state) {
        db::Transazione transazione(lavoro.database);
        db::Recordset rs = lavoro.database.OpenRecordset(Tabella);
        rs.SetIndex(QStringLiteral("PrimaryKey"));
        for (; !rs.Eof(); rs.MoveNext()) {
            rs.Edit();
            rs.Fields(4).SetValue(QStringLiteral("1.550"));
            rs.Update();
        }
        transazione.Commit();
    }
    state.SetItemsProcessed(state.iterations() * righe);
}
BENCHMARK(ModificaInOrdine)->Arg(10000);

} // namespace
