// Reading a text-dump section whose rows arrive in key order, reversed, or
// shuffled: every order should cost about n log n, never n squared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/files/CExtStdioFile.h"
#include "db/CDBObjectDatabase.h"
#include "db/CDBObjectName.h"
#include "db/DBTableUnit.h"

namespace zelkor {
namespace {

// Rows find their database through this pointer, so it must be set before a table is read, and
// only one ReadSection may run at a time.
CDBObjectDatabase* g_database = nullptr;

class CDBBenchRow : public DBTableRow<CDBBenchRow, CDBObjectName> {
public:
  static constexpr DBTableInfo kTable{"txBenchRow", 951, 1};
  CDBObjectDatabase* GetDatabase() const override { return g_database; }
};
using CSortDBBenchRowArray = DBTableArray<CDBBenchRow>;

enum class Order { Ascending, Descending, Shuffled };

// Two ascending rows give "txBenchRow: 2", "1,row 1,-", "2,row 2,-" and a blank line. Keys are
// unique, from 1 to rows.
std::string Section(int64_t rows, Order order) {
  std::vector<int32_t> keys(static_cast<size_t>(rows));
  std::iota(keys.begin(), keys.end(), 1);
  if (order == Order::Descending)
    std::reverse(keys.begin(), keys.end());
  // The fixed seed repeats the same shuffle on each run.
  if (order == Order::Shuffled)
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
  std::string text = "txBenchRow: " + std::to_string(rows) + "\n";
  for (int32_t key : keys)
    text += std::to_string(key) + ",row " + std::to_string(key) + ",-\n";
  return text + "\n";
}

void ReadSection(benchmark::State& state, Order order) {
  CDBObjectDatabase database;
  g_database = &database;
  const std::string bytes = Section(state.range(0), order);
  for (auto _ : state) {
    // A new table per pass, so each import starts empty; the text itself is built outside the
    // timed loop.
    CSortDBBenchRowArray table(&database);
    CExtStdioFile file;
    // The size check catches rows lost without a reported failure.
    if (!file.OpenBytes(bytes) || !table.ImportText(file) || table.GetSize() != state.range(0)) {
      state.SkipWithError("the section did not read");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // The database is local, so the pointer must not outlive this call.
  g_database = nullptr;
}

void BM_DumpRowsAscending(benchmark::State& state) { ReadSection(state, Order::Ascending); }
void BM_DumpRowsDescending(benchmark::State& state) { ReadSection(state, Order::Descending); }
void BM_DumpRowsShuffled(benchmark::State& state) { ReadSection(state, Order::Shuffled); }

// From 10,000 to 160,000 rows, n log n grows about 21 times, n squared 256 times.
BENCHMARK(BM_DumpRowsAscending)->Arg(10'000)->Arg(160'000)->Arg(640'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpRowsDescending)->Arg(10'000)->Arg(160'000)->Arg(640'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpRowsShuffled)->Arg(10'000)->Arg(160'000)->Arg(640'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zelkor
