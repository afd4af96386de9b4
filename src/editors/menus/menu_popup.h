// The menu pop-up: "Add New Menu" from the panel title, and Rename / Erase /
// Attr. for `currentMenu` from the title line of the option list editor.
#pragma once

#include "editors/record_popup.h"

// Opens the pop-up with its top-left corner at (x, y).  Sets the change flag
// when it altered the document; returns true when the menu was erased (it is
// then released and `currentMenu` is null).
bool openMenuPopup(int x, int y, RecordPopupForm form);
