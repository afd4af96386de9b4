// The menu pop-up: "Add New Menu" from the panel title, and Rename / Erase /
// Attr. for `currentMenu` from the title line of the option list editor.
#pragma once

enum class MenuPopupForm { Add, Command };

// Opens the pop-up with its top-left corner at (x, y).  Sets the change flag
// when it altered the document; returns true when the menu was erased (it is
// then released and `currentMenu` is null).
bool openMenuPopup(int x, int y, MenuPopupForm form);

// Refuses the pending menu title when any menu already has it (case
// matters): shows "Menu Title Duplicated" and empties the typed title.
// Returns true when the title was refused.
bool isMenuTitleTaken();
