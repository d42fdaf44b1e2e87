// A word-processor document brought in through LibreOffice: the first
// conversion, which starts the instance (cold), and a later one on the
// running instance (warm). Each converts plain.docx to RTF and PDF, as the
// work route does.
//
//   office_conversion_bench --benchmark_repetitions=3

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/shell/office_worker.h"

namespace {

namespace fs = std::filesystem;

// BILLORA_TEST_DATA takes precedence; otherwise the fixture is found two folders above this source
// file.
std::string Fixture() {
  if (const char* data = std::getenv("BILLORA_TEST_DATA"))
    return std::string(data) + "/office/plain.docx";
  return (fs::path(__FILE__).parent_path().parent_path() /
          "tests/data/office/plain.docx")
      .string();
}

// Both exports go to fixed names in the scratch folder, so each conversion overwrites the one
// before.
std::vector<billora::ExportRequest> Exports(const fs::path& folder) {
  return {{(folder / "tmp.rtf").string(), std::nullopt},
          {(folder / "tmp.pdf").string(), std::nullopt}};
}

// The process id in the name keeps two concurrent runs out of each other's folder.
fs::path Scratch() {
  fs::path folder = fs::temp_directory_path() /
                    ("billora-office-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  return folder;
}

void BM_FirstConversion(benchmark::State& state) {
  const fs::path folder = Scratch();
  const std::string source = Fixture();
  for (auto _ : state) {
    // A new worker in each iteration makes every conversion start its own instance; deleting it is
    // excluded from the timing, so shutdown is not counted.
    auto* worker = new billora::OfficeWorker();
    const billora::Expected<billora::DocumentFacts> result =
        worker->Convert(source, Exports(folder));
    state.PauseTiming();
    if (!result.ok()) state.SkipWithError(result.error().c_str());
    delete worker;
    state.ResumeTiming();
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_FirstConversion)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

void BM_WarmConversion(benchmark::State& state) {
  const fs::path folder = Scratch();
  const std::string source = Fixture();
  billora::OfficeWorker worker;
  // One untimed conversion starts the instance, so the timed loop measures only conversions on the
  // running instance.
  if (!worker.Convert(source, Exports(folder)).ok()) {
    state.SkipWithError("LibreOffice did not start");
    return;
  }
  for (auto _ : state) {
    const billora::Expected<billora::DocumentFacts> result =
        worker.Convert(source, Exports(folder));
    if (!result.ok()) state.SkipWithError(result.error().c_str());
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_WarmConversion)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
