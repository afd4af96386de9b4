// The one table that `make bench` ends with: every figure beside what it is
// set against (a fixed target, or a floor or a peer measured in the same run),
// their ratio and the ratio it should stay within.
#pragma once

#include <string>
#include <vector>

struct BenchRow {
  std::string section;
  std::string measure;
  double figure = 0;
  std::string unit;
  double reference = 0;       // the target, floor or peer's figure; 0 when there is none
  std::string referenceKind;  // "target", "floor", "ncurses", ... or ""
  std::string note;
  double goal = 0;  // the largest ratio that meets the target; 1 for a fixed target
};

struct BenchTable {
  std::vector<BenchRow> rows;
};

extern BenchTable benchTable;

void addBenchRow(const BenchRow& row);
void printBenchTable();
