// The option data box: an option's keys, follow action and own mouse state.
#pragma once

void editOptionData(int x, int y);
