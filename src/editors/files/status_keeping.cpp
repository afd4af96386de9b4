#include "editors/files/status_keeping.h"

#include "ui/input.h"
#include "ui/screen.h"
#include "ui/status.h"

namespace {

constexpr int kKeptWidth = platform::kColumns - kStatusMessageColumn;

}  // namespace

void highlightKeepingStatus(int column, int row, int length) {
  Cell saved[kKeptWidth];
  saveArea(kStatusMessageColumn, kStatusRow, kKeptWidth, 1, saved);
  highlight(column, row, length, nullptr, nullptr);
  restoreArea(kStatusMessageColumn, kStatusRow, kKeptWidth, 1, saved);
}

void confineKeepingStatus(int firstColumn, int firstRow, int lastColumn, int lastRow, int column,
                          int row) {
  Cell saved[kKeptWidth];
  saveArea(kStatusMessageColumn, kStatusRow, kKeptWidth, 1, saved);
  confinePointer(firstColumn, firstRow, lastColumn, lastRow, column, row);
  restoreArea(kStatusMessageColumn, kStatusRow, kKeptWidth, 1, saved);
}
