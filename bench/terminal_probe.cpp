#include "terminal_probe.h"

#include "bench_table.h"

void measureTerminal() {}
