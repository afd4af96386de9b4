// The one table that `make bench` ends with: every figure beside its target
// (or, for output bytes, the least a renderer must write) and their ratio.
#pragma once

#include <string>
#include <vector>

struct BenchRow {
  std::string section;
  std::string measure;
  double figure = 0;
  std::string unit;
  double reference = 0;       // the least figure or the target; 0 when there is none
  std::string referenceKind;  // "least", "target" or ""
  std::string note;
};

struct BenchTable {
  std::vector<BenchRow> rows;
};

extern BenchTable benchTable;

void addBenchRow(const BenchRow& row);
void printBenchTable();
