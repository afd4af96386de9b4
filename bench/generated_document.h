// Documents of a chosen size built with the model's own operations, for the
// load and save measurements: 20-option menus with keys, follow actions and
// own mouse states that refer forwards and backwards, and macros.
#pragma once

#include <cstddef>
#include <string>

// One unit is a menu of 20 options and three macros.  Builds the default
// document and adds `units` of them; with `fill`, adds plain macros until the
// compiled file or its macro part is as large as the format allows.
void buildGeneratedDocument(int units, bool fill);

// The most units whose compiled file still fits the format.
int largestUnitCount();

struct DocumentSize {
  long compiledBytes;
  std::size_t textBytes;
  int menus, options, macros;
};

// Sizes of the current document's two files (runs the layout pass).
DocumentSize measureDocument();

// Points drive C: at a fresh temporary directory and starts the machine and the
// document as the editor has them after start-up.  Returns the directory.
std::string prepareBenchMachine();
void removeBenchMachine(const std::string& directory);
