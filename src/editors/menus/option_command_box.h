// The option command box: add an option above or after `currentOption`,
// rename or erase it, or open its data box.
#pragma once

enum class OptionBoxForm { FirstOption, Full };

// The box with its top-left corner at (x, y); sets the change flag when it
// added, retitled or erased an option.
void editOptionCommands(int x, int y, OptionBoxForm form);
