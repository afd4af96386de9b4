// The menu attribute dialog (left-up location and video attribute of
// `currentMenu`) and the rules that keep a menu's box on the screen.
#pragma once

// The dialog with its top-left corner at (x, y); sets the change flag when a
// value was stored.
void editMenuAttributes(int x, int y);

// Recomputes the width of `currentMenu` from its titles, then clamps it.
void recomputeMenuBox();
