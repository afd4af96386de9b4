// Confining the pointer removes the highlight and so clears the status line;
// the file flows leave their messages there until they are next written.
#pragma once

void confineKeepingStatus(int firstColumn, int firstRow, int lastColumn, int lastRow, int column,
                          int row);

// Lights the run as the highlight without changing what the status line says.
void highlightKeepingStatus(int column, int row, int length);

// The status message as it stands, trailing blanks removed; `out` holds
// kStatusMessageWidth + 1 characters.
void copyStatusMessage(char* out);
