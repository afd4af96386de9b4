// Confining the pointer removes the highlight and so clears the status line;
// the file flows leave their messages there until they are next written.
#pragma once

void confineKeepingStatus(int firstColumn, int firstRow, int lastColumn, int lastRow, int column,
                          int row);
