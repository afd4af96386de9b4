// Load and save time against document size, from one 20-option menu to the
// largest document the compiled format can hold.
#include "file_scaling_bench.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/compiled_file.h"
#include "document/document.h"
#include "document/pending_file.h"
#include "document/text_file.h"
#include "editors/editor_state.h"
#include "editors/files/file_menu.h"
#include "generated_document.h"
#include "platform/platform.h"

namespace {

constexpr char kBenchBase[] = "BENCH";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// units -1 stands for the largest document, filled up with macros.
void buildForRange(benchmark::State& state) {
  long units = state.range(0);
  if (units < 0) {
    menuData = generatedDocument(largestUnitCount(), true);
  } else {
    menuData = generatedDocument(static_cast<int>(units), false);
  }
}

void setSizeCounters(benchmark::State& state, const DocumentSize& size, double bytes) {
  state.counters["bytes"] = bytes;
  state.counters["kmu"] = static_cast<double>(size.compiledBytes);
  state.counters["kmt"] = static_cast<double>(size.textBytes);
  state.counters["menus"] = size.menus;
  state.counters["macros"] = size.macros;
}

bool writeTextFileForLoad(const std::string& text) {
  std::string name = std::string(kBenchBase) + ".KMT";
  std::FILE* file = platform::dosOpen(name.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

void BM_ReadTextFile(benchmark::State& state) {
  buildForRange(state);
  DocumentSize size = measureDocument(menuData);
  if (!writeTextFileForLoad(formatTextFile(menuData))) {
    state.SkipWithError("cannot write the text file");
    return;
  }
  std::string name = std::string(kBenchBase) + ".KMT";
  for (auto _ : state) {
    menuData = defaultDocument();
    Clock::time_point start = Clock::now();
    int result = loadTextFile(name.c_str());
    state.SetIterationTime(secondsSince(start));
    if (result != 0 || menuData.menuCount() != size.menus) {
      state.SkipWithError("the text file did not read back");
      break;
    }
  }
  setSizeCounters(state, size, static_cast<double>(size.textBytes));
}

void BM_ParseTextFile(benchmark::State& state) {
  buildForRange(state);
  DocumentSize size = measureDocument(menuData);
  std::string text = formatTextFile(menuData);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    TextFileResult result = parseTextFile(bytes, text.size());
    state.SetIterationTime(secondsSince(start));
    if (!result.ok()) {
      state.SkipWithError("the text did not parse");
      break;
    }
  }
  setSizeCounters(state, size, static_cast<double>(size.textBytes));
}

// The layout pass and both writers into memory: the editor's own work in a save.
void BM_SaveInMemory(benchmark::State& state) {
  buildForRange(state);
  DocumentSize size = measureDocument(menuData);
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    prepareCompiledSave(menuData);
    CompiledImageBytes compiled = compiledImageBytes(menuData);
    std::string text = formatTextFile(menuData);
    benchmark::DoNotOptimize(text.data());
    state.SetIterationTime(secondsSince(start));
    if (compiled.written != CompiledWrite::Written ||
        static_cast<long>(compiled.bytes.size()) != size.compiledBytes) {
      state.SkipWithError("the compiled file was not written whole");
      break;
    }
  }
  setSizeCounters(state, size, static_cast<double>(size.compiledBytes + size.textBytes));
}

// A whole save as the file menu runs it: the layout pass (which the editor
// runs before it asks for the name), then, once the name is confirmed, both
// files written beside their final names, flushed to the disk and moved over.
int saveToDisk() {
  prepareCompiledSave(menuData);
  std::snprintf(editor.fileMenu.compiledName, sizeof editor.fileMenu.compiledName, "%s.KMU",
                kBenchBase);
  int result = openPendingFile(editor.fileMenu.compiledName, editor.fileMenu.pendingCompiled);
  if (result == 0 &&
      writeCompiledFile(menuData, editor.fileMenu.pendingCompiled) != CompiledWrite::Written)
    result = -1;
  if (result == 0) result = saveTextFile();
  if (result == 0)
    result = commitPendingFiles({&editor.fileMenu.pendingText, &editor.fileMenu.pendingCompiled}) ==
                     Committed::Replaced
                 ? 0
                 : -1;
  return result;
}

void BM_SaveToDisk(benchmark::State& state) {
  buildForRange(state);
  DocumentSize size = measureDocument(menuData);
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    int result = saveToDisk();
    state.SetIterationTime(secondsSince(start));
    if (result != 0) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  setSizeCounters(state, size, static_cast<double>(size.compiledBytes + size.textBytes));
}

// The folders of the crowded-folder save, made on first use and kept for all
// repetitions: an empty one and one of kCrowdedFolderFiles other files.
struct SaveFolder {
  long files = 0;
  std::string path;
};
std::vector<SaveFolder> saveFolders;

constexpr int kSaveFolderDrive = 4;  // E:

std::string saveFolderWith(long files) {
  for (const SaveFolder& folder : saveFolders) {
    if (folder.files == files) return folder.path;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "mme-bench-save-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return "";
  for (long i = 0; i < files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/F%07ld.KMT", i);
    int descriptor = open((pattern + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) {
      std::error_code ignored;
      std::filesystem::remove_all(pattern, ignored);
      return "";
    }
    close(descriptor);
  }
  saveFolders.push_back({files, pattern});
  return pattern;
}

// The time of one save of the largest document on drive E: pointed at `folder`;
// with `newName`, the saved files are first removed, so that the save creates
// its name rather than replacing it.  Negative when the save failed.
double timedSaveIn(const std::string& folder, bool newName) {
  platform::machine.drives.directory[kSaveFolderDrive] = folder;
  platform::machine.drives.current = kSaveFolderDrive;
  if (newName) {
    for (const char* extension : {".KMU", ".KMT"})
      unlink((folder + "/" + kBenchBase + extension).c_str());
  }
  Clock::time_point start = Clock::now();
  int result = saveToDisk();
  double seconds = secondsSince(start);
  return result == 0 ? seconds : -1;
}

double medianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The two files a save writes, as bytes.
struct SavedBytes {
  std::vector<std::uint8_t> compiled;
  std::string text;
};

bool writeAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = write(descriptor, data, size);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The least a safe save of the same two files does: each written beside its
// name, flushed to the disk and renamed over the name.
bool bareSave(const std::string& folder, const SavedBytes& bytes) {
  struct Named {
    const char* extension;
    const char* data;
    std::size_t size;
  };
  const Named files[] = {
      {".KMT", bytes.text.data(), bytes.text.size()},
      {".KMU", reinterpret_cast<const char*>(bytes.compiled.data()), bytes.compiled.size()}};
  for (const Named& file : files) {
    std::string name = folder + "/" + kBenchBase + file.extension;
    std::string temporary = name + ".bare";
    int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) return false;
    bool written = writeAll(descriptor, file.data, file.size) && fsync(descriptor) == 0;
    written = close(descriptor) == 0 && written;
    if (!written || rename(temporary.c_str(), name.c_str()) != 0) return false;
  }
  return true;
}

// The time of the bare save in `folder`, over the names or, with `newName`,
// with them removed first; negative when it failed.
double timedBareSaveIn(const std::string& folder, const SavedBytes& bytes, bool newName) {
  if (newName) {
    for (const char* extension : {".KMU", ".KMT"})
      unlink((folder + "/" + kBenchBase + extension).c_str());
  }
  Clock::time_point start = Clock::now();
  bool saved = bareSave(folder, bytes);
  double seconds = secondsSince(start);
  return saved ? seconds : -1;
}

// The same save in an empty folder and in one beside kCrowdedFolderFiles
// other files, and the bare save of the same bytes in both, taken in turns so
// that the machine's load weighs on all alike.  Argument 0 saves again under
// a name the folder has (the usual save), 1 under a name it has not yet.
void BM_SaveBesideFiles(benchmark::State& state) {
  std::string empty = saveFolderWith(0);
  std::string crowded = saveFolderWith(kCrowdedFolderFiles);
  if (empty.empty() || crowded.empty()) {
    state.SkipWithError("cannot fill the folders");
    return;
  }
  bool newName = state.range(0) == 1;
  menuData = generatedDocument(largestUnitCount(), true);
  DocumentSize size = measureDocument(menuData);
  SavedBytes bytes;
  prepareCompiledSave(menuData);
  CompiledImageBytes compiled = compiledImageBytes(menuData);
  bool imaged = compiled.written == CompiledWrite::Written;
  bytes.compiled = std::move(compiled.bytes);
  bytes.text = formatTextFile(menuData);
  int savedDrive = platform::machine.drives.current;
  double emptySeconds = 0, crowdedSeconds = 0, bareEmptySeconds = 0, bareCrowdedSeconds = 0;
  // Each save over the bare save beside it, in the same iteration: the
  // machine's load changes less between the two than across a repetition.
  std::vector<double> overBareEmpty, overBareCrowded;
  // Both names exist before the first timed save of an existing name.
  bool saved = imaged && timedSaveIn(empty, false) >= 0 && timedSaveIn(crowded, false) >= 0;
  if (saved) {
    bool bareFirst = false;
    for (auto _ : state) {
      // Which of the two goes first changes each time, so that neither is
      // always the one after the other's flushes.
      bareFirst = !bareFirst;
      double bareInEmpty = bareFirst ? timedBareSaveIn(empty, bytes, newName) : 0;
      double inEmpty = timedSaveIn(empty, newName);
      if (!bareFirst) bareInEmpty = timedBareSaveIn(empty, bytes, newName);
      double bareInCrowded = bareFirst ? timedBareSaveIn(crowded, bytes, newName) : 0;
      double inCrowded = timedSaveIn(crowded, newName);
      if (!bareFirst) bareInCrowded = timedBareSaveIn(crowded, bytes, newName);
      if (inEmpty < 0 || inCrowded < 0 || bareInEmpty < 0 || bareInCrowded < 0) {
        saved = false;
        break;
      }
      emptySeconds += inEmpty;
      crowdedSeconds += inCrowded;
      bareEmptySeconds += bareInEmpty;
      bareCrowdedSeconds += bareInCrowded;
      overBareEmpty.push_back(inEmpty / bareInEmpty);
      overBareCrowded.push_back(inCrowded / bareInCrowded);
      state.SetIterationTime(inEmpty + inCrowded);
    }
  }
  platform::machine.drives.current = savedDrive;
  platform::machine.drives.directory[kSaveFolderDrive].clear();
  if (!saved) {
    state.SkipWithError("the save failed");
    return;
  }
  auto perSave = [&](double seconds) {
    return benchmark::Counter(seconds * 1e6, benchmark::Counter::kAvgIterations);
  };
  state.counters["empty_us"] = perSave(emptySeconds);
  state.counters["crowded_us"] = perSave(crowdedSeconds);
  state.counters["bare_empty_us"] = perSave(bareEmptySeconds);
  state.counters["bare_crowded_us"] = perSave(bareCrowdedSeconds);
  state.counters["ratio"] = crowdedSeconds / emptySeconds;
  state.counters["over_bare_empty"] = medianOf(overBareEmpty);
  state.counters["over_bare_crowded"] = medianOf(overBareCrowded);
  setSizeCounters(state, size, static_cast<double>(size.compiledBytes + size.textBytes));
}

void sizes(benchmark::internal::Benchmark* bench) {
  for (int units : {1, 2, 4, 8, 16}) bench->Arg(units);
  bench->Arg(-1);
  bench->ArgName("units");
  bench->UseManualTime();
  bench->Unit(benchmark::kMicrosecond);
  bench->Repetitions(5);
  bench->ReportAggregatesOnly(true);
  bench->MinTime(0.1);
}

}  // namespace

void registerFileScalingBenchmarks() {
  benchmark::RegisterBenchmark("load/readTextFile", BM_ReadTextFile)->Apply(sizes);
  benchmark::RegisterBenchmark("load/parseTextFile", BM_ParseTextFile)->Apply(sizes);
  benchmark::RegisterBenchmark("save/in_memory", BM_SaveInMemory)->Apply(sizes);
  benchmark::RegisterBenchmark("save/to_disk", BM_SaveToDisk)->Apply(sizes);
  benchmark::RegisterBenchmark("save/beside_files", BM_SaveBesideFiles)
      ->Arg(0)
      ->Arg(1)
      ->ArgName("new_name")
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->MinTime(0.1);
}

void removeSaveFolders() {
  for (const SaveFolder& folder : saveFolders) {
    std::error_code ignored;
    std::filesystem::remove_all(folder.path, ignored);
  }
  saveFolders.clear();
}
