// Small programs that stand in for the whole editor when a test drives one
// dialog on its own.
#pragma once

// Start-up as far as the toolkit needs it: display, palette, mouse driver
// with its text pointer (still hidden).
void startToolkit();

// The default document plus one menu "Edit" holding the option "Copy", both
// current, as the option command box's Modify would find them.
void buildEditWithCopy();

// After startToolkit and buildEditWithCopy: shows the pointer, and every left
// click opens the option data box at (x, y); never returns.
[[noreturn]] void runOptionDataBoxOnClicks(int x, int y);
