/*
 * Collects benchmark rows in one global list and prints them as a fixed-width table in the order
 * they were added. Rows of one section must be added one after another, since a heading appears
 * whenever the section name changes.
 */
#include "bench_table.h"

#include <cstdio>

BenchTable benchTable;

namespace {

std::string formatNumber(double value) {
  char text[32];
  // Whole numbers and values from 1000 up lose their decimals; 12.34 becomes 12.3 and 0.01234
  // becomes 0.0123.
  if (value >= 1000 || value == static_cast<long>(value)) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else if (value >= 10) {
    std::snprintf(text, sizeof text, "%.1f", value);
  } else {
    std::snprintf(text, sizeof text, "%.3g", value);
  }
  return text;
}

std::string formatRatio(double ratio) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2fx", ratio);
  return text;
}

}  // namespace

void addBenchRow(const BenchRow& row) {
  benchTable.rows.push_back(row);
  BenchRow& added = benchTable.rows.back();
  // The stored copy is changed, not the caller's row.
  if (added.referenceKind == "target" && added.goal == 0) added.goal = 1;
}

void printBenchTable() {
  std::printf("\n%-60s %10s %-5s %10s %-7s %7s %7s %-4s %s\n", "measure", "figure", "unit",
              "reference", "", "ratio", "goal", "", "note");
  std::string section;
  for (const BenchRow& row : benchTable.rows) {
    if (row.section != section) {
      section = row.section;
      std::printf("-- %s\n", section.c_str());
    }
    // Without a positive reference there is no division, ratio or verdict.
    bool compared = row.reference > 0;
    double ratio = compared ? row.figure / row.reference : 0;
    std::string verdict;
    // A figure of 12 against 10 gives 1.20x: OVER for goal 1, ok for 1.5.
    if (compared && row.goal > 0) verdict = ratio <= row.goal ? "ok" : "OVER";
    std::printf("%-60s %10s %-5s %10s %-7s %7s %7s %-4s %s\n", row.measure.c_str(),
                formatNumber(row.figure).c_str(), row.unit.c_str(),
                compared ? formatNumber(row.reference).c_str() : "", row.referenceKind.c_str(),
                compared ? formatRatio(ratio).c_str() : "",
                row.goal > 0 ? ("<=" + formatRatio(row.goal)).c_str() : "", verdict.c_str(),
                row.note.c_str());
  }
  std::fflush(stdout);
}
