#include "bench_table.h"

#include <cstdio>

BenchTable benchTable;

namespace {

std::string formatNumber(double value) {
  char text[32];
  if (value >= 1000 || value == static_cast<long>(value)) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else if (value >= 10) {
    std::snprintf(text, sizeof text, "%.1f", value);
  } else {
    std::snprintf(text, sizeof text, "%.3g", value);
  }
  return text;
}

}  // namespace

void addBenchRow(const BenchRow& row) {
  benchTable.rows.push_back(row);
}

void printBenchTable() {
  std::printf("\n%-46s %12s %-6s %12s %-7s %7s  %s\n", "measure", "figure", "unit", "reference", "",
              "ratio", "note");
  std::string section;
  for (const BenchRow& row : benchTable.rows) {
    if (row.section != section) {
      section = row.section;
      std::printf("-- %s\n", section.c_str());
    }
    std::string reference = row.reference > 0 ? formatNumber(row.reference) : "";
    std::string ratio;
    if (row.reference > 0) {
      char text[16];
      std::snprintf(text, sizeof text, "%.2fx", row.figure / row.reference);
      ratio = text;
    }
    std::printf("%-46s %12s %-6s %12s %-7s %7s  %s\n", row.measure.c_str(),
                formatNumber(row.figure).c_str(), row.unit.c_str(), reference.c_str(),
                row.referenceKind.c_str(), ratio.c_str(), row.note.c_str());
  }
  std::fflush(stdout);
}
