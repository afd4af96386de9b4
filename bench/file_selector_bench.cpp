// The file selector's scan of a drive holding thousands of .KMT files: the
// wait between a click on Load and the window.
#include "file_selector_bench.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "editors/editor_state.h"
#include "editors/files/file_selector.h"
#include "platform/platform.h"

namespace {

// A drive of its own, so that the folder of the load and save benchmarks
// stays small.
constexpr int kListedDrive = 3;  // D:

using Clock = std::chrono::steady_clock;

// A fresh folder with `count` menu data text files, in no particular order.
std::string makeFolderOfMenuFiles(long count) {
  std::string pattern = (std::filesystem::temp_directory_path() / "mme-bench-list-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return "";
  for (long i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "M%07ld.KMT", (i * 7919) % count);
    std::ofstream(pattern + "/" + name) << "menu";
  }
  return pattern;
}

void BM_ScanMenuFiles(benchmark::State& state) {
  long count = state.range(0);
  std::string folder = makeFolderOfMenuFiles(count);
  if (folder.empty()) {
    state.SkipWithError("cannot create the folder");
    return;
  }
  std::uint8_t savedDrive = editor.currentDrive;
  platform::machine.drives.directory[kListedDrive] = folder;
  editor.currentDrive = kListedDrive;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    int result = scanMenuFiles();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    bool whole = result == 0 && static_cast<long>(editor.fileSelector.files.size()) == count;
    freeFileList();
    if (!whole) {
      state.SkipWithError("the folder was not listed whole");
      break;
    }
  }
  editor.currentDrive = savedDrive;
  selectDrive(savedDrive);
  platform::machine.drives.directory[kListedDrive].clear();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

void registerFileSelectorBenchmarks() {
  benchmark::internal::Benchmark* bench =
      benchmark::RegisterBenchmark("selector/scanMenuFiles", BM_ScanMenuFiles);
  for (long files : kListedFileCounts) bench->Arg(files);
  bench->ArgName("files")
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
}
