// Measurements of the built editor (build/mme) run in a pseudo-terminal:
// start-up, peak memory, output bytes per action and CPU time.
#pragma once

// Runs the measurements and adds their rows to the bench table.
void measureTerminal();
