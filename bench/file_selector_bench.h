// Listing a folder of many menu data text files in the file selector.
#pragma once

// The folder sizes listed, each a benchmark "selector/scanMenuFiles/files:N".
constexpr long kListedFileCounts[] = {1000, 10000};

void registerFileSelectorBenchmarks();
