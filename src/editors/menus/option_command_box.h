// The option command box: add an option above or after `currentOption`,
// rename or erase it, or open its data box.
#pragma once

enum class OptionBoxForm { FirstOption, Full };
enum class OptionPlace { Before, After };

// The box with its top-left corner at (x, y); sets the change flag when it
// added, retitled or erased an option.
void editOptionCommands(int x, int y, OptionBoxForm form);
// Asks for a title in a field at (x + 6, y) and inserts the new option.
void addOption(int x, int y, OptionPlace place);
// When another option of `currentMenu` has `title`, asks whether to keep the
// duplicate, and empties `title` on a right click.  True when it was emptied.
bool dropDuplicateUnlessKept(char* title);
