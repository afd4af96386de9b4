// Load and save of generated documents of growing size.
#pragma once

// The files beside the save of "save/beside_files/new_name:N" in its crowded
// folder (N 0 saves over an existing name, 1 under a new one).
constexpr long kCrowdedFolderFiles = 100000;

void registerFileScalingBenchmarks();
// Removes the folders the crowded-folder save made.
void removeSaveFolders();
