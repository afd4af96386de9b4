/*
 * Runs pointer operations that would disturb the status message while its cells are saved, and
 * reads the message back from the screen as text.
 */
#include "editors/files/status_keeping.h"

#include "ui/input.h"
#include "ui/screen.h"
#include "ui/status.h"

namespace {

constexpr ScreenArea kKeptArea{kStatusMessageColumn, kStatusRow,
                               platform::kColumns - kStatusMessageColumn, 1};

}  // namespace

void highlightKeepingStatus(int column, int row, int length) {
  // Needs a name: an unnamed temporary would end, and put the cells back, before the highlight is
  // drawn.
  SavedCells kept(kKeptArea);
  highlight(column, row, length, nullptr, nullptr);
}

void confineKeepingStatus(int firstColumn, int firstRow, int lastColumn, int lastRow, int column,
                          int row) {
  SavedCells kept(kKeptArea);
  confinePointer(firstColumn, firstRow, lastColumn, lastRow, column, row);
}

void copyStatusMessage(char* out) {
  int length = 0;
  for (int column = 0; column < kStatusMessageWidth; ++column)
    out[column] = static_cast<char>(cellAt(kStatusMessageColumn + column, kStatusRow).ch);
  // Inner blanks count: "A B" followed by blanks gives 3, an all-blank message 0.
  for (int column = 0; column < kStatusMessageWidth; ++column)
    if (out[column] != ' ') length = column + 1;
  out[length] = '\0';
}
