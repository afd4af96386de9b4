// Load and save of generated documents of growing size.
#pragma once

void registerFileScalingBenchmarks();
