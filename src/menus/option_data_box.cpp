#include "menus/option_data_box.h"

void editOptionData(int, int) {}
