/*
 * Saves the status row from status area 1 to the right edge, confines the pointer, then puts the
 * saved cells back over whatever that changed.
 */
#include "files/status_keeping.h"

#include "ui/input.h"
#include "ui/screen.h"
#include "ui/status.h"

void confineKeepingStatus(int firstColumn, int firstRow, int lastColumn, int lastRow, int column,
                          int row) {
  constexpr int kWidth = platform::kColumns - kStatusArea1Column;
  Cell saved[kWidth];
  saveArea(kStatusArea1Column, kStatusRow, kWidth, 1, saved);
  confinePointer(firstColumn, firstRow, lastColumn, lastRow, column, row);
  restoreArea(kStatusArea1Column, kStatusRow, kWidth, 1, saved);
}
