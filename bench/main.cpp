// mme_bench: Google Benchmark runs of the file formats, then the measurements
// of the built editor in a pseudo-terminal, then one table of every figure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_table.h"
#include "file_scaling_bench.h"
#include "file_selector_bench.h"
#include "generated_document.h"
#include "terminal_probe.h"

namespace {

struct Median {
  double seconds = 0;
  benchmark::UserCounters counters;
};

// Google Benchmark 1.8 replaced a run's error_occurred by skipped, which also
// says whether the run skipped itself; either way the run has no figures.
template <typename Run>
bool hasNoFigures(const Run& run) {
  if constexpr (requires { run.skipped; })
    return static_cast<int>(run.skipped) != 0;
  else
    return run.error_occurred;
}

// Keeps the median of every benchmark while the console shows them all.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name != "median" || hasNoFigures(run)) continue;
      Median& median = medians[run.run_name.function_name + "/" + run.run_name.args];
      median.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      median.counters = run.counters;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, Median> medians;
};

struct Operation {
  const char* name;
  const char* label;
  // A fixed target for the largest document; a save to disk is set against the
  // bare save of the same files instead.
  bool targeted;
};

constexpr Operation kOperations[] = {
    {"load/readTextFile", "readTextFile", true},
    {"load/parseTextFile", "parse in memory", true},
    {"save/in_memory", "save in memory", true},
    {"save/to_disk", "save to disk (fsync)", false},
};

constexpr char kScalingSection[] = "load and save scaling (median of 5)";
constexpr long kUnitArgs[] = {1, 2, 4, 8, 16, -1};
constexpr double kLargestTargetMicroseconds = 5000;

std::string sizeLabel(const Median& median) {
  char text[96];
  std::snprintf(text, sizeof text, "%2.0f menus %4.0f macros, %6.0f B",
                median.counters.at("menus").value, median.counters.at("macros").value,
                median.counters.at("bytes").value);
  return text;
}

struct Point {
  double bytes, microseconds;
};

// Least squares time = fixed + perByte * bytes: what each further byte costs,
// apart from what every load or save costs once (opening, flushing).
void addFitRow(const char* label, const std::vector<Point>& points) {
  if (points.size() < 2) return;
  double n = static_cast<double>(points.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const Point& p : points) {
    sx += p.bytes;
    sy += p.microseconds;
    sxx += p.bytes * p.bytes;
    sxy += p.bytes * p.microseconds;
  }
  double perByte = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  double fixed = (sy - perByte * sx) / n;
  char note[48];
  std::snprintf(note, sizeof note, "plus %.1f us fixed", fixed);
  addBenchRow({kScalingSection, std::string(label) + ", linear fit: cost per byte", perByte * 1000,
               "ns/B", 0, "", note});
}

void addScalingRows(const std::map<std::string, Median>& medians) {
  for (const Operation& operation : kOperations) {
    double smallest = 0;
    const Median* largest = nullptr;
    std::vector<Point> points;
    for (long units : kUnitArgs) {
      auto found = medians.find(std::string(operation.name) + "/units:" + std::to_string(units));
      if (found == medians.end()) continue;
      const Median& median = found->second;
      double perByte = median.seconds * 1e9 / median.counters.at("bytes").value;
      if (smallest == 0) smallest = perByte;
      BenchRow row{kScalingSection,
                   std::string(operation.label) + ", " + sizeLabel(median),
                   perByte,
                   "ns/B",
                   smallest,
                   "1 menu",
                   ""};
      char note[48];
      std::snprintf(note, sizeof note, "%.1f us", median.seconds * 1e6);
      row.note = note;
      addBenchRow(row);
      points.push_back({median.counters.at("bytes").value, median.seconds * 1e6});
      largest = &median;
    }
    addFitRow(operation.label, points);
    if (largest && operation.targeted) {
      addBenchRow({kScalingSection, std::string(operation.label) + ", largest document",
                   largest->seconds * 1e6, "us", kLargestTargetMicroseconds, "target", ""});
    }
  }
}

constexpr char kSelectorSection[] = "file selector (median of 5)";
constexpr long kTargetListedFiles = 10000;
constexpr double kListingTargetMilliseconds = 50;

void addSelectorRows(const std::map<std::string, Median>& medians) {
  for (long files : kListedFileCounts) {
    auto found = medians.find("selector/scanMenuFiles/files:" + std::to_string(files));
    if (found == medians.end()) continue;
    double milliseconds = found->second.seconds * 1e3;
    char note[48];
    std::snprintf(note, sizeof note, "%.2f us per file", milliseconds * 1e3 / files);
    bool targeted = files == kTargetListedFiles;
    addBenchRow({kSelectorSection, "list " + std::to_string(files) + " .KMT files (scanMenuFiles)",
                 milliseconds, "ms", targeted ? kListingTargetMilliseconds : 0,
                 targeted ? "target" : "", note});
  }
}

constexpr char kCrowdedSection[] =
    "save of the largest document against a bare write, fsync and rename (median of 5)";
constexpr double kCrowdedTargetRatio = 1.5;
constexpr double kBareSaveTargetRatio = 1.3;

// The same save in an empty folder and in a crowded one, each beside the bare
// save of the same two files there, taken in turns; the slowdown is the
// crowded folder's time over the empty one's in each repetition.  The targets
// hold for the usual save, over a name the folder has; a new name has to be
// looked for among all the folder's files.
void addCrowdedFolderRows(const std::map<std::string, Median>& medians) {
  const char* const kinds[] = {"save, name exists", "save, new name"};
  std::string crowdedFolder = "beside " + std::to_string(kCrowdedFolderFiles) + " files";
  for (int newName = 0; newName < 2; ++newName) {
    auto found = medians.find("save/beside_files/new_name:" + std::to_string(newName));
    if (found == medians.end()) continue;
    const benchmark::UserCounters& counters = found->second.counters;
    std::string kind = kinds[newName];
    bool targeted = newName == 0;
    const char* pairedNote = "median of each save over the bare save beside it";
    addBenchRow({kCrowdedSection, kind + ", empty folder", counters.at("empty_us").value, "us",
                 counters.at("bare_empty_us").value, "bare", ""});
    addBenchRow({kCrowdedSection, kind + ", empty folder, over the bare save",
                 counters.at("over_bare_empty").value, "x", targeted ? kBareSaveTargetRatio : 0,
                 targeted ? "target" : "", pairedNote});
    addBenchRow({kCrowdedSection, kind + ", " + crowdedFolder, counters.at("crowded_us").value,
                 "us", counters.at("bare_crowded_us").value, "bare", ""});
    addBenchRow({kCrowdedSection, kind + ", " + crowdedFolder + ", over the bare save",
                 counters.at("over_bare_crowded").value, "x", targeted ? kBareSaveTargetRatio : 0,
                 targeted ? "target" : "", pairedNote});
    addBenchRow({kCrowdedSection, kind + ", slowdown", counters.at("ratio").value, "x",
                 targeted ? kCrowdedTargetRatio : 0, targeted ? "target" : "",
                 "beside files over empty folder"});
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string directory = prepareBenchMachine();
  registerFileScalingBenchmarks();
  registerFileSelectorBenchmarks();
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  removeBenchMachine(directory);
  removeSaveFolders();
  addScalingRows(reporter.medians);
  addCrowdedFolderRows(reporter.medians);
  addSelectorRows(reporter.medians);
  measureTerminal();
  printBenchTable();
  benchmark::Shutdown();
  return 0;
}
