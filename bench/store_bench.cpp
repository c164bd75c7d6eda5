// Writing pay lines through the catalogue-typed row writer against a plain prepared INSERT,
// on an in-memory SQLite company. Run: build/bench/store_bench

#include "data/query.h"
#include "data/row_writer.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace ye;

namespace {
// Opens a fresh in-memory SQLite store and creates the company tables on it, so each benchmark
// starts with an empty P_DTRXAW.
std::unique_ptr<Connection> Company() {
    QString error;
    auto c = Connection::OpenSqliteMemory(&error);
    CreateCompanyTables(*c);
    return c;
}

// Times state.range(0) rows per iteration (10000, as registered below) written through InsertRow,
// which takes the column values by name.
void BM_InsertRow(benchmark::State& state) {
    auto c = Company();
    for (auto _ : state) {
        // One transaction per iteration keeps the commit cost out of each row, so both benchmarks
        // compare only the per-row write path.
        Transaction t(*c);
        for (int i = 0; i < state.range(0); ++i)
            InsertRow(*c, "P_DTRXAW",
                      {{"PERIOD", "201401"},
                       {"CYCLE", "E"},
                       {"EMPCODE", QString::number(i)},
                       {"ALLW_DED_CODE", "TRANS"},
                       {"AMOUNT", 123.45}});
        t.Commit();
        // Emptying the table after the commit makes every iteration insert into an empty table;
        // the DELETE runs inside the timed loop, so both benchmarks pay it alike.
        Execute(*c, "DELETE FROM P_DTRXAW");
    }
    // Items are rows: with 10000 rows per iteration, 50 iterations report 500000 items, so the two
    // runs compare by rows per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainInsert(benchmark::State& state) {
    auto c = Company();
    for (auto _ : state) {
        Transaction t(*c);
        SqlQuery q(*c);
        // Prepared once per iteration, outside the row loop, so each row pays only for binding and
        // executing the same five values BM_InsertRow writes.
        q.Prepare("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES "
                  "(:P, :C, :E, :A, :M)");
        for (int i = 0; i < state.range(0); ++i) {
            q.Bind("P", "201401")
                .Bind("C", "E")
                .Bind("E", QString::number(i))
                .Bind("A", "TRANS")
                .Bind("M", 123.45);
            q.Exec();
        }
        t.Commit();
        Execute(*c, "DELETE FROM P_DTRXAW");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
}  // namespace

BENCHMARK(BM_InsertRow)->Arg(10000);
BENCHMARK(BM_PlainInsert)->Arg(10000);

int main(int argc, char** argv) {
    // The Qt application object is built before any benchmark runs, for the Qt classes the store
    // code uses.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
