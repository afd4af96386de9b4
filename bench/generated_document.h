// Documents of a chosen size built with the model's own operations, for the
// load and save measurements: 20-option menus with keys, follow actions and
// own mouse states that refer forwards and backwards, and macros.
#pragma once

#include <cstddef>
#include <string>

#include "document/document.h"

// One unit is a menu of 20 options and three macros.  The default document
// with `units` of them added; with `fill`, plain macros are added until the
// compiled file or its macro part is as large as the format allows.
MenuData generatedDocument(int units, bool fill);

// The most units whose compiled file still fits the format.
int largestUnitCount();

struct DocumentSize {
  long compiledBytes;
  std::size_t textBytes;
  int menus, options, macros;
};

// Sizes of the two files of `document`.
DocumentSize measureDocument(const MenuData& document);

// Points drive C: at a fresh temporary directory and starts the machine and the
// document as the editor has them after start-up.  Returns the directory.
std::string prepareBenchMachine();
void removeBenchMachine(const std::string& directory);
